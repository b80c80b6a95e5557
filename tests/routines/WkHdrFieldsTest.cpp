/*
 * Exercises the header fields of a routine under edit: split, equipment, difficulty, routine name
 * and day names. The fixture commits a routine, opens it and starts an edit session; a test then
 * changes a field and compares the in-memory routine with the temporary copy in the user file. So
 * edit() has to succeed before any field call or copy(). The keyboard test needs no fixture, since
 * the scroll offset is computed from plain numbers.
 */
#include "Classes/routines/WkHdrFields.h"

#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/routines/WkDayEditing.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkEditSession.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class WkHdrFieldsTest : public ::testing::Test {
  protected:
    // The members are built in declaration order, and each one takes references to those before
    // it: ctx, then logic, then days, then fields. Reordering the declarations would hand out
    // objects that are not yet constructed.
    WkHdrFieldsTest()
        : ctx(KV_BUNDLE_DIR),
          logic(ctx.context(), nullptr, {}),
          days(ctx.context(), logic),
          fields(ctx.context(), logic, days) {
        kv().openUDbWithOptions(KVModel::OpenWkHeaders);
    }
    KVModel& kv() { return ctx.model(); }
    // The commit comes first because it gives the routine the id that openRoutine needs. The logic
    // then gets the very object held in routinesState, so a test sees field changes through the
    // returned pointer. Returns null when the commit fails.
    std::shared_ptr<Workout> edit(const std::vector<std::vector<int>>& shape) {
        auto stored = commitNewRoutine(kv(), "Mine", shape);
        if (!stored) return nullptr;
        WkDetailsLogic::openRoutine(ctx.context(), stored->idn, false);
        auto wk = ctx.routinesState.workout;
        logic.setWorkout(wk);
        logic.setEditing(true);
        WkEditSession(ctx.context()).begin(*wk);
        return wk;
    }
    // Reads the working copy of the edit session, not the committed routine, by the id of the
    // routine the logic holds.
    std::shared_ptr<Workout> copy() { return kv().routines().wkTmpByIdn(logic.workout()->idn); }

    kvtest::TestScreenContext ctx;
    WkDetailsLogic logic;
    WkDayEditing days;
    WkHdrFields fields;
};

TEST_F(WkHdrFieldsTest, TheSplitChoiceRemovesTrailingEmptyDaysOrAddsDays) {
    // The changed flag is about the day list, not the split. With {1,1,1,{},1} and split 3 the
    // split is stored, but all five days stay: the empty day 4 is not trailing, because day 5 has
    // a move.
    const struct {
        const char* name;
        std::vector<std::vector<int>> shape;
        int split;
        bool changed;
        size_t dayCount;
    } cases[] = {
        {"3 of 5 with days 4 and 5 empty", {{1}, {1}, {1}, {}, {}}, 3, true, 3},
        {"3 of 5 with day 5 not empty", {{1}, {1}, {1}, {}, {1}}, 3, false, 5},
        {"6 of 4", {{1}, {1}, {1}, {1}}, 6, true, 6},
        {"equal to the day count", {{1}, {1}}, 2, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wk = edit(c.shape);
        ASSERT_TRUE(wk);
        // The picker rows count from 0 and the splits from 1, so split 3 is row 2.
        EXPECT_EQ(fields.choose(WkHdrFields::Field::Split, c.split - 1), c.changed);
        EXPECT_EQ(wk->split, c.split);
        EXPECT_EQ(wk->days.size(), c.dayCount);
        auto stored = copy();
        EXPECT_EQ(stored->split, c.split);
        EXPECT_EQ(stored->days.size(), c.dayCount);
        // Drops this case's working copy before the next case starts an edit session of its own.
        ASSERT_TRUE(kv().routines().wkTmpDelete());
    }
}

TEST_F(WkHdrFieldsTest, PickerRowsAndTheirValues) {
    auto wk = edit({{1}});
    ASSERT_TRUE(wk);
    EXPECT_EQ(WkHdrFields::pickerTitles(WkHdrFields::Field::Split).size(), 8u);
    EXPECT_EQ(WkHdrFields::pickerTitles(WkHdrFields::Field::Dif).size(), 3u);
    EXPECT_EQ(fields.pickerRow(WkHdrFields::Field::Split), 0);
    // These two return false although the value is stored, as the day list stays the same. Their
    // row is the stored value itself, without the shift by one that the split has.
    EXPECT_FALSE(fields.choose(WkHdrFields::Field::Equip, 2));
    EXPECT_FALSE(fields.choose(WkHdrFields::Field::Dif, 1));
    EXPECT_EQ(fields.pickerRow(WkHdrFields::Field::Equip), 2);
    EXPECT_EQ(copy()->equip, 2);
    EXPECT_EQ(copy()->dif, 1);
}

TEST_F(WkHdrFieldsTest, BlankNamesShowEmptyAndKeepTheStoredName) {
    auto wk = edit({{1}, {1}});
    ASSERT_TRUE(wk);
    // The returned text is what the field shows after trimming. A blank entry shows as empty while
    // the stored name stays.
    EXPECT_EQ(fields.endRoutineName("   \n"), "");
    EXPECT_EQ(copy()->name, "Mine");
    EXPECT_EQ(fields.endRoutineName("  Pushes  "), "Pushes");
    EXPECT_EQ(copy()->name, "Pushes");
    EXPECT_EQ(fields.endDayName(1, " Legs "), "Legs");
    EXPECT_EQ(copy()->days[1]->title, "Legs");
    EXPECT_EQ(fields.endDayName(1, "  "), "");
    // Day indexes count from 0, so 7 is past the two days: the text comes back and no day takes
    // it.
    EXPECT_EQ(fields.endDayName(7, "Nowhere"), "Nowhere");
    EXPECT_EQ(copy()->days[1]->title, "Legs");
}

TEST(WkHdrFieldsKeyboard, ADayNameLowInTheTableScrollsJustAboveTheKeyboard) {
    // Section 2's header (78 high) below a 100-point routine header and two days of rows.
    WkHdrFields::KeyboardScroll low{.tableHeaderHeight = 100,
                                    .headerHeight = 78,
                                    .contentOffsetY = 0,
                                    .keyboardHeight = 216,
                                    .visibleHeight = 500,
                                    .rowHeights = {{60.5, 60, 50}, {60, 50}}};
    // b = 100 + 78 + (78 + 60 + 60 + 50) + (78 + 60 + 50) = 614; d = 614 + 216 - 500.
    EXPECT_EQ(WkHdrFields::offsetAboveKeyboard(low), 330);
    // The result is an absolute offset, not a distance to add to the current one, so starting from
    // 100 still gives 330.
    low.contentOffsetY = 100;
    EXPECT_EQ(WkHdrFields::offsetAboveKeyboard(low), 330);

    WkHdrFields::KeyboardScroll high{.tableHeaderHeight = 100,
                                     .headerHeight = 78,
                                     .contentOffsetY = 0,
                                     .keyboardHeight = 216,
                                     .visibleHeight = 500,
                                     .rowHeights = {}};
    // The header ends at 100 + 78 = 178, and 178 + 216 = 394 is within the visible 500, so no
    // scroll is called for.
    EXPECT_EQ(WkHdrFields::offsetAboveKeyboard(high), std::nullopt);
}

}  // namespace
