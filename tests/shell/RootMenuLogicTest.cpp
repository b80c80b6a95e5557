/*
 * Tests the decisions behind the home screen's buttons and panels by calling RootMenuLogic
 * directly, with no controller in between. Each fixture owns a recording context and a logic
 * object built on it, so a test sets preferences or state on the context, calls the logic, and
 * reads the effects back from the same context. The friend fixture differs only in the file id it
 * passes, which is what brings the locks into play. Lock properties must be written through lock()
 * before the lock state is asked for.
 */
#include "Classes/shell/RootMenuLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Workout.h"
#include "Platform/ui/Device.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using Tag = RootMenuLogic::ButtonTag;

class RootMenuLogicTest : public ::testing::Test {
  protected:
    explicit RootMenuLogicTest(int fileId = 0)
        : ctx(KV_BUNDLE_DIR, {.fileId = fileId}), logic(ctx.context()) {}

    void lock(bool lockWk, bool lockMs) {
        ctx.model().dbProp("lockwk", lockWk ? "1" : "0");
        ctx.model().dbProp("lockms", lockMs ? "1" : "0");
        ctx.model().openUDbWithOptions(0);
    }

    // Declared before logic on purpose: members are constructed in this order, and logic is built
    // from ctx.context().
    kvtest::TestScreenContext ctx;
    RootMenuLogic logic;
};

class RootMenuLogicFriendTest : public RootMenuLogicTest {
  protected:
    RootMenuLogicFriendTest() : RootMenuLogicTest(RootMenuLogic::kFriendFileId) {}
};

TEST_F(RootMenuLogicTest, EveryButtonPreparesThenOpensItsFunction) {
    const struct {
        // A plain int, so that the table can also hold 99, a tag that gets the two preparing calls
        // but opens nothing.
        int tag;
        // The full list in order: an extra, absent or swapped call fails the comparison. The
        // prefsSave entries hold because each favourites tag comes up once in the table; a second
        // row for the same tag would find its hint already noted.
        std::vector<std::string> calls;
    } cases[] = {
        {Tag::TagExFav,
         {"hkRequestPermissions", "hkSyncMeasurements", "prefsSave",
          "showFavoriteExercisesInSameView"}},
        {Tag::TagExBodyMap,
         {"hkRequestPermissions", "hkSyncMeasurements", "showBodyMapInSameView"}},
        {Tag::TagExNameSrch,
         {"hkRequestPermissions", "hkSyncMeasurements", "showExNameSearchInSameView"}},
        {Tag::TagWkFav,
         {"hkRequestPermissions", "hkSyncMeasurements", "prefsSave",
          "showFavoriteWorkoutsInSameView"}},
        {Tag::TagWkBrowse,
         {"hkRequestPermissions", "hkSyncMeasurements", "showWorkoutsInSameView"}},
        {Tag::TagWkHist,
         {"hkRequestPermissions", "hkSyncMeasurements", "hkCacheWorkouts", "showWkHistory"}},
        {Tag::TagXCalc, {"hkRequestPermissions", "hkSyncMeasurements", "showCalculators"}},
        // The tools need no health data.
        {Tag::TagXHelp, {"showTools"}},
        {Tag::TagProtein, {"hkRequestPermissions", "hkSyncMeasurements", "showProtein"}},
        {99, {"hkRequestPermissions", "hkSyncMeasurements"}},
    };
    for (const auto& c : cases) {
        ctx.clearCalls();
        // A workout is planted before each call, so the null check below shows that open() dropped
        // it, also for the tools and for tag 99.
        ctx.routinesState.workout = std::make_shared<Workout>();
        logic.open(c.tag);
        EXPECT_EQ(ctx.names(), c.calls) << c.tag;
        EXPECT_EQ(ctx.routinesState.workout, nullptr) << c.tag;
        // The home screen's functions open as new screens, never in the same view.
        if (c.calls.back().ends_with("InSameView")) {
            EXPECT_EQ(ctx.calls().back().args, std::vector<std::string>{"0"}) << c.tag;
        }
    }
}

TEST_F(RootMenuLogicTest, RoutinesListShowsCustomRoutinesOnlyWhenThereAreSome) {
    // Starts as true, so without custom routines open() has to switch it off. The expectation uses
    // the model's own count and so does not depend on which routines the bundle holds.
    ctx.routinesState.wkFilter.allCustom = true;
    logic.open(Tag::TagWkBrowse);
    EXPECT_EQ(ctx.routinesState.wkFilter.allCustom, ctx.model().routines().wkCountCustom() > 0);
}

TEST_F(RootMenuLogicTest, FavouriteHintsAreNotedOnceEach) {
    logic.open(Tag::TagExFav);
    EXPECT_EQ(ctx.prefs.favHintDone, 1);
    logic.open(Tag::TagWkFav);
    // The hints are separate bits: exercises set 1, routines add 2, and 1 + 2 gives 3. Opening
    // either list again changes no bit, so the number of saves stays at two.
    EXPECT_EQ(ctx.prefs.favHintDone, 3);
    EXPECT_EQ(ctx.callsNamed("prefsSave").size(), 2u);
    logic.open(Tag::TagExFav);
    logic.open(Tag::TagWkFav);
    EXPECT_EQ(ctx.callsNamed("prefsSave").size(), 2u);
}

TEST_F(RootMenuLogicTest, NothingIsLockedInTheUsersOwnFile) {
    // Both locks are set, yet with file id 0 they must have no effect: no button is locked or
    // dimmed.
    lock(true, true);
    for (const auto& main : RootMenuLogic::mainButtons()) {
        EXPECT_FALSE(logic.isLocked(main.tag)) << main.tag;
        EXPECT_EQ(logic.alphaOf(main.tag), 1.0) << main.tag;
    }
}

TEST_F(RootMenuLogicFriendTest, FriendFileLocksToolsAndWhatTheFriendLocked) {
    const struct {
        bool lockWk, lockMs;
        std::vector<int> locked;
    } cases[] = {
        {false, false, {Tag::TagXHelp}},
        {true, false, {Tag::TagXHelp, Tag::TagWkHist}},
        {false, true, {Tag::TagXHelp, Tag::TagXCalc}},
        {true, true, {Tag::TagXHelp, Tag::TagWkHist, Tag::TagXCalc}},
    };
    for (const auto& c : cases) {
        // One context serves all the cases, so lock() writes both flags each time; otherwise the
        // routine lock of the second case would still hold in the third.
        lock(c.lockWk, c.lockMs);
        std::vector<int> locked;
        for (const auto& main : RootMenuLogic::mainButtons()) {
            if (logic.isLocked(main.tag)) locked.push_back(main.tag);
            EXPECT_EQ(logic.alphaOf(main.tag), logic.isLocked(main.tag) ? 0.7 : 1.0);
        }
        // Both lists are sorted because the order of mainButtons() is not what is being tested.
        std::sort(locked.begin(), locked.end());
        auto want = c.locked;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(locked, want) << c.lockWk << c.lockMs;
    }
}

TEST_F(RootMenuLogicTest, TitlesOfTheMainButtons) {
    std::map<int, std::optional<std::string>> narrow, wide;
    for (const auto& main : RootMenuLogic::mainButtons()) {
        // The second argument picks the narrow (false) or wide (true) form. The result is optional
        // because a button may have no title key at all, as the calculators and tools do in the
        // wide form.
        narrow[main.tag] = RootMenuLogic::titleKeyOf(main, false);
        wide[main.tag] = RootMenuLogic::titleKeyOf(main, true);
    }
    EXPECT_EQ(narrow[Tag::TagExFav], "");
    EXPECT_EQ(narrow[Tag::TagWkBrowse], "hmRoutines");
    EXPECT_EQ(narrow[Tag::TagXCalc], "hmMsr");
    EXPECT_EQ(narrow[Tag::TagXHelp], "hmTools");
    EXPECT_EQ(narrow[Tag::TagProtein], "Protein");  // the layout's title, in the user's language
    EXPECT_EQ(wide[Tag::TagXCalc], std::nullopt);
    EXPECT_EQ(wide[Tag::TagXHelp], std::nullopt);
    EXPECT_EQ(wide[Tag::TagWkHist], "hmHistory");
}

TEST_F(RootMenuLogicTest, PanelFileTabAndBackgroundRules) {
    // With three panels the valid indexes are 0 to 2: a stored 2 is kept, while 3 and -1 fall back
    // to panel 0.
    for (const auto& [stored, shown] : {std::pair{2, 2}, std::pair{3, 0}, std::pair{-1, 0}}) {
        ctx.prefs.tipLastType = stored;
        EXPECT_EQ(logic.initialPanel(3), shown) << stored;
    }
    EXPECT_EQ(RootMenuLogic::fileTabMaxChars(true, 768), 30);
    EXPECT_EQ(RootMenuLogic::fileTabMaxChars(false, 375), 20);
    EXPECT_EQ(RootMenuLogic::fileTabMaxChars(false, 320), 15);

    // A value comes back only when the shape of the screen differs from the background in use:
    // portrait on 768 x 1024 needs no change, portrait on 1024 x 768 does.
    ctx.bgndPortrait = true;
    EXPECT_EQ(logic.backgroundOrientationFor({768, 1024}), std::nullopt);
    EXPECT_EQ(logic.backgroundOrientationFor({1024, 768}), 4);
    ctx.bgndPortrait = false;
    EXPECT_EQ(logic.backgroundOrientationFor({768, 1024}), 1);

    // Asking uses the hint up: once the flag is set the first call returns true and clears it, so
    // the next returns false.
    EXPECT_FALSE(logic.takeFileHint());
    ctx.shellState.needHintFiles = true;
    EXPECT_TRUE(logic.takeFileHint());
    EXPECT_FALSE(logic.takeFileHint());
}

}  // namespace
