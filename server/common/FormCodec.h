#pragma once
// Forms as game clients and browsers send them (application/x-www-form-urlencoded).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace form {

using Fields = std::vector<std::pair<std::string, std::string>>;

// More fields than this make a form refused: no client of ours sends half as many.
inline constexpr std::size_t kMaxFields = 32;

// Decodes "a=1&b=x%3By": '+' is a space and %XX one byte. Empty pieces ("a=1&&b=2") are
// skipped. Refused (nothing returned): a malformed escape, a piece without '=', an empty
// key, a key given twice, more than kMaxFields fields.
std::optional<Fields> Decode(std::string_view body);

// Encodes the fields in their order; every byte but A-Z a-z 0-9 - . _ ~ is escaped, a space
// as '+'. Decode(Encode(f)) gives f back.
std::string Encode(const Fields& fields);

// The value of the field named `key`, or nullptr.
const std::string* Find(const Fields& fields, std::string_view key);

} // namespace form
