/*
 * Checks the history of the text keys given to seven set colours, where a stored key holds from
 * its day until the next change of the same colour. The store helper follows the order the code
 * needs: it reads the keys in force at a moment and passes them, with the wanted ones, to the
 * save, which can then skip what has not changed. The tests use colour 3 throughout and look at
 * rows, dates and the next change reported with a key.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "Classes/data/LogStore.h"
#include "Classes/entities/DatedVals.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/data/LogTestDb.h"

namespace {

using kvtest::LogTestDb;

class SetColors : public LogTestDb {
  protected:
    static fnd::AbsTime dayN(int n) { return local(2024, 1, n); }
    // Keys of colour 3 only.
    static std::vector<std::string> keys(const std::string& color3) {
        // Colours are numbered from 1, so colour 3 is at index 2; the other six keys are empty and
        // write nothing.
        std::vector<std::string> all(7);
        all[2] = color3;
        return all;
    }
    bool store(const std::string& color3, int day) {
        // Five in the morning is not the start of a day, so the tests can see that dates are
        // stored as whole days.
        fnd::AbsTime at = dayN(day) + 3600 * 5;
        return kv->log().exlogSetColorSaveNewKeys(keys(color3),
                                                  kv->log().exlogSetColorKeysForDate(at, true), at);
    }
    int rows() { return count("SELECT COUNT(*) FROM setcolors"); }
    // The checksum is compared as a double, which holds any 32-bit value exactly.
    static double crc(const std::string& text) {
        return crc32(0, reinterpret_cast<const Bytef*>(text.data()), text.size());
    }
};

TEST_F(SetColors, EmptyTableGivesSevenEmptyKeys) {
    std::vector<DatedVals> keys = kv->log().exlogSetColorKeysForDate(0, true);
    ASSERT_EQ(keys.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(keys[i].tag, i + 1);
        EXPECT_EQ(keys[i].date, 0);
        EXPECT_EQ(keys[i].name, "");
        EXPECT_EQ(keys[i].getVals()[0], 0);
        EXPECT_EQ(keys[i].getVals()[1], 0);
    }
}

TEST_F(SetColors, KeysAreValidUntilTheNextChange) {
    ASSERT_TRUE(store("A", 10));
    ASSERT_TRUE(store("B", 20));

    // Besides its own start, a key carries the date of the next change and the checksum of the
    // text that comes then, here B on day 20.
    DatedVals on15 = kv->log().exlogSetColorKeysForDate(dayN(15), true)[2];
    EXPECT_EQ(on15.name, "A");
    EXPECT_EQ(on15.date, dayN(10));
    EXPECT_EQ(on15.getVals()[0], dayN(20));
    EXPECT_EQ(on15.getVals()[1], crc("B"));
    DatedVals on20 = kv->log().exlogSetColorKeysForDate(dayN(20) + 60, false)[2];
    EXPECT_EQ(on20.name, "B");
    EXPECT_EQ(on20.date, dayN(20));

    // B moved earlier: the later row with the same text goes.
    ASSERT_TRUE(store("B", 12));
    EXPECT_EQ(kv->log().exlogSetColorKeysForDate(dayN(25), false)[2].date, dayN(12));
    EXPECT_EQ(kv->log().exlogSetColorKeysDatesFromDate(0, 0),
              (std::vector<fnd::AbsTime>{dayN(10), dayN(12)}));

    // Unchanged and empty keys write nothing; the same text on its own day keeps one row.
    ASSERT_TRUE(store("A", 11));
    ASSERT_TRUE(store("", 11));
    EXPECT_EQ(rows(), 2);
    ASSERT_TRUE(store("B", 12));
    EXPECT_EQ(rows(), 2);
}

TEST_F(SetColors, DatesIncludeBothEndDays) {
    ASSERT_TRUE(store("A", 10));
    ASSERT_TRUE(store("B", 20));
    // Two hours past midnight on day 10 still includes day 10, as the limits count by day and not
    // by the exact time. In the second call the end 0 means no upper limit.
    EXPECT_EQ(kv->log().exlogSetColorKeysDatesFromDate(dayN(10) + 7200, dayN(20) + 7200),
              (std::vector<fnd::AbsTime>{dayN(10), dayN(20)}));
    EXPECT_EQ(kv->log().exlogSetColorKeysDatesFromDate(dayN(11), 0),
              (std::vector<fnd::AbsTime>{dayN(20)}));
}

TEST_F(SetColors, FailedStoreKeepsTheDaysKeys) {
    ASSERT_TRUE(store("A", 10));
    fnd::LogCapture log;
    // The trigger makes the insert fail after the save has begun. Key A must still be there
    // afterwards, so a failed save may not leave the day without its old key.
    kv->sqlExecStatement(
        "CREATE TRIGGER refuse BEFORE INSERT ON setcolors BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_FALSE(store("C", 10));
    EXPECT_EQ(kv->log().exlogSetColorKeysForDate(dayN(10), false)[2].name, "A");
    EXPECT_FALSE(kv->log().exlogSetColorSaveNewKeys({"x"}, {}, dayN(10)));
}

}  // namespace
