#pragma once
// Deflate compression (zlib format) for small records sent over the network.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Deflate(std::string_view data);
// The inflated bytes, or nothing when `packed` is not a whole zlib stream or inflates to more
// than `maxBytes` (a small bomb never fills the memory).
std::optional<std::string> Inflate(std::string_view packed, std::size_t maxBytes);

} // namespace engine
