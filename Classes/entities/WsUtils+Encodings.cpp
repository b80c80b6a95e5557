/*
 * Turns bytes into Base64 text, 32-bit integers into a compact base-64 notation and back, and
 * reorders the characters of a text by a key. The integer notation has its own digit order and
 * puts the lowest digit first, so it cannot be mixed with Base64. The reordering works on UTF-16
 * units, and its UTF-8 form only converts around it.
 */
#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "Classes/entities/WsUtils.h"

namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kRad64Digits[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The offsets 2, 12 and 38 are the places of '0', 'A' and 'a' in kRad64Digits; the two must change
// together.
int rad64Digit(char c) {
    if (c == '.') return 0;
    if (c == '/') return 1;
    if (c >= '0' && c <= '9') return c - '0' + 2;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 12;
    if (c >= 'a' && c <= 'z') return c - 'a' + 38;
    return -1;
}

// Position i of the key goes to its place in the stable ascending order of the key's units.
std::vector<size_t> sortPositions(std::u16string_view key) {
    std::vector<size_t> order(key.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable, so that repeated units in a key give one definite order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return static_cast<std::uint16_t>(key[a]) < static_cast<std::uint16_t>(key[b]);
    });
    std::vector<size_t> pos(key.size());
    // Turns the sorted list of positions into the rank of each position: for "cab" order is 1, 2,
    // 0 and pos becomes 2, 0, 1.
    for (size_t rank = 0; rank < order.size(); ++rank) pos[order[rank]] = rank;
    return pos;
}

}  // namespace

std::optional<std::string> WsUtils::encodeBase64WithData(std::span<const std::uint8_t> data) {
    if (data.empty()) return std::nullopt;
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        std::uint32_t n = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        out += kBase64Digits[n >> 18];
        out += kBase64Digits[(n >> 12) & 63];
        out += kBase64Digits[(n >> 6) & 63];
        out += kBase64Digits[n & 63];
    }
    size_t rest = data.size() - i;
    if (rest > 0) {
        // One byte left gives two digits and "==", two bytes give three digits and "=": the single
        // byte 77 becomes "TQ==".
        std::uint32_t n = data[i] << 16 | (rest == 2 ? data[i + 1] << 8 : 0);
        out += kBase64Digits[n >> 18];
        out += kBase64Digits[(n >> 12) & 63];
        out += rest == 2 ? kBase64Digits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> WsUtils::encodeBase64WithString(std::string_view text) {
    return encodeBase64WithData({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// 100 is 36 + 1 * 64 and becomes "Y/". Zero has no digits and gives an empty text, which
// charsRad64ToInt reads as 0 again.
std::string WsUtils::intToRad64(std::int32_t value) {
    std::string out = value < 0 ? "-" : "";
    // The magnitude in unsigned arithmetic, so that INT32_MIN has one.
    std::uint32_t n = value < 0 ? 0u - static_cast<std::uint32_t>(value) : value;
    for (; n != 0; n >>= 6) out += kRad64Digits[n & 63];
    return out;
}

std::int32_t WsUtils::charsRad64ToInt(const char* chars, int length) {
    if (chars == nullptr || length < 1) return 0;
    bool negative = chars[0] == '-';
    int i = negative ? 1 : 0;
    std::uint32_t n = 0;
    // a64l reads at most six digits and stops at the first character that is not one.
    for (int shift = 0; i < length && shift < 36; ++i, shift += 6) {
        int d = rad64Digit(chars[i]);
        if (d < 0) break;
        // The sixth digit is shifted by 30 and can pass 32 bits, so the shift is done in 64 bits
        // and the excess dropped.
        n |= static_cast<std::uint32_t>(static_cast<std::uint64_t>(d) << shift);
    }
    return static_cast<std::int32_t>(negative ? 0u - n : n);
}

std::int32_t WsUtils::strRad64ToInt(std::string_view text) {
    return charsRad64ToInt(text.data(), static_cast<int>(text.size()));
}

// With the key "cab", "xyzuv" becomes "zxyvu": each full block takes the order 2, 0, 1, and the
// rest "uv" follows the key's start "ca". Mixing again does not restore the text in general, as
// "zxy" turns into "yzx".
std::u16string WsUtils::mix(std::u16string_view text, std::u16string_view key) {
    std::u16string out(text);
    if (text.empty() || key.empty()) return out;
    const size_t k = key.size();
    const auto full = sortPositions(key);
    const size_t blocks = text.size() / k;
    for (size_t b = 0; b < blocks * k; b += k)
        for (size_t i = 0; i < k; ++i) out[b + i] = text[b + full[i]];
    const size_t tail = text.size() - blocks * k;
    if (tail > 0) {
        const auto part = sortPositions(key.substr(0, tail));
        const size_t b = blocks * k;
        for (size_t i = 0; i < tail; ++i) out[b + i] = text[b + part[i]];
    }
    return out;
}

std::string WsUtils::mix(std::string_view text, std::string_view key) {
    // In UTF-16 a letter such as é is one unit and moves whole, while its two UTF-8 bytes could be
    // torn apart.
    auto u16 = [](std::string_view s) {
        auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), s.size()));
        return std::u16string(u.getBuffer(), u.length());
    };
    std::u16string mixed = mix(u16(text), u16(key));
    std::string out;
    icu::UnicodeString(mixed.data(), static_cast<int32_t>(mixed.size())).toUTF8String(out);
    return out;
}
