/*
 * Tests three encodings in WsUtils: Base64, a base-64 form of integers with its own digits, and a
 * transposition of text by a key. Known results fix the formats, and round trips cover the
 * extremes and random input. For the transposition the inverse is written here as unmix, so mix is
 * checked against independent code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <vector>

#include "Classes/entities/WsUtils.h"

namespace {

TEST(WsUtilsBase64, EncodesRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {{"a", "YQ=="},
                                                         {"ab", "YWI="},
                                                         {"abc", "YWJj"},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"foob", "Zm9vYg=="}};
    for (auto [in, out] : cases) EXPECT_EQ(WsUtils::encodeBase64WithString(in), out) << in;
    // These bytes give the digits 63, 63, 59 and 61, which shows that 63 is written as "/".
    const std::uint8_t high[] = {0xff, 0xfe, 0xfd};
    EXPECT_EQ(WsUtils::encodeBase64WithData(high), "//79");
    // Empty data gives no value at all, not an empty string.
    EXPECT_EQ(WsUtils::encodeBase64WithData({}), std::nullopt);
}

TEST(WsUtilsRad64, EncodesLeastSignificantDigitFirst) {
    EXPECT_EQ(WsUtils::intToRad64(0), "");
    EXPECT_EQ(WsUtils::intToRad64(1), "/");
    EXPECT_EQ(WsUtils::intToRad64(-1), "-/");
    // "." is digit 0 and "/" is digit 1, lowest digit first, so "./" is 0 + 1 × 64. Zero has no
    // digits and gives an empty text.
    EXPECT_EQ(WsUtils::intToRad64(64), "./");
    EXPECT_EQ(WsUtils::intToRad64(63), "z");
}

TEST(WsUtilsRad64, DecodesWhatItEncodes) {
    // INT_MIN is the hard case, because its magnitude, 2147483648, does not fit in a 32-bit int.
    for (std::int32_t v : {0, 1, -1, 63, 64, -4097, 123456789, INT_MAX, INT_MIN + 1, INT_MIN})
        EXPECT_EQ(WsUtils::strRad64ToInt(WsUtils::intToRad64(v)), v) << v;
}

TEST(WsUtilsRad64, DecodesOnlyTheGivenLength) {
    // Reading both characters would give 1 + 64 = 65.
    EXPECT_EQ(WsUtils::charsRad64ToInt("//", 1), 1);
    EXPECT_EQ(WsUtils::charsRad64ToInt("/", 0), 0);
    EXPECT_EQ(WsUtils::charsRad64ToInt(nullptr, 3), 0);
    EXPECT_EQ(WsUtils::strRad64ToInt("/ /"), 1);  // stops at a character that is no digit
    EXPECT_EQ(WsUtils::strRad64ToInt("-"), 0);
}

// Undoes the transposition: the unit that went to b + i came from b + p(i).
std::u16string unmix(std::u16string_view text, std::u16string_view key) {
    auto positions = [](std::u16string_view k) {
        std::vector<size_t> order(k.size());
        std::iota(order.begin(), order.end(), 0);
        // The sort must be stable so that equal key units keep their order: "bab" gives the
        // positions 1, 0, 2.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return k[a] < k[b]; });
        std::vector<size_t> pos(k.size());
        for (size_t r = 0; r < order.size(); ++r) pos[order[r]] = r;
        return pos;
    };
    std::u16string out(text);
    // The key must not be empty, or the loop would never advance; the random test makes keys of at
    // least one unit.
    for (size_t b = 0; b < text.size(); b += key.size()) {
        size_t len = std::min(key.size(), text.size() - b);
        // A short last block is ordered by the matching start of the key, so its positions have to
        // be worked out anew.
        auto p = positions(key.substr(0, len));
        for (size_t i = 0; i < len; ++i) out[b + p[i]] = text[b + i];
    }
    return out;
}

TEST(WsUtilsMix, TransposesByKeyOrder) {
    struct Case {
        const char* text;
        const char* key;
        const char* mixed;
    };
    const Case cases[] = {
        {"abcdef", "x", "abcdef"},        // one-character key
        {"abcdefg", "abc", "abcdefg"},    // ascending key
        {"abcdefgh", "cba", "cbafedhg"},  // descending: every block reversed, tail by "cb"
        {"ab", "zyx", "ba"},              // shorter than the key
        {"abcd", "bab", "bacd"},          // equal units keep their order
        {"", "key", ""},
        {"text", "", "text"},
    };
    for (const auto& c : cases) EXPECT_EQ(WsUtils::mix(c.text, c.key), c.mixed) << c.text;
}

TEST(WsUtilsMix, UndoneByItsInverseOnAnyUnits) {
    // The fixed seed repeats the same 200 rounds on each run. Units are arbitrary, unpaired
    // surrogates included, which is why the test works on UTF-16 and not on UTF-8.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::u16string text(rng() % 40, u'\0'), key(1 + rng() % 12, u'\0');
        for (auto& c : text) c = static_cast<char16_t>(rng());
        for (auto& c : key) c = static_cast<char16_t>(rng() % 8 == 0 ? 0xfff0 : rng());
        std::u16string mixed = WsUtils::mix(text, key);
        ASSERT_EQ(mixed.size(), text.size());
        EXPECT_EQ(unmix(mixed, key), text);
    }
}

TEST(WsUtilsMix, TransposesUtf8TextsByUtf16Units) {
    // Each letter is two bytes in UTF-8, so moving bytes would break the letters apart.
    EXPECT_EQ(WsUtils::mix("äöü", "cba"), "üöä");
}

}  // namespace
