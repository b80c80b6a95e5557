/*
 * Builds the title bars of the exercise list, routine list, exercise picker and body map, and
 * checks their parts, sizes and effects on the navigation stack. A test launches the program, asks
 * an opener for a bar, finds the controls in the bar's right view by tag, and fires them directly
 * instead of tapping the screen. Opening a screen is finished by the event loop, so the tests run
 * it until idle before they read the stack. Other tests call the openers' add and show actions and
 * look at the screen and the state these leave.
 */
#include <gtest/gtest.h>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/routines/ExFavGroupsController.h"
#include "Classes/routines/ExFavoritesController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppTest.h"

namespace {

class ListNavItemsTest : public MyAppTest {
  protected:
    // Launches on the friend's shared file (200).
    void launchFriendsFile() {
        // Two launches are needed: the first gives preferences to change and save, and the second
        // starts the program on the saved file number. The last check makes sure the tests really
        // run on that file.
        ASSERT_TRUE(launch());
        app->prefs().prefs.fileId = 200;
        ASSERT_TRUE(app->prefsSave());
        ASSERT_TRUE(launch());
        ASSERT_EQ(app->fileInfo()->idn(), 200);
    }
    static ui::View& right(const std::shared_ptr<NavBarTitleView>& bar) {
        EXPECT_NE(bar, nullptr);
        return *bar->rightView();
    }
    // A missing tag and a part of another type both end as null from the cast, and both throw.
    // GoogleTest reports the exception as a failure of the running test, so callers use the
    // reference without a check. Tags are particular to each bar: 2 is the add button of a list
    // bar but Done in the picker's.
    template <class T>
    static T& part(ui::View& view, int tag) {
        auto* found = dynamic_cast<T*>(view.viewWithTag(tag));
        if (found == nullptr) throw std::runtime_error("no part " + std::to_string(tag));
        return *found;
    }
    // Names the stack from the root up. A placeholder gives the name it was made with, and a
    // controller of no listed type reads as "home", so an unexpected real screen would show up as
    // a second "home". A further screen type needs its own branch here before a test can expect it
    // by name.
    std::vector<std::string> stackNames() const {
        std::vector<std::string> names;
        for (const auto& c : app->navController()->viewControllers()) {
            auto* p = dynamic_cast<KVPlaceholderController*>(c.get());
            if (dynamic_cast<ExercisesController*>(c.get()))
                names.push_back("ExercisesController");
            else if (dynamic_cast<BodyTableController*>(c.get()))
                names.push_back("BodyTableController");
            else if (dynamic_cast<ExFavGroupsController*>(c.get()))
                names.push_back("ExFavGroupsController");
            else if (dynamic_cast<ExFavoritesController*>(c.get()))
                names.push_back("ExFavoritesController");
            else
                names.push_back(p ? p->name() : "home");
        }
        return names;
    }
    // Puts a placeholder on the stack in place of a real screen: the switching tests depend on the
    // name it carries. The loop is run so that the push is complete before the next step.
    void push(const std::string& name) {
        app->addViewController(std::make_shared<KVPlaceholderController>(name, 0, ""));
        loop.runUntilIdle();
    }

    // Handed to the openers that build the bars. GoogleTest makes a new fixture for each test, so
    // an item is shared by the bars of one test but not between tests.
    ui::NavigationItem item;
};

// The numbers fit together: on the 320 phone the segments take 120, the add button starts at 127
// and is 45 wide, so it ends at 172, which is the view's width of 120 + 52. On the two wider
// phones it is 142 + 45 = 187 = 135 + 52.
TEST_F(ListNavItemsTest, ListBarSegmentsAndAddButtonByScreenWidth) {
    struct Case {
        ui::DeviceProfile profile;
        double segments, addX;
    };
    for (const auto& c : {Case{ui::DeviceProfile::phone320x568(), 120, 127},
                          Case{ui::DeviceProfile::phone375x667(), 135, 142},
                          Case{ui::DeviceProfile::phone414x736(), 135, 142}}) {
        // The profile has to be set before the launch, as the bar's sizes are expected to follow
        // the screen of the launched program.
        ui::Device::setProfile(c.profile);
        ASSERT_TRUE(launch());
        for (bool routines : {false, true}) {
            SCOPED_TRACE(std::to_string(c.segments) + (routines ? " routines" : " exercises"));
            // The 12 and the 1 come back below as the help topic and the selected segment. Both
            // openers are held to the same layout, and only the title differs.
            auto bar = routines ? app->screenContext().open.routines.wkSearchNavigationItem(
                                      item, 12, 1, nullptr, nullptr)
                                : app->screenContext().open.exlib.exSearchNavigationItem(
                                      item, 12, 1, nullptr, nullptr, std::nullopt);
            auto& view = right(bar);
            EXPECT_EQ(view.frame().width, c.segments + 52);
            auto& segments = part<ui::SegmentedControl>(view, 1);
            EXPECT_EQ(segments.frame(), (gfx::Rect{0, 0, c.segments, 30}));
            EXPECT_EQ(segments.numberOfSegments(), 3);
            EXPECT_EQ(segments.selectedSegmentIndex(), 1);
            auto& add = part<ui::Button>(view, 2);
            EXPECT_EQ(add.frame().x, c.addX);
            EXPECT_EQ(add.frame().width, 45);
            EXPECT_NE(add.image(ui::StateNormal), nullptr);
            EXPECT_EQ(bar->title(), routines ? "Routines" : "Exercises");
            EXPECT_EQ(bar->helpTopic(), 12);
        }
    }
}

// Checks both defences of a file that is not the user's own: the bar leaves out the button, and
// the add actions do nothing even when they are called.
TEST_F(ListNavItemsTest, FriendsFileHasNoAddButtonAndIgnoresStrayAdds) {
    launchFriendsFile();
    for (bool routines : {false, true}) {
        auto bar = routines ? app->screenContext().open.routines.wkSearchNavigationItem(
                                  item, 0, 0, nullptr, nullptr)
                            : app->screenContext().open.exlib.exSearchNavigationItem(
                                  item, 0, 0, nullptr, nullptr, std::nullopt);
        auto& view = right(bar);
        // The width of the segments alone, without the 52 that the add button and its gap take in
        // the test above.
        EXPECT_EQ(view.frame().width, 135);
        EXPECT_EQ(view.viewWithTag(2), nullptr);
    }
    // Taken before the calls, so that the comparison shows that neither of them opened a screen.
    const auto depth = app->navPathCount();
    app->exlibOpeners().addExAction();
    app->routinesOpeners().addWkAction();
    loop.runUntilIdle();
    EXPECT_EQ(app->navPathCount(), depth);
    EXPECT_EQ(app->routinesOpeners().state().workout, nullptr);
}

// An action given to the bar replaces the built-in switching; with none given, the bar opens the
// selected segment's screen itself.
TEST_F(ListNavItemsTest, ExerciseListSegmentsGoToTheGivenActionElseSwitchInPlace) {
    ASSERT_TRUE(launch());
    int searched = 0;
    auto withAction = app->screenContext().open.exlib.exSearchNavigationItem(
        item, 0, 2, this, [&](ui::Control&) { ++searched; }, "SPicWeights.png");
    auto& segments = part<ui::SegmentedControl>(right(withAction), 1);
    // Sends the event without changing the selection, so the count of 1 comes from this one call.
    segments.sendActions(ui::ValueChanged);
    EXPECT_EQ(searched, 1);
    const auto* added = part<ui::Button>(right(withAction), 2).image(ui::StateNormal).get();
    ASSERT_NE(added, nullptr);
    // The named picture is recognised by its size, so this check cannot tell two pictures of equal
    // size apart.
    EXPECT_EQ(added->size(), KVImages::named("SPicWeights.png")->size());

    auto switching = app->screenContext().open.exlib.exSearchNavigationItem(item, 0, 2, nullptr,
                                                                            nullptr, std::nullopt);
    // Segment 2 was selected when the bar was built and stays so, which is why the exercises
    // screen is the one expected.
    part<ui::SegmentedControl>(right(switching), 1).sendActions(ui::ValueChanged);
    loop.runUntilIdle();
    EXPECT_TRUE(dynamic_cast<ExercisesController*>(app->navController()->topViewController()));
    EXPECT_EQ(app->exlibOpeners().state().exNameSearched, "");
}

// Under the placeholder list lies the favourites' groups screen, from which a person could have
// come. Going from segment 2 to 1 must take off both and leave the body table directly on home; if
// only the list were popped, three names would be left.
TEST_F(ListNavItemsTest, SwitchingTheListPopsBackToTheSourceScreenOnTheStack) {
    ASSERT_TRUE(launch());
    app->screenContext().open.routines.showFavExGroupsForEdit(false, false);
    loop.runUntilIdle();
    push("ExercisesListController");
    auto bar = app->screenContext().open.exlib.exSearchNavigationItem(item, 0, 2, nullptr, nullptr,
                                                                      std::nullopt);
    auto& segments = part<ui::SegmentedControl>(right(bar), 1);
    ASSERT_TRUE(segments.userSelect(1));
    loop.runUntilIdle();
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"home", "BodyTableController"}));
}

// Here no source screen lies under the list, so the switch must not go on popping and take home
// away.
TEST_F(ListNavItemsTest, SwitchingWithOnlyTheListOnTheStackPopsNothing) {
    ASSERT_TRUE(launch());
    push("ExercisesListController");
    auto bar = app->screenContext().open.exlib.exSearchNavigationItem(item, 0, 1, nullptr, nullptr,
                                                                      std::nullopt);
    ASSERT_TRUE(part<ui::SegmentedControl>(right(bar), 1).userSelect(0));
    loop.runUntilIdle();
    // The favourites take the list's place; the home screen under it stays.
    const auto names = stackNames();
    // An assertion, not an expectation, as the two lines below index the names.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "home");
    EXPECT_NE(names[1], "ExercisesListController");
}

// Runs the three segments in one launch, going back to the root before each, so that the expected
// stack is two screens deep in each case.
TEST_F(ListNavItemsTest, EachSegmentFromALoneListTakesTheListsPlace) {
    // A file without favourites or custom exercises: the favourites open group 0's items.
    const std::pair<int, std::string> cases[] = {
        {0, "ExFavoritesController"}, {1, "BodyTableController"}, {2, "ExercisesController"}};
    ASSERT_TRUE(launch());
    for (const auto& [segment, screen] : cases) {
        SCOPED_TRACE(segment);
        app->navController()->popToRootViewController(false);
        push("ExercisesListController");
        // The bar starts on a segment other than the one to be chosen: 1 when 0 is chosen,
        // otherwise 0. Choosing the segment already selected would be no change to react to.
        auto bar = app->screenContext().open.exlib.exSearchNavigationItem(
            item, 0, segment == 0 ? 1 : 0, nullptr, nullptr, {});
        ASSERT_TRUE(part<ui::SegmentedControl>(right(bar), 1).userSelect(segment));
        loop.runUntilIdle();
        EXPECT_EQ(stackNames(), (std::vector<std::string>{"home", screen}));
    }
}

// Builds home, the items of group 0, the body map and the placeholder list, then chooses segment
// 2. The items screen stays in the expected stack although it shows favourites too: it counts as a
// place the person came through, unlike the groups screen in the test above, which is popped.
TEST_F(ListNavItemsTest, AGroupsItemsScreenIsNoSourceScreenToReturnTo) {
    ASSERT_TRUE(launch());
    app->screenContext().open.routines.showFavExGrp(0, false);
    loop.runUntilIdle();
    app->screenContext().open.exlib.showBodyMapInSameView(false);
    loop.runUntilIdle();
    push("ExercisesListController");
    auto bar = app->screenContext().open.exlib.exSearchNavigationItem(item, 0, 1, nullptr, nullptr,
                                                                      std::nullopt);
    ASSERT_TRUE(part<ui::SegmentedControl>(right(bar), 1).userSelect(2));
    loop.runUntilIdle();
    EXPECT_EQ(stackNames(),
              (std::vector<std::string>{"home", "ExFavoritesController", "ExercisesController"}));
}

// Follows the picker from its bar to Done. The 3 passed in is the segment selected at first, and
// the flag decides whether there is a back button.
TEST_F(ListNavItemsTest, PickerBarOpensTheSearchScreenForTheSourceAndIsDoneThroughTheLibrary) {
    ASSERT_TRUE(launch());
    auto bar = app->screenContext().open.exlib.exPickNavigationItem(item, 3, true);
    auto& view = right(bar);
    auto& segments = part<ui::SegmentedControl>(view, 1);
    EXPECT_EQ(segments.numberOfSegments(), 4);
    EXPECT_EQ(segments.selectedSegmentIndex(), 3);
    EXPECT_EQ(bar->backButton() != nullptr, true);
    // The picker opens over the screen that asks for exercises.
    push("ExListController");
    // Must come before a segment is chosen: the search is opened on behalf of this controller, and
    // Done is expected to forget it again.
    app->exlibOpeners().setAddingExToController(app->navController()->topViewController());
    ASSERT_TRUE(segments.userSelect(1));
    loop.runUntilIdle();
    EXPECT_EQ(pickerSearch(), "1:2");
    // The picker has a navigation stack of its own, separate from the program's; choosing a
    // segment leaves one screen on it.
    ASSERT_EQ(app->exlibOpeners().pickingStack()->viewControllers().size(), 1u);
    part<ui::Button>(view, 2).sendActions(ui::TouchUpInside);
    // Done without a kept list drops the list, to be rebuilt by the next list screen.
    EXPECT_FALSE(app->exlibOpeners().exHeaders());
    EXPECT_EQ(app->screenContext().open.exlib.addingExToController(), nullptr);
    // No back button without back.
    EXPECT_EQ(app->screenContext().open.exlib.exPickNavigationItem(item, 0, false)->backButton(),
              nullptr);
}

// Builds the bar with both flags set and then with neither, and checks what Done does with a kept
// exercise list, the case the picker test leaves out.
TEST_F(ListNavItemsTest, BodyMapBarStartsWithoutPreviousAndNext) {
    ASSERT_TRUE(launch());
    auto withDays = app->screenContext().open.exlib.bmapNavigationItem(item, true, true);
    auto& view = right(withDays);
    EXPECT_TRUE(part<ui::Button>(view, 2).isHidden());
    EXPECT_TRUE(part<ui::Button>(view, 3).isHidden());
    EXPECT_FALSE(part<ui::Button>(view, 4).isHidden());
    EXPECT_EQ(part<ui::Button>(view, 1).title(ui::StateNormal), "All days");
    // The tags do not follow the order on screen: from left to right the buttons are 2, 4 and 3.
    // They touch without gaps: 108 + 40 = 148, and 148 + 50 = 198.
    EXPECT_EQ(part<ui::Button>(view, 2).frame(), (gfx::Rect{108, 0, 40, 30}));
    EXPECT_EQ(part<ui::Button>(view, 4).frame(), (gfx::Rect{148, 0, 50, 30}));
    EXPECT_EQ(part<ui::Button>(view, 3).frame(), (gfx::Rect{198, 0, 40, 30}));
    auto& done = part<ui::Button>(view, 5);
    // Done keeps its distance from the right edge as the bar sizes the view.
    EXPECT_EQ(view.frame().width - (done.frame().x + done.frame().width), 3);
    // Constructs a kept list holding one header. After Done that list is the current one, with its
    // size of 1, and nothing is kept any more, so a second Done would have no list to bring back.
    exlibSelection(app->exlibOpeners()).oldExHeaders.emplace(1, std::make_shared<ExerciseHdr>());
    done.sendActions(ui::TouchUpInside);
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    EXPECT_EQ(app->exlibOpeners().exHeaders()->size(), 1u);
    EXPECT_FALSE(app->exlibOpeners().state().oldExHeaders);

    // With both flags off there is no button 1, and button 4 moves left from 148 to 58. Done then
    // ends exactly at the view's right edge, where the bar above leaves 3.
    auto dayOnly = app->screenContext().open.exlib.bmapNavigationItem(item, false, false);
    auto& single = right(dayOnly);
    EXPECT_EQ(single.viewWithTag(1), nullptr);
    EXPECT_EQ(part<ui::Button>(single, 4).frame().x, 58);
    auto& done2 = part<ui::Button>(single, 5);
    EXPECT_EQ(done2.frame().x + done2.frame().width, single.frame().width);
}

// The add action both stores and opens the routine, so the test looks at each side: the edit copy
// stored under number 0, the current routine in the openers' state, and the details screen in
// editing.
TEST_F(ListNavItemsTest, NewRoutineIsSavedAsTheEditCopyAndOpenedForEditing) {
    ASSERT_TRUE(launch());
    app->routinesOpeners().addWkAction();
    loop.runUntilIdle();
    ASSERT_TRUE(app->kv()->routines().wkTmpExists(0));
    auto copy = app->kv()->routines().wkTmpByIdn(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "New routine");
    EXPECT_EQ(copy->split, 1);
    // Asserted before the first day is read, since an empty list has no element 0.
    ASSERT_EQ(copy->days.size(), 1u);
    EXPECT_EQ(copy->days[0]->title, "Day A");
    EXPECT_EQ(app->routinesOpeners().state().workout->name, "New routine");
    auto* top = dynamic_cast<WkDetailsController*>(app->navController()->topViewController());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->viewId(), 63);
    EXPECT_TRUE(top->isEditing());
    EXPECT_EQ(top->navData(), "0;1");
}

// The counterpart of the test above: when the store refuses the edit copy, the person gets an
// error and no editor opens on a routine that was not stored.
TEST_F(ListNavItemsTest, NewRoutineThatCannotBeSavedOpensNothing) {
    ASSERT_TRUE(launch());
    // Dropping the table makes the save fail for real, without a substitute store. It has to
    // happen after the launch, which needs the file open.
    ASSERT_TRUE(app->kv()->sqlExecStatement("DROP TABLE edt_workout"));
    const auto depth = app->navPathCount();
    app->routinesOpeners().addWkAction();
    loop.runUntilIdle();
    EXPECT_EQ(app->navPathCount(), depth);
    // The alert is presented over the stack and not pushed onto it, so the path count above stays
    // the same while it is shown.
    auto* alert =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Error");
    // Answers the alert and lets the loop finish, so that it is not still presented when the
    // fixture is taken down.
    EXPECT_TRUE(alert->answer(0));
    loop.runUntilIdle();
}

// Sets the shared filters first and opens the lists afterwards, as the headers are expected to
// show the filter they find on opening.
TEST_F(ListNavItemsTest, ListHeadersShowTheSharedFilters) {
    ASSERT_TRUE(launch());
    auto& exlib = exlibSelection(app->exlibOpeners());
    exlib.exCarFilter.impactType = 1;
    // The current filter is a pointer to a filter inside the same selection object, so it holds as
    // long as that object stays in place.
    exlib.exCurFilter = &exlib.exCarFilter;
    app->exlibOpeners().showExercisesAndFilter(true, false);
    loop.runUntilIdle();
    auto* exercises = dynamic_cast<ExercisesController*>(app->navController()->topViewController());
    ASSERT_NE(exercises, nullptr);
    // The header is asked for after a layout has been forced, so the test does not depend on a
    // picture having been drawn.
    exercises->view().layoutIfNeeded();
    ASSERT_NE(exercises->sectionHeader(), nullptr);
    EXPECT_EQ(part<ui::Button>(*exercises->sectionHeader(), 1).title(ui::StateNormal),
              "Cardio > High impact");

    routinesSelection(app->routinesOpeners()).wkFilter =
        KVWkFilter{.split = 2, .equip = -1, .dif = -1};
    app->routinesOpeners().showWorkoutsInSameView(false);
    loop.runUntilIdle();
    auto* routines = dynamic_cast<WorkoutsController*>(app->navController()->topViewController());
    ASSERT_NE(routines, nullptr);
    routines->view().layoutIfNeeded();
    ASSERT_NE(routines->sectionHeader(), nullptr);
    // A split of 2 shows as index 1, because segments are counted from 0.
    EXPECT_EQ(part<ui::SegmentedControl>(*routines->sectionHeader(), 7).selectedSegmentIndex(), 1);

    // Starts far narrower than the window, so that the equal widths below can only come from the
    // call.
    ui::View totals({0, 0, 10, 10});
    app->initWkTimeDatesHdrView(totals);
    EXPECT_EQ(totals.frame().width, app->window()->frame().width);
}

}  // namespace
