#include "Classes/measure/MsrEntryLogic.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "tests/support/RangeMessageEnds.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class MsrEntryLogicTest : public ::testing::Test {
  protected:
    MsrEntryLogicTest() {
        fnd::Locale::setCurrent("en_US");
        fnd::Bundle::main().setLanguage("en");
    }
    ~MsrEntryLogicTest() override { fnd::Locale::setCurrent(locale); }

    KVModel& kv() { return ctx.model(); }
    double today() { return kv().tdDate(); }
    void store(int idn, double date, double val, int units = 1, int src = 0) {
        Msr msr;
        msr.idn = idn;
        msr.date = date;
        msr.val = val;
        msr.units = units;
        msr.src = src;
        ASSERT_TRUE(kv().measurements().msrSave(msr));
    }
    // The stored value of the id at the date; 0 for none.
    double at(int idn, double date) {
        const auto msr = kv().measurements().msrLoad(idn, date);
        return msr ? msr->val : 0;
    }
    int rows(int idn) {
        return std::stoi(kvtest::storedText(
            kv().fileInfo()->pathDb(),
            "SELECT COUNT(*) FROM msr WHERE idn=" + std::to_string(idn) + " AND dt>100000"));
    }
    void setAge(int years) {
        Msr birthday;
        birthday.idn = 1000;
        birthday.date = MsrProfile::kProfileDate;
        birthday.val = WsUtils::birthdayFromAge(years, today()) - 86400;
        ASSERT_TRUE(kv().measurements().msrSave(birthday));
    }

    std::string locale = fnd::Locale::current();
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
};

}  // namespace

TEST_F(MsrEntryLogicTest, NewValuesAreReadInTheirUnitsAndBecomeTheProfile) {
    const struct {
        int idn, msrSys;
        const char *text1, *text2;
        double cm;
    } cases[] = {
        {0, 0, "176", "", 79.83225712}, {15, 0, "5", "11", 180.34}, {15, 1, "1", "80", 180},
        {8, 0, "30", "", 76.2},         {5, 1, "35,5", "36", 35.5}, {19, 1, "24.5", "", 24.5},
    };
    const auto measurementsBefore =
        ctx.model().changes().generation(DataChange::Kind::Measurements);
    for (const auto& c : cases) {
        MsrEntryLogic logic(ctx.context(), c.idn, c.msrSys, 0);
        logic.parse(c.text1, c.text2);
        EXPECT_FALSE(logic.save().any()) << c.idn;
        EXPECT_NEAR(at(c.idn, today()), c.cm, 1e-6) << c.idn;
        const auto stored = kv().measurements().msrLoad(c.idn, today());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->units, c.msrSys);
        // Masses and lengths: the value typed last becomes the profile value.
        const double profile = at(c.idn, MsrProfile::kProfileDate);
        EXPECT_NEAR(profile, Msr::typeOfMsr(c.idn) <= 1 ? c.cm : 0, 1e-6) << c.idn;
    }
    EXPECT_NEAR(at(6, today()), 36, 1e-9);
    EXPECT_EQ(ctx.callsNamed("hkSyncMeasurements").size(), std::size(cases));
    EXPECT_GT(ctx.model().changes().generation(DataChange::Kind::Measurements), measurementsBefore);
}

TEST_F(MsrEntryLogicTest, UnchangedWithinAHundredthWritesNoRowButTheProfile) {
    const double d = today() - 40 * 86400;
    store(0, d, 80.004);
    MsrEntryLogic logic(ctx.context(), 0, 1, d);
    EXPECT_EQ(logic.prefill()[0], "80.004");
    logic.parse("80.01", "");
    EXPECT_FALSE(logic.isDirty());
    EXPECT_FALSE(logic.save().any());
    EXPECT_NEAR(at(0, d), 80.004, 1e-9);
    EXPECT_NEAR(at(0, MsrProfile::kProfileDate), 80.01, 1e-9);

    // The same value opened in pounds is written again with the new units.
    MsrEntryLogic pounds(ctx.context(), 0, 0, d);
    pounds.parse(pounds.prefill()[0], "");
    EXPECT_FALSE(pounds.save().any());
    EXPECT_EQ(kv().measurements().msrLoad(0, d)->units, 0);
}

TEST_F(MsrEntryLogicTest, ImplausibleValuesAreMarkedAndNotWritten) {
    setAge(9);
    MsrEntryLogic child(ctx.context(), 0, 1, 0);
    child.parse("10", "");
    EXPECT_FALSE(child.save().any());
    EXPECT_EQ(at(0, today()), 10);

    setAge(10);
    const struct {
        int idn;
        const char *left, *right;
        bool mark1, mark2;
    } cases[] = {
        {0, "10", "", true, true},
        {5, "35", "95", false, true},  // only the right side fails
        {5, "95", "35", true, true},   // a failing left side marks both
        {5, "95", "95", true, true},
    };
    for (const auto& c : cases) {
        MsrEntryLogic logic(ctx.context(), c.idn, 1, 0);
        logic.parse(c.left, c.right);
        const auto marks = logic.save();
        EXPECT_EQ(marks.field1, c.mark1) << c.left << " " << c.right;
        EXPECT_EQ(marks.field2, c.mark2) << c.left << " " << c.right;
    }
    EXPECT_EQ(at(0, today()), 10);
    EXPECT_EQ(rows(5), 0);
}

// A height's smaller part takes a decimal of either mark; beside feet or metres it stays below
// one of them, so that 5 ft 15 in (1.5 in typed without its mark) is refused, never stored as
// 6 ft 3 in.
TEST_F(MsrEntryLogicTest, HeightPartsTakeADecimalAndStayBelowTheLargerUnit) {
    const struct {
        int msrSys;
        const char *big, *small;
        double cm;  // 0: refused
        const char* range;
    } cases[] = {
        {0, "5", "1.5", 156.21, ""},
        {0, "5", "1,5", 156.21, ""},
        {0, "5", "11.9", 182.626, ""},
        {0, "5", "15", 0, "Height: enter a value from 0 to 11.9 in."},
        {0, "5", "12", 0, "Height: enter a value from 0 to 11.9 in."},
        {0, "", "70", 177.8, ""},  // all in inches
        {1, "1", "72,5", 172.5, ""},
        {1, "1", "150", 0, "Height: enter a value from 0 to 99.9 cm."},
        {1, "", "172", 172, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.big) + " " + c.small);
        MsrEntryLogic logic(ctx.context(), 15, c.msrSys, 0);
        logic.parse(c.big, c.small);
        const auto marks = logic.save();
        EXPECT_EQ(marks.field2, c.cm == 0);
        EXPECT_EQ(marks.any() ? logic.rangeText() : "", c.range);
        if (c.cm != 0) EXPECT_NEAR(at(15, today()), c.cm, 1e-6);
    }
    // What was typed shows again as typed.
    store(15, today(), 177.8, 0);
    EXPECT_EQ(MsrEntryLogic(ctx.context(), 15, 0, today()).prefill(),
              (std::array<std::string, 2>{"5", "10"}));
    store(15, today(), 156.21, 0);
    EXPECT_EQ(MsrEntryLogic(ctx.context(), 15, 0, today()).prefill(),
              (std::array<std::string, 2>{"5", "1.5"}));
}

// The same range as every calculator; a value stored before (by an import or an older range) is
// taken again as it is.
TEST_F(MsrEntryLogicTest, AStoredValueCanAlwaysBeSavedAgain) {
    const double d = today() - 3 * 86400;
    store(0, d, 500);
    MsrEntryLogic same(ctx.context(), 0, 1, d);
    same.parse(same.prefill()[0], "");
    EXPECT_FALSE(same.save().any());
    EXPECT_NEAR(at(0, d), 500, 1e-9);

    MsrEntryLogic other(ctx.context(), 0, 1, d);
    other.parse("501", "");
    EXPECT_TRUE(other.save().any());
    EXPECT_EQ(other.rangeText(), "Body Weight: enter a value from 15 to 400 kg.");
    EXPECT_NEAR(at(0, d), 500, 1e-9);
}

TEST_F(MsrEntryLogicTest, UnknownAgeIsCheckedAgainstAdultBounds) {
    // A new user file: no birthday and no age in the profile.
    ctx.userInfos[0]->age = 0;
    MsrEntryLogic logic(ctx.context(), 0, 0, 0);
    logic.parse("1000", "");
    EXPECT_TRUE(logic.save().any());
    EXPECT_EQ(at(0, today()), 0);
}

TEST_F(MsrEntryLogicTest, ClearingMovingAndDuplicating) {
    const double d = today() - 40 * 86400;
    const double other = today() - 50 * 86400;
    store(0, MsrProfile::kProfileDate, 81);

    // Cleared: the row goes, the profile value stays.
    store(0, d, 80);
    MsrEntryLogic cleared(ctx.context(), 0, 1, d);
    cleared.parse("", "");
    EXPECT_FALSE(cleared.save().any());
    EXPECT_EQ(rows(0), 0);
    EXPECT_EQ(at(0, MsrProfile::kProfileDate), 81);

    // Moved: one row, at the new date; duplicated: both.
    store(0, d, 80);
    MsrEntryLogic moved(ctx.context(), 0, 1, d);
    moved.pickDate(other + 3600);
    moved.parse("80", "");
    EXPECT_FALSE(moved.move().any());
    EXPECT_EQ(rows(0), 1);
    EXPECT_EQ(at(0, other), 80);

    MsrEntryLogic copied(ctx.context(), 0, 1, other);
    copied.pickDate(d);
    copied.parse("80", "");
    EXPECT_FALSE(copied.save().any());
    EXPECT_EQ(rows(0), 2);

    // A move to the same date keeps the row.
    MsrEntryLogic stays(ctx.context(), 0, 1, d);
    stays.parse("80", "");
    EXPECT_FALSE(stays.move().any());
    EXPECT_EQ(at(0, d), 80);
}

TEST_F(MsrEntryLogicTest, HealthStoreMarkGoesWithTheFirstDigitAndComesBack) {
    store(0, today(), 80, 1, 1);
    store(0, today() - 100 * 86400, 79, 1, 1);
    MsrEntryLogic recent(ctx.context(), 0, 1, today());
    recent.parse(recent.prefill()[0], "");
    EXPECT_EQ(recent.srcImageName(), "TPicHKAct.png");
    recent.parse("801", "");
    EXPECT_EQ(recent.srcImageName(), "");
    recent.parse("80", "");
    EXPECT_EQ(recent.srcImageName(), "TPicHKAct.png");

    MsrEntryLogic old(ctx.context(), 0, 1, today() - 100 * 86400);
    old.parse(old.prefill()[0], "");
    EXPECT_EQ(old.srcImageName(), "TPicHK.png");
}

TEST_F(MsrEntryLogicTest, TypingLimitsAndUnits) {
    MsrEntryLogic weight(ctx.context(), 0, 1, 0);
    EXPECT_TRUE(weight.shouldChange(0, "12345678", 8, 0, "9"));
    EXPECT_FALSE(weight.shouldChange(0, "123456789", 9, 0, "1"));
    EXPECT_FALSE(weight.shouldChange(0, "80.5", 4, 0, ","));
    EXPECT_TRUE(weight.shouldChange(0, "123456789", 8, 1, ""));
    MsrEntryLogic height(ctx.context(), 15, 1, 0);
    EXPECT_FALSE(height.shouldChange(0, "12", 2, 0, "3"));
    EXPECT_FALSE(height.shouldChange(1, "72.5", 4, 0, "4"));
    EXPECT_TRUE(height.shouldChange(1, "11", 2, 0, "."));
    EXPECT_TRUE(height.shouldChange(1, "11.", 3, 0, "5"));

    const struct {
        int idn, msrSys;
        const char *unit1, *unit2;
    } cases[] = {{0, 0, "lb", ""}, {15, 0, "ft", "in"}, {15, 1, "m", "cm"}, {5, 1, "cm", "cm"},
                 {18, 1, "%", ""}, {19, 1, "", ""},     {22, 4, "", ""}};
    for (const auto& c : cases) {
        MsrEntryLogic logic(ctx.context(), c.idn, c.msrSys, 0);
        EXPECT_EQ(logic.unitKey(0), c.unit1) << c.idn;
        if (logic.layout() == MsrEntryLogic::Layout::Height ||
            logic.layout() == MsrEntryLogic::Layout::Double) {
            EXPECT_EQ(logic.unitKey(1), c.unit2) << c.idn;
        }
    }
}

// A value opened and saved without a change keeps its stored value, whatever the precision the
// fields show, in both unit systems and both decimal marks.
TEST_F(MsrEntryLogicTest, AValueSavedAsShownKeepsItsStoredValue) {
    const struct {
        int idn;
        double stored;
    } values[] = {{15, 180.34},
                  {15, 180.5},
                  {15, 182.626},
                  {0, 79.628},
                  {3, 85.123},
                  // a girth, the abdomen, the neck, body fat, a skinfold
                  {9, 91.4402},
                  {1, 38.1234},
                  {18, 21.456},
                  {201, 12.35}};
    for (const char* locale : {"en_US", "de_DE"}) {
        fnd::Locale::setCurrent(locale);
        for (const int msrSys : {0, 1}) {
            for (const auto& v : values) {
                SCOPED_TRACE(testing::Message()
                             << locale << " " << msrSys << " " << v.idn << " " << v.stored);
                const double d = today() - 86400;
                store(v.idn, d, v.stored, msrSys);
                MsrEntryLogic opened(ctx.context(), v.idn, msrSys, d);
                const auto shown = opened.prefill();
                opened.parse(shown[0], shown[1]);
                EXPECT_FALSE(opened.save().any());
                EXPECT_EQ(at(v.idn, d), v.stored);
            }
        }
    }
    fnd::Locale::setCurrent("en_US");
}

// A text that is no number, however it came into the field (typed, pasted or set), refuses the
// save with its reason and stores nothing: none of its digits is kept ("175.5.5" is never 175.55).
TEST_F(MsrEntryLogicTest, ATextThatIsNoNumberRefusesTheSaveWithItsReason) {
    const struct {
        int idn;
        int msrSys;
        const char *left, *right;
        bool mark1, mark2;
        const char* reason;
    } cases[] = {
        {0, 0, "175.5.5", "", true, false, "One decimal mark only."},
        {0, 1, "174,5,5", "", true, false, "One decimal mark only."},
        {0, 1, "1e4", "", true, false, "Digits and one decimal mark only."},
        {9, 1, "−5", "", true, false, "No negative values."},
        {5, 1, "35", "3.5.5", false, true, "One decimal mark only."},
        {15, 0, "5", "11.5.5", false, true, "One decimal mark only."},
        {15, 1, "1.8", "0", false, true, "Whole numbers only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.right);
        MsrEntryLogic logic(ctx.context(), c.idn, c.msrSys, 0);
        logic.parse(c.left, c.right);
        const auto marks = logic.save();
        EXPECT_EQ(marks.field1, c.mark1);
        EXPECT_EQ(marks.field2, c.mark2);
        const std::string text = logic.rangeText();
        EXPECT_TRUE(text.ends_with(std::string(": ") + c.reason)) << text;
        EXPECT_EQ(at(c.idn, today()), 0);
    }
    EXPECT_EQ(rows(0) + rows(5) + rows(9) + rows(15), 0);
}

// What is said is what is checked: the ends a range message names, typed back in the field's
// units, are taken, and a tenth past either end is refused, in both unit systems.
TEST_F(MsrEntryLogicTest, TheEndsARangeMessageNamesAreTheEndsTaken) {
    setAge(30);
    const auto ends = kvtest::rangeMessageEnds;
    for (const int msrSys : {0, 1}) {
        for (const int idn : {0, 9, 1, 18, 201, 15}) {
            if (idn == 15 && msrSys == 0) continue;  // feet and inches: two numbers an end
            SCOPED_TRACE(testing::Message() << idn << " " << msrSys);
            // Whether the text is taken: nothing marked, so the save goes on.
            const auto taken = [&](const std::string& text) {
                MsrEntryLogic logic(ctx.context(), idn, msrSys, 0);
                logic.parse(idn == 15 ? "" : text, idn == 15 ? text : "");
                return !logic.save().any();
            };
            MsrEntryLogic probe(ctx.context(), idn, msrSys, 0);
            probe.parse(idn == 15 ? "" : "100000", idn == 15 ? "100000" : "");
            ASSERT_TRUE(probe.save().any());
            const std::string message = probe.rangeText();
            const auto [low, high] = ends(message);
            ASSERT_FALSE(low.empty()) << message;
            const double lowValue = std::stod(low), highValue = std::stod(high);
            EXPECT_TRUE(taken(low)) << message;
            EXPECT_TRUE(taken(high)) << message;
            EXPECT_FALSE(taken(WsUtils::doubleToLocalizedStr(highValue + 0.1, 2, false)))
                << message;
            if (lowValue > 0.1)
                EXPECT_FALSE(taken(WsUtils::doubleToLocalizedStr(lowValue - 0.1, 2, false)))
                    << message;
        }
    }
}
