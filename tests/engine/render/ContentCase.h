#pragma once
// Broken content cases for the libraries' tests: a fresh folder holding one file.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempPath.h"

namespace rendertest {

// Writes `text` as bad.json, the only file of a fresh folder, and returns what `load(folder)`
// says about it.
template <typename Load>
std::string LoadOneFile(const std::string& text, Load load) {
    const std::filesystem::path folder = testsupport::UniqueTempPath("content_case");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bad.json") << text;
    const std::string error = load(folder);
    std::filesystem::remove_all(folder);
    return error;
}

} // namespace rendertest
