/*
 * Drives the checks and the saving of a person's age, gender, weight and height against a real
 * user file. Entries go through the static check first; save then stores them only if they pass,
 * and the tests read the rows back through their own SQLite connection. In the msr table, idn 0 is
 * the weight, 15 the height, 1000 the birthday and 1001 the gender. A row dated 1.0 is the
 * profile's value, while a row dated at the start of a day belongs to that day. Each test gets a
 * new fixture, but the cases looped over within one test share its file, so later saves meet the
 * rows of earlier ones.
 */
#include "Classes/history/UserBasicStatsLogic.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using Entries = UserBasicStatsLogic::Entries;

// A new user's file: no profile, no measurements; the measurement cache open as the
// application opens it.
class UserBasicStatsLogicTest : public ::testing::Test {
  protected:
    UserBasicStatsLogicTest() : ctx(KV_BUNDLE_DIR, {.completeProfile = false}) {
        ctx.model().measurements().msrLoadCache();
        // The day starts at midnight by the run loop's clock. Rows are compared with this value
        // exactly, so a time within the day would not match.
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
    }

    // Puts a row into the file without going through the logic under test. Pass 1.0 as the date
    // for a profile value; val is in kg or cm whatever the units say.
    void saveMsr(int idn, double date, double val, int units) {
        auto m = Msr::msrWithIdn(idn);
        m->date = date;
        m->val = val;
        m->units = units;
        // A fatal assertion in a helper leaves only the helper: the test fails but still runs on.
        ASSERT_TRUE(ctx.model().measurements().msrSave(*m));
    }

    // The stored values of a measurement, oldest first, read from the file: the date (as the
    // application's time), the value and the units.
    struct Row {
        double date, val;
        int units;
    };
    // Reads past the measurement cache, so a value that reached only memory is not found here.
    // Ordering by date puts the profile row (1.0) in front of the day rows; the tests rely on this
    // when they index the result or take back().
    std::vector<Row> stored(int idn) {
        std::vector<Row> out;
        sqlite3* db = nullptr;
        // Read-only, so that looking at the file can neither create nor change it.
        EXPECT_EQ(sqlite3_open_v2(ctx.model().fileInfo()->pathDb().c_str(), &db,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        const std::string sql =
            "SELECT dt, val, units FROM msr WHERE idn=" + std::to_string(idn) + " ORDER BY dt";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({fromDbTime(sqlite3_column_double(st, 0)), sqlite3_column_double(st, 1),
                           sqlite3_column_int(st, 2)});
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has one open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // Units 1 means kg with metres and centimetres, 0 means pounds with feet and inches; the
    // heightM and heightCm fields then hold the feet and the inches. A gender or units of -1 is a
    // switch not yet chosen.
    static Entries entries(std::string age, int gender, std::string weight, int units,
                           std::string big, std::string small) {
        Entries e;
        e.age = std::move(age);
        e.gender = gender;
        e.weight = std::move(weight);
        e.units = units;
        e.heightM = std::move(big);
        e.heightCm = std::move(small);
        return e;
    }

    kvtest::TestScreenContext ctx;
    double today = 0;
};

TEST_F(UserBasicStatsLogicTest, ChecksEachEntryAndBothSwitches) {
    const struct {
        Entries e;
        // The three field flags are judged separately; `all` also needs both switches chosen, so a
        // row can have three valid fields and still be refused. The height parts are not judged by
        // their sum alone: 0 m 130 cm passes, but 2 m -100 cm fails although it adds up to 100 cm.
        bool age, weight, height, all;
    } cases[] = {
        {entries("0", 0, "70", 1, "1", "80"), false, true, true, false},
        {entries("1", 0, "70", 1, "1", "80"), true, true, true, true},
        {entries("140", 1, "70", 1, "1", "80"), true, true, true, true},
        {entries("141", 0, "70", 1, "1", "80"), false, true, true, false},
        {entries("", 0, "70", 1, "1", "80"), false, true, true, false},
        // No gender chosen: every field valid, OK still off.
        {entries("30", -1, "70", 1, "1", "80"), true, true, true, false},
        {entries("30", 0, "70", -1, "1", "80"), true, true, true, false},
        {entries("30", 0, "70,5", 1, "1", "80"), true, true, true, true},
        {entries("30", 0, "0", 1, "1", "80"), true, false, true, false},
        {entries("30", 0, "", 0, "5", "11"), true, false, true, false},
        {entries("30", 0, "70", 1, "", ""), true, true, false, false},
        {entries("30", 0, "70", 1, "0", "130"), true, true, true, true},
        {entries("30", 0, "70", 1, "2", "-100"), true, true, false, false},
        // Beyond an adult, as on every screen: 30 cm, 5 m 10 cm, 1000 kg, 1000 lb; a child of
        // 9 may weigh 10 kg.
        {entries("30", 0, "70", 1, "0", "30"), true, true, false, false},
        {entries("30", 0, "70", 1, "5", "10"), true, true, false, false},
        {entries("30", 0, "1000", 1, "1", "80"), true, false, true, false},
        {entries("30", 0, "1000", 0, "5", "11"), true, false, true, false},
        {entries("30", 0, "880", 0, "5", "11"), true, true, true, true},
        {entries("9", 0, "10", 1, "1", "30"), true, true, true, true},
    };
    for (const auto& c : cases) {
        const auto r = UserBasicStatsLogic::check(c.e);
        // Names the failing row by its texts, as the expectations below would otherwise report
        // only true or false.
        SCOPED_TRACE(c.e.age + " " + c.e.weight + " " + c.e.heightM + "/" + c.e.heightCm);
        EXPECT_EQ(r.age, c.age);
        EXPECT_EQ(r.weight, c.weight);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.all, c.all);
    }
}

TEST_F(UserBasicStatsLogicTest, AValueBeyondItsRangeIsNamedWithTheRange) {
    // Valid entries give no range text, and neither do blank ones: a blank field is incomplete,
    // not out of range.
    EXPECT_EQ(UserBasicStatsLogic::check(entries("30", 0, "70", 1, "1", "80")).rangeText, "");
    EXPECT_EQ(UserBasicStatsLogic::check(entries("30", 0, "", 1, "", "")).rangeText, "");
    // 5 m 10 cm is 510 cm, beyond the bound of 250.
    const auto height = UserBasicStatsLogic::check(entries("30", 0, "70", 1, "5", "10")).rangeText;
    EXPECT_NE(height.find("250"), std::string::npos) << height;
    // In feet and inches the same "5" and "10" are a valid height, so only the 2000 lb can be the
    // cause of this text.
    const auto weight =
        UserBasicStatsLogic::check(entries("30", 0, "2000", 0, "5", "10")).rangeText;
    EXPECT_NE(weight.find("881.84"), std::string::npos) << weight;
    // Nothing of it is stored.
    UserBasicStatsLogic logic(ctx.context(), today);
    EXPECT_FALSE(logic.save(entries("30", 0, "70", 1, "5", "10")));
    EXPECT_TRUE(stored(15).empty());
}

// Inches and centimetres take a decimal of either mark and are stored exactly; beside feet or
// metres they stay below one of them and are refused with the bound, never stored otherwise.
TEST_F(UserBasicStatsLogicTest, TheSmallerHeightPartTakesADecimalAndStaysBelowTheLargerUnit) {
    // Worked values: 5 ft 1.5 in is 61.5 in × 2.54 = 156.21 cm, and 5 ft 11.9 in is 71.9 × 2.54 =
    // 182.626 cm. With the larger part 0 or blank the smaller one carries the whole height and its
    // bound does not apply: 72.5 in gives 184.15 cm.
    const struct {
        int units;
        const char *big, *small;
        double cm;  // 0: refused
        const char* range;
    } cases[] = {
        {0, "5", "1.5", 156.21, ""},
        {0, "5", "1,5", 156.21, ""},
        {0, "5", "11.9", 182.626, ""},
        {0, "5", "15", 0, "Height: enter a value from 0 to 11.9 in."},
        {0, "5", "12", 0, "Height: enter a value from 0 to 11.9 in."},
        {0, "0", "72.5", 184.15, ""},
        {1, "1", "72,1", 172.1, ""},
        {1, "1", "150", 0, "Height: enter a value from 0 to 99.9 cm."},
        {1, "", "190.5", 190.5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.big) + " " + c.small);
        // The weight suits the units and is valid in both, which leaves the height alone to decide
        // whether save succeeds.
        const auto e = entries("30", 0, c.units == 0 ? "160" : "70", c.units, c.big, c.small);
        // Typing is limited by length only, so even the refused values such as "15" can be
        // entered; the range is judged afterwards by check.
        EXPECT_TRUE(
            UserBasicStatsLogic::acceptsEdit(UserBasicStatsLogic::Field::HeightCm, c.small, false));
        const auto check = UserBasicStatsLogic::check(e);
        EXPECT_EQ(check.height, c.cm != 0);
        EXPECT_EQ(check.rangeText, c.range);
        UserBasicStatsLogic logic(ctx.context(), today);
        EXPECT_EQ(logic.save(e), c.cm != 0);
        // The last row is the one of today, just written by this case; the profile row sorts
        // before it.
        if (c.cm != 0) EXPECT_NEAR(stored(15).back().val, c.cm, 1e-6);
    }
}

TEST_F(UserBasicStatsLogicTest, FieldsTakeAtMostTheirLengthAndAlwaysADeletion) {
    using F = UserBasicStatsLogic::Field;
    // The longest accepted texts are 3 characters for the age, 9 for the weight ("123456,89"), 2
    // for the larger height part and 5 for the smaller ("190,5"), the decimal mark included. A
    // deletion passes even if the text is still too long, so that an overlong one can be
    // shortened.
    const struct {
        F field;
        std::string text;
        bool deletion, accepted;
    } cases[] = {{F::Age, "140", false, true},
                 {F::Age, "1400", false, false},
                 {F::Age, "1400", true, true},
                 {F::Weight, "123456,89", false, true},
                 {F::Weight, "123456,789", false, false},
                 {F::HeightM, "12", false, true},
                 {F::HeightM, "123", false, false},
                 {F::HeightCm, "190,5", false, true},
                 {F::HeightCm, "1234,5", false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(UserBasicStatsLogic::acceptsEdit(c.field, c.text, c.deletion), c.accepted)
            << c.text;
}

// Weight and height in the chosen units, as stored: the profile value and the day's value.
TEST_F(UserBasicStatsLogicTest, WeightAndHeightAreStoredInKgAndCmTwice) {
    // 5 ft 11 in is 71 in × 2.54 = 180.34 cm.
    const struct {
        Entries e;
        double kg, cm;
    } cases[] = {
        {entries("30", 0, "70,5", 1, "1", "80"), 70.5, 180},
        {entries("30", 0, "155", 0, "5", "11"), 155 * 0.45359237, 180.34},
    };
    // The file keeps six decimals.
    for (const auto& c : cases) {
        UserBasicStatsLogic logic(ctx.context(), today);
        ASSERT_TRUE(logic.save(c.e));
        const auto w = stored(0), h = stored(15);
        // Still two rows after the second case: saving again replaces the profile row and the
        // day's row instead of adding to them.
        ASSERT_EQ(w.size(), 2u);
        ASSERT_EQ(h.size(), 2u);
        EXPECT_EQ(w[0].date, 1.0);
        EXPECT_EQ(w[1].date, today);
        for (const auto& row : w) {
            EXPECT_NEAR(row.val, c.kg, 1e-6);
            // The value is converted to metric, but the row keeps the units the person chose.
            EXPECT_EQ(row.units, c.e.units);
        }
        for (const auto& row : h) {
            EXPECT_NEAR(row.val, c.cm, 1e-6);
            EXPECT_EQ(row.units, c.e.units);
        }
    }
    // The file now holds the second case; 155 lb is checked once more against a written-out
    // number.
    EXPECT_NEAR(stored(0)[0].val, 70.30681735, 1e-6);
}

TEST_F(UserBasicStatsLogicTest, ProfileTakesAgeAndGenderWithTheirMeasurements) {
    // A stored gender of 2 means not given; initialEntries turns it into -1, no switch chosen.
    ctx.userInfos[0]->gender = 2;
    UserBasicStatsLogic logic(ctx.context(), 0);
    EXPECT_TRUE(logic.needsInfo());
    const auto first = logic.initialEntries();
    EXPECT_EQ(first.gender, -1);
    EXPECT_EQ(first.age, "");
    EXPECT_FALSE(UserBasicStatsLogic::check(first).all);
    // Invalid entries store nothing.
    EXPECT_FALSE(logic.save(entries("0", 1, "60", 1, "1", "70")));
    // The refused entries had a valid gender, weight and height; the bad age alone keeps the whole
    // set from being stored.
    EXPECT_EQ(ctx.userInfos[0]->gender, 2);
    EXPECT_TRUE(stored(0).empty());

    ASSERT_TRUE(logic.save(entries("40", 1, "60", 1, "1", "70")));
    EXPECT_EQ(ctx.userInfos[0]->gender, 1);
    EXPECT_EQ(ctx.userInfos[0]->age, 40);
    EXPECT_TRUE(ctx.called("prefsSave"));
    const auto gender = stored(1001);
    ASSERT_EQ(gender.size(), 1u);
    EXPECT_EQ(gender[0].date, 1.0);
    EXPECT_EQ(gender[0].val, 1);
    const auto birthday = stored(1000);
    ASSERT_EQ(birthday.size(), 1u);
    // The age is stored as a birthday, so it is compared by converting it back rather than by the
    // date itself.
    EXPECT_EQ(WsUtils::ageFromBirthday(birthday[0].val, today), 40);
    EXPECT_FALSE(UserBasicStatsLogic(ctx.context(), 0).needsInfo());
}

TEST_F(UserBasicStatsLogicTest, ABirthdayThatGivesTheAgeStays) {
    // A birthday 100 days before the one computed for 30 still gives the age 30, yet differs from
    // it, so an unwanted rewrite would show.
    const double birthday = WsUtils::birthdayFromAge(30, today) - 86400 * 100;
    saveMsr(1000, 1.0, birthday, 0);
    UserBasicStatsLogic(ctx.context(), today).save(entries("30", 0, "80", 1, "1", "80"));
    ASSERT_EQ(stored(1000).size(), 1u);
    EXPECT_EQ(stored(1000)[0].val, birthday);
    // 31 no longer agrees with the stored birthday, which is therefore replaced by the computed
    // one.
    UserBasicStatsLogic(ctx.context(), today).save(entries("31", 0, "80", 1, "1", "80"));
    EXPECT_EQ(stored(1000)[0].val, WsUtils::birthdayFromAge(31, today));
}

TEST_F(UserBasicStatsLogicTest, AnUnchangedWeightOfTheDayWritesNothing) {
    saveMsr(0, today, 72, 1);
    saveMsr(15, today, 175, 1);
    UserBasicStatsLogic logic(ctx.context(), today);
    const auto e = logic.initialEntries();
    EXPECT_EQ(e.units, 1);
    EXPECT_EQ(e.weight, "72");
    EXPECT_EQ(e.heightM, "1");
    EXPECT_EQ(e.heightCm, "75");
    // Age and gender are filled in because the new profile has none, and without them save would
    // refuse. The weight and height go back just as they were offered.
    ASSERT_TRUE(logic.save(entries("30", 0, e.weight, e.units, e.heightM, e.heightCm)));
    // One row means that no profile row dated 1.0 was added beside the day's.
    EXPECT_EQ(stored(0).size(), 1u);
    EXPECT_EQ(stored(15).size(), 1u);
}

// A weight only taken over from an earlier day is the day's weight once confirmed: written as
// the profile value and on the day. Its units were not kept with it: the file's usual ones.
TEST_F(UserBasicStatsLogicTest, ATakenOverWeightIsWrittenTwice) {
    const double earlier = today - 10 * 86400;
    saveMsr(0, earlier, 75, 1);
    saveMsr(15, 1.0, 180, 1);
    UserBasicStatsLogic logic(ctx.context(), today);
    const auto e = logic.initialEntries();
    EXPECT_EQ(e.units, 1);
    EXPECT_EQ(e.weight, "75");
    ASSERT_TRUE(logic.save(entries("30", 0, e.weight, e.units, e.heightM, e.heightCm)));
    const auto w = stored(0);
    // The profile row and today's are new; the earlier day's row stays between them.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].date, 1.0);
    EXPECT_EQ(w[1].date, earlier);
    EXPECT_EQ(w[2].date, today);
    EXPECT_EQ(w[0].val, 75);
    EXPECT_EQ(w[2].val, 75);
    // The profile's height was taken as it was: the day gets it too.
    const auto h = stored(15);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].date, today);
    EXPECT_EQ(h[1].val, 180);
}

TEST_F(UserBasicStatsLogicTest, OnlyAnotherDayThanTodayNamesItsDate) {
    EXPECT_EQ(UserBasicStatsLogic(ctx.context(), today).dateSuffix(), "");
    EXPECT_EQ(UserBasicStatsLogic(ctx.context(), 0).dateSuffix(), "");
    const double yesterday = today - 86400;
    using Style = fnd::DateFormatter::Style;
    // The expected text comes from the same formatter, so it does not depend on the locale's date
    // form.
    EXPECT_EQ(
        UserBasicStatsLogic(ctx.context(), yesterday).dateSuffix(),
        " (" + fnd::DateFormatter::withStyles(Style::Short, Style::None).format(yesterday) + ")");
}

TEST_F(UserBasicStatsLogicTest, TheLogAsksUntilAllFourAreKnown) {
    ctx.userInfos[0]->age = 30;
    ctx.userInfos[0]->gender = 0;
    EXPECT_TRUE(UserBasicStatsLogic::isIncomplete(ctx, today));
    // A weight of an earlier day is enough, but the height is still unknown.
    saveMsr(0, today - 86400, 80, 1);
    EXPECT_TRUE(UserBasicStatsLogic::isIncomplete(ctx, today));
    // The profile's height completes the four, for today as well as for a date of 0.
    saveMsr(15, 1.0, 180, 1);
    EXPECT_FALSE(UserBasicStatsLogic::isIncomplete(ctx, today));
    EXPECT_FALSE(UserBasicStatsLogic::isIncomplete(ctx, 0));
    // Taking back the gender alone makes the log ask again, though both measurements remain.
    ctx.userInfos[0]->gender = 2;
    EXPECT_TRUE(UserBasicStatsLogic::isIncomplete(ctx, today));
}

}  // namespace
