/*
 * Drives the log screen from a logged move through replacing and inserting exercises and through
 * the buttons of the end page. Picking has two halves: the screen asks for the exercise library,
 * which the test context records as a named call, and the test then answers in the library's place
 * by passing an id to addExIdn. That order matters, because the request decides whether the id
 * replaces a move or adds one. Outcomes are read from the session and, where a write is expected,
 * from the stored day. The superset and routine tests build their own workout; the others start
 * from logOneMove.
 */
#include <gtest/gtest.h>

#include "Classes/entities/GpsCombo.h"

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Exercises picked in the library for the log screen, and the end page's calorie sheet; what
// changes is read back from the user file.
class ExLogPickingTest : public ::testing::Test {
  protected:
    ExLogPickingTest() : ctx(KV_BUNDLE_DIR) {
        for (int idn = 1; idn < 500 && !(cardio && other); ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (!ex) continue;
            // The first match fills weights and later ones fill other, so a set other implies a
            // set weights, and the loop need not test for weights. While cardio is still missing,
            // other moves on to each further match.
            if (ex->getExType() == 2 && !ex->getWgtx2()) (weights ? other : weights) = ex;
            if (!cardio && ex->getExType() == 4) cardio = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        // Each slot gets its own fresh object, since a test below dereferences slots 0 and 1 and
        // writes to them.
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    }

    // A workout of today whose one move, of `weights`, is logged with a typed first set.
    std::shared_ptr<ExLogMoveController> logOneMove() {
        // Set before the screen is built: opened without a routine, the screen takes its one move
        // from this exercise.
        ctx.exlibState.exercise = weights;
        auto screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        auto* tbl = ctx.driver().find<ui::TableView>("tbl");
        auto* row =
            tbl ? dynamic_cast<ExLogWgtSetCell*>(ctx.driver().cellAt(*tbl, {0, 0})) : nullptr;
        // A helper that returns a value cannot use the fatal ASSERT form. The && chain makes a
        // missing table or cell a reported failure instead of a null dereference.
        EXPECT_TRUE(row && ctx.driver().type(*row->field(1), "52.5")) << ctx.driver().lastError();
        // Puts the typed set into the log, so that callers can read it through stored() straight
        // away.
        screen->session().saveOrCancel();
        return screen;
    }
    // Asks the store again at each call; the tests call it anew after a change rather than keep an
    // earlier day.
    std::shared_ptr<ELDay> stored() { return ctx.model().log().exlogELDay(today, nullptr); }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights, other, cardio;
    double today = 0;
};

TEST_F(ExLogPickingTest,
       ReplacingTheExerciseOfALoggedMoveWritesItKeepingEditedValuesOfTheSameType) {
    ASSERT_TRUE(weights && other && cardio);
    auto screen = logOneMove();
    ASSERT_EQ(stored()->moves->front()->num, 1);

    screen->picking().replaceShown();
    // The request for the library must be out before addExIdn supplies the answer.
    ASSERT_EQ(ctx.callsNamed("replaceEx").size(), 1u);
    // The move being replaced holds its own exercise without being a duplicate of it.
    EXPECT_FALSE(screen->isExIdnDuplicate(weights->getIdn()));
    EXPECT_FALSE(screen->addingExMulti());
    screen->addExIdn(other->getIdn());
    auto m = stored()->moves->front();
    EXPECT_EQ(m->ex->getIdn(), other->getIdn());
    // 52.5 was typed for the old exercise. Both exercises are of type 2, so the edited set is
    // carried over.
    EXPECT_DOUBLE_EQ((*m->sets)[0]->weight, 52.5);
    EXPECT_EQ(screen->session().wmove()->ex->getIdn(), other->getIdn());

    // Another type of exercise starts from its own defaults.
    screen->picking().replaceShown();
    screen->addExIdn(cardio->getIdn());
    m = stored()->moves->front();
    EXPECT_EQ(m->ex->getIdn(), cardio->getIdn());
    // The move keeps its num through the change of type, so it still counts as logged.
    EXPECT_EQ(m->num, 1);
}

TEST_F(ExLogPickingTest, InsertingAMoveShiftsTheLaterMovesStatesAndThisLogsTimers) {
    ASSERT_TRUE(weights && other);
    auto screen = logOneMove();
    auto& s = screen->session();
    // Creates the state for index 0, which the next line marks as changed. The mark has to turn up
    // at index 1 after the insertion.
    s.position().makeStatesUpToInd(0);
    s.position().moveStates()[0].setChangedField(1, {0, 0});
    auto& rest = *ctx.prefs.timerInfo[1];
    rest.tmStart = fnd::mainLoop().now();
    // setVar takes the value first and the index second. Index 0 holds the key of the log the
    // timer belongs to, and index 1 the move's index, here 0.
    rest.setVar(s.logHourKey(), 0);
    rest.setVar(0, 1);
    rest.setVar(0, 2);
    auto& elsewhere = *ctx.prefs.timerInfo[0];
    elsewhere.tmStart = fnd::mainLoop().now();
    // A key 24 hours away belongs to another log, so this timer's move index must stay as it is,
    // although it too has a start time.
    elsewhere.setVar(s.logHourKey() + 24, 0);
    elsewhere.setVar(0, 1);

    screen->picking().insert();
    ASSERT_EQ(ctx.callsNamed("addExToController").size(), 1u);
    screen->addExIdn(other->getIdn());
    ASSERT_EQ(s.moveCount(), 2);
    // The new move takes the place of the shown one at index 0 and pushes the logged move to index
    // 1.
    EXPECT_EQ(s.moveInd(), 0);
    EXPECT_EQ(s.wmove()->ex->getIdn(), other->getIdn());
    EXPECT_EQ(s.wmove()->num, 0);
    EXPECT_TRUE(s.position().moveStates()[0].rows.empty());
    EXPECT_TRUE(s.position().moveStates()[1].isChangedField(1, {0, 0}));
    // The timer follows its move from index 0 to 1, while the value at index 2 is no move index
    // and stays 0.
    EXPECT_EQ(rest.getVarAtInd(1), 1);
    EXPECT_EQ(rest.getVarAtInd(2), 0);
    EXPECT_EQ(elsewhere.getVarAtInd(1), 0);
    // Only the logged move is in the file until the new one is performed.
    const auto day = stored();
    ASSERT_EQ(day->moves->size(), 1u);
    EXPECT_EQ(day->moves->front()->ex->getIdn(), weights->getIdn());

    // The end page's insert button adds the exercise after the last move.
    screen->navBar().nextAction();
    screen->navBar().nextAction();
    ASSERT_TRUE(s.atEndPosition());
    auto* insert = screen->tableHeader().hdr<ui::Button>("btnInsert");
    ASSERT_TRUE(insert);
    ASSERT_TRUE(ctx.driver().tap(*insert)) << ctx.driver().lastError();
    // Recorded calls add up, so the 2 includes the insertion made earlier in this test.
    EXPECT_EQ(ctx.callsNamed("addExToController").size(), 2u);
    screen->addExIdn(weights->getIdn());
    ASSERT_EQ(s.moveCount(), 3);
    EXPECT_EQ(s.moveInd(), 2);
}

TEST_F(ExLogPickingTest, TheEndPagesCalorieSheetMarksTheDaysChoiceAndStoresAnActivity) {
    ASSERT_TRUE(weights);
    auto screen = logOneMove();
    screen->navBar().nextAction();
    ASSERT_TRUE(screen->session().atEndPosition());
    auto* cal = screen->tableHeader().hdr<ui::Button>("btnCal");
    ASSERT_TRUE(cal);
    auto& d = ctx.driver();
    // Opens the sheet anew on each call, because answering closes it and the check mark has to be
    // read from a newly built one.
    auto sheet = [&] {
        EXPECT_TRUE(d.tap(*cal)) << d.lastError();
        return d.alert();
    };
    auto* a = sheet();
    ASSERT_TRUE(a);
    // A new day's activity is moderate weight training.
    EXPECT_GE(a->indexOfAction("\u2713 " + fnd::localized("exCalWgtMed")), 0);
    const std::string high = fnd::localized("exCalWgtHigh");
    ASSERT_TRUE(d.answerAlert(high)) << d.lastError();
    // The answer alone writes the code to the stored day; no separate save follows.
    EXPECT_EQ(stored()->metCode, 2050);

    a = sheet();
    ASSERT_TRUE(a);
    EXPECT_GE(a->indexOfAction("\u2713 " + high), 0);
    ASSERT_TRUE(d.answerAlert(fnd::localized("exCalWkM"))) << d.lastError();
    EXPECT_TRUE(
        dynamic_cast<WkCaloriesController*>(ctx.navController()->presentedViewController()));
    // The presented controller has to go, and settle has to finish its removal, before the button
    // underneath can be tapped again.
    ctx.navController()->dismissViewController(false);
    d.settle();

    a = sheet();
    ASSERT_TRUE(a);
    // The mark has moved to this entry although its controller was dismissed without entering
    // anything.
    EXPECT_GE(a->indexOfAction("\u2713 " + fnd::localized("exCalWkM")), 0);
    ASSERT_TRUE(d.answerAlert(fnd::localized("more___"))) << d.lastError();
    EXPECT_TRUE(
        dynamic_cast<ExCaloriesController*>(ctx.navController()->presentedViewController()));
    ctx.navController()->dismissViewController(false);
    d.settle();
}

}  // namespace

namespace {

TEST_F(ExLogPickingTest, AMemberOfASupersetIsChosenOnASheetAndReplaced) {
    ASSERT_TRUE(weights && other && cardio);
    auto wk = std::make_shared<Workout>();
    wk->idn = -9;
    wk->name = "Pairs";
    auto wday = std::make_shared<CDay>(wk.get());
    wday->moves.emplace();
    for (const auto& ex : {weights, other}) {
        auto m = std::make_shared<WMove>(0, 0, ex);
        // The same nonzero supset on neighbouring moves joins them into one superset, which
        // isSupset confirms below.
        m->supset = 1;
        wday->moves->push_back(m);
    }
    wk->days.push_back(wday);
    ctx.routinesState.workout = wk;
    ctx.exlibState.exerciseWkDayInd = 0;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto& s = screen->session();
    ASSERT_TRUE(s.isSupset());
    // Performs both members at once, which is why the stored day holds two moves at the end.
    screen->performing().performWith(nullptr);

    // With a superset shown, the screen first asks which member is meant. The library is requested
    // after that answer, so replaceEx is counted below it.
    screen->picking().replaceShown();
    auto* sheet = ctx.driver().alert();
    ASSERT_TRUE(sheet);
    EXPECT_GE(sheet->indexOfAction(weights->getName()), 0);
    ASSERT_TRUE(ctx.driver().answerAlert(other->getName())) << ctx.driver().lastError();
    ASSERT_EQ(ctx.callsNamed("replaceEx").size(), 1u);
    // The other member still holds its exercise; the replaced one is no duplicate of itself.
    EXPECT_TRUE(screen->isExIdnDuplicate(weights->getIdn()));
    EXPECT_FALSE(screen->isExIdnDuplicate(other->getIdn()));
    // The id goes to the member chosen on the sheet, index 1; index 0 keeps its exercise.
    screen->addExIdn(cardio->getIdn());
    ASSERT_TRUE(s.isSupset());
    const auto& moves = *s.cday()->moves;
    EXPECT_EQ(moves[0]->ex->getIdn(), weights->getIdn());
    EXPECT_EQ(moves[1]->ex->getIdn(), cardio->getIdn());
    // The superset keeps one set count for its members.
    EXPECT_EQ(moves[0]->setCount(), moves[1]->setCount());
    const auto day = stored();
    ASSERT_TRUE(day && day->moves && day->moves->size() == 2u);
    EXPECT_EQ(day->moves->at(1)->ex->getIdn(), cardio->getIdn());
}

}  // namespace

namespace {

TEST_F(ExLogPickingTest, TheRoutineUpdateIsOfferedForACustomRoutineAndItsSaveEndsOnTheEndPage) {
    ASSERT_TRUE(weights && other);
    auto wk = std::make_shared<Workout>();
    wk->idn = -9;
    wk->name = "Mine";
    auto wday = std::make_shared<CDay>(wk.get());
    wday->moves.emplace();
    wday->moves->push_back(std::make_shared<WMove>(0, 1, weights));
    wk->days.push_back(wday);
    // Saved to the store before the screen opens, so that the log starts from a routine that
    // already exists there.
    ASSERT_TRUE(ctx.model().routines().wkSave(*wk));
    ctx.routinesState.workout = wk;
    ctx.exlibState.exerciseWkDayInd = 0;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto& s = screen->session();
    screen->performing().performWith(nullptr);
    // An exercise the routine does not plan is a change to propose.
    screen->navBar().nextAction();
    ASSERT_TRUE(s.atEndPosition());
    // Inserting from the end page appends the move, so it becomes the shown one and performWith
    // below applies to it.
    screen->picking().insert();
    screen->addExIdn(other->getIdn());
    screen->performing().performWith(nullptr);
    screen->navBar().nextAction();
    ASSERT_TRUE(s.atEndPosition());
    auto* update = screen->tableHeader().hdr<ui::Button>("btnWkUpdate");
    ASSERT_TRUE(update);
    // The button is enabled because the log now holds a performed exercise that the routine day
    // lacks.
    ASSERT_TRUE(update->isEnabled());
    ASSERT_TRUE(ctx.driver().tap(*update)) << ctx.driver().lastError();
    ASSERT_EQ(ctx.callsNamed("presentWkUpdate").size(), 1u);

    // Saved: the logged day is merged again with the changed routine day, on the end page.
    s.doGotoMove(0);
    // Stands in for the update screen's edit. wday is the day object held by the routine in
    // routinesState, so the merge sees the added move.
    wday->moves->push_back(std::make_shared<WMove>(0, 2, other));
    ASSERT_TRUE(ctx.wkUpdateClosed);
    // Runs the stored callback by hand, as no real update screen is there to close.
    ctx.wkUpdateClosed(0);
    ctx.driver().settle();
    EXPECT_TRUE(s.atEndPosition());
    // Two moves, not three: the newly planned move is matched with the logged one of the same
    // exercise instead of being added beside it. The logged move keeps its nonzero num and gains a
    // plan.
    ASSERT_EQ(s.moveCount(), 2);
    EXPECT_EQ((*s.cday()->moves)[1]->ex->getIdn(), other->getIdn());
    EXPECT_NE((*s.cday()->moves)[1]->num, 0);
    EXPECT_TRUE((*s.cday()->moves)[1]->mvPlan);
}

// The end page's heart-rate row shows its heart and opens the session's graph over the log; it
// goes, heart and all, without samples.
TEST_F(ExLogPickingTest, TheEndPagesHeartRateRowOpensTheSessionsGraph) {
    ASSERT_TRUE(weights);
    auto screen = logOneMove();
    auto day = screen->session().position().elDayShared();
    ASSERT_TRUE(day);
    // Changes the session's own day object in memory, before the step to the end page, so the
    // header finds the samples when it is filled.
    day->hrVals = {{today + 3700, 120}, {today + 3710, 130}, {today + 3720, 0}};
    screen->navBar().nextAction();
    ASSERT_TRUE(screen->session().atEndPosition());
    auto* hr = screen->tableHeader().hdr<ui::Button>("btnWkHR");
    ASSERT_TRUE(hr);
    auto* heart = screen->tableHeader().hdr<ui::ImageView>("imvWkHR");
    ASSERT_TRUE(heart);
    EXPECT_FALSE(heart->isHidden());
    EXPECT_TRUE(heart->image());
    // The intersection equals the heart's own frame only if the heart lies wholly inside the
    // button.
    EXPECT_EQ(hr->frame().intersection(heart->frame()), heart->frame());
    // Set after the page is shown and before the tap, so the expected arguments prove that the
    // times are read when the button is tapped.
    day->tmStart = today + 3600;
    day->tmEnd = today + 5400;
    ASSERT_TRUE(ctx.driver().tap(*hr)) << ctx.driver().lastError();
    const auto calls = ctx.callsNamed("showHRGraphModal");
    ASSERT_EQ(calls.size(), 1u);
    // The times are cast to whole numbers first, since to_string on a double would add six
    // decimals.
    EXPECT_EQ(calls[0].args,
              (std::vector<std::string>{"3", std::to_string(static_cast<long long>(today + 3600)),
                                        std::to_string(static_cast<long long>(today + 5400))}));

    day->hrVals.clear();
    // Going back one page and forward again makes the header lay itself out for the changed day.
    screen->navBar().prevAction();
    screen->navBar().nextAction();
    ASSERT_TRUE(screen->tableHeader().hdr<ui::Button>("btnWkHR"));
    EXPECT_TRUE(screen->tableHeader().hdr<ui::Button>("btnWkHR")->isHidden());
    EXPECT_TRUE(screen->tableHeader().hdr<ui::ImageView>("imvWkHR")->isHidden());
}

// After a run the end page shows the session's track in two lines and opens its stored map; a
// session without a track has no such row, and the buttons below sit where it was.
TEST_F(ExLogPickingTest, TheEndPagesGpsRowShowsTheTrackAndOpensItsMap) {
    ASSERT_TRUE(weights);
    auto screen = logOneMove();
    auto day = screen->session().position().elDayShared();
    ASSERT_TRUE(day);
    day->gpsData = std::make_shared<GpsCombo>();
    // Sixty points one second apart, with the second argument climbing from 50 to 50.00177, so
    // that the track has both duration and length.
    for (int i = 0; i < 60; ++i) day->gpsData->addTime(today + 3700 + i, 50 + 0.00003 * i, 8, 100);
    screen->navBar().nextAction();
    ASSERT_TRUE(screen->session().atEndPosition());
    auto* gps = screen->tableHeader().hdr<ui::Button>("btnWkGps");
    auto* line1 = screen->tableHeader().hdr<ui::Label>("lblWkGps1");
    ASSERT_TRUE(gps && line1);
    EXPECT_FALSE(gps->isHidden());
    EXPECT_NE(line1->attributedText().plainText().find(fnd::localized("wkMapTtl")),
              std::string::npos);
    // Remembered while the row is visible. Since y grows downwards, a smaller value at the end
    // shows that the calorie button has moved up into the gap.
    const double calY = screen->tableHeader().hdr<ui::Button>("btnCal")->frame().y;
    EXPECT_GT(calY, gps->frame().maxY());
    ASSERT_TRUE(ctx.driver().tap(*gps)) << ctx.driver().lastError();
    EXPECT_EQ(ctx.callsNamed("showWkMapForWk").size(), 1u);

    day->gpsData.reset();
    screen->navBar().prevAction();
    screen->navBar().nextAction();
    ASSERT_TRUE(screen->tableHeader().hdr<ui::Button>("btnWkGps"));
    // The button stays in the header without a track; it is hidden, not removed.
    EXPECT_TRUE(screen->tableHeader().hdr<ui::Button>("btnWkGps")->isHidden());
    EXPECT_LT(screen->tableHeader().hdr<ui::Button>("btnCal")->frame().y, calY);
}

// The watch follows the workout's moves from the first change on: a move inserted, then
// performed (which starts the workout clock), each reach it without its asking again.
TEST_F(ExLogPickingTest, InsertingAndPerformingAMoveSendTheWatchTheContext) {
    ASSERT_TRUE(weights && cardio);
    auto screen = logOneMove();
    ASSERT_TRUE(screen->session().inWorkout());
    // Lets sends still pending from the setup go out, so that clearing the calls leaves a clean
    // start for the insertion.
    ctx.loop().advance(0.2);
    ctx.clearCalls();
    screen->picking().insert();
    screen->addExIdn(cardio->getIdn());
    ctx.loop().advance(0.2);
    // At least one, because the number of sends per change is not part of the rule being tested.
    EXPECT_GE(ctx.callsNamed("awSendAppContextWithExtras").size(), 1u);
    // Cleared again so that the second count can come from performing the move alone.
    ctx.clearCalls();
    screen->session().setPerformed(true, nullptr);
    ctx.loop().advance(0.2);
    EXPECT_GE(ctx.callsNamed("awSendAppContextWithExtras").size(), 1u);
}

}  // namespace
