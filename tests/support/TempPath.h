#pragma once
// A temporary path of this test process's own: ctest runs test cases in parallel processes,
// so fixed names under the temporary folder would collide.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path UniqueTempPath(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / (std::to_string(getpid()) + "-" + name);
}

} // namespace testsupport
