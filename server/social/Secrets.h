#pragma once
// Secrets handed to clients (account secrets, access tokens) and what the store keeps of
// them: only a SHA-256 digest, so that a copy of the database opens no account.
#include <string>
#include <string_view>

namespace social {

// 32 bytes from the system's random source, as 64 lowercase hex digits.
std::string NewSecret();

// The SHA-256 digest of `secret` (32 raw bytes).
std::string Digest(std::string_view secret);

// Compares two digests in a time that does not depend on where they differ.
bool SameDigest(std::string_view a, std::string_view b);

} // namespace social
