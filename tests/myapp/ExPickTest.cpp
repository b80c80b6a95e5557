/*
 * Checks how exercises are picked for a screen that asks for them: where the picker starts, how
 * picks are handed over and marked, what replacing an exercise offers, and what remains when the
 * asking screen closes early. A recording screen stands on the main stack and is passed to the
 * openers, which present the picker over it and return the picks through the KVAddsEx methods.
 * After a step the loop is run so that presenting and dismissing can finish before the test looks.
 * The library's header list is shared with the picker, so several tests check what it holds once
 * picking is over. A last fixture covers deleting an exercise, failing and succeeding.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAddsEx.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/routines/ExFavGroupsController.h"
#include "Classes/routines/WkFavGroupsController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/routines/WkTestRoutines.h"

namespace {

// A screen that adds exercises as a routine or a log does, recording what it gets.
class AskingScreen : public ui::ViewController, public KVAddsEx {
  public:
    explicit AskingScreen(bool takesMany) : takesMany_(takesMany) {}
    // Besides the id it notes whether the picker had already gone at this very call, which could
    // no longer be told once the loop has run on.
    void addExIdn(std::int32_t exIdn) override {
        added.push_back(exIdn);
        // The picker may be presented by the screen itself or by its navigation controller, so
        // both must show nothing. A screen outside a navigation controller has only the first to
        // check.
        pickerGoneWhenAdded = presentedViewController() == nullptr &&
                              (!navigationController() ||
                               navigationController()->presentedViewController() == nullptr);
    }
    bool addingExMulti() override { return multi; }
    // Answers true for one fixed id, or for what was added when holdsAdded is set. The picker's
    // row marks follow this answer.
    bool isExIdnDuplicate(std::int32_t exIdn) override {
        return exIdn == duplicate ||
               (holdsAdded && std::find(added.begin(), added.end(), exIdn) != added.end());
    }
    // Tells the openers whether addExIdns may be called; the test gives both answers through the
    // constructor.
    bool answersAddExIdns() const override { return takesMany_; }
    // Leaves pickerGoneWhenAdded alone, so that flag speaks only of picks handed over one at a
    // time.
    void addExIdns(const std::vector<std::int32_t>& exIdns) override {
        added.insert(added.end(), exIdns.begin(), exIdns.end());
    }

    // False: a pick closes the picker. True: the picker stays open for more.
    bool multi = false;
    std::int32_t duplicate = 0;
    // The screen counts what it was given as held, as a routine's day does.
    bool holdsAdded = false;
    // In the order of arrival and with repeats kept, so a second hand-over of the same exercise
    // would show.
    std::vector<std::int32_t> added;
    bool pickerGoneWhenAdded = false;

  private:
    bool takesMany_;
};

class ExPickTest : public MyAppTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        // Pushed over the root screen, so the main stack holds two screens when a test begins. The
        // fixture shares ownership, so the records stay readable even after the screen is popped.
        asking = std::make_shared<AskingScreen>(false);
        app->addViewController(asking);
        loop.runUntilIdle();
    }
    // The picker is a navigation controller presented over the main one. Null when nothing is
    // presented or when it is an alert; the body map is presented the same way and is found by
    // this too.
    ui::NavigationController* picker() {
        return dynamic_cast<ui::NavigationController*>(
            app->navController()->presentedViewController());
    }
    // The replace cases use lvl 0 with opt 1 for a target muscle, and lvl 1 with opt 0 for one
    // that is no target.
    std::shared_ptr<ExMs> link(int idn, int lvl, int opt) {
        return std::make_shared<ExMs>(app->kv()->muscles().muscleByIdn(idn), lvl, opt);
    }
    void settle() { loop.advance(1); }

    std::shared_ptr<AskingScreen> asking;
};

TEST_F(ExPickTest, PickerStartsOnTheMuscleTableUntilTheFileHasCustomExercises) {
    // Search type 0 leaves the choice of the first screen to the openers; the last argument is the
    // exercise type.
    app->screenContext().open.exlib.addExToController(asking.get(), 0, 2);
    settle();
    ASSERT_TRUE(picker());
    EXPECT_TRUE(dynamic_cast<BodyTableController*>(picker()->viewControllers().front().get()));
    // The 0 that was asked for has been settled to 1, the muscle table.
    EXPECT_EQ(app->exlibOpeners().state().addingExSearchType, 1);
    // A segment change keeps the first screen under the new one.
    app->exlibOpeners().showExSearchControllerForType(2, 2);
    settle();
    ASSERT_EQ(picker()->viewControllers().size(), 2u);
    EXPECT_TRUE(dynamic_cast<ExercisesController*>(picker()->topViewController()));
    app->exlibOpeners().showExSearchControllerForType(3, 2);
    settle();
    // Still two: the new segment's screen replaced the second one instead of being stacked on it,
    // and the first is the same kind as before.
    ASSERT_EQ(picker()->viewControllers().size(), 2u);
    EXPECT_TRUE(dynamic_cast<BodyTableController*>(picker()->viewControllers().front().get()));
    app->exlibOpeners().addExDoneAction();
    settle();
    EXPECT_FALSE(picker());

    // One saved custom exercise is enough to move the default start from the muscle table to the
    // favourite groups.
    Exercise mine;
    mine.name = "Mine";
    mine.exType = 2;
    ASSERT_TRUE(app->kv()->exercises().exSave(mine));
    app->screenContext().open.exlib.addExToController(asking.get(), 0, 2);
    settle();
    ASSERT_TRUE(picker());
    EXPECT_TRUE(dynamic_cast<ExFavGroupsController*>(picker()->viewControllers().front().get()));
    app->exlibOpeners().addExDoneAction();
    settle();

    // A cardio exercise's picker shows the cardio list.
    app->screenContext().open.exlib.addExToController(asking.get(), 1, 4);
    settle();
    auto* table = dynamic_cast<BodyTableController*>(picker()->topViewController());
    ASSERT_TRUE(table);
    // Both arguments reach the table: type 4 as its exercise type and search type 1 as its
    // selected segment.
    EXPECT_EQ(table->logic().exType(), 4);
    EXPECT_EQ(table->logic().typeSegment(), 1);
}

TEST_F(ExPickTest, TheCustomGroupsOfBothFavouritesSourcesListEveryCustomItem) {
    // Saved against the alphabet, so the order expected in the list below cannot come from the
    // order of saving.
    for (const char* name : {"Zercher squat", "Arm circles"}) {
        Exercise mine;
        mine.name = name;
        mine.exType = 2;
        ASSERT_TRUE(app->kv()->exercises().exSave(mine));
    }
    ASSERT_TRUE(commitNewRoutine(*app->kv(), "My week", {{1}}));
    ASSERT_TRUE(commitNewRoutine(*app->kv(), "Another week", {{1}}));
    app->screenContext().open.exlib.addExToController(asking.get(), 0, 2);
    settle();
    ASSERT_TRUE(picker());
    auto* groups = dynamic_cast<ExFavGroupsController*>(picker()->topViewController());
    ASSERT_TRUE(groups);
    // The group with idn -1 gathers the custom items; its row is checked before it is tapped, as
    // the test relies on the position.
    ASSERT_EQ(groups->logic().group({0, 1})->idn, -1);
    ASSERT_TRUE(groups->table()->userSelectRow({0, 1}));
    settle();
    auto* list = dynamic_cast<ExercisesController*>(picker()->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->logic().exCount(), 2);
    EXPECT_EQ(list->logic().exHdrForRow(0)->name, "Arm circles");
    EXPECT_EQ(list->logic().exHdrForRow(1)->name, "Zercher squat");

    // Switches the open picker to the other favourites source, the routines.
    app->exlibOpeners().showExSearchControllerForType(3, 2);
    settle();
    auto* wkGroups = dynamic_cast<WkFavGroupsController*>(picker()->topViewController());
    ASSERT_TRUE(wkGroups);
    ASSERT_EQ(wkGroups->logic().group({0, 1})->idn, -1);
    ASSERT_TRUE(wkGroups->table()->userSelectRow({0, 1}));
    settle();
    auto* routines = dynamic_cast<WorkoutsController*>(picker()->topViewController());
    ASSERT_TRUE(routines);
    std::vector<std::string> names;
    for (int row = 0; row < routines->logic().rowCount(); ++row)
        names.push_back(routines->logic().nameOf(row));
    // The order of the routines is not under test, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Another week", "My week"}));
    app->exlibOpeners().addExDoneAction();
    settle();
}

TEST_F(ExPickTest, SingleAndMultiPickHandOverAndTheListComesBack) {
    // A list no search would build, the same blank header three times. If it is found again after
    // picking, it was put back and not built anew.
    app->exlibOpeners().putExHeaders(ExerciseHdrList(3, std::make_shared<ExerciseHdr>()));
    const auto before = *app->exlibOpeners().exHeaders();
    app->screenContext().open.exlib.addExToController(asking.get(), 2, 2);
    settle();
    ASSERT_TRUE(picker());
    auto* list = dynamic_cast<ExercisesController*>(picker()->topViewController());
    ASSERT_TRUE(list);
    // Rows 1 and 2 are tapped below, so the list must be long enough.
    ASSERT_GT(list->logic().exCount(), 3);
    const auto id = list->logic().exHdrForRow(1)->idn;

    // Picking several, with row 1 already held by the screen: the exercise is still handed over,
    // and the picker stays.
    asking->multi = true;
    asking->duplicate = id;
    ASSERT_TRUE(list->table()->userSelectRow({0, 1}));
    settle();
    EXPECT_EQ(asking->added, std::vector<std::int32_t>{id});
    EXPECT_TRUE(picker());

    // The same open picker now takes a single pick, since the screen's answer has changed in the
    // meantime.
    asking->multi = false;
    ASSERT_TRUE(list->table()->userSelectRow({0, 2}));
    // The hand-over waits for the picker to go.
    settle();
    // The one from the multiple pick and this one.
    ASSERT_EQ(asking->added.size(), 2u);
    EXPECT_TRUE(asking->pickerGoneWhenAdded);
    EXPECT_FALSE(picker());
    // The openers have let go of the asking screen, and the list put in before picking is back.
    EXPECT_EQ(app->screenContext().open.exlib.addingExToController(), nullptr);
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    EXPECT_EQ(*app->exlibOpeners().exHeaders(), before);

    // Several at once only reach a screen that takes them.
    app->screenContext().open.exlib.addExToController(asking.get(), 2, 2);
    settle();
    // This screen answers that it does not take several, so nothing is added and the picker stays
    // even though the call passes true.
    app->screenContext().open.exlib.addExsToController({1, 2}, true);
    settle();
    EXPECT_EQ(asking->added.size(), 2u);
    EXPECT_TRUE(picker());
    app->exlibOpeners().addExDoneAction();
    settle();
    auto many = std::make_shared<AskingScreen>(true);
    app->addViewController(many);
    settle();
    app->screenContext().open.exlib.addExToController(many.get(), 2, 2);
    settle();
    // With false the ids arrive within the call, as the check before any settling shows, and more
    // can follow.
    app->screenContext().open.exlib.addExsToController({1, 2}, false);
    EXPECT_EQ(many->added, (std::vector<std::int32_t>{1, 2}));
    // With true the ids are added after those given before, and the picker goes.
    app->screenContext().open.exlib.addExsToController({3}, true);
    settle();
    EXPECT_EQ(many->added, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(picker());
}

// A row's name and its "+" both add: once added, the row's mark is a check, so that the person
// sees what the screen holds and that another tap adds it again.
TEST_F(ExPickTest, AnAddedExerciseIsMarkedInTheList) {
    // With holdsAdded set, a picked exercise counts as a duplicate from then on, which is what
    // turns its mark into a check.
    asking->multi = true;
    asking->holdsAdded = true;
    app->screenContext().open.exlib.addExToController(asking.get(), 2, 2);
    settle();
    ASSERT_TRUE(picker());
    auto* list = dynamic_cast<ExercisesController*>(picker()->topViewController());
    ASSERT_TRUE(list);
    // The identifier of the view at the row's end. A missing cell or view gives "none", so a
    // failure prints a readable value instead of following a null pointer.
    const auto mark = [&](int row) {
        auto* cell = list->table()->cellForRow({0, row});
        auto* view = cell ? cell->accessoryView().get() : nullptr;
        return view ? view->identifier() : std::string("none");
    };
    EXPECT_EQ(mark(1), "exAddMark");
    EXPECT_EQ(mark(2), "exAddMark");
    ASSERT_TRUE(list->table()->userSelectRow({0, 1}));
    settle();
    EXPECT_EQ(asking->added, std::vector<std::int32_t>{list->logic().exHdrForRow(1)->idn});
    EXPECT_EQ(mark(1), "exAddedMark");
    // The row that was not tapped keeps its "+".
    EXPECT_EQ(mark(2), "exAddMark");
    // Scrolled away and back, the row keeps its check.
    list->table()->reloadData();
    // After the reload the mark has to come from what the screen holds, not from the view changed
    // by the tap.
    EXPECT_EQ(mark(1), "exAddedMark");
    app->exlibOpeners().addExDoneAction();
    settle();
}

TEST_F(ExPickTest, AnExerciseSavedWhilePickingLeavesTheListToBeBuiltAgain) {
    // There is a list before picking, so finding none at the end means it was dropped and not
    // merely never there.
    app->exlibOpeners().putExHeaders(ExerciseHdrList(3, std::make_shared<ExerciseHdr>()));
    app->screenContext().open.exlib.addExToController(asking.get(), 2, 2);
    settle();
    ASSERT_TRUE(picker());
    Exercise made;
    made.name = "Zz band pull";
    made.exType = 2;
    made.equipType = 1;
    made.resetLogType();
    ASSERT_TRUE(app->kv()->exercises().exSave(made));
    app->exlibOpeners().addExDoneAction();
    settle();
    EXPECT_FALSE(picker());
    // The list kept from before would lack the new exercise. Left absent, it is built again when
    // next needed.
    EXPECT_FALSE(app->exlibOpeners().exHeaders());
}

TEST_F(ExPickTest, AnAbsentListComesBackAbsentNotEmpty) {
    // Absent and empty differ: an absent list is still to be built, while an empty one would read
    // as a library without exercises.
    app->exlibOpeners().invalidateExHeaders();
    app->screenContext().open.exlib.addExToController(asking.get(), 2, 2);
    settle();
    ASSERT_TRUE(picker());
    app->exlibOpeners().addExDoneAction();
    settle();
    EXPECT_FALSE(picker());
    EXPECT_FALSE(app->exlibOpeners().exHeaders());
}

TEST_F(ExPickTest, AScreenClosedWhilePickingLeavesNoLinkToItself) {
    // The asking screen goes while the picker or the replace sheet is on it, closed directly
    // rather than through their own buttons: the picking forgets it, and the back button acts on
    // the main stack, not on a freed screen.
    struct Case {
        const char* name;
        bool replace;
        bool dismissFirst;
    };
    const Case cases[] = {
        {"picker dismissed, then its screen popped", false, true},
        {"screen popped under the picker", false, false},
        {"replace sheet dismissed, then its screen popped", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this variable and the main stack are meant to own the screen, so popping it and
        // resetting the variable frees it. The openers were handed a plain pointer, which would
        // then dangle if kept.
        auto screen = std::make_shared<AskingScreen>(false);
        app->addViewController(screen);
        settle();
        if (c.replace) {
            Exercise ex;
            // Two target muscles in different groups and the details entry make the replace sheet
            // appear.
            ex.idn = 5;
            ex.exType = 2;
            ex.muscles = {link(41, 0, 1), link(45, 0, 1)};
            app->screenContext().open.exlib.replaceEx(ex, screen.get(), true);
        } else {
            app->screenContext().open.exlib.addExToController(screen.get(), 2, 2);
        }
        settle();
        // Taken as a plain controller, since it is the picker in some cases and the replace sheet
        // in another.
        auto* shown = app->navController()->presentedViewController();
        ASSERT_TRUE(shown);
        if (c.dismissFirst) {
            // Called on the presented controller itself, past the openers' own way of ending the
            // picking.
            shown->dismissViewController(false);
            settle();
        }
        app->navController()->popToViewController(asking.get(), false);
        screen.reset();
        settle();
        EXPECT_EQ(app->screenContext().open.exlib.addingExToController(), nullptr);
        // With no picking left, back pops the asking screen and leaves the root alone on the
        // stack, hence the size of 1.
        app->viewBackAction();
        settle();
        EXPECT_EQ(app->navController()->viewControllers().size(), 1u);
        // Puts the screen back so that the next case starts from the same stack of two.
        app->addViewController(asking);
        settle();
    }
}

TEST_F(ExPickTest, AScreenClosedUnderItsBodyMapLeavesNoLinkToItself) {
    // The screen whose days the body map shows goes while the map is up, closed directly as a
    // change of user file closes it: Done still closes the map, and the library's muscle table
    // opens its lists again.
    struct Case {
        const char* name;
        bool dismissFirst;
    };
    const Case cases[] = {
        {"map dismissed, then its screen popped", true},
        {"screen popped under the map", false},
    };
    // Finds and taps buttons in the app's window, so Done is reached as a control and not by
    // calling an opener.
    ui::testing::Driver driver(loop, *app->window());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<AskingScreen>(false);
        app->addViewController(screen);
        settle();
        app->screenContext().open.exlib.bodyMapForController(screen.get(),
                                                             {std::make_shared<CDay>(nullptr)}, 0);
        settle();
        auto* map = picker();
        ASSERT_TRUE(map);
        if (c.dismissFirst) {
            map->dismissViewController(false);
            settle();
        }
        app->navController()->popToViewController(asking.get(), false);
        screen.reset();
        settle();
        // In this case popping the screen left the map up, so its Done button must still work with
        // the screen already freed.
        if (!c.dismissFirst) {
            const auto buttons = driver.findAll<ui::Button>();
            auto done = std::find_if(buttons.begin(), buttons.end(), [](ui::Button* b) {
                // Tag and title are both compared, so another button with the same title is not
                // taken by mistake.
                return b->tag() == 5 && b->title(ui::StateNormal) == "Done";
            });
            ASSERT_NE(done, buttons.end());
            ASSERT_TRUE(driver.tap(**done));
            settle();
            EXPECT_FALSE(picker());
        }
        auto library = std::make_shared<BodyTableController>(app->screenContext(), false);
        app->addViewController(library);
        settle();
        // Rows open their lists only if the table is no longer tied to the body map of the closed
        // screen.
        EXPECT_TRUE(library->logic().rowIsTappable(1));
        app->navController()->popToViewController(asking.get(), false);
        settle();
    }
}

TEST_F(ExPickTest, ReplaceOffersTheTargetGroupsOrGoesStraightToOne) {
    struct Case {
        const char* name;
        int exType;
        std::vector<std::shared_ptr<ExMs>> links;
        bool info;
        std::vector<std::string> sheet;  // empty: no sheet
        int listedMs;                    // the group whose list the picker shows, 0 none
    };
    auto shoulders = [&] { return link(41, 0, 1); };
    // A sheet appears when details are asked for or when there is more than one target group.
    // Otherwise the picker opens at once: on the single target's group, where muscle 41 leads to
    // group 15, on the whole type with -2 for cardio without muscles, or on the default search
    // with -1 when there is no target. With details asked for, the group's title carries an arrow.
    const Case cases[] = {
        {"one group, no info", 2, {shoulders(), link(9, 1, 0)}, false, {}, 15},
        {"two groups",
         2,
         {shoulders(), link(45, 0, 1)},
         false,
         {"Shoulders", "Chest", "Cancel"},
         0},
        {"info", 2, {shoulders()}, true, {"ℹ Exercise details", "⇄ Shoulders", "Cancel"}, 0},
        {"cardio without muscles", 4, {}, false, {}, -2},
        {"no target, info", 2, {link(9, 1, 0)}, true, {"ℹ Exercise details", "Cancel"}, 0},
        {"no target, no info", 2, {link(9, 1, 0)}, false, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exercise ex;
        ex.idn = 5;
        ex.exType = c.exType;
        ex.muscles = c.links;
        app->screenContext().open.exlib.replaceEx(ex, asking.get(), c.info);
        settle();
        auto* alert =
            dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
        if (c.sheet.empty()) {
            ASSERT_FALSE(alert);
            ASSERT_TRUE(picker());
            if (c.listedMs == -1) {
                // The default search: the muscle table for a file without custom exercises.
                EXPECT_TRUE(dynamic_cast<BodyTableController*>(picker()->topViewController()));
            } else {
                ASSERT_TRUE(dynamic_cast<ExercisesController*>(picker()->topViewController()));
                // exCurFilter points at one of the filters kept in the state, so comparing
                // addresses below tells which is in use: the cardio one for type 4 and not for the
                // others.
                const auto* f = app->exlibOpeners().state().exCurFilter;
                // A whole type is no muscle of the tree: every exercise of the type is listed.
                EXPECT_EQ(f->msIdn, c.listedMs);
                EXPECT_EQ(f == &app->exlibOpeners().state().exCarFilter, c.exType == 4);
            }
            app->exlibOpeners().addExDoneAction();
        } else {
            ASSERT_TRUE(alert);
            std::vector<std::string> titles;
            // Collected in the order shown, so the comparison covers the order of the entries as
            // well as their titles.
            for (const auto& a : alert->actions()) titles.push_back(a.title);
            EXPECT_EQ(titles, c.sheet);
            // The exercise's idn, 5, is kept for the details entry and is 0 when details were not
            // asked for.
            EXPECT_EQ(app->exlibOpeners().state().infoExIdn, c.info ? 5 : 0);
            app->closeAlertsAndActionSheets();
            settle();
            // Closing the sheet without a choice also ends the replacing, so no link to the asking
            // screen stays behind.
            EXPECT_EQ(app->screenContext().open.exlib.addingExToController(), nullptr);
        }
        settle();
    }
}

}  // namespace

namespace {

class ExLibAppTest : public MyAppTest {
  protected:
    void SetUp() override { ASSERT_TRUE(launch()); }
};

TEST_F(ExLibAppTest, FailedDeleteKeepsTheExerciseAndTheScreenWithAnError) {
    Exercise mine;
    mine.name = "Mine";
    mine.exType = 2;
    ASSERT_TRUE(app->kv()->exercises().exSave(mine));
    // A placeholder stands in for the details page: the test only needs to see whether deleting
    // leaves it or takes it off the stack.
    auto page = std::make_shared<KVPlaceholderController>("ExDetailsController", 0, "");
    app->addViewController(page);
    loop.advance(1);
    // Loads the exercise into the openers' state, which the deletion below works on.
    app->screenContext().open.exlib.exLoadIdn(mine.idn, 0);
    // The trigger aborts a DELETE on the table with an error before the row is removed, so the
    // deletion fails in the database itself.
    app->kv()->sqlExecStatement(
        "CREATE TRIGGER keepex BEFORE DELETE ON exercise BEGIN SELECT RAISE(ABORT, 'kept'); END");
    app->screenContext().open.exlib.deleteViwedExercise();
    loop.advance(1);
    ASSERT_TRUE(app->exlibOpeners().state().exercise);
    EXPECT_EQ(app->exlibOpeners().state().exercise->idn, mine.idn);
    // Asked of the store again, so this shows the row is still there and not only the copy in the
    // state.
    EXPECT_TRUE(app->kv()->exercises().exByIdn(mine.idn, false));
    auto* alert =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Error");
    app->closeAlertsAndActionSheets();
    loop.advance(1);
    // The alert is closed first; under it the page must still be on top.
    EXPECT_EQ(app->navController()->topViewController(), page.get());

    // With the trigger gone the same request succeeds, so the failure left nothing behind that
    // blocks a second try.
    app->kv()->sqlExecStatement("DROP TRIGGER keepex");
    app->screenContext().open.exlib.deleteViwedExercise();
    loop.advance(1);
    EXPECT_FALSE(app->exlibOpeners().state().exercise);
    EXPECT_FALSE(app->kv()->exercises().exByIdn(mine.idn, false));
    // The test still owns the page, so its address cannot be reused by another screen and the
    // comparison holds.
    EXPECT_NE(app->navController()->topViewController(), page.get());
}

}  // namespace
