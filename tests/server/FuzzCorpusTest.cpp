// The fuzz corpus replayed through the fuzz target's checks, in every sanitizer build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, EveryInputPassesTheChecks) {
    // Located from this source file's path, so the source tree must be present when the test runs.
    const auto corpus = std::filesystem::path(__FILE__).parent_path() / "fuzz" / "corpus";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without this count, an emptied corpus directory would let the test pass with nothing
    // checked.
    EXPECT_GT(inputs, 5);
}
