#pragma once
// What the social server accepts from a client, checked before anything is stored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace social {

inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxTextBytes = 256;     // invitation messages and titles, share texts
inline constexpr std::size_t kMaxPictureBytes = 64 * 1024;
inline constexpr int kPictureSide = 128;
inline constexpr std::size_t kMaxRecipients = 100;

// A display name: valid UTF-8 of 1..64 bytes after cleaning, not only spaces.
std::optional<std::string> ReadName(std::string_view text);
// Free text of at most kMaxTextBytes, cleaned (may be empty).
std::string ReadText(std::string_view text);
// A user id as the server hands them out: decimal digits, no leading zero, within 63 bits.
std::optional<std::int64_t> ReadUserId(std::string_view text);
// A score: decimal digits of 0..2147483647.
std::optional<std::int64_t> ReadScore(std::string_view text);
// "1,2,3": 1..kMaxRecipients user ids, each once; nothing when any piece is bad.
std::optional<std::vector<std::int64_t>> ReadRecipients(std::string_view text);
// True for a PNG file whose header says 128 by 128 pixels, within kMaxPictureBytes.
bool IsPicture(std::string_view bytes);

} // namespace social
