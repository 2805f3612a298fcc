/*
 * Renames a store file and its companions to the first numbered aside name that is free for the
 * whole set. Numbers are tried from 1 upwards, each is checked for the three names together, and
 * only then does renaming start.
 */
#include "engine/store/MoveAside.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

namespace engine::store {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"", "-wal", "-shm"};
// Far more aside files than any player keeps; past it something else is wrong.
constexpr int kMaxAsideNumber = 1000;

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

bool NameIsFree(const fs::path& aside) {
    // Only a clear not_found counts as free: a dangling link or a path that cannot be examined is
    // treated as taken.
    return std::ranges::none_of(kCompanionSuffixes, [&](std::string_view suffix) {
        std::error_code error;
        return fs::symlink_status(WithSuffix(aside, suffix), error).type() != fs::file_type::not_found;
    });
}

} // namespace

std::optional<fs::path> MoveAside(const fs::path& file, std::string& failure) {
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        const fs::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
        // A lone "-wal" left under number 1 is enough to make the whole set use number 2.
        if (!NameIsFree(aside)) continue;
        for (std::string_view suffix : kCompanionSuffixes) {
            const fs::path from = WithSuffix(file, suffix);
            std::error_code error;
            if (fs::symlink_status(from, error).type() == fs::file_type::not_found) continue;
            fs::rename(from, WithSuffix(aside, suffix), error);
            // Files renamed before the failure keep their new names.
            if (error) {
                failure = "cannot rename " + from.string() + ": " + error.message();
                return std::nullopt;
            }
        }
        return aside;
    }
    failure = "every name up to " + WithSuffix(file, ".corrupt-" + std::to_string(kMaxAsideNumber)).string() + " is taken";
    return std::nullopt;
}

} // namespace engine::store
