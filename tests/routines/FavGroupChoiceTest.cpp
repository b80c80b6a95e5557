/*
 * Exercises the chooser that puts the current exercise or routine into favourites groups, from its
 * switches to what save() stores. Tests store groups and links, make an item current on the
 * context and then build the choice, which starts from that item's links. Row 0 makes a new group,
 * row 1 is group 0 for unsorted items, and the user's groups follow from row 2; an entry's tag is
 * its switch. The last two tests cover the routine days that use an exercise and the scroll offset
 * above the keyboard.
 */
#include "Classes/routines/FavGroupChoice.h"

#include <gtest/gtest.h>

#include "Classes/context/ExlibState.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExWk.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/routines/ExFavRoutineDays.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/FavLibrary.h"
#include "Classes/routines/WkFavSide.h"
#include "Platform/foundation/Bundle.h"
#include "tests/routines/FavFixture.h"

namespace {

class FavGroupChoiceTest : public FavFixture {
  protected:
    // The rank counts from 0 in id order, so different ranks give different exercises without
    // fixing ids in the tests.
    int builtIn(int rank) {
        return kv().sqlInt(
            "SELECT id FROM exercise WHERE id>0 ORDER BY id LIMIT 1 OFFSET " + std::to_string(rank),
            0);
    }
    // Makes the exercise current with its links loaded.
    void current(int exIdn) {
        // The links are read once, here, so exLinks has to run before this call for the choice to
        // start from them.
        auto ex = std::make_shared<Exercise>();
        ex->idn = exIdn;
        ex->name = "Current";
        kv().favourites().exLoadFavs(*ex);
        ctx.exlibState.exercise = ex;
    }
    // The row of the group in the chooser.
    static int rowOf(const FavGroupChoice<ExFavSide>& choice, int groupIdn) {
        // Row 0 is passed over because it is no existing group. A group that is not listed gives
        // -1, which is not a usable row.
        for (int r = 0; r < choice.rows(); ++r)
            if (r > 0 && choice.entry(r)->idn == groupIdn) return r;
        return -1;
    }
    // The result follows the order of the store's group list, with group 0 first, and leaves out
    // links to groups no longer in that list.
    std::vector<int> groupsOf(int exIdn) {
        std::vector<int> found;
        for (const auto& g : kv().favourites().exFavGroups())
            if (kv().favourites().exIsFavorite(exIdn, g->idn)) found.push_back(g->idn);
        return found;
    }
};

TEST_F(FavGroupChoiceTest, AnExerciseInNoGroupStartsWithEverySwitchOff) {
    exGroups({{1, "Arms"}});
    current(builtIn(0));
    FavGroupChoice<ExFavSide> choice(ctx.context());
    ASSERT_EQ(choice.rows(), 3);
    EXPECT_EQ(choice.entry(0)->idn, -1);
    EXPECT_EQ(choice.entry(1)->idn, 0);
    EXPECT_FALSE(choice.anyOn());
    EXPECT_FALSE(choice.sorted());
}

TEST_F(FavGroupChoiceTest, PuttingAnUnsortedExerciseIntoAGroupTakesItOutOfGroupZeroOnce) {
    exGroups({{1, "Arms"}, {2, "Legs"}});
    const int ex = builtIn(0), other = builtIn(1);
    // Position 5 in a group with one member tells the two ways of appending apart: one past the
    // highest position gives 6, as checked at the end, while counting members would give a lower
    // number.
    exLinks(other, {{2, 5}});
    exLinks(ex, {{0, -1}});
    current(ex);
    FavGroupChoice<ExFavSide> choice(ctx.context());
    EXPECT_EQ(choice.entry(1)->tag, 1);
    // The first user group switched on returns true and takes the exercise out of group 0. From
    // then on the user may put group 0 back, and switching on a further group returns false and
    // leaves it on.
    EXPECT_TRUE(choice.switchGroup(rowOf(choice, 2), true));
    EXPECT_EQ(choice.entry(1)->tag, 0);
    EXPECT_FALSE(choice.switchUnsorted(true));
    EXPECT_FALSE(choice.switchGroup(rowOf(choice, 1), true));
    EXPECT_EQ(choice.entry(1)->tag, 1);
    // Arms goes off again before saving, so groups 0 and 2 are what remains to be stored.
    choice.switchGroup(rowOf(choice, 1), false);
    choice.save();
    EXPECT_EQ(groupsOf(ex), (std::vector<int>{0, 2}));
    EXPECT_EQ(exMembers(2), (std::vector<int>{other, ex}));
    EXPECT_EQ(kv().sqlInt("SELECT exnum FROM exfav WHERE fav=2 AND ex=" + std::to_string(ex), 0),
              6);
}

TEST_F(FavGroupChoiceTest, AnExerciseAlreadyInAUserGroupKeepsGroupZero) {
    exGroups({{2, "Legs"}, {3, "Back"}});
    const int ex = builtIn(0);
    exLinks(ex, {{0, -1}, {2, -1}});
    current(ex);
    FavGroupChoice<ExFavSide> choice(ctx.context());
    // The stored link to group 2 makes the choice sorted from the start, so Back is not the first
    // user group and group 0 stays on.
    EXPECT_TRUE(choice.sorted());
    EXPECT_FALSE(choice.switchGroup(rowOf(choice, 3), true));
    EXPECT_EQ(choice.entry(1)->tag, 1);
}

TEST_F(FavGroupChoiceTest, TheNewGroupRowFollowsItsNameAndMakesTheNextId) {
    struct Case {
        std::vector<std::pair<int, std::string>> groups;
        int made;
    };
    // The new id is one past the highest, not the first free one: groups 1 and 4 give 5 although 2
    // and 3 are free, and 1, 2 and 5 give 6.
    for (const Case& c :
         {Case{{{1, "Arms"}, {4, "Back"}}, 5}, Case{{{1, "Arms"}, {2, "Legs"}, {5, "Core"}}, 6}}) {
        // Both cases share one database. Without the clearing, group 1 would be inserted twice,
        // and the first case's link to group 5 would put the exercise into Core at the start of
        // the second.
        kv().sqlExecStatement("DELETE FROM exfavgrp");
        kv().sqlExecStatement("DELETE FROM exfav");
        exGroups(c.groups);
        const int ex = builtIn(0);
        current(ex);
        FavGroupChoice<ExFavSide> choice(ctx.context());
        // Typing a name turns the row's switch on and emptying the name turns it off.
        choice.typeNewName("Stretch");
        EXPECT_EQ(choice.entry(0)->tag, 1);
        choice.typeNewName("");
        EXPECT_EQ(choice.entry(0)->tag, 0);
        choice.typeNewName("Warm-up");
        // Switching the row off also clears its name, which is why it is typed again before the
        // save.
        choice.switchNew(false);
        EXPECT_EQ(choice.entry(0)->name, "");
        choice.typeNewName("Stretch");
        choice.save();
        ASSERT_EQ(kv().favourites().exFavGroups().back()->idn, c.made);
        EXPECT_EQ(kv().favourites().exFavGroups().back()->name, "Stretch");
        EXPECT_EQ(exMembers(c.made), (std::vector<int>{ex}));
        EXPECT_EQ(groupsOf(ex), (std::vector<int>{c.made}));
    }
}

TEST_F(FavGroupChoiceTest, ANamelessNewGroupAndRemoveStoreNoGroup) {
    exGroups({{1, "Arms"}});
    const int ex = builtIn(0);
    exLinks(ex, {{0, -1}, {1, -1}});
    current(ex);
    FavGroupChoice<ExFavSide> choice(ctx.context());
    choice.switchNew(true);
    // remove() turns off the new group's switch as well, so it is switched on again to reach
    // save() with a switch on but no name.
    choice.remove();
    EXPECT_FALSE(choice.anyOn());
    choice.switchNew(true);
    choice.save();
    EXPECT_EQ(ids(kv().favourites().exFavGroups()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(groupsOf(ex).empty());
    // The object on the context must lose its links too, not only the table.
    EXPECT_TRUE(ctx.exlibState.exercise->favs.empty());
}

TEST_F(FavGroupChoiceTest, ChoicesSurviveTheGroupsEditor) {
    exGroups({{1, "Arms"}, {2, "Legs"}, {3, "Back"}});
    const int ex = builtIn(0);
    exLinks(ex, {{1, -1}});
    current(ex);
    FavGroupChoice<ExFavSide> choice(ctx.context());
    choice.switchGroup(rowOf(choice, 1), false);
    choice.switchGroup(rowOf(choice, 3), true);
    choice.typeNewName("Typed");
    choice.beginEditingGroups();
    // The editor deletes Legs and renames Back.
    std::vector<std::shared_ptr<ExFavGrp>> edited;
    for (const auto& g : kv().favourites().exFavGroups()) {
        // Group 0 is not part of the list handed over for editing.
        if (g->idn == 0) continue;
        // Copies keep the rename and the mark away from the store's own groups until the changes
        // are applied.
        auto copy = std::static_pointer_cast<ExFavGrp>(g->copy());
        // In this list a tag of 1 marks a group for deletion, unlike in the chooser, where it is
        // the switch.
        copy->tag = g->idn == 2;
        if (g->idn == 3) copy->name = "Upper back";
        edited.push_back(copy);
    }
    FavLibrary<ExFavSide>(ctx.context()).applyGroupsChanges(edited);
    choice.rebuildAfterEditing();
    // The new-group row, group 0, Arms and Back are left. Back has moved up a row and changed its
    // name yet is still on, and Arms is still off although its link is stored, so unsaved switches
    // follow the group. Only the typed name is lost.
    ASSERT_EQ(choice.rows(), 4);
    EXPECT_EQ(choice.entry(0)->name, "");
    EXPECT_EQ(choice.entry(2)->idn, 1);
    EXPECT_EQ(choice.entry(2)->tag, 0);
    EXPECT_EQ(choice.entry(3)->name, "Upper back");
    EXPECT_EQ(choice.entry(3)->tag, 1);
    EXPECT_TRUE(choice.sorted());
}

TEST_F(FavGroupChoiceTest, TheRoutineSideStoresTheRoutinesLinks) {
    wkGroups({{1, "Home"}});
    auto wk = std::make_shared<Workout>();
    wk->idn = kv().sqlInt("SELECT MIN(id) FROM workout WHERE id>0", 0);
    wk->name = "Built-in";
    ctx.routinesState.workout = wk;
    FavGroupChoice<WkFavSide> choice(ctx.context());
    // Row 2 is Home, the first user group. The routine has no links, and the first user group
    // still returns true.
    EXPECT_TRUE(choice.switchGroup(2, true));
    choice.save();
    EXPECT_TRUE(kv().favourites().wkIsFavorite(wk->idn, 1));
    EXPECT_FALSE(kv().favourites().wkIsFavorite(wk->idn, 0));
    ASSERT_EQ(wk->favs.size(), 1u);
}

TEST_F(FavGroupChoiceTest, RoutineDaysUsingTheExerciseCustomFirstWithTheirDayLetters) {
    const int ex = builtIn(0);
    Workout wk;
    wk.idn = -1;
    wk.name = "Split";
    wk.split = 2;
    // Two days use the same exercise, so the one routine has to appear twice, once for each day.
    for (int d = 0; d < 2; ++d) {
        auto day = std::make_shared<CDay>(&wk);
        day->uid = 900 + d;
        auto exercise = std::make_shared<Exercise>();
        exercise->idn = ex;
        day->addNewMoveWithExercise(exercise)->num = 1;
        wk.days.push_back(day);
    }
    ASSERT_TRUE(kv().routines().wkSave(wk));
    kv().routines().loadWkHeaders();
    // The number of built-in routines depends on the bundle, so the expected count comes from the
    // store.
    std::vector<std::shared_ptr<ExWk>> custom, bundled;
    kv().routines().wkListForEx(ex, custom, bundled);

    ExFavRoutineDays days(&kv(), ex);
    ASSERT_EQ(days.custom().size(), 2u);
    EXPECT_EQ(days.custom()[0]->idn, -1);
    // The second entry is the routine's second day, hence the letter B.
    EXPECT_EQ(ExFavRoutineDays::dayText(*days.day(0, 1)),
              fnd::Bundle::main().localizedString("Day") + " B");
    EXPECT_EQ(days.builtIn().size(), bundled.size());
    EXPECT_EQ(days.routinesSegmentTitle(), formatText(fnd::Bundle::main().localizedString("exWksN"),
                                                      {"2", std::to_string(bundled.size())}));
    // The values fit 2 for use in a custom routine plus 1 for the flag passed in: 2 + 0, 2 + 1,
    // and 0 + 1 for an exercise the saved routine does not contain.
    EXPECT_EQ(days.statePicture(false), 2);
    EXPECT_EQ(days.statePicture(true), 3);
    EXPECT_EQ(ExFavRoutineDays(&kv(), builtIn(5)).statePicture(true), 1);
}

TEST(FavGroupChoiceKeyboard, TheNewGroupRowScrollsAboveTheKeyboard) {
    struct Case {
        double keyboard, origH;
        double offset;
    };
    // Phone and tablet keyboards over their tables: keyboard - origH + (0 + 1) x 44.
    for (const Case& c :
         {Case{216, 372, -112}, Case{216, 150, 110}, Case{264, 900, -592}, Case{398, 300, 142}}) {
        // For example, 216 - 372 + 44 = -112 and 398 - 300 + 44 = 142. A negative offset is
        // returned as it is, not raised to 0.
        EXPECT_EQ(FavGroupChoice<ExFavSide>::keyboardOffset(c.keyboard, c.origH, 0, 44), c.offset);
    }
}

}  // namespace
