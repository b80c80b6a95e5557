/*
 * Pins down the text form of heart rate samples and the statistics over them. encodeHrVals turns
 * samples into one string of changes and time skips; decodeHrStr rebuilds them from that string
 * plus a start time and start value, which the text itself does not hold. A change character also
 * moves time on by one second, while a digit moves time only. Most tests run both directions, and
 * the last one checks the weighted mean of statsOfVals.
 */
#include <gtest/gtest.h>

#include <random>

#include "Classes/entities/HrValue.h"

namespace {

constexpr double T0 = 600000000.0;

// Times are given as seconds after T0, so the tables stay short.
std::vector<HrValue> samples(std::initializer_list<std::pair<double, int>> list) {
    std::vector<HrValue> v;
    for (auto [dt, val] : list) v.emplace_back(T0 + dt, val);
    return v;
}

std::vector<HrValue> decode(const std::string& text, int startVal) {
    std::vector<HrValue> out;
    HrValue::decodeHrStr(text, T0, startVal, out);
    return out;
}

TEST(HrValueCodec, EncodesChangesAndEmptySeconds) {
    struct Case {
        std::vector<HrValue> vals;
        const char* text;
    };
    // Digits 1 to 9 skip that many seconds and 0 skips ten. A gap of 13 s with a rise of 1 is
    // therefore "02A": 10 + 2 + 1 seconds. One character can carry at most +50 ("@") or -30 ("~"),
    // so larger jumps need a free second before them or are cut.
    const Case cases[] = {
        {samples({{0, 100}, {1, 101}, {2, 99}}), "Ab"},
        {samples({{0, 100}, {5, 100}}), "5"},
        {samples({{0, 100}, {5, 100}, {6, 101}}), "5A"},
        {samples({{0, 100}, {13, 101}}), "02A"},
        {samples({{0, 100}, {10, 100}}), "0"},
        {samples({{0, 100}, {0.4, 120}, {1, 150}}), "@"},  // same rounded second: first kept
        {samples({{0, 100}, {11, 200}}), "9@@"},           // spread over one free second
        {samples({{0, 100}, {1, 200}}), "@"},              // no free second: cut to +50
        {samples({{0, 100}, {1, 70}, {2, 40}}), "~~"},
        {samples({{0, 100}, {1, 20}}), "~"},
        {samples({{0, 100}}), ""},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HrValue::encodeHrVals(c.vals), c.text) << c.text;
}

TEST(HrValueCodec, SpreadJumpDecodesToTheFullValue) {
    auto vals = samples({{0, 100}, {11, 200}});
    auto decoded = decode(HrValue::encodeHrVals(vals), 100);
    ASSERT_EQ(decoded.size(), 3u);
    // The skip of 9 and the first "@" land on second 10, so an extra sample at the halfway value
    // appears there.
    EXPECT_EQ(decoded[1], HrValue(T0 + 10, 150));
    EXPECT_EQ(decoded[2], HrValue(T0 + 11, 200));
    // No free second: the sample is lowered to the reachable value.
    decoded = decode(HrValue::encodeHrVals(samples({{0, 100}, {1, 200}})), 100);
    EXPECT_EQ(decoded.back(), HrValue(T0 + 1, 150));
}

TEST(HrValueCodec, LeavesCallersSamplesAlone) {
    const auto vals = samples({{0, 100}, {1, 200}, {2, 90}});
    // The last two samples force a cut to 150 and a fall measured from there, so the encoder has
    // to adjust values without writing them back to its argument.
    auto copy = vals;
    HrValue::encodeHrVals(copy);
    EXPECT_EQ(copy, vals);
}

TEST(HrValueCodec, DecodesDigitsAsTimeOnly) {
    // A trailing skip leaves no sample behind, so an unchanged final value is lost in a round
    // trip.
    EXPECT_EQ(decode("5", 100), samples({{0, 100}}));
    EXPECT_EQ(decode("5A", 100), samples({{0, 100}, {6, 101}}));
    EXPECT_EQ(decode("0b", 100), samples({{0, 100}, {11, 98}}));
    EXPECT_EQ(decode(" ", 100), samples({{0, 100}, {1, 100}}));  // outside the alphabet
    std::vector<HrValue> out;
    HrValue::decodeHrStr(std::nullopt, T0, 80, out);
    EXPECT_EQ(out, samples({{0, 80}}));
}

TEST(HrValueCodec, EveryByteDecodesToItsChange) {
    // The position in each string plus one is the size of the change: "A" is +1 and "@", the 50th,
    // is +50; "a" is -1 and "~", the 30th, is -30.
    const std::string rises = "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_!#$%&()*+,-./:;<=>?@";
    const std::string falls = "abcdefghijklmnopqrstuvwxyz{|}~";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c >= '0' && c <= '9') continue;
        // A byte found in neither string keeps the value but still takes one second and gives a
        // sample.
        int change = 0;
        if (auto at = rises.find(c); at != std::string::npos) change = static_cast<int>(at) + 1;
        if (auto at = falls.find(c); at != std::string::npos) change = -static_cast<int>(at) - 1;
        EXPECT_EQ(decode(std::string(1, c), 100), samples({{0, 100}, {1, 100 + change}})) << b;
    }
}

TEST(HrValueCodec, RoundTripsRandomSamplesWithinOneStep) {
    std::mt19937 rng(42);
    for (int round = 0; round < 300; ++round) {
        std::vector<HrValue> vals{HrValue(T0 + 0.3, 60 + static_cast<int>(rng() % 100))};
        int n = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i) {
            int gap = 1 + static_cast<int>(rng() % 30);
            // The range is -30 to 49, which one character can hold, so no jump is spread or cut
            // and the sample counts stay equal.
            int change = static_cast<int>(rng() % 80) - 30;
            // An unchanged value would be encoded as time only and would not come back as a
            // sample.
            if (change == 0) change = 1;
            vals.emplace_back(std::round(vals.back().tm) + gap, vals.back().val + change);
        }
        std::string text = HrValue::encodeHrVals(vals);
        // Space, quotes, backslash and backtick must not occur in encoded text.
        for (char c : text) ASSERT_EQ(std::string(" '\"\\`").find(c), std::string::npos);
        std::vector<HrValue> decoded;
        HrValue::decodeHrStr(text, std::round(vals[0].tm), vals[0].val, decoded);
        ASSERT_EQ(decoded.size(), vals.size());
        // The first sample is skipped because its time has a fraction of 0.3 s, while decoding
        // starts from the rounded second.
        for (size_t i = 1; i < vals.size(); ++i)
            EXPECT_EQ(decoded[i], vals[i]) << round << ":" << i;
    }
}

TEST(HrValueCodec, DecoderTakesAnyBytes) {
    std::mt19937 rng(1);
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % 200, '\0');
        for (char& c : text) c = static_cast<char>(rng());
        std::vector<HrValue> out;
        HrValue::decodeHrStr(text, T0, 120, out);
        ASSERT_GE(out.size(), 1u);
        // Each byte adds at most one sample to the start sample.
        ASSERT_LE(out.size(), text.size() + 1);
        for (size_t i = 1; i < out.size(); ++i) ASSERT_GT(out[i].tm, out[i - 1].tm);
    }
}

TEST(HrValueStats, WeighsSamplesBySecondsSincePrevious) {
    auto vals = samples({{0, 100}, {5, 110}});
    StatsDbl s = HrValue::statsOfVals(vals, T0, T0 + 5);
    // 100 counts 1 s and 110 counts 5 s, so the mean is 650 / 6, rounded to 108.
    EXPECT_EQ(s, (StatsDbl{110, 100, 0, 6, 108}));
    // Gaps over 15 s count 1; samples outside the range are left out.
    vals = samples({{-5, 200}, {0, 100}, {20, 120}, {30, 90}, {40, 250}});
    s = HrValue::statsOfVals(vals, T0, T0 + 30);
    // The first sample in range counts 1 although another lies 5 s before it; 120 comes after 20 s
    // and counts 1, and 90 counts 10.
    EXPECT_EQ(s, (StatsDbl{120, 90, 0, 12, std::round((100 + 120 + 900) / 12.0)}));
    EXPECT_EQ(HrValue::statsOfVals(vals, T0 + 41, T0 + 50), StatsDbl{});
    EXPECT_EQ(HrValue::statsOfVals({}, 0, 1), StatsDbl{});
}

}  // namespace
