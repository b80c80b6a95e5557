/*
 * Makes a token of 32 hex digits and compares a given one with it; an empty expected token matches
 * nothing, so a failed generate() admits nobody.
 */
#include "Platform/ui/display/DisplayToken.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>

namespace ui {

std::string DisplayToken::generate() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: byte 0xa7 becomes "a7".
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

bool DisplayToken::matches(std::string_view given, std::string_view expected) {
    if (expected.empty() || given.size() != expected.size()) return false;
    return CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

}  // namespace ui
