// A person's roads through routines and the schedule, walked through the browser display by
// position: the one-day form, leaving an edit, the length field, muscles and the Log button.
#include <gtest/gtest.h>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/SchEditController.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/SchTableCells.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/WkMoveCell.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/routines/WkTestRoutines.h"

using nlohmann::json;

namespace {

// The user's routine "Sup" of one day whose first two moves are a superset, on every day of a
// weekly schedule; the program started again so that the home screen shows it.
class RoutineRoadsDisplayTest : public MyAppDisplayTest {
  protected:
    // Launches twice: the first run provides the store to write the routine and schedule into, the
    // second reads them at start. Tests that need today's routine work on whichever weekday they
    // run, because all seven slots hold the same day.
    void SetUp() override {
        ASSERT_TRUE(launch());
        wk = superset(*app->kv(), "Sup", 3);
        ASSERT_TRUE(wk);
        Schedule sch;
        sch.setLength(7);
        // Each schedule day refers to a routine day by uid, in its first slot, while wkIds below
        // lists the routine itself by idn.
        for (int i = 0; i < 7; ++i) sch.orderedDays[i]->wdUids()[0] = wk->days[0]->uid;
        sch.wkIds = {wk->idn};
        ASSERT_TRUE(app->kv()->routines().schSave(sch));
        ASSERT_TRUE(launch());
        loop.advance(0.5);
        startDisplay();
    }

    // Builds a one-day routine and stores it by the begin and commit steps of an edit, then
    // returns the copy read back from the store. Returns null if either step fails. Needs at least
    // two moves, since the first two are marked as the superset; with moves = 3 the third stays
    // outside it.
    static std::shared_ptr<Workout> superset(KVModel& kv, const std::string& name, int moves) {
        auto made = std::make_shared<Workout>();
        made->name = name;
        made->split = 1;
        // The day keeps a plain pointer to its routine, so the routine has to outlive it; here the
        // routine owns the day.
        auto day = std::make_shared<CDay>(made.get());
        day->moves.emplace();
        for (int i = 1; i <= moves; ++i) RoutineFixture::addMove(*day, i, 2);
        day->moves->at(0)->supset = 1;
        day->moves->at(1)->supset = 1;
        made->days.push_back(day);
        if (!kv.routines().wkTmpBegin(*made) || !kv.routines().wkTmpCommit(*made)) return nullptr;
        return kv.routines().wkByIdn(made->idn);
    }

    // The routine list by the routine filter holds the stored routine of that name, and no
    // routine of an edit.
    bool listedAsStored(const std::string& name) {
        // An entry with idn 0 fails the check at once, even after the name was found, because it
        // stands for a routine of an edit and not a stored one.
        const auto& list = app->kv()->routines().wkList(app->routinesOpeners().state().wkFilter);
        bool named = false;
        for (const auto& listed : list) {
            if (listed->idn == 0) return false;
            named = named || listed->name == name;
        }
        return named;
    }

    // Taps the centre of a view where the browser shows it.
    void tapView(const ui::View& v) {
        // Converting to a null view gives the position in the whole display, which is what the tap
        // event carries. The tap therefore lands on whatever is shown at that point, so the view
        // must be on screen and uncovered.
        const gfx::Point p = v.convertPointTo(v.bounds().center(), nullptr);
        post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
    }
    // Finds the first view in the display tree that is not hidden and has this title, then taps it
    // by id instead of by position. A failed assertion here ends just this helper, not the test
    // that called it; the tree is printed to show what was on screen.
    void tapTitled(const std::string& title) {
        const json tree = client->tree();
        const json* node = DisplayClient::find(tree["root"], [&](const json& n) {
            return !n.value("hidden", false) && n.value("title", "") == title;
        });
        ASSERT_TRUE(node) << title << "\n" << tree.dump(1);
        post({{"type", "tap"}, {"view", (*node)["id"]}});
    }
    // The cell of the home schedule's first row of the routine whose view of that tag (the
    // cell itself for 0) shows its middle inside the table.
    ui::TableViewCell* homeRow(int tag = 0) {
        // Takes a tag so that the caller can ask for the part it is going to tap. A row can count
        // as visible while that part is cut off by the table's edge, and a tap by position would
        // then miss it. Such rows are passed over, and null is returned if none fits.
        ui::TableView& table = *app->homeController()->tblSch();
        // The table's own bounds in display coordinates, the same system in which the view's
        // centre is compared below.
        const gfx::Rect shownPart = table.convertRectTo(table.bounds(), nullptr);
        for (const auto& path : table.indexPathsForVisibleRows()) {
            auto cell = table.cellForRow(path);
            auto* name = cell ? dynamic_cast<ui::Label*>(
                                    cell->contentView().viewWithTag(SchTableCells::TagName))
                              : nullptr;
            if (!name || name->text() != "Sup") continue;
            const ui::View* v = tag ? cell->contentView().viewWithTag(tag) : cell;
            if (v && shownPart.contains(v->convertPointTo(v->bounds().center(), nullptr)))
                return cell;
        }
        return nullptr;
    }
    // Null both when nothing is presented and when the presented screen is of another kind.
    WkDetailsController* presentedDay() {
        return dynamic_cast<WkDetailsController*>(app->navController()->presentedViewController());
    }
    // The close button of the one-day form.
    void closeDay() {
        // The tap goes through the browser display, and the second of loop time lets the form go
        // before the check that nothing is presented.
        tapNamed("btnModalClose");
        loop.advance(1);
        EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    }
    // The routine opened as a person opens it: the home screen's routines, then its row.
    WkDetailsController* openFromList(const std::string& name) {
        // Replaces any routine filter left by earlier steps before the list opens, so that the
        // list is not narrowed by it.
        routinesSelection(app->routinesOpeners()).wkFilter =
            KVWkFilter{.split = -1, .equip = -1, .dif = -1};
        tapNamed("btnWkBrowse");
        auto* list = dynamic_cast<WorkoutsController*>(app->navController()->topViewController());
        if (!list) return nullptr;
        for (int row = 0; row < list->logic().rowCount(); ++row)
            if (list->logic().nameOf(row) == name) {
                // Uses the row's rectangle instead of its cell, so no cell has to exist for it.
                // Nothing is scrolled first, so the tap relies on the row being within the shown
                // part of the table.
                ui::TableView& table = *list->table();
                const gfx::Point p =
                    table.convertPointTo(table.rectForRow({0, row}).center(), nullptr);
                post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
                loop.advance(1);
                return dynamic_cast<WkDetailsController*>(
                    app->navController()->topViewController());
            }
        return nullptr;
    }
    static int headers(const Workout& routine) {
        // Counts the entries of the first day that carry no exercise, which are the superset
        // headers an edit puts among the moves. The stored "Sup" has 3 moves and no header; its
        // edit has 4 entries, one of them a header.
        int n = 0;
        for (const auto& m : *routine.days[0]->moves) n += m->ex ? 0 : 1;
        return n;
    }

    // The routine as read back from the store in SetUp, kept so that tests can compare its day's
    // uid with the schedule.
    std::shared_ptr<Workout> wk;
};

TEST_F(RoutineRoadsDisplayTest, TheOneDayFormOpensFromHomeAndTheScheduleEditorAndClosesBack) {
    // Asks for a row whose info button is itself in view, since the button is tapped by position.
    auto* row = homeRow(SchTableCells::TagInfo);
    ASSERT_TRUE(row);
    auto* info = row->contentView().viewWithTag(SchTableCells::TagInfo);
    ASSERT_TRUE(info);
    tapView(*info);
    auto* day = presentedDay();
    ASSERT_TRUE(day);
    EXPECT_TRUE(day->logic().mode().modal);
    // The day number counts from 1, so the routine's sole day, at index 0 of its days, is day 1
    // here.
    EXPECT_EQ(day->logic().mode().showOnlyDayNum, 1);
    ASSERT_EQ(day->table()->numberOfSections(), 1);
    // Three rows for three moves: the form shows neither a superset header nor the extra row for
    // adding that an edit has.
    EXPECT_EQ(day->table()->numberOfRows(0), 3);
    const json tree = client->tree();
    const json* name = DisplayClient::named(tree, "lblModalName");
    ASSERT_TRUE(name) << tree.dump(1);
    EXPECT_EQ((*name)["text"], "Sup");
    // The form's header sits above its moves, below the status bar.
    const auto header = shown(tree, "lblModalName");
    // Exactly one visible rectangle is expected, which also makes the header[0] reads below valid.
    ASSERT_EQ(header.size(), 1u);
    EXPECT_GE(header[0].y, 18);
    // Both positions are in display coordinates, so the table's top can be compared directly with
    // the bottom of the name label.
    const gfx::Rect table = day->table()->convertRectTo(day->table()->bounds(), nullptr);
    EXPECT_GE(table.y, header[0].y + header[0].height);
    closeDay();
    EXPECT_EQ(app->navController()->topViewController(), app->homeController());

    tapTitled(fnd::localized("schAdjust"));
    auto* editor = dynamic_cast<SchEditController*>(app->navController()->topViewController());
    ASSERT_TRUE(editor);
    // The schedule as text, taken before the form opens, shows at the end that looking at a day
    // changed nothing in the editor.
    const std::string before = editor->logic().schedule().toString();
    auto cell = editor->table()->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    auto* dayInfo = cell->contentView().viewWithTag(14);
    ASSERT_TRUE(dayInfo);
    tapView(*dayInfo);
    day = presentedDay();
    ASSERT_TRUE(day);
    EXPECT_EQ(day->logic().mode().showOnlyDayNum, 1);
    closeDay();
    // The same form must return to the screen it was opened from: home in the first half, the
    // schedule editor here.
    EXPECT_EQ(app->navController()->topViewController(), editor);
    EXPECT_EQ(editor->logic().schedule().toString(), before);
}

// How the person leaves the edit: the bar's back button, or home through the top menu.
enum class Leave { Back, Home };

// Runs the one test body once for each way of leaving; GetParam() picks the branch, and the checks
// after it are largely shared.
class LeavingAnEdit : public RoutineRoadsDisplayTest,
                      public ::testing::WithParamInterface<Leave> {};

// Adds an exercise in an edit, leaves without saving, and looks for traces in three places: the
// routine list, today's session and the next edit. The entry counts tell them apart: 3 as stored,
// 4 in a fresh edit, 5 with the added exercise.
TEST_P(LeavingAnEdit, DropsTheAddedExerciseFromTodayAndFromTheNextEdit) {
    auto* details = openFromList("Sup");
    ASSERT_TRUE(details);
    tapNamed("btnEditSave");
    loop.advance(1);
    ASSERT_TRUE(details->isEditing());
    EXPECT_EQ(headers(*details->logic().workout()), 1);

    // One exercise added from the name list.
    ui::TableView& table = *details->table();
    // In edit mode the section's last row is the one for adding, so its index is the row count
    // less one.
    const int addRow = table.numberOfRows(0) - 1;
    auto add = table.cellForRow({0, addRow});
    ASSERT_TRUE(add);
    tapView(*add->contentView().viewWithTag(12));
    // The library keeps the controller that will receive the picked exercise; it has to be this
    // screen before anything is picked.
    ASSERT_EQ(app->screenContext().open.exlib.addingExToController(), details);
    // Called directly, not through a tap, to put the list of exercises by name on top of the
    // picker.
    app->exlibOpeners().showExSearchControllerForType(2, 2);
    loop.advance(1);
    auto* picker =
        dynamic_cast<ui::NavigationController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(picker);
    auto* list = dynamic_cast<ExercisesController*>(picker->topViewController());
    ASSERT_TRUE(list);
    tapView(*list->table()->cellForRow({0, 5}));
    // In the routine edit a tapped row is not added until this confirms it, unlike in the log,
    // where the tap alone is enough.
    app->exlibOpeners().addExDoneAction();
    loop.advance(1);
    // 3 stored moves, 1 superset header and the 1 added exercise make 5 entries.
    ASSERT_EQ(details->logic().workout()->days[0]->moves->size(), 5u);

    if (GetParam() == Leave::Back) {
        auto* bar = app->topNavBarTitleView();
        ASSERT_TRUE(bar && bar->backButton());
        // While editing, the bar's back button reads as Cancel, so this also shows that the edit
        // is still open.
        EXPECT_EQ(bar->backButton()->currentTitle(), fnd::localized("tbCancel"));
        tapView(*bar->backButton());
    } else {
        auto* bar = app->topNavBarTitleView();
        ASSERT_TRUE(bar && bar->nameButton());
        tapView(*bar->nameButton());
        auto* menu = app->topMenuCtrl();
        ASSERT_TRUE(menu);
        // Closing the menu with result 0 takes the home entry, which leads straight to the home
        // screen without passing the list.
        menu->closeWithResult(0);
    }
    loop.advance(1);
    // Either way of leaving must drop the edit's routine from the shared state, or the screens
    // opened next would pick it up.
    EXPECT_FALSE(app->routinesOpeners().state().workout);
    if (GetParam() == Leave::Back) {
        // Back on the routine list, which shows the routine as stored; then home.
        ASSERT_TRUE(dynamic_cast<WorkoutsController*>(app->navController()->topViewController()));
        EXPECT_TRUE(listedAsStored("Sup"));
        // The first tap on the back button left the edit for the list; this second one goes from
        // the list to home, where the other way has already arrived.
        tapView(*app->topNavBarTitleView()->backButton());
        loop.advance(1);
    } else {
        EXPECT_TRUE(listedAsStored("Sup"));
    }
    ASSERT_EQ(app->navController()->topViewController(), app->homeController());

    // Today's session is the stored day.
    auto* row = homeRow();
    ASSERT_TRUE(row);
    tapView(*row);
    ASSERT_TRUE(
        dynamic_cast<ExLogOptionsController*>(app->navController()->presentedViewController()));
    ASSERT_TRUE(app->routinesOpeners().state().workout);
    // Three moves, so neither the edit's header nor its added exercise reached the session, and
    // the log's exercise headers below agree.
    EXPECT_EQ(app->routinesOpeners().state().workout->days[0]->moves->size(), 3u);
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    EXPECT_EQ(app->exlibOpeners().exHeaders()->size(), 3u);
    // The options must be gone before the home screen behind them is used again.
    app->dismissPresentedViewController(*app->navController()->presentedViewController(), false,
                                        nullptr);
    loop.advance(1);

    // "Edit routine" starts from the stored routine: its one superset has one header.
    tapTitled(fnd::localized("schEditWk"));
    loop.advance(1);
    details = dynamic_cast<WkDetailsController*>(app->navController()->topViewController());
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->isEditing());
    EXPECT_EQ(headers(*details->logic().workout()), 1);
    // 3 moves and 1 header. An edit begun from leftovers of the dropped one could show the added
    // exercise or a second header.
    EXPECT_EQ(details->logic().workout()->days[0]->moves->size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingAnEdit, ::testing::Values(Leave::Back, Leave::Home),
                         [](const auto& info) {
                             // The returned text becomes the end of the test's name, for example
                             // Ways/LeavingAnEdit.DropsTheAddedExerciseFromTodayAndFromTheNextEdit/BarBack.
                             // GoogleTest requires these names to be unique and free of spaces and
                             // punctuation.
                             return std::string(info.param == Leave::Back ? "BarBack" : "Home");
                         });

// Types letters, then a digit, into the length field: the letters must leave the schedule as it
// was, and the digit must change its length.
TEST_F(RoutineRoadsDisplayTest, TheLengthFieldTakesDigitsOnly) {
    tapTitled(fnd::localized("schAdjust"));
    auto* editor = dynamic_cast<SchEditController*>(app->navController()->topViewController());
    ASSERT_TRUE(editor);
    typeInto("edtLength", 0, "ab");
    json tree = client->tree();
    const json* field = DisplayClient::named(tree, "edtLength");
    ASSERT_TRUE(field);
    EXPECT_EQ((*field)["keyboard"], 4);  // the number pad
    // The letters are refused with the reason, and the editing ends under it.
    auto* refusal =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message(), fnd::localized("kbdWholeNumbersOnly"));
    {
        // The tree is read again because the one above was taken before the alert was looked up
        // and serves the keyboard check.
        const json shown = client->tree();
        const json* node = shownAlert(shown);
        ASSERT_TRUE(node);
        // The frame is x, y, width, height, so adding half the width and half the height gives the
        // button's centre: a frame of 10, 20, 80, 40 is tapped at 50, 40.
        const auto& ok = (*node)["alert"]["actions"][0]["frame"];
        post({{"type", "tap"},
              {"x", ok[0].get<double>() + ok[2].get<double>() / 2},
              {"y", ok[1].get<double>() + ok[3].get<double>() / 2}});
    }
    EXPECT_FALSE(app->navController()->presentedViewController());
    EXPECT_EQ(editor->logic().dayCount(), 7);
    // The last of the seven days still holds the routine's day, so the refused text neither
    // shortened nor emptied the schedule.
    EXPECT_EQ(editor->logic().schedule().orderedDays[6]->wdUids()[0], wk->days[0]->uid);

    typeInto("edtLength", 0, "2");
    post({{"type", "endEditing"}});
    // The 2 is taken as weeks, giving 2 * 7 = 14 days, read after the editing has been ended.
    EXPECT_EQ(editor->logic().dayCount(), 14);
}

// A routine of two days opened from the list, for its day menus.
class TwoDayRoutine : public RoutineRoadsDisplayTest {
  protected:
    // The outer list has one entry per day and each inner list one entry per move, so {{0, 0},
    // {0}} is a day of two moves and a day of one. Returns null if the routine could not be stored
    // or its screen did not open.
    WkDetailsController* open(const std::vector<std::vector<int>>& days) {
        mine = commitNewRoutine(*app->kv(), "Two", days);
        return mine ? openFromList("Two") : nullptr;
    }
    // Answers the action sheet with the button of that title.
    void answer(const std::string& key) {
        // Looks the title up among the sheet's own actions, then taps the button at the same index
        // in the browser's tree, so both must list the actions in the same order.
        auto* sheet =
            dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
        ASSERT_TRUE(sheet);
        for (size_t i = 0; i < sheet->actions().size(); ++i)
            if (sheet->actions()[i].title == fnd::localized(key)) {
                const json tree = client->tree();
                const json* node = shownAlert(tree);
                ASSERT_TRUE(node);
                post(sheetButton(*node, i));
                // Returning here keeps a successful tap from running on into the failure below,
                // which reports a key that no button matched.
                return;
            }
        FAIL() << key;
    }
    // The routine's first day in the log, its first move performed.
    ExLogMoveController* logFirstMove() {
        // Goes the way a person would: the Log button, its sheet, the options screen, then the log
        // itself. An assertion that fails inside answer() does not stop this method, but the cast
        // then finds no log and the caller gets null.
        tapNamed("btnLog");
        answer("exDoLog");
        tapNamed("btnTbLog");
        auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
        if (!log) return nullptr;
        tapNamed("btnNextEx");
        tapNamed("swPerformed");
        return log;
    }
    // Taps the row of the move settings (the gear of the name bar) that shows the key's text.
    void tapMoveSetting(const std::string& key) {
        tapNamed("btnSettings");
        const std::string title = fnd::localized(key);
        const json tree = client->tree();
        // The text belongs to a view inside the cell, so the outer search goes over cells and the
        // inner one looks for the text within each. The tap is sent to the cell's id, since the
        // row is what reacts.
        const json* row = DisplayClient::find(tree["root"], [&](const json& n) {
            return n.value("type", "") == "TableViewCell" &&
                   DisplayClient::find(n,
                                       [&](const json& c) { return c.value("text", "") == title; });
        });
        ASSERT_TRUE(row) << key;
        post({{"type", "tap"}, {"view", (*row)["id"]}});
    }
    // Set by open() and left null when the routine could not be stored.
    std::shared_ptr<Workout> mine;
};

TEST_F(TwoDayRoutine, ShowMusclesShowsTheStoredMovesMuscles) {
    // Turned off first, so that the menu offers to show the muscles and the later check proves
    // that the tap turned them on.
    app->prefs().prefs.wkShowMss = false;
    auto* details = open({{0, 0}, {0}});
    ASSERT_TRUE(details);
    tapNamed("btnDayMenu0");
    answer("wkMssShow");
    EXPECT_TRUE(app->prefsRef().wkShowMss);
    // The cell is fetched after the choice, so that it reflects the new preference.
    auto cell = details->table()->cellForRow({0, 0});
    auto* move = dynamic_cast<WkMoveCell*>(cell);
    ASSERT_TRUE(move);
    EXPECT_FALSE(move->lblMss()->isHidden());
    EXPECT_FALSE(move->lblMss()->text().empty());
}

TEST_F(TwoDayRoutine, TheLogButtonOpensTheLogOnTheDaysPage) {
    // One day with moves: the header's Log button logs it.
    auto* details = open({{0, 0, 0}, {}});
    ASSERT_TRUE(details);
    tapNamed("btnLog");
    answer("exDoLog");
    ASSERT_TRUE(
        dynamic_cast<ExLogOptionsController*>(app->navController()->presentedViewController()));
    EXPECT_EQ(app->exlibOpeners().state().exHeaderInd, -1);
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    EXPECT_EQ(app->exlibOpeners().exHeaders()->size(), 3u);
}

// Inserts an exercise into a running log, then leaves it and checks that the routine list carries
// a date for the routine.
TEST_F(TwoDayRoutine, OneExercisePickedIntoTheLogAndTheListShowsTheDayLogged) {
    auto* details = open({{0, 0}, {}});
    ASSERT_TRUE(details);
    auto* log = logFirstMove();
    ASSERT_TRUE(log);

    // The move settings' insert opens the library for the log, which takes one exercise.
    tapMoveSetting("exIns");
    // The receiver is now the log and not the routine's details screen, so the pick goes into the
    // session.
    ASSERT_EQ(app->screenContext().open.exlib.addingExToController(), log);
    auto* picker =
        dynamic_cast<ui::NavigationController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(picker);
    app->exlibOpeners().showExSearchControllerForType(2, 2);
    loop.advance(1);
    // Read after the search list was opened, because that list has become the top of the picker.
    auto* list = dynamic_cast<ExercisesController*>(picker->topViewController());
    ASSERT_TRUE(list);
    // The idn is noted before the tap, which closes the picker and its list.
    const std::int32_t picked = list->logic().exHdrForRow(7)->idn;
    tapView(*list->table()->cellForRow({0, 7}));
    loop.advance(1);
    EXPECT_FALSE(app->navController()->presentedViewController());
    // The receiver must be cleared once the exercise is delivered, so that a later pick does not
    // go to this log.
    EXPECT_EQ(app->screenContext().open.exlib.addingExToController(), nullptr);
    ASSERT_TRUE(log->session().cday());
    bool inserted = false;
    // Entries without an exercise are skipped by the null test before the idn is compared.
    for (const auto& m : *log->session().cday()->moves)
        inserted |= m->ex && m->ex->getIdn() == picked;
    EXPECT_TRUE(inserted);

    // Back, where the log took the routine's place: the list shows the day's new last date.
    tapView(*app->topNavBarTitleView()->backButton());
    // Leaving a log in progress brings up a sheet first; its first button is tapped to go on to
    // the list.
    const json sheet = client->tree();
    const json* back = shownAlert(sheet);
    ASSERT_TRUE(back) << sheet.dump(1);
    post(sheetButton(*back, 0));
    loop.advance(1);
    auto* routines = dynamic_cast<WorkoutsController*>(app->navController()->topViewController());
    ASSERT_TRUE(routines);
    // Stays empty if no row is named "Two" as well as if that row has no date, so the one check at
    // the end covers both.
    std::string date;
    for (int r = 0; r < routines->logic().rowCount(); ++r)
        if (routines->logic().nameOf(r) == "Two") date = routines->logic().dateOf(r);
    EXPECT_FALSE(date.empty());
}

// Replaces the first logged move by another exercise and checks the result both in the session and
// in the exlog table.
TEST_F(TwoDayRoutine, AnExerciseIsReplacedInTheLogThroughTheLibrary) {
    ASSERT_TRUE(open({{0, 0}, {}}));
    auto* log = logFirstMove();
    ASSERT_TRUE(log && log->session().wmove() && log->session().wmove()->ex);
    // Kept to find a different exercise in the list and, at the end, to check that the old one has
    // left the log.
    const std::int32_t before = log->session().wmove()->ex->getIdn();

    // Replace lists the exercises of the move's muscle; with several muscles a sheet asks which.
    tapMoveSetting("exReplace");
    // The sheet appears for some moves and not for others, so its absence is no failure and the
    // test goes straight on to the picker.
    if (auto* sheet =
            dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController())) {
        const json tree = client->tree();
        const json* node = shownAlert(tree);
        ASSERT_TRUE(node);
        std::size_t first = 0;
        // Steps over Cancel buttons at the front: with Cancel at index 0 the first muscle is at 1.
        // The assertion below catches a sheet holding nothing but Cancel.
        while (first < sheet->actions().size() &&
               sheet->actions()[first].style == ui::AlertAction::Style::Cancel)
            ++first;
        ASSERT_LT(first, sheet->actions().size());
        post(sheetButton(*node, first));
        loop.advance(1);
    }
    ASSERT_EQ(app->screenContext().open.exlib.addingExToController(), log);
    auto* picker =
        dynamic_cast<ui::NavigationController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(picker);
    auto* list = dynamic_cast<ExercisesController*>(picker->topViewController());
    ASSERT_TRUE(list);
    // Looks for the first row that has an exercise other than the current one. If row 0 has none
    // and row 1 is the current exercise, row 2 is taken; picking the same one again would prove
    // nothing.
    int row = 0;
    while (row < list->logic().numberOfRows() &&
           (!list->logic().exHdrForRow(row) || list->logic().exHdrForRow(row)->idn == before))
        ++row;
    ASSERT_LT(row, list->logic().numberOfRows());
    const std::int32_t picked = list->logic().exHdrForRow(row)->idn;
    tapView(*list->table()->cellForRow({0, row}));
    loop.advance(1);

    EXPECT_FALSE(app->navController()->presentedViewController());
    EXPECT_EQ(app->screenContext().open.exlib.addingExToController(), nullptr);
    ASSERT_TRUE(log->session().wmove() && log->session().wmove()->ex);
    EXPECT_EQ(log->session().wmove()->ex->getIdn(), picked);
    // One stored row for the new exercise. This also gives the next query a date to compare with;
    // without such a row its inner select would yield NULL and its count would be 0 whatever was
    // stored.
    EXPECT_EQ(rows("SELECT count(*) FROM exlog WHERE ex = " + std::to_string(picked)),
              (std::vector<std::vector<std::string>>{{"1"}}));
    // No row of the old exercise on the same dt, which shows that the new one took its place and
    // was not merely added beside it.
    EXPECT_EQ(rows("SELECT count(*) FROM exlog WHERE ex = " + std::to_string(before) +
                   " AND dt = (SELECT dt FROM exlog WHERE ex = " + std::to_string(picked) + ")"),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

}  // namespace
