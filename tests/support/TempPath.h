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

// A folder of the test's own under UniqueTempPath: empty when made, removed with its contents
// when the test ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) : path_(UniqueTempPath(name)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
