/*
 * Checks the values behind two option screens: the training type with its level and default sets,
 * and the choice of performance options for an exercise. The tests drive the logic objects
 * directly, through segment choices and typed text, and read back what a screen would show. A
 * training code joins both segments as type * 3 + level + 1, so type 1 with level 2 is code 6.
 * Choosing a segment loads the numbers of the new code's row, while typed numbers go through
 * acceptsChange, takeFields and refusal.
 */
#include "Classes/routines/WgtTrainTypeLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/routines/WkPerfOptLogic.h"

namespace {

struct Shown {
    int type, level, sets, from, to;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Gathers the five visible values so that one comparison covers them all and a failed check can't
// hide a second wrong value.
Shown shownBy(const WgtTrainTypeLogic& l) {
    return {l.typeSegment(), l.levelSegment(), l.sets(), l.repsFrom(), l.repsTo()};
}

TEST(WgtTrainTypeLogic, OpeningValuesAndChoices) {
    // Code 0 opens as traditional, level 1, with its row.
    EXPECT_EQ(shownBy(WgtTrainTypeLogic(0, 0, 0, 0)), (Shown{0, 1, 3, 10, 6}));

    // Code 5 is type 1, level 1. The numbers passed in win over that code's row until a level or
    // type is chosen.
    WgtTrainTypeLogic own(5, 4, 9, 7);
    EXPECT_EQ(shownBy(own), (Shown{1, 1, 4, 9, 7}));
    own.chooseLevel(0);
    EXPECT_EQ(shownBy(own), (Shown{1, 0, 1, 12, 12}));
    // Going back to level 1 gives the row 2, 10, 8 and not the 4, 9, 7 it opened with: a choice
    // discards the user's numbers.
    own.chooseLevel(1);
    EXPECT_EQ(shownBy(own), (Shown{1, 1, 2, 10, 8}));
    EXPECT_EQ(own.trainType(), 5);

    WgtTrainTypeLogic type(2, 3, 10, 6);
    // A change of type also resets the level to 0, so code 2 becomes code 4 and not code 5.
    type.chooseType(1);
    EXPECT_EQ(shownBy(type), (Shown{1, 0, 1, 12, 12}));
    EXPECT_EQ(type.levelCaptionKey(), "Intensity");
    EXPECT_EQ(type.levelTitleKey(2), "WgtTrainType6");
    type.chooseType(0);
    EXPECT_EQ(type.trainType(), 1);
    EXPECT_EQ(shownBy(type), (Shown{0, 0, 5, 3, 1}));
    EXPECT_EQ(type.typePage(), "infoWgtTrainTrad");

    // Three zeros stay zeros: the routine's default sets then come from its code's row.
    WgtTrainTypeLogic zeros(5, 0, 0, 0);
    EXPECT_EQ(shownBy(zeros), (Shown{1, 1, 0, 0, 0}));
}

TEST(WgtTrainTypeLogic, NumberFieldsTakeTwoOrThreeDigitsOnly) {
    using F = WgtTrainTypeLogic::Field;
    // The typed text replaces length characters starting at at. Replacing one digit of "123" with
    // "9" gives "923", still three digits and accepted; adding a fourth is refused. Empty results
    // pass, so a field can be cleared while typing.
    const struct {
        F field;
        std::string text;
        size_t at, length;
        std::string typed;
        bool accepted;
    } cases[] = {
        {F::Sets, "12", 2, 0, "3", false},      {F::Sets, "1", 1, 0, "2", true},
        {F::RepsFrom, "123", 3, 0, "4", false}, {F::RepsTo, "12", 2, 0, "3", true},
        {F::RepsTo, "123", 0, 1, "9", true},    {F::Sets, "1", 0, 1, "", true},
        {F::Sets, "", 0, 0, "-", false},        {F::RepsFrom, "1", 1, 0, "a", false},
        {F::RepsFrom, "", 0, 0, "-5", false},   {F::Sets, "", 0, 0, "+1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WgtTrainTypeLogic::acceptsChange(c.field, c.text, c.at, c.length, c.typed),
                  c.accepted)
            << c.text << " + " << c.typed;

    WgtTrainTypeLogic l(2, 3, 10, 6);
    // Type 1 and level 2 give code 6. The empty sets field is taken as 0.
    l.takeFields(1, 2, "", "15", "8");
    EXPECT_EQ(l.trainType(), 6);
    EXPECT_EQ(l.sets(), 0);
    EXPECT_EQ(l.repsFrom(), 15);
}

TEST(WkPerfOptLogic, TitlesRebuildButtonsAndChoices) {
    WkPerfOptLogic l(WkExAdding::PerfChoice{.perfSchedType = 0, .wtTrainType = 5});
    EXPECT_EQ(l.segmentTitle(0, "Off", "On"), "✓ Off");
    EXPECT_EQ(l.segmentTitle(1, "Off", "On"), "On");
    EXPECT_FALSE(l.rebuildShown());
    EXPECT_EQ(l.tipGrowth(), 70);
    l.setOptionOn(true);
    EXPECT_EQ(l.segmentTitle(1, "Off", "On"), "✓ On");
    EXPECT_TRUE(l.rebuildShown());
    EXPECT_EQ(l.tipGrowth(), 0);
    // The reset value tells where the sets come from: 0 leaves them, 1 follows fromHistory and 2
    // follows newDefaultSets, with the later call replacing the earlier one.
    EXPECT_EQ(l.choice().reset, 0);
    l.fromHistory();
    EXPECT_EQ(l.choice().reset, 1);
    l.newDefaultSets(4, 1, 12, 12);
    EXPECT_EQ(l.choice().reset, 2);
    EXPECT_EQ(l.choice().wtTrainType, 4);
    EXPECT_EQ(l.choice().wtRepsTo, 12);
}

}  // namespace

// Apply takes the numbers shown or says which one it cannot take, with its range: a count is
// never dropped for the code's row without a word.
TEST(WgtTrainTypeLogic, ApplyRefusesNumbersOutsideTheirRangeWithIt) {
    // Three empty fields pass together, but a single empty one is refused with its range. The row
    // 30, 999, 1 sits on the limits and passes, and digits of other scripts count as numbers.
    const struct {
        const char *sets, *from, *to;
        std::optional<std::string> refusal;
    } cases[] = {
        {"3", "10", "6", std::nullopt},
        {"", "", "", std::nullopt},
        {"99", "10", "6", "Sets: enter a value from 1 to 30."},
        {"3", "0", "6", "Repetitions: enter a value from 1 to 999."},
        {"3", "10", "", "Repetitions: enter a value from 1 to 999."},
        {"0", "10", "6", "Sets: enter a value from 1 to 30."},
        {"30", "999", "1", std::nullopt},
        // Read as typed, never by their leading digits.
        {"1.5", "10", "6", "Sets: Whole numbers only."},
        {"3", "1e4", "6", "Repetitions: Whole numbers only."},
        {"3", "10", "-5", "Repetitions: No negative values."},
        {"٣", "１２", "6", std::nullopt},
    };
    for (const auto& c : cases) {
        WgtTrainTypeLogic logic(2, 3, 10, 6);
        // Type 0 and level 1 are the code 2 the logic opened with, so the three texts are what
        // differs between the cases.
        logic.takeFields(0, 1, c.sets, c.from, c.to);
        EXPECT_EQ(logic.refusal(), c.refusal) << c.sets << " " << c.from << " " << c.to;
    }
}
