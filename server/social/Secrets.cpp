/*
 * Makes the random secrets given to clients, the digests stored in their place, and the comparison
 * of two digests.
 */
#include "server/social/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace social {

std::string NewSecret() {
    std::array<unsigned char, 32> bytes{};
    // A failed draw must throw: the array starts zeroed and would otherwise become a predictable
    // secret.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a secret");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        // High half first: byte 0x3A becomes "3a".
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::string Digest(std::string_view secret) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha-256 failed");
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

bool SameDigest(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp needs equal lengths, so they are compared first; a digest's length is no
    // secret.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace social
