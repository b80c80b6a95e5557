/*
 * Drives the favourites-group chooser in the launched application, from a routine's details screen
 * and from the exercise editor. The first test acts through a driver bound to the window; the
 * second posts events through a display client and hands back the version of the tree it last saw.
 * Both open a screen through the screen context, save a choice in the chooser, then compare the
 * screen that comes back with what the data layer stored. Time in the loop moves by hand, so a
 * push has to be followed by an advance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/routines/ExFavSelectGrpController.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/FavLibrary.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WkFavSelectGrpController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// The favourites-group chooser reached from the screens' favourite buttons in the launched
// application.
class FavChooserTest : public MyAppTest {
  protected:
    // The top screen once the push has finished, with the navigation bar that the home
    // screen's buttons show.
    template <class T>
    T* top() {
        app->navController()->setNavigationBarHidden(false);
        loop.advance(1);
        driver().settle();
        // Null when another kind of screen is on top, which is how the tests notice a push or pop
        // that went elsewhere.
        return dynamic_cast<T*>(app->navController()->topViewController());
    }
    ui::testing::Driver& driver() {
        // Built at first use because it binds to the window of the current launch; it must be
        // reset before another launch.
        if (!driver_) driver_ = std::make_unique<ui::testing::Driver>(loop, *app->window());
        return *driver_;
    }
    void TearDown() override { driver_.reset(); }

    std::unique_ptr<ui::testing::Driver> driver_;
};

TEST_F(FavChooserTest, SavingFromTheRoutineScreenRebuildsItInTheModeItWasIn) {
    struct Case {
        const char* name;
        bool editing;
    } cases[] = {{"viewing", false}, {"editing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(launch());
        auto mine = commitNewRoutine(*app->kv(), "Stored", {{1}});
        ASSERT_TRUE(mine);
        app->screenContext().open.routines.showWorkoutDetailsForIdn(mine->idn, false, false);
        auto* details = top<WkDetailsController>();
        ASSERT_TRUE(details);
        if (c.editing) {
            // The header goes to the edit copy, so from here the two names differ: "Unsaved" in
            // the copy, "Stored" in the routine.
            details->setEditing(true, false);
            details->logic().workout()->name = "Unsaved";
            ASSERT_TRUE(app->kv()->routines().wkUpdateHdr(*details->logic().workout(), true));
        }
        // Kept to compare by pointer later: the rebuilt screen must carry this very object, not an
        // equal one read again.
        const auto shown = details->logic().workout();
        ASSERT_TRUE(details->favButton());
        ASSERT_TRUE(driver().tap(*details->favButton())) << driver().lastError();
        auto* chooser = top<WkFavSelectGrpController>();
        ASSERT_TRUE(chooser);
        // This switch stands for group 0, the group asked about after saving.
        auto* unsorted = driver().find<ui::Switch>("swcUnsorted");
        ASSERT_TRUE(unsorted);
        ASSERT_TRUE(driver().toggle(*unsorted)) << driver().lastError();
        ASSERT_TRUE(driver().tap(*chooser->btnSave())) << driver().lastError();

        auto* again = top<WkDetailsController>();
        ASSERT_TRUE(again);
        EXPECT_NE(again, details);
        // The home screen and the new details screen: neither the chooser nor the old details
        // screen stays on the stack.
        EXPECT_EQ(app->navController()->viewControllers().size(), 2u);
        EXPECT_TRUE(app->kv()->favourites().wkIsFavorite(mine->idn, 0));
        EXPECT_EQ(again->isEditing(), c.editing);
        EXPECT_EQ(again->logic().workout()->name, c.editing ? "Unsaved" : "Stored");
        EXPECT_EQ(again->logic().workout(), shown);
        // The edit copy is still the one being edited; the stored routine is untouched.
        EXPECT_EQ(app->kv()->routines().wkTmpExists(mine->idn), c.editing);
        if (c.editing) {
            EXPECT_EQ(app->kv()->routines().wkTmpByIdn(mine->idn)->name, "Unsaved");
        }
        EXPECT_EQ(app->kv()->routines().wkByIdn(mine->idn)->name, "Stored");
        // The next case launches again and gets another window.
        driver_.reset();
    }
}

// Speaks to the display as the browser page does.
class FavChooserDisplayTest : public FavChooserTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    // Undoes the set-up in reverse: the client refers to the display, so it goes first.
    void TearDown() override {
        client.reset();
        display.stop();
        FavChooserTest::TearDown();
    }
    // Works as a chain: the tree returned by one call is the "before" of the next, since its
    // version tells the display what the client has already seen.
    json act(const json& event, const json& before) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        return client->tree(before["version"].get<std::uint64_t>());
    }
    json tap(const std::string& name, const json& before) {
        const auto* node = DisplayClient::named(before, name);
        EXPECT_TRUE(node) << name << before.dump(1);
        // Handing back the old tree keeps a version at hand for the steps that follow the recorded
        // failure.
        if (!node) return before;
        return act({{"type", "tap"}, {"view", (*node)["id"]}}, before);
    }

    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(FavChooserDisplayTest, TheEditorsFavouriteButtonPutsTheExerciseIntoANewGroup) {
    Exercise mine;
    mine.name = "Landmine press";
    mine.exType = 2;
    ASSERT_TRUE(app->kv()->exercises().exSave(mine));
    app->screenContext().open.exlib.exEdit(mine.idn);
    ASSERT_TRUE(top<ExEditController>());

    json tree = tap("btnNavFav", client->tree());
    ASSERT_TRUE(dynamic_cast<ExFavSelectGrpController*>(app->navController()->topViewController()));
    const auto* field = DisplayClient::named(tree, "edtNewGroup");
    ASSERT_TRUE(field) << tree.dump(1);
    // Copied out now, because "field" points into "tree", which the next line replaces.
    const auto id = (*field)["id"];
    tree = act({{"type", "tap"}, {"view", id}}, tree);
    // Start 0 and length 0 replace no characters, so the text is inserted into the field.
    tree = act({{"type", "text"}, {"view", id}, {"start", 0}, {"length", 0}, {"text", "Pressing"}},
               tree);
    tree = tap("btnSave", tree);

    EXPECT_TRUE(dynamic_cast<ExEditController*>(app->navController()->topViewController()));
    // A missing row would give 0, itself a group number; asking for exactly 1 tells the two apart.
    const int group = app->kv()->sqlInt("SELECT id FROM exfavgrp WHERE name='Pressing'", 0);
    ASSERT_EQ(group, 1);
    // Group 0, where the editor's button put it first, gave way to the new group.
    EXPECT_TRUE(app->kv()->favourites().exIsFavorite(mine.idn, group));
    EXPECT_FALSE(app->kv()->favourites().exIsFavorite(mine.idn, 0));
    // Listing the group sets the current group and the exercise headers that the checks below
    // read.
    FavLibrary<ExFavSide>(app->screenContext()).listGroup(group);
    EXPECT_EQ(app->routinesOpeners().state().exFavGrpIdn, group);
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    ASSERT_EQ(app->exlibOpeners().exHeaders()->size(), 1u);
    EXPECT_EQ(app->exlibOpeners().exHeaders()->front()->name, "Landmine press");
}

}  // namespace
