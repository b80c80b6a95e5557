/*
 * Checks the text in which LogStore keeps heart-rate samples: ranges separated by spaces, each a
 * start time followed by backquoted sample data. The fixture builds samples as offsets in seconds
 * from one local time; the tests encode them, or feed text to the decoder, and compare the
 * outcome.
 */
#include <gtest/gtest.h>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/HrValue.h"
#include "tests/entities/CalendarScope.h"

namespace {

class LogHrRanges : public ::testing::Test {
  protected:
    kvtest::CalendarScope calendar{"en_US", "Europe/Berlin"};
    fnd::AbsTime start = kvtest::CalendarScope::local(2024, 5, 1, 18, 0, 0);

    std::vector<HrValue> samples(std::initializer_list<std::pair<double, int>> offsets) {
        std::vector<HrValue> vals;
        for (auto [offset, value] : offsets) vals.emplace_back(start + offset, value);
        return vals;
    }
    // The cast drops any fraction, as stored starts are whole seconds.
    std::string storedStart(double offset) {
        return std::to_string(static_cast<long long>(toDbTime(start + offset)));
    }
};

// A gap of exactly 15 seconds stays in one range, while the 16 from 10 to 26 start a new one. A
// step back in time does not cut: 0, 40, 39 gives two ranges.
TEST_F(LogHrRanges, RangesAreCutAtGapsOverFifteenSeconds) {
    struct Case {
        std::vector<HrValue> vals;
        size_t ranges;
    } cases[] = {
        {{}, 0},
        {samples({{0, 90}}), 1},
        {samples({{0, 90}, {5, 92}, {10, 95}, {26, 99}}), 2},
        {samples({{0, 90}, {15, 92}, {30, 95}}), 1},
        {samples({{0, 90}, {40, 92}, {39, 95}}), 2},
    };
    for (const Case& c : cases) {
        std::string text = LogStore::exlogEncodeHrRanges(c.vals);
        // One space stands between two ranges, so their number is the spaces plus one; empty text
        // has none.
        size_t ranges = text.empty() ? 0 : std::count(text.begin(), text.end(), ' ') + 1;
        EXPECT_EQ(ranges, c.ranges) << text;
    }
    EXPECT_EQ(LogStore::exlogEncodeHrRanges(samples({{0, 90}})), storedStart(0) + "`90`");
    std::string two = LogStore::exlogEncodeHrRanges(samples({{0, 90}, {5, 92}, {26, 99}}));
    EXPECT_EQ(two.substr(two.find(' ') + 1), storedStart(26) + "`99`");
}

TEST_F(LogHrRanges, DecodingAppendsEveryRangeInOrder) {
    std::vector<HrValue> vals =
        samples({{0.4, 90}, {1.4, 95}, {3.4, 94}, {40.4, 120}, {41.4, 121}});
    std::string text = LogStore::exlogEncodeHrRanges(vals);
    // The sample already in the vector must survive, hence the index i + 1 below.
    std::vector<HrValue> decoded{HrValue(1, 1)};
    LogStore::exlogDecodeHrRangesStr(text, decoded);
    ASSERT_EQ(decoded.size(), vals.size() + 1);
    for (size_t i = 0; i < vals.size(); ++i) {
        // Stored starts are whole seconds.
        EXPECT_EQ(decoded[i + 1].tm, vals[i].tm - 0.4) << i;
        EXPECT_EQ(decoded[i + 1].val, vals[i].val) << i;
    }
}

TEST_F(LogHrRanges, MalformedPiecesAreSkipped) {
    std::vector<HrValue> decoded;
    // The double space gives an empty piece, and the others have none, one or three backquotes
    // instead of two.
    LogStore::exlogDecodeHrRangesStr("no-quotes  a`b c`1`2`3 " + storedStart(0) + "`80`", decoded);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].tm, start);
    EXPECT_EQ(decoded[0].val, 80);
}

TEST_F(LogHrRanges, StartsThatAreNoNumberReadAsZero) {
    // The C number parsers accept nan and inf, and a NaN time would equal nothing, not even
    // itself.
    for (const char* field : {"nan", "NAN", "inf", "-inf", "x"}) {
        std::vector<HrValue> decoded;
        LogStore::exlogDecodeHrRangesStr(std::string(field) + "`80`", decoded);
        ASSERT_EQ(decoded.size(), 1u) << field;
        EXPECT_EQ(decoded[0].tm, 0) << field;
        EXPECT_EQ(decoded[0].val, 80) << field;
    }
}

}  // namespace
