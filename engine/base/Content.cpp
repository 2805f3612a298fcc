#include "engine/base/Content.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

#ifndef SKYLINE_DEFAULT_CONTENT_DIR
#define SKYLINE_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine::content {
namespace {

using nlohmann::json;

std::filesystem::path& FolderSlot() {
    static std::filesystem::path folder = SKYLINE_DEFAULT_CONTENT_DIR;
    return folder;
}
std::optional<json>& TuningSlot() {
    static std::optional<json> tuning;
    return tuning;
}

// A first pass over the text that only counts nesting: it stops at the first level past the
// bound, before any value is built, so a file of a million brackets costs one scan.
class DepthCheck final : public json::json_sax_t {
public:
    bool tooDeep = false;
    std::size_t where = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // Syntax errors are reported by the real parse, with its own words.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    int depth_ = 0;
    bool Open() {
        if (++depth_ <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool Close() {
        --depth_;
        return true;
    }
};

// Reads at most `limit` + 1 bytes, so a huge file, or a device that never ends, is refused
// without being read whole.
// The buffer grows in steps, the first as large as the file says it is, so a small file costs
// no more than its size.
bool ReadBounded(const std::filesystem::path& file, std::size_t limit, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    constexpr std::size_t kStep = 64 * 1024;
    std::error_code ec;
    const std::uintmax_t stated = std::filesystem::file_size(file, ec);
    std::size_t step = ec ? kStep : static_cast<std::size_t>(std::min<std::uintmax_t>(stated, limit)) + 1;
    text.clear();
    while (text.size() <= limit) {
        const std::size_t at = text.size();
        const std::size_t want = std::min(step, limit + 1 - at);
        text.resize(at + want);
        in.read(text.data() + at, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in.gcount());
        text.resize(at + got);
        if (got < want) break;  // the end of the file
        step = std::max(step, kStep);
    }
    return !in.bad();
}

} // namespace

const std::filesystem::path& Folder() { return FolderSlot(); }

void SetFolder(std::filesystem::path folder) {
    FolderSlot() = std::move(folder);
    TuningSlot().reset();
}

std::optional<json> ParseFile(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = fmt::format("{}: is missing", name);
        return std::nullopt;
    }
    std::string text;
    if (std::filesystem::is_directory(file, ec) || !ReadBounded(file, kMaxFileBytes, text)) {
        error = fmt::format("{}: cannot be read", name);
        return std::nullopt;
    }
    if (text.size() > kMaxFileBytes) {
        error = fmt::format("{}: is larger than {} bytes", name, kMaxFileBytes);
        return std::nullopt;
    }
    return ParseText(text, name, error);
}

std::optional<json> ParseText(std::string_view text, const std::string& name, std::string& error) {
    DepthCheck depth;
    json::sax_parse(text, &depth);
    if (depth.tooDeep) {
        error = fmt::format("{}: nests deeper than {} levels", name, kMaxDepth);
        return std::nullopt;
    }
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        error = fmt::format("{}: is not valid JSON ({})", name, e.what());
        return std::nullopt;
    }
}

std::optional<json> ReadJson(const std::filesystem::path& relative, std::string& error) {
    return ParseFile(Folder() / relative, error);
}

std::string FieldError(const std::string& file, const json::exception& e) {
    // The library's text reads "[json.exception.type_error.302] (/pieces/3/type) type must be
    // string, but is number": the bracketed code means nothing to a content author.
    std::string what = e.what();
    if (const auto close = what.find("] "); what.starts_with("[json.exception.") && close != std::string::npos)
        what.erase(0, close + 2);
    return fmt::format("{}: {}", file, what);
}

namespace {
bool namesChecked = false;
}

void CheckNamesAgainstLibraries(bool on) { namesChecked = on; }
bool NamesCheckedAgainstLibraries() { return namesChecked; }

std::string LoadTuning() {
    std::string error;
    TuningSlot() = ReadJson("tuning.json", error);
    if (TuningSlot() && !TuningSlot()->is_object()) {
        TuningSlot().reset();
        error = fmt::format("{}: is not an object of sections", (Folder() / "tuning.json").string());
    }
    return error;
}

const json& Tuning(const std::string& section) {
    static const json empty = json::object();
    auto& tuning = TuningSlot();
    if (!tuning)
        if (std::string error = LoadTuning(); !error.empty()) log::Fatal(error);
    const auto it = tuning->find(section);
    return it == tuning->end() ? empty : *it;
}

void ReloadTuning() { TuningSlot().reset(); }

} // namespace engine::content
