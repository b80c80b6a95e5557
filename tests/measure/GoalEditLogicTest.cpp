/*
 * Checks the rules of the goal dialog without a screen: which parts are on, what they are filled
 * with, how typed numbers are converted and when a value is refused. The logic is built from a
 * goal, a kind, a choice of units and the current day, and works on its own state; the result
 * reaches a record only through saveInto. Values are held in kilograms, centimetres or seconds,
 * whatever units are shown.
 */
#include <gtest/gtest.h>

#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/measure/GoalEditLogic.h"
#include "Platform/foundation/Bundle.h"

namespace {

// A fixed day, so the expected dates do not depend on when the tests run.
constexpr double kGoalToday = 800000000;
constexpr double kGoalDay = 86400;
using GoalPart = GoalEditLogic::Part;

}  // namespace

TEST(GoalEditLogic, SwitchingPartsOnFillsTheLatestValueAndTheDefaultDates) {
    const double march1 = kGoalToday - 40 * kGoalDay;
    // An empty goal starts with its three parts off.
    GoalEditLogic logic({}, 0, 1, kGoalToday);
    logic.setLast(82, march1);
    for (GoalPart p : {GoalPart::kStart, GoalPart::kShort, GoalPart::kLong})
        EXPECT_FALSE(logic.isOn(p));

    logic.setOn(GoalPart::kStart, true);
    EXPECT_EQ(logic.value(GoalPart::kStart), 82);
    EXPECT_EQ(logic.date(GoalPart::kStart), march1);
    logic.setOn(GoalPart::kShort, true);
    EXPECT_EQ(logic.date(GoalPart::kShort), kGoalToday + 60 * kGoalDay);
    // Only the start takes over the latest measurement. A target gets a date but no value, which
    // is left for the person to type.
    EXPECT_EQ(logic.value(GoalPart::kShort), 0);
    logic.setOn(GoalPart::kLong, true);
    EXPECT_EQ(logic.date(GoalPart::kLong), kGoalToday + 365 * kGoalDay);
}

TEST(GoalEditLogic, APartSwitchedOffLosesItsValueAndDateAndTakesDefaultsAgain) {
    // Each part has a value and a date, so all three are on from the beginning.
    MsrGoalStruct goal{70, kGoalToday - kGoalDay,      68, kGoalToday + 10 * kGoalDay,
                       65, kGoalToday + 100 * kGoalDay};
    GoalEditLogic logic(goal, 0, 1, kGoalToday);
    // Differs from the goal's own start of 70, so the check further down can tell a fresh default
    // from an old value brought back.
    logic.setLast(71, kGoalToday - 2 * kGoalDay);
    for (GoalPart p : {GoalPart::kStart, GoalPart::kShort, GoalPart::kLong})
        EXPECT_TRUE(logic.isOn(p));

    for (GoalPart p : {GoalPart::kStart, GoalPart::kShort, GoalPart::kLong}) logic.setOn(p, false);
    // Filled with ones to show that saving writes zeros for parts that are off and does not skip
    // them. Any field left alone would make the sum differ from 0.
    MsrGoalStruct saved{1, 1, 1, 1, 1, 1};
    logic.saveInto(saved);
    EXPECT_EQ(saved.startval + saved.startdt + saved.shortval + saved.shortdt + saved.longval +
                  saved.longdt,
              0);

    for (GoalPart p : {GoalPart::kStart, GoalPart::kShort, GoalPart::kLong}) logic.setOn(p, true);
    EXPECT_EQ(logic.value(GoalPart::kStart), 71);
    EXPECT_EQ(logic.date(GoalPart::kStart), kGoalToday - 2 * kGoalDay);
    EXPECT_EQ(logic.value(GoalPart::kShort), 0);
    EXPECT_EQ(logic.date(GoalPart::kShort), kGoalToday + 60 * kGoalDay);
    EXPECT_EQ(logic.date(GoalPart::kLong), kGoalToday + 365 * kGoalDay);
    // The caller's record changes only when saved into.
    EXPECT_EQ(goal.shortval, 68);
}

TEST(GoalEditLogic, ValuesAreTypedAndShownInTheChosenUnits) {
    struct Case {
        int kind, units;
        const char *first, *second;
        double stored, shownFirst, shownSecond;
    };
    // The stored column is what the typed text becomes: 10 inches are 25.4 cm, and 12 minutes with
    // 30.5 seconds are 12 * 60 + 30.5 = 750.5 s. The last two columns are what the fields show
    // when it is converted back.
    const Case cases[] = {
        {0, 0, "170", "", 170 * 0.45359237, 170, 0},  // pounds
        {0, 1, "77.5", "", 77.5, 77.5, 0},            // kilograms
        {1, 0, "10", "", 25.4, 10, 0},                // inches
        {3, 1, "12", "30.5", 750.5, 12, 30.5},        // minutes and seconds
        {5, 0, "3.25", "", 3.25, 3.25, 0},            // no unit: as typed
    };
    for (const Case& c : cases) {
        GoalEditLogic logic({}, c.kind, c.units, kGoalToday);
        // The part is switched on before anything is typed into it, as on the screen.
        logic.setOn(GoalPart::kShort, true);
        logic.typed(GoalPart::kShort, c.first, c.second);
        EXPECT_NEAR(logic.value(GoalPart::kShort), c.stored, 1e-7) << c.kind << "/" << c.units;
        EXPECT_NEAR(logic.firstFieldValue(GoalPart::kShort), c.shownFirst, 1e-9) << c.kind;
        EXPECT_NEAR(logic.secondFieldValue(GoalPart::kShort), c.shownSecond, 1e-9) << c.kind;
    }
    EXPECT_NEAR(170 * 0.45359237, 77.1107029, 1e-7);

    // A stored 125 s reads as 2 minutes and 5 seconds; switching units keeps the stored value.
    GoalEditLogic time(MsrGoalStruct{0, 0, 125, kGoalToday, 0, 0}, 3, 1, kGoalToday);
    EXPECT_EQ(time.firstFieldValue(GoalPart::kShort), 2);
    EXPECT_EQ(time.secondFieldValue(GoalPart::kShort), 5);
    GoalEditLogic weight(MsrGoalStruct{0, 0, 80, kGoalToday, 0, 0}, 0, 1, kGoalToday);
    // Changes only what is shown: 80 kg reads as about 176.37 lb, while the stored 80 stays.
    weight.setUnits(0);
    EXPECT_NEAR(weight.firstFieldValue(GoalPart::kShort), 80 / 0.45359237, 1e-9);
    EXPECT_EQ(weight.value(GoalPart::kShort), 80);
}

// A measurement's goal is held to the measurement's range, its ends said in the unit shown
// (a height in inches, one field); the range named is the one held.
TEST(GoalEditLogic, AGoalPastItsMeasurementsRangeIsRefusedWithTheRange) {
    // Refusals are whole sentences with unit names, so the main bundle is pointed at its resources
    // before any is made.
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    struct Case {
        int idn, kind, units;
        const char* typed;
        const char* refusal;  // "" taken
    };
    // Converted ends are rounded into the range, so that an end named in the message is itself
    // accepted. 272 cm is 107.087 in and is given as 107.08; 30 cm is 11.811 in and is given as
    // 11.82. Typing 107.09 in would be 272.009 cm, just past the end.
    const Case cases[] = {
        {15, 1, 0, "107.08", ""},
        {15, 1, 0, "107.09", "Height: enter a value from 11.82 to 107.08 in."},
        {15, 1, 1, "30", ""},
        {15, 1, 1, "29.9", "Height: enter a value from 30 to 272 cm."},
        {0, 0, 0, "1433", ""},
        {0, 0, 0, "1433.01", "Height: enter a value from 4.41 to 1433 lb."},
        {9, 1, 1, "300.1", "Height: enter a value from 5 to 300 cm."},
    };
    for (const Case& c : cases) {
        GoalEditLogic logic({}, c.kind, c.units, kGoalToday);
        // The range follows the measurement, not the kind: 15 and 9 are both lengths but end at
        // 272 and 300 cm. The name is only put into the message, so it reads Height even for the
        // weight cases.
        logic.setRange(PlausibleRange::ofMsr(c.idn), "Height");
        const auto entry = logic.valueEntry();
        EXPECT_TRUE(entry.min && entry.max) << c.typed;
        // An accepted value gives no refusal, which is turned into the empty text used in the
        // table.
        EXPECT_EQ(logic.refusal(c.typed, "").value_or(""), c.refusal) << c.typed;
    }
}
