/*
 * Drives the routine screens from end to end: a test puts a routine in the store, posts taps and
 * text to the display client as a browser would, lets the loop advance, and then checks the
 * controllers, the store and the client's tree against each other. The fixture's helpers share the
 * inherited app, client and loop, and advance the loop after posting, so that a caller sees the
 * result of its tap. The list's filter is shared state that outlives a screen, so it is set before
 * the list opens; otherwise an earlier choice could hide the row a test looks for.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WkPerfOptController.h"
#include "Classes/routines/WkWgtTrainTypeController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/server/EmailTheLogController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// The helpers that return a value report trouble with EXPECT and an early return, because gtest's
// ASSERT macros work only in functions returning void. A caller therefore has to check a returned
// pointer before using it.
class RoutinesDisplayTest : public MyAppDisplayTest {
  protected:
    // Taps by view id, so the view's position does not matter. The version of the tree read before
    // the tap goes with the second request, which ties the answer to what the tap changed. When
    // the name is not found the test is marked as failed and the old tree comes back.
    json tapNamed(const std::string& name) {
        const json tree = client->tree();
        const auto* node = DisplayClient::named(tree, name);
        EXPECT_TRUE(node) << tree.dump(1);
        if (!node) return tree;
        EXPECT_EQ(client->post({{"type", "tap"}, {"view", (*node)["id"]}}), 204);
        loop.advance(1);
        return client->tree(tree["version"].get<std::uint64_t>());
    }
    // Taps a segment of the top screen's bar switch where the browser shows it.
    json tapSwitch(int segment) {
        auto* bar = app->topNavBarTitleView();
        EXPECT_TRUE(bar);
        if (!bar) return {};
        // The switch is found by its tag in the right view of whichever bar is on top now. In the
        // routine list segment 0 opens the favourites, 1 shows the person's own routines and 2
        // shows all of them.
        auto* control = dynamic_cast<ui::SegmentedControl*>(bar->rightView()->viewWithTag(1));
        EXPECT_TRUE(control);
        if (!control) return {};
        const gfx::Rect f = control->segmentFrame(segment);
        // The segment's frame is in the control's coordinates; converting to a null view gives
        // window coordinates, which the posted x and y are measured in.
        const gfx::Point p = control->convertPointTo(f.center(), nullptr);
        const json before = client->tree();
        EXPECT_EQ(client->post({{"type", "tap"}, {"x", p.x}, {"y", p.y}}), 204);
        loop.advance(1);
        return client->tree(before["version"].get<std::uint64_t>());
    }
    // Taps, where the browser shows it, the row of the top list whose name is that text.
    json tapRowShowing(const std::string& name) {
        auto* list = dynamic_cast<WorkoutsController*>(app->navController()->topViewController());
        EXPECT_TRUE(list);
        if (!list) return {};
        for (int row = 0; row < list->logic().rowCount(); ++row) {
            // The first row with the name is the one tapped, so a test should give its routine a
            // name that no other row has.
            if (list->logic().nameOf(row) != name) continue;
            ui::TableView& table = *list->table();
            const gfx::Rect r = table.rectForRow({0, row});
            const gfx::Point p = table.convertPointTo(r.center(), nullptr);
            const json before = client->tree();
            // The list's logic knowing the row is not enough: its name must also be in the tree
            // sent to the browser. A failure here is recorded, and the tap is still posted.
            EXPECT_TRUE(shows(before, name));
            EXPECT_EQ(client->post({{"type", "tap"}, {"x", p.x}, {"y", p.y}}), 204);
            loop.advance(1);
            return client->tree(before["version"].get<std::uint64_t>());
        }
        ADD_FAILURE() << "no row " << name;
        return {};
    }
    // Taps, where the browser shows it, the centre of a view inside the window.
    void tapAt(const ui::View& v, const gfx::Rect& r) {
        // The rectangle is in the view's own coordinates, so bounds() aims at the middle of the
        // view and rectForRow() at one row of a table.
        const gfx::Point p = v.convertPointTo(r.center(), nullptr);
        EXPECT_EQ(client->post({{"type", "tap"}, {"x", p.x}, {"y", p.y}}), 204);
        loop.advance(1);
    }
    // Taps the button at `index` of the action sheet the browser shows.
    void answerSheet(size_t index) {
        const json tree = client->tree();
        const auto* node = shownAlert(tree);
        // ASSERT leaves only this helper, not the test that called it, so the caller goes on to
        // its own checks even when no sheet is shown.
        ASSERT_TRUE(node) << tree.dump(1);
        EXPECT_EQ(client->post(sheetButton(*node, index)), 204);
        loop.advance(1);
        loop.advance(1);
    }
    // Taps a segment of a segmented control where the browser shows it.
    void tapSegment(ui::SegmentedControl& control, int segment) {
        tapAt(control, control.segmentFrame(segment));
    }
    // Clears the filter, opens the list and taps the row. The cast gives null when the tap did not
    // lead to a details page, which is why callers assert on the result before they go on.
    WkDetailsController* openRoutine(const std::string& name) {
        routinesSelection(app->routinesOpeners()).wkFilter =
            KVWkFilter{.split = -1, .equip = -1, .dif = -1};
        tapNamed("btnWkBrowse");
        tapRowShowing(name);
        return dynamic_cast<WkDetailsController*>(app->navController()->topViewController());
    }
    // Matches a node whose whole text equals the given one, anywhere in the tree. A label that
    // merely contains the name among other words does not count.
    static bool shows(const json& tree, const std::string& text) {
        return DisplayClient::find(tree["root"], [&](const json& n) {
                   return n.value("text", std::string()) == text;
               }) != nullptr;
    }
};

TEST_F(RoutinesDisplayTest, MyRoutinesSegmentListsOnlyCustomRoutines) {
    ASSERT_TRUE(commitNewRoutine(*app->kv(), "My own routine", {{1}}));
    std::string builtIn;
    // A positive idn marks the routines taken here as built in. The loop keeps the first such
    // name, and the later iterations leave it alone.
    for (const auto& wk : app->kv()->routines().wkHeaders())
        if (wk->idn > 0 && builtIn.empty()) builtIn = wk->name;
    ASSERT_FALSE(builtIn.empty());
    // The filter as the start of a run leaves it: nothing chosen.
    routinesSelection(app->routinesOpeners()).wkFilter =
        KVWkFilter{.split = -1, .equip = -1, .dif = -1};

    tapNamed("btnWkBrowse");
    ASSERT_TRUE(dynamic_cast<WorkoutsController*>(app->navController()->topViewController()));
    // "All" is checked first on purpose: once the built-in name has been seen there, its absence
    // under segment 1 shows that the filter removed it, and not that it was never displayed.
    json all = tapSwitch(2);
    EXPECT_TRUE(shows(all, builtIn));
    json mine = tapSwitch(1);
    EXPECT_TRUE(shows(mine, "My own routine"));
    EXPECT_FALSE(shows(mine, builtIn));
    // The choice must also reach the shared filter, not just the rows on the screen.
    EXPECT_TRUE(app->routinesOpeners().state().wkFilter.allCustom);
}

// The favourites segment of the routine list opens the favourites over it: Back, or their "All",
// lands on the list the person came from, showing the segment of its routines.
TEST_F(RoutinesDisplayTest, TheFavouritesOfTheRoutineListGoBackToIt) {
    auto& nav = *app->navController();
    routinesSelection(app->routinesOpeners()).wkFilter =
        KVWkFilter{.split = -1, .equip = -1, .dif = -1, .allCustom = false};
    tapNamed("btnWkBrowse");
    auto* list = dynamic_cast<WorkoutsController*>(nav.topViewController());
    ASSERT_TRUE(list);
    // Asks the app for the top bar on each call, because the bar changes as screens come and go.
    // Without a bar or a switch it gives -1, which cannot be mistaken for a segment.
    const auto segmentShown = [&] {
        auto* bar = app->topNavBarTitleView();
        auto* control =
            bar ? dynamic_cast<ui::SegmentedControl*>(bar->rightView()->viewWithTag(1)) : nullptr;
        return control ? control->selectedSegmentIndex() : -1;
    };
    // Each round has to end on the list, since the next one starts from there: the first returns
    // with Back, the second with the switch.
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "Back" : "All");
        tapSwitch(0);
        ASSERT_NE(nav.topViewController(), list);
        // Three controllers are the first screen, the list and the favourites on top; returning
        // must pop down to two, not push another list.
        EXPECT_EQ(nav.viewControllers().size(), 3u);
        if (back) {
            auto* bar = app->topNavBarTitleView();
            ui::Button* button = bar ? bar->backButton() : nullptr;
            ASSERT_TRUE(button);
            tapAt(*button, button->bounds());
        } else {
            // The favourites are on top now, so this taps the switch in their bar and not the one
            // in the list's.
            tapSwitch(2);
        }
        loop.advance(1);
        // Comparing with the pointer taken at the start proves that the same list came back rather
        // than a new one that looks alike.
        EXPECT_EQ(nav.topViewController(), list);
        EXPECT_EQ(nav.viewControllers().size(), 2u);
        EXPECT_EQ(segmentShown(), 2);
    }
}

TEST_F(RoutinesDisplayTest, EditAndSaveWithoutChangesLeavesTheRoutineAsItWas) {
    // Each inner list is a day and each number in it a move, so {{0, 0}, {0}} makes two days, with
    // two moves and one. The sizes checked at the end follow from this.
    auto mine = commitNewRoutine(*app->kv(), "Kept routine", {{0, 0}, {0}});
    ASSERT_TRUE(mine);
    routinesSelection(app->routinesOpeners()).wkFilter =
        KVWkFilter{.split = -1, .equip = -1, .dif = -1};

    tapNamed("btnWkBrowse");
    tapRowShowing("Kept routine");
    auto* details = dynamic_cast<WkDetailsController*>(app->navController()->topViewController());
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->isEditing());
    tapNamed("btnEditSave");
    EXPECT_TRUE(details->isEditing());
    // The first tap on the button makes a temporary copy under the routine's own idn; the second
    // tap saves and ends editing.
    EXPECT_TRUE(app->kv()->routines().wkTmpExists(mine->idn));
    const json saved = tapNamed("btnEditSave");
    EXPECT_FALSE(details->isEditing());
    EXPECT_EQ(details->navData(), std::to_string(mine->idn) + ";0");
    EXPECT_TRUE(shows(saved, "Kept routine"));

    // Read back from the store, so the checks don't depend on what the screen holds. The uid of
    // the first day shows that saving kept the day's identity instead of making a new day with
    // equal contents.
    auto stored = app->kv()->routines().wkByIdn(mine->idn);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Kept routine");
    ASSERT_EQ(stored->days.size(), 2u);
    EXPECT_EQ(stored->days[0]->moves->size(), 2u);
    EXPECT_EQ(stored->days[1]->moves->size(), 1u);
    EXPECT_EQ(stored->days[0]->uid, mine->days[0]->uid);
}

TEST_F(RoutinesDisplayTest, ARoutinesMovesShowAndATapOpensTheMoveSheet) {
    auto mine = commitNewRoutine(*app->kv(), "Two days", {{0, 0}, {0}});
    ASSERT_TRUE(mine);
    routinesSelection(app->routinesOpeners()).wkFilter =
        KVWkFilter{.split = -1, .equip = -1, .dif = -1};
    tapNamed("btnWkBrowse");
    const json shown = tapRowShowing("Two days");
    auto* details = dynamic_cast<WkDetailsController*>(app->navController()->topViewController());
    ASSERT_TRUE(details);
    ui::TableView& table = *details->table();
    // A section stands for a day and a row for a move. Outside editing there is no extra row, so
    // the two days give 2 and 1 rows.
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 2);
    EXPECT_EQ(table.numberOfRows(1), 1);
    const std::string firstEx = mine->days[0]->moves->at(0)->ex->getName();
    EXPECT_TRUE(shows(shown, AppShared::getCDayNameOrDef(*mine->days[0]))) << shown.dump(1);

    // Section 0, row 1 is the second move of the first day. The same position must come back as
    // the selected section and row, and moves->at(1) is the exercise that the details page has to
    // show.
    const gfx::Point p = table.convertPointTo(table.rectForRow({0, 1}).center(), nullptr);
    EXPECT_EQ(client->post({{"type", "tap"}, {"x", p.x}, {"y", p.y}}), 204);
    loop.advance(1);
    auto* sheet =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_FALSE(sheet->actions().empty());
    EXPECT_EQ(sheet->actions()[0].title, fnd::Bundle::main().localizedString("exInfo"));
    EXPECT_EQ(details->selectedSection(), 0);
    EXPECT_EQ(details->selectedRow(), 1);

    // "exInfo" shows the move's exercise on its details page.
    answerSheet(0);
    loop.advance(1);
    auto* page = dynamic_cast<ExDetailsController*>(app->navController()->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(app->exlibOpeners().state().exercise);
    EXPECT_EQ(app->exlibOpeners().state().exercise->getIdn(),
              mine->days[0]->moves->at(1)->ex->getIdn());
}

TEST_F(RoutinesDisplayTest, TwoExercisesPickedByNameLandAtTheEndOfTheDayAndInTheCopy) {
    auto mine = commitNewRoutine(*app->kv(), "Picked into", {{0}, {0}});
    ASSERT_TRUE(mine);
    auto* details = openRoutine("Picked into");
    ASSERT_TRUE(details);
    tapNamed("btnEditSave");
    ASSERT_TRUE(details->isEditing());
    ui::TableView& table = *details->table();
    // The add-move row ends day 1; its add-exercise button opens the picker.
    ASSERT_EQ(table.numberOfRows(0), 2);
    auto addRow = table.cellForRow({0, 1});
    ASSERT_TRUE(addRow);
    auto* addEx = addRow->contentView().viewWithTag(12);
    ASSERT_TRUE(addEx);
    tapAt(*addEx, addEx->bounds());
    auto* picker =
        dynamic_cast<ui::NavigationController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(picker);
    // The opener state records which controller asked for exercises, so the picks made below have
    // to end up in this routine.
    EXPECT_EQ(app->screenContext().open.exlib.addingExToController(), details);

    app->exlibOpeners().showExSearchControllerForType(2, 2);
    loop.advance(1);
    auto* list = dynamic_cast<ExercisesController*>(picker->topViewController());
    ASSERT_TRUE(list);
    std::vector<std::int32_t> picked;
    // The expected ids are read from the list just before each tap, so the test relies on the
    // rows' order and not on particular exercises.
    for (int row : {2, 3}) {
        picked.push_back(list->logic().exHdrForRow(row)->idn);
        ui::TableView& exTable = *list->table();
        tapAt(exTable, exTable.rectForRow({0, row}));
    }
    // Tapping rows only collects exercises: the picker stays open, and the done action both adds
    // them and closes it.
    EXPECT_TRUE(app->navController()->presentedViewController());
    app->exlibOpeners().addExDoneAction();
    loop.advance(1);
    EXPECT_FALSE(app->navController()->presentedViewController());

    const auto& moves = *details->logic().workout()->days[0]->moves;
    // One move was there and two were picked, which makes three, in the order of the taps. The
    // table shows four rows because the add-move row still follows them.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[1]->ex->getIdn(), picked[0]);
    EXPECT_EQ(moves[2]->ex->getIdn(), picked[1]);
    EXPECT_EQ(table.numberOfRows(0), 4);
    // While a routine is edited its temporary copy has to keep pace with the screen, so the added
    // moves are looked for there as well.
    auto copy = app->kv()->routines().wkTmpByIdn(mine->idn);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->days[0]->moves->size(), 3u);
    EXPECT_EQ(copy->days[0]->moves->at(2)->ex->getIdn(), picked[1]);
}

TEST_F(RoutinesDisplayTest, NewDefaultSetsOfHighIntensityGiveEveryWeightMoveOneSetOfTwelve) {
    auto mine = commitNewRoutine(*app->kv(), "Planned", {{2, 2}, {2}});
    ASSERT_TRUE(mine);
    auto* details = openRoutine("Planned");
    ASSERT_TRUE(details);
    tapNamed("btnEditSave");
    ASSERT_TRUE(details->isEditing());

    tapNamed("btnSets");
    auto* perf =
        dynamic_cast<WkPerfOptController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(perf);
    // The button for new sets stays hidden until another segment is chosen, so it is checked on
    // both sides of the tap.
    EXPECT_TRUE(perf->newSetsButton()->isHidden());
    tapSegment(*perf->optionSegments(), 1);
    EXPECT_FALSE(perf->newSetsButton()->isHidden());
    tapNamed("btnPerfNewSets");
    auto* type = dynamic_cast<WkWgtTrainTypeController*>(perf->presentedViewController());
    ASSERT_TRUE(type);
    tapSegment(*type->typeSegments(), 1);
    // The segment's index is not the stored value: segment 1 stands for train type 4, and 4 is
    // what the routine must hold after applying.
    EXPECT_EQ(type->logic().trainType(), 4);
    tapNamed("btnWttApply");
    loop.advance(1);
    loop.advance(1);
    EXPECT_FALSE(
        dynamic_cast<WkPerfOptController*>(app->navController()->presentedViewController()));

    const auto& wk = *details->logic().workout();
    EXPECT_EQ(wk.perfSchedType, 1);
    EXPECT_EQ(wk.wtTrainType, 4);
    auto copy = app->kv()->routines().wkTmpByIdn(mine->idn);
    ASSERT_TRUE(copy);
    // Walks both the routine on the screen and its temporary copy, so a change that reached just
    // one of them fails the test.
    for (const Workout* routine : std::vector<const Workout*>{&wk, copy.get()})
        for (const auto& day : routine->days)
            for (const auto& move : *day->moves) {
                ASSERT_TRUE(move->sets);
                // The size is asserted before front() is called, because front() on an empty
                // vector is undefined.
                ASSERT_EQ(move->sets->size(), 1u);
                EXPECT_EQ(move->sets->front()->reps, 12);
            }
}

TEST_F(RoutinesDisplayTest, TheDayMenuSendsADayAsARoutineFile) {
    auto mine = commitNewRoutine(*app->kv(), "Sent", {{0}, {0, 0}});
    ASSERT_TRUE(mine);
    auto* details = openRoutine("Sent");
    ASSERT_TRUE(details);
    // The number in the name is the day's index counted from 0, so this is the menu of the second
    // day, the one with two moves.
    tapNamed("btnDayMenu1");
    auto* sheet =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(sheet);
    // Starts at the number of actions, an index that no action has. If the title is missing the
    // value stays there, and the assertion stops the test before a wrong button is tapped.
    size_t email = sheet->actions().size();
    for (size_t i = 0; i < sheet->actions().size(); ++i)
        if (sheet->actions()[i].title == fnd::localized("wkDoEmail")) email = i;
    ASSERT_LT(email, sheet->actions().size());
    answerSheet(email);
    // The e-mail screen is looked for over the details page first and then over the navigation
    // controller, so either one may present it.
    ui::ViewController* presented = details->presentedViewController();
    if (presented == nullptr) presented = app->navController()->presentedViewController();
    auto* mail = dynamic_cast<EmailTheLogController*>(presented);
    ASSERT_TRUE(mail);
    // Day index 1, two file types, two options.
    EXPECT_EQ(mail->logic().setup().tag, 1);
    EXPECT_EQ(mail->logic().setup().fileTypes.size(), 2u);
    EXPECT_EQ(mail->logic().setup().options.size(), 2u);
    mail->cancelAction();
    loop.advance(1);

    // Sending asks the screen for the file, as the e-mail screen does.
    KVExportRequest request;
    // Type 1 asks for the routine file and type 0, further down, for the page to print.
    request.fileType = 1;
    ASSERT_TRUE(details->kvExportFile(request));
    EXPECT_EQ(request.fileName, "Kalvora_Routine_" + std::to_string(mine->idn) + "_1.kvr");
    EXPECT_TRUE(std::filesystem::is_regular_file(request.filePath));
    // Writing the file must leave the application with its own database still open.
    EXPECT_TRUE(app->kv()->db());

    // As a page, the day is a plan to print: its title, a field for the date it was done and
    // a column to write each set's performance in.
    KVExportRequest page;
    page.fileType = 0;
    ASSERT_TRUE(details->kvExportFile(page));
    std::ifstream in(page.filePath, std::ios::binary);
    // Reads the whole file into one string. The parentheses around the first iterator keep the
    // line from being parsed as a function declaration.
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // page begins with.
    EXPECT_EQ(html.rfind("<html><head>", 0), 0u);
    EXPECT_NE(html.find("<body style='margin:10px;'>"), std::string::npos);
    EXPECT_NE(html.find("> " + fnd::localized("exPerformed") + " ____________</td>"),
              std::string::npos)
        << html.substr(0, 2000);
    EXPECT_NE(html.find(">" + fnd::localized("exActual") + "</td>"), std::string::npos);
}

TEST_F(RoutinesDisplayTest, AMoveNoteWrittenInTheNoteEditorIsStored) {
    auto mine = commitNewRoutine(*app->kv(), "Noted", {{0, 0}});
    ASSERT_TRUE(mine);
    auto* details = openRoutine("Noted");
    ASSERT_TRUE(details);
    ui::TableView& table = *details->table();
    tapAt(table, table.rectForRow({0, 1}));
    answerSheet(1);  // "wkReminder"
    auto* editor =
        dynamic_cast<TextEditController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(editor);
    const json tree = client->tree();
    const auto* text = DisplayClient::named(tree, "edtMsg");
    ASSERT_TRUE(text) << tree.dump(1);
    // Start 0 with the current length replaces the whole note. For an empty note the length is 0
    // and the text is simply inserted.
    const auto length = static_cast<int>(editor->textView()->text().size());
    ASSERT_EQ(client->post({{"type", "text"},
                            {"view", (*text)["id"]},
                            {"start", 0},
                            {"length", length},
                            {"text", "Pause at the top"}}),
              204);
    loop.advance(1);
    tapNamed("btnDone");
    loop.advance(1);
    EXPECT_FALSE(app->navController()->presentedViewController());
    // The routine was not being edited, so the note is expected in the stored routine itself and
    // not in a temporary copy.
    auto stored = app->kv()->routines().wkByIdn(mine->idn);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->days[0]->moves->at(1)->descr, "Pause at the top");
}

}  // namespace
