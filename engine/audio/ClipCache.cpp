#include "engine/audio/ClipCache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>

namespace engine::clip_cache {
namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic = {'S', 'K', 'C', 'L', 'I', 'P', '0', '1'};
constexpr std::uint64_t kMaxSamples = 1ull << 26;  // far beyond any clip: a bigger count is damage

std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// The same mixing a word at a time, for the samples (a few megabytes at every start).
std::uint64_t WordHash(const void* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    return Fnv(bytes + i, size - i, h);
}

// The running program's size and modification time: a rebuilt game does not trust old clips.
std::uint64_t ProgramIdentity() {
    static const std::uint64_t identity = [] {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::uint64_t{0};
        const auto size = static_cast<std::uint64_t>(fs::file_size(self, ec));
        const auto stamp = static_cast<std::uint64_t>(fs::last_write_time(self, ec).time_since_epoch().count());
        const std::array<std::uint64_t, 2> both{size, stamp};
        return Fnv(both.data(), sizeof both);
    }();
    return identity;
}

fs::path FileOf(const fs::path& folder, std::uint64_t key) { return folder / fmt::format("{:016x}.clip", key); }

} // namespace

std::uint64_t KeyOf(std::string_view recipeText) {
    const std::uint64_t identity = ProgramIdentity();
    return Fnv(recipeText.data(), recipeText.size(), Fnv(&identity, sizeof identity));
}

// File: magic, sample count (8 bytes), samples (2 bytes each), a hash of the samples (8 bytes),
// all in this machine's byte order.
std::optional<std::vector<std::int16_t>> Load(const fs::path& folder, std::uint64_t key) {
    std::ifstream in(FileOf(folder, key), std::ios::binary);
    if (!in) return std::nullopt;
    std::array<char, kMagic.size()> magic{};
    std::uint64_t count = 0, check = 0;
    if (!in.read(magic.data(), magic.size()) || magic != kMagic) return std::nullopt;
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count) || count == 0 || count > kMaxSamples) return std::nullopt;
    std::vector<std::int16_t> samples(count);
    const auto bytes = static_cast<std::streamsize>(count * sizeof(std::int16_t));
    if (!in.read(reinterpret_cast<char*>(samples.data()), bytes)) return std::nullopt;
    if (!in.read(reinterpret_cast<char*>(&check), sizeof check) || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    if (check != WordHash(samples.data(), static_cast<std::size_t>(bytes))) return std::nullopt;
    return samples;
}

void Store(const fs::path& folder, std::uint64_t key, const std::vector<std::int16_t>& samples) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = FileOf(folder, key);
    // A name of this process's own: two games starting at once never write into one file.
    const fs::path partial = fmt::format("{}.{}.partial", file.string(), getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const std::uint64_t count = samples.size();
        const std::size_t bytes = samples.size() * sizeof(std::int16_t);
        const std::uint64_t check = WordHash(samples.data(), bytes);
        out.write(kMagic.data(), kMagic.size());
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
        out.write(reinterpret_cast<const char*>(&check), sizeof check);
        if (!out) {
            out.close();
            fs::remove(partial, ec);
            return;
        }
    }
    fs::rename(partial, file, ec);  // whole files only: a reader never sees half of one
    if (ec) fs::remove(partial, ec);
}

} // namespace engine::clip_cache
