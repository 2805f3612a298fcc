// Fuzz target: any bytes as a form body through the decoder and the score fields' checks.
// Built by ./test with libFuzzer (build/fuzz); test_server replays the corpus.
#include <cstddef>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "engine/text/Utf8.h"
#include "server/common/FormCodec.h"
#include "server/score/ScoreFields.h"

namespace {

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

// What a board row needs of a stored text: one line, no field separator, valid UTF-8.
bool FitsABoardRow(std::string_view text, std::size_t maxBytes) {
    for (const char c : text)
        if (c == ';' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return text.size() <= maxBytes && engine::text::IsValidUtf8(text);
}

void CheckField(std::string_view value) {
    Require(FitsABoardRow(score::CleanName(value), score::kMaxNameBytes));
    const std::string avatar = score::CleanAvatar(value);
    Require(avatar == score::kAbsent || (FitsABoardRow(avatar, score::kMaxAvatarBytes) && avatar.find(' ') == std::string::npos));
    if (const auto country = score::ReadCountry(value))
        Require(*country == score::kAbsent || (country->size() == 2 && std::isupper(static_cast<unsigned char>((*country)[0]))));
    const std::string text(value);
    const int limit = score::ReadLimit(&text);
    Require(limit >= 1 && limit <= score::kMaxLimit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto fields = form::Decode(body);
    if (!fields) return 0;
    Require(fields->size() <= form::kMaxFields);
    Require(form::Decode(form::Encode(*fields)) == fields);
    for (const auto& [key, value] : *fields) CheckField(value);
    const auto post = score::ReadPost(*fields);
    Require(post.value.has_value() != !post.refusal.empty());
    if (post.value) {
        Require(score::IsDeviceId(post.value->device));
        Require(post.value->score >= 0 && post.value->score <= score::kMaxScore);
        Require(FitsABoardRow(post.value->name, score::kMaxNameBytes));
    }
    return 0;
}
