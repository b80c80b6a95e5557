/*
 * Drives the log screen as a user would and checks the pane under the sets against the session,
 * the stored log and the stored routine. The fixture supplies an exercise and helpers that set up
 * a routine or earlier logs; these run before the screen is built. A test then shows the screen,
 * reaches the pane's footer, acts by link, segment, button or switch, lets the loop run on, and
 * reads the result. A move with number 0 is planned and one with another number is performed, and
 * the footer's kind follows with 1 or 2.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The pane under the sets on the log screen: a planned move of a routine day shows its
// reminder page, a performed move its notes.
class ExLogPaneScreenTest : public ::testing::Test {
  protected:
    ExLogPaneScreenTest() : ctx(KV_BUNDLE_DIR) {
        // Looks for an exercise of type 2 that is not counted twice, since a doubled weight would
        // change the line of the maximum, which a test expects to read 100 kg. Nothing found below
        // 400 leaves it null.
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        // Gives each timer slot an object of its own, so none is left null.
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    }

    // A routine of one day planning the exercise with a reminder.
    void planRoutine(const std::string& reminder) {
        wk = std::make_shared<Workout>();
        wk->idn = -9;
        wk->name = "Plan";
        // The day gets a plain pointer to its routine, which the fixture's wk keeps alive for the
        // whole test.
        auto day = std::make_shared<CDay>(wk.get());
        day->moves.emplace();
        // Date and number 0 make this a planned move, not a logged one.
        auto m = std::make_shared<WMove>(0, 0, weights);
        m->descr = reminder;
        day->moves->push_back(m);
        wk->days.push_back(day);
        // Makes the routine the current one and its first day the one in use. The screen is given
        // this context when it is built, so this has to come first.
        ctx.routinesState.workout = wk;
        ctx.exlibState.exerciseWkDayInd = 0;
    }

    // A session of the exercise logged `daysAgo` days before today with one set, done
    // `clockTime` seconds after that day's midnight (0: without a time).
    void logEarlier(int daysAgo, double weight, double reps, double clockTime = 0) {
        ELDay logged;
        logged.setDateTimeForDate(today - daysAgo * 86400.0, 1);
        logged.moves.emplace();
        auto m = std::make_shared<WMove>(logged.date, 1, weights);
        // The move starts and ends at one moment, while the session around it lasts 1800 seconds,
        // half an hour.
        if (clockTime > 0) {
            logged.tmStart = today - daysAgo * 86400.0 + clockTime;
            logged.ttltm = 1800;
            logged.tmEnd = logged.tmStart + logged.ttltm;
            m->tmStart = m->tmEnd = logged.tmStart;
        }
        m->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = weight;
        set->reps = reps;
        m->sets->push_back(set);
        // Called once the set has its weight and repetitions, since it collects from what is
        // there.
        m->collectActLogVals();
        logged.moves->push_back(m);
        logged.setDate(logged.date);
        kvtest::LogInvariants::sumSets(logged);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));
    }

    kvtest::TestScreenContext ctx;
    // Null when the constructor found nothing, so the tests assert it before use.
    std::shared_ptr<Exercise> weights;
    // The routine in use, kept at hand so that a test can change it before the screen is built or
    // compare it after an edit.
    std::shared_ptr<Workout> wk;
    double today = 0;
};

TEST_F(ExLogPaneScreenTest, APlannedMoveShowsItsReminderPageWhoseLinksOpenTheExercise) {
    ASSERT_TRUE(weights);
    planRoutine("Keep the <back> straight\nBreathe out");
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().wmove());
    ASSERT_EQ(screen->session().wmove()->num, 0);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->kind(), 1);
    auto* tbl = ctx.driver().find<ui::TableView>("tbl");
    ASSERT_TRUE(tbl && tbl->tableFooterView());
    EXPECT_EQ(tbl->tableFooterView()->tag(), 1);
    ASSERT_TRUE(footer->page());
    const std::string& page = footer->page()->html();
    // Angle brackets in the reminder must reach the page escaped, and the second line gets a cell
    // of its own.
    EXPECT_NE(page.find("Keep the &lt;back&gt; straight"), std::string::npos) << page;
    EXPECT_NE(page.find("<td class=tdrem colspan=3>Breathe out</td>"), std::string::npos);
    EXPECT_NE(page.find("class=tblex"), std::string::npos);
    EXPECT_EQ(footer->noteType()->selectedSegmentIndex(), 0);

    ctx.exlibState.exercise = weights;
    const std::string info = "exinfo:" + std::to_string(weights->getIdn());
    ASSERT_TRUE(ctx.driver().clickLink(*footer->page(), info)) << ctx.driver().lastError();
    ctx.driver().settle();
    auto* details =
        dynamic_cast<ExDetailsController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(details);
    details->closeAction();
    ctx.driver().settle();
    // The details show the values logged on this day.
    if (const auto* day = screen->session().elDay()) {
        // The property holds the date as whole seconds in text, hence the cast before the
        // comparison.
        EXPECT_EQ(ctx.model().dbPropRead("exvalsdrtdt").value_or(""),
                  std::to_string(static_cast<long long>(day->date)));
    }

    // The history segment draws the exercise's earlier logs with the title and copy links.
    ASSERT_TRUE(ctx.driver().tapSegment(*footer->noteType(), 1)) << ctx.driver().lastError();
    EXPECT_NE(footer->page()->html().find("<p class=pTitle>"), std::string::npos);
    EXPECT_NE(footer->page()->html().find("class=tblhist"), std::string::npos);
}

TEST_F(ExLogPaneScreenTest, ACopyLinkOfTheHistoryPagePerformsTheMoveWithThatLogsSets) {
    ASSERT_TRUE(weights);
    // Logs are numbered from the newest: yesterday's is 0 and the one two days back is 1. Their
    // weights and repetitions differ, so the stored set tells which one was copied.
    logEarlier(1, 77, 7);
    logEarlier(2, 60, 12);
    planRoutine("");
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer && footer->noteType());
    ASSERT_TRUE(ctx.driver().tapSegment(*footer->noteType(), 1)) << ctx.driver().lastError();
    const std::string& page = footer->page()->html();
    ASSERT_NE(page.find("exhistcopy:1"), std::string::npos) << page;
    EXPECT_EQ(page.find("exhistcopy:2"), std::string::npos);
    // The routine does not plan performance: no column of the planned move.
    EXPECT_EQ(page.find("exhistcopy:-1"), std::string::npos);

    // Beyond the drawn list nothing is copied.
    ASSERT_TRUE(ctx.driver().clickLink(*footer->page(), "exhistcopy:5"));
    // Gives a delayed copy the time to run before concluding that the move is still planned.
    ctx.loop().advance(1);
    EXPECT_EQ(screen->session().wmove()->num, 0);

    ASSERT_TRUE(ctx.driver().clickLink(*footer->page(), "exhistcopy:1"));
    ctx.loop().advance(1);
    ASSERT_NE(screen->session().wmove()->num, 0);
    // Read back from the store rather than from the session, so the copy is known to be written:
    // 60 with 12 repetitions, from the older log.
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day && day->moves && day->moves->size() == 1u);
    const auto& stored = *day->moves->front();
    ASSERT_EQ(stored.setCount(), 1u);
    EXPECT_DOUBLE_EQ((*stored.sets)[0]->weight, 60);
    EXPECT_DOUBLE_EQ((*stored.sets)[0]->reps, 12);
    // The performed move shows its notes now.
    EXPECT_EQ(footer->kind(), 2);
}

TEST_F(ExLogPaneScreenTest, ARoutinePlanningPerformanceShowsItsMoveBesideTheLogsWithTheirNotes) {
    ASSERT_TRUE(weights);
    logEarlier(3, 80, 5);
    logEarlier(4, 75, 5);
    logEarlier(5, 70, 5);
    // Another exercise's details were opened with two logs: the pane still shows its six.
    ctx.exlibState.exHistDepth = 2;
    // The stored day is read, given a note and replaced as a whole; its sums are made again before
    // it goes back.
    auto earlier = ctx.model().log().exlogELDay(today - 3 * 86400.0, nullptr);
    ASSERT_TRUE(earlier && earlier->moves && !earlier->moves->empty());
    earlier->moves->front()->descr = "<b>&'ok";
    kvtest::LogInvariants::sumSets(*earlier);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(*earlier));
    planRoutine("");
    // Set after planRoutine, which makes a new routine, and before the screen is built. It is what
    // adds the planned move as a column of its own, with copy number -1.
    wk->perfSchedType = 1;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer && footer->noteType());
    ASSERT_TRUE(ctx.driver().tapSegment(*footer->noteType(), 1)) << ctx.driver().lastError();
    const std::string& page = footer->page()->html();
    EXPECT_NE(page.find("<link href='exhistory.css'"), std::string::npos);
    EXPECT_NE(page.find(">" + fnd::Bundle::main().localizedString("Routine") + "</th>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<a href='exhistcopy:-1'>"), std::string::npos);
    EXPECT_NE(page.find("<a href='exhistcopy:0'>"), std::string::npos);
    // The third log, counting from 0. With the depth of 2 set above it would be missing.
    EXPECT_NE(page.find("<a href='exhistcopy:2'>"), std::string::npos);
    // The note as it stands in the page, escaped, with the end of its link in front, so it also
    // serves to locate that link.
    const std::string note = "' >&lt;b&gt;&amp;&#39;ok</a>";
    ASSERT_NE(page.find(note), std::string::npos);
    // The note's link opens it in an alert, read from the file by its date and move number.
    const size_t link = page.rfind("<a href='", page.find(note)) + 9;
    // The address starts nine characters after the last opening of a link before the note, nine
    // being the length of the text searched for, and ends at the quote with which the note string
    // begins.
    ASSERT_TRUE(ctx.driver().clickLink(*footer->page(), page.substr(link, page.find(note) - link)));
    ctx.loop().advance(1);
    auto* alert = ctx.driver().alert();
    ASSERT_TRUE(alert);
    // The alert shows plain text, so the note appears here as it was stored, without the page's
    // escapes.
    EXPECT_EQ(alert->message(), "<b>&'ok");
}

TEST_F(ExLogPaneScreenTest, APerformedMoveShowsItsNoteButtonAndTheLineOfItsMaximum) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    // No routine is set up here, and the move is performed from the start: its number is not 0.
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    // A reference to the session's own pointer, so the changes made through it below are what the
    // pane draws.
    const auto& m = screen->session().wmove();
    ASSERT_TRUE(m);
    ASSERT_NE(m->num, 0);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->kind(), 2);
    ASSERT_TRUE(footer->noteButton() && footer->cannotLabel() && footer->noteType());
    // In a workout the reminder comes first: without a routine there is none.
    EXPECT_EQ(footer->noteType()->selectedSegmentIndex(), 0);
    EXPECT_TRUE(footer->noteButton()->isHidden());
    EXPECT_FALSE(footer->cannotLabel()->isHidden());
    ASSERT_TRUE(ctx.driver().tapSegment(*footer->noteType(), 1)) << ctx.driver().lastError();
    EXPECT_FALSE(footer->noteButton()->isHidden());
    EXPECT_EQ(footer->noteButton()->title(ui::StateNormal), "...");

    // The line stays empty until the sets give an estimate.
    auto* line = ctx.driver().find<ui::Label>("lblPerformed");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "");
    // The value is put on the move by hand, past the screen's own editing, so showOrm is called to
    // redraw the line.
    m->orm = 100;
    m->wgtunit = 1;
    screen->pane().showOrm();
    const std::string caption = fnd::Bundle::main().localizedString("msr1RMResultCap");
    EXPECT_EQ(line->text(), caption + "  100 kg");

    // Typed sets redraw the line half a second later, from the move's new estimate.
    auto* tbl = ctx.driver().find<ui::TableView>("tbl");
    auto* row = dynamic_cast<ExLogWgtSetCell*>(ctx.driver().cellAt(*tbl, {0, 0}));
    ASSERT_TRUE(row);
    // Field 1 is the weight and field 2 the repetitions. One repetition with 120 must lift the
    // estimate above the 100 set by hand.
    ASSERT_TRUE(ctx.driver().type(*row->field(1), "120")) << ctx.driver().lastError();
    ASSERT_TRUE(ctx.driver().type(*row->field(2), "1")) << ctx.driver().lastError();
    screen->view().endEditing();
    ASSERT_GT(m->orm, 100);
    // The move has its new estimate at once, but the line must still show the old text; half a
    // second on the loop brings the new one.
    EXPECT_EQ(line->text(), caption + "  100 kg");
    ctx.loop().advance(0.5);
    EXPECT_NE(line->text(), caption + "  100 kg");
    EXPECT_EQ(line->text().rfind(caption, 0), 0u) << line->text();
}

}  // namespace

namespace {

TEST_F(ExLogPaneScreenTest, TheReminderIsDeletedFromTheRoutineOnlyAfterYes) {
    ASSERT_TRUE(weights);
    planRoutine("Breathe out");
    // The routine is stored first, so that the deletion can be checked in the store as well as in
    // memory.
    ASSERT_TRUE(ctx.model().routines().wkSave(*wk));
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer && footer->page());
    auto& d = ctx.driver();
    const auto& plan = wk->days[0]->moves->front();
    // Answers No first. The check at the top of the second round then proves that No left the
    // reminder alone, before Yes removes it.
    for (const char* answer : {"No", "Yes"}) {
        EXPECT_EQ(plan->descr, "Breathe out");
        ASSERT_TRUE(d.clickLink(*footer->page(), "remdel:")) << d.lastError();
        d.settle();
        ASSERT_TRUE(d.alert());
        ASSERT_TRUE(d.answerAlert(fnd::Bundle::main().localizedString(answer))) << d.lastError();
    }
    EXPECT_EQ(plan->descr, "");
    ASSERT_TRUE(footer->page());
    EXPECT_NE(footer->page()->html().find("remnew:"), std::string::npos);
    auto stored = ctx.model().routines().wkByIdn(wk->idn);
    ASSERT_TRUE(stored && !stored->days.empty() && stored->days[0]->moves);
    EXPECT_EQ(stored->days[0]->moves->front()->descr, "");
}

}  // namespace

namespace {

TEST_F(ExLogPaneScreenTest, AMoveTakenOutOfTheWorkoutShowsThePlannedPaneAgain) {
    ASSERT_TRUE(weights);
    planRoutine("Breathe out");
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    // Performs the move directly, without the switch and without an earlier move to copy from.
    screen->performing().performWith(nullptr);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->kind(), 2);
    auto& d = ctx.driver();
    auto* performed = d.find<ui::Switch>("swPerformed");
    ASSERT_TRUE(performed && performed->isOn());
    // Switching off asks first, so the alert needs its answer before the move is planned again.
    ASSERT_TRUE(d.toggle(*performed)) << d.lastError();
    ASSERT_TRUE(d.answerAlert(fnd::Bundle::main().localizedString("Yes"))) << d.lastError();
    d.settle();
    EXPECT_EQ(screen->session().wmove()->num, 0);
    EXPECT_FALSE(performed->isOn());
    // The same footer object changes its kind back, so the pointer taken earlier still serves.
    EXPECT_EQ(footer->kind(), 1);
    ASSERT_TRUE(footer->page());
    EXPECT_NE(footer->page()->html().find("Breathe out"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ExLogPaneScreenTest, TheNoteButtonEditsTheMovesNoteAndTheReminderSegmentTheRoutines) {
    ASSERT_TRUE(weights);
    planRoutine("Breathe out");
    ASSERT_TRUE(ctx.model().routines().wkSave(*wk));
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    screen->performing().performWith(nullptr);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer && footer->noteType() && footer->noteButton());
    auto& d = ctx.driver();
    // Selects a segment, opens the editor by the button and confirms. Both segments share the one
    // button, so the selection has to come first. The typed text is added to what is already
    // there: Breathe out plus the typed word becomes Breathe out slowly.
    auto edit = [&](int segment, const std::string& typed) {
        ASSERT_TRUE(d.tapSegment(*footer->noteType(), segment)) << d.lastError();
        ASSERT_TRUE(d.tap(*footer->noteButton())) << d.lastError();
        d.settle();
        auto* editor =
            dynamic_cast<TextEditController*>(ctx.navController()->presentedViewController());
        ASSERT_TRUE(editor);
        ASSERT_TRUE(d.type(*editor->textView(), typed)) << d.lastError();
        ASSERT_TRUE(d.tap(*editor->okButton())) << d.lastError();
        d.settle();
    };
    // The reminder segment edits the routine's reminder.
    edit(0, " slowly");
    // The editor was handed the present reminder as its second argument.
    EXPECT_EQ(ctx.callsNamed("showTextEditor").back().args[1], "Breathe out");
    EXPECT_EQ(wk->days[0]->moves->front()->descr, "Breathe out slowly");
    auto stored = ctx.model().routines().wkByIdn(wk->idn);
    ASSERT_TRUE(stored && stored->days[0]->moves);
    EXPECT_EQ(stored->days[0]->moves->front()->descr, "Breathe out slowly");
    EXPECT_EQ(footer->noteButton()->title(ui::StateNormal), "Breathe out slowly");

    // The note segment edits the move's own note, written to the log.
    edit(1, "Felt strong");
    // Looked up by the session's own date, because a log's date also carries its session and not
    // just the day.
    auto day = ctx.model().log().exlogELDay(screen->session().elDay()->date, nullptr);
    ASSERT_TRUE(day && day->moves && !day->moves->empty());
    EXPECT_EQ(day->moves->front()->descr, "Felt strong");
    EXPECT_EQ(footer->noteButton()->title(ui::StateNormal), "Felt strong");
}

}  // namespace

namespace {

TEST_F(ExLogPaneScreenTest, AnEarlierNoteUnderTheButtonIsTheShownExercisesOwn) {
    ASSERT_TRUE(weights);
    std::shared_ptr<Exercise> other;
    // Starts after the first exercise, so that the two differ.
    for (int idn = weights->getIdn() + 1; idn < 400 && !other; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
            other = ex;
    ASSERT_TRUE(other);
    {
        ELDay logged;
        logged.setDateTimeForDate(today - 2 * 86400.0, 1);
        logged.moves.emplace();
        auto m = std::make_shared<WMove>(logged.date, 1, weights);
        // This log has a note but no sets; the note alone must be enough for it to be offered
        // later.
        m->descr = "Grip wider";
        logged.moves->push_back(m);
        kvtest::LogInvariants::sumSets(logged);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));
    }
    wk = std::make_shared<Workout>();
    wk->idn = -9;
    auto day = std::make_shared<CDay>(wk.get());
    day->moves.emplace();
    // Two planned moves, the exercise with the note first, so the next action leads to the one
    // without.
    for (const auto& ex : {weights, other})
        day->moves->push_back(std::make_shared<WMove>(0, 0, ex));
    wk->days.push_back(day);
    ctx.routinesState.workout = wk;
    ctx.exlibState.exerciseWkDayInd = 0;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto* footer = screen->pane().footer();
    ASSERT_TRUE(footer);
    // Performs the shown move, chooses the note segment and returns the line below the button, or
    // an empty text when it is hidden. It uses EXPECT_TRUE because the fatal assertions cannot
    // stand in a function that returns a value.
    auto noteLine = [&] {
        screen->performing().performWith(nullptr);
        EXPECT_TRUE(ctx.driver().tapSegment(*footer->noteType(), 1)) << ctx.driver().lastError();
        return footer->cannotLabel()->isHidden() ? std::string() : footer->cannotLabel()->text();
    };
    EXPECT_NE(noteLine().find("Grip wider"), std::string::npos);
    screen->navBar().nextAction();
    // Confirms that the screen moved on, so the result below belongs to the other exercise.
    ASSERT_EQ(screen->session().wmove()->ex->getIdn(), other->getIdn());
    EXPECT_EQ(noteLine().find("Grip wider"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ExLogPaneScreenTest, AMoveSwitchedPerformedWhileTheSessionGoesOnIsTimedNow) {
    ASSERT_TRUE(weights);
    // Yesterday at 18:00; today's log of the routine opened at 10:01.
    planRoutine("");
    logEarlier(1, 60, 5, 18 * 3600);
    // Set before the screen is built, so the session opens at this time, 36060 seconds after
    // midnight.
    ctx.clock().set(today + 10 * 3600 + 60);
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().wmove());
    ASSERT_EQ(screen->session().wmove()->num, 0);
    auto& d = ctx.driver();
    auto* performed = d.find<ui::Switch>("swPerformed");
    ASSERT_TRUE(performed);
    ASSERT_TRUE(d.toggle(*performed)) << d.lastError();
    d.settle();
    // The move's times are whole seconds, so the loop's time is rounded before it is compared.
    const double now = std::round(fnd::mainLoop().now());
    const auto& m = *screen->session().wmove();
    ASSERT_NE(m.num, 0);
    // Yesterday's weight came along; yesterday's clock time did not.
    ASSERT_TRUE(m.sets && !m.sets->empty());
    EXPECT_EQ(m.sets->front()->weight, 60);
    EXPECT_EQ(m.tmStart, now);
    EXPECT_EQ(m.tmEnd, now);
    auto stored = ctx.model().log().exlogELDay(m.date, nullptr);
    ASSERT_TRUE(stored && stored->moves && stored->moves->size() == 1u);
    EXPECT_EQ(stored->moves->front()->tmStart, now);
}

}  // namespace
