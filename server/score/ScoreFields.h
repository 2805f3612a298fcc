#pragma once
// What the score endpoints accept: the fixed table names, and each form field checked and
// cleaned. A refused request names its reason; nothing of a refused request is stored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/common/FormCodec.h"

namespace score {

// The "table" field's fixed values, each mapped to its own statements by the service.
inline constexpr std::string_view kScoreTable = "useKorvantic";
inline constexpr std::string_view kMissionsTable = "MissionsZeze";
inline constexpr std::string_view kChallengeTable = "ChallengeZeze";

inline constexpr std::string_view kAbsent = "Null"; // an absent name, address or country
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxAvatarBytes = 512;
inline constexpr std::size_t kMaxDeviceBytes = 128;
inline constexpr std::int64_t kMaxScore = 2147483647;
inline constexpr std::int64_t kMaxRaceCount = 1000;
inline constexpr int kDefaultLimit = 30;
inline constexpr int kMaxLimit = 100;

// One post: the latest name, picture and country; a best score; race results since the
// client's last successful post.
struct ScoreRow {
    std::string device;
    std::string name;
    std::string avatar;
    std::string country;
    std::int64_t score = 0;
    std::int64_t win = 0, lose = 0, fail = 0;
};

// The outcome of reading a request: a value, or the reason it is refused.
template <typename T> struct Checked {
    std::optional<T> value;
    std::string refusal;
};

// The fields of a post ("table", "idUser", "name", "avatar", "score", "country", "win",
// "lose", "fail"), all required.
Checked<ScoreRow> ReadPost(const form::Fields& fields);

// The "table" field of a request to an endpoint that serves `table`.
std::string CheckTable(const form::Fields& fields, std::string_view table);

// A name: valid UTF-8 of at most 64 bytes, without ';' or control characters.
std::string CleanName(std::string_view name);
// "Null", or an http(s) address of at most 512 bytes in which every byte outside printable
// ASCII, and ';', quotes, '<', '>', '\' and '`', is %-escaped; anything else becomes "Null".
std::string CleanAvatar(std::string_view avatar);
// "Null" or two ASCII letters, returned upper-case.
std::optional<std::string> ReadCountry(std::string_view country);
// Plain decimal digits (at most 10) worth 0 to `max`.
std::optional<std::int64_t> ReadDecimal(std::string_view text, std::int64_t max);
// 1 to 128 printable ASCII bytes, and not "Null".
bool IsDeviceId(std::string_view device);
// A board's "limit" field clamped to 1..100; 30 when absent or not a number.
int ReadLimit(const std::string* limit);

} // namespace score
