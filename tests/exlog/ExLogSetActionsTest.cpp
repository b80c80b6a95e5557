/*
 * Runs set edits on a logged weights move and checks what reaches the stored log, the timers and
 * the exercise. The fixture opens a session on a test context, fills the sets with known values
 * and hands that session to the actions object. The tests pass a row and a dialog answer to the
 * actions, or call the follow-up methods directly, then compare the returned outcome with sets
 * read back through the model. Session, context and timer slots are shared within a test, so later
 * steps start from the state that earlier ones left.
 */
#include "Classes/exlog/ExLogSetActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/PcntLogic.h"
#include "Classes/exlog/SetDetailsLogic.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/CommitCounter.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A logged weights move of three sets (50, 55, 60 kg) in today's workout.
class ExLogSetActionsTest : public ::testing::Test {
  protected:
    ExLogSetActionsTest() : ctx(KV_BUNDLE_DIR) {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        // Takes the first exercise of type 2 whose weight is not doubled, so an entered 82.5 is
        // stored as 82.5. The pointer stays null if none of the numbers 1 to 399 fits, which is
        // why the tests begin by asserting it.
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        // Set before the session is built and opened, because the move to log is picked through
        // this shared state.
        ctx.exlibState.exercise = weights;
        session = std::make_unique<ExLogSession>(ctx.context(),
                                                 std::make_unique<ExLogDbWriter>(ctx.model()));
        session->openLogDate(today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        auto& sets = *session->wmove()->sets;
        for (size_t i = 0; i < sets.size(); ++i) {
            // The weights differ by set (50, 55, 60), so a list of weights alone shows the order
            // of the sets and which one is gone.
            sets[i]->weight = 50 + 5.0 * static_cast<double>(i);
            sets[i]->reps = 10;
            sets[i]->rest = 60;
        }
        session->wmove()->collectActLogVals();
        session->onSetsListChange();
        actions = std::make_unique<ExLogSetActions>(ctx.context(), *session);
    }
    ~ExLogSetActionsTest() override {
        // The actions were built on a reference to the session, so they go first.
        actions.reset();
        session.reset();
    }

    // Rows are looked up afresh on each call, in section 0 with the zero-based set index. A row
    // fetched before an edit could describe a set that has since moved.
    TableRowData row(int64_t s) { return session->rows().tableRowDataForIndexPath({0, int(s)}); }
    // The sets as the user file holds them.
    std::vector<std::shared_ptr<WSet>> stored() {
        return storedSetsOfFirstMove(ctx.model(), today);
    }
    std::vector<double> storedWeights() {
        std::vector<double> w;
        for (const auto& s : stored()) w.push_back(s->weight);
        return w;
    }
    // Variable 2 of a timer holds the zero-based set index, and a start time of 0 means the timer
    // is stopped. Note that setVar takes the value first and the variable's index second.
    void bindTimer(size_t slot, int32_t setInd, bool running) {
        auto& t = *ctx.prefs.timerInfo[slot];
        t.setVar(session->logHourKey(), 0);
        t.setVar(0, 1);
        t.setVar(setInd, 2);
        t.tmStart = running ? fnd::mainLoop().now() : 0;
    }

    // Declared first so that it is destroyed last: the session and the actions both work on its
    // context.
    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    double today = 0;
    std::unique_ptr<ExLogSession> session;
    std::unique_ptr<ExLogSetActions> actions;
};

TEST_F(ExLogSetActionsTest, AColourErasesTheNoteAndBothAreStored) {
    ASSERT_TRUE(weights);
    auto out = actions->afterSetDetails(row(0), SetDetailsLogic::kOK, 1, 0, "slow", nullptr);
    EXPECT_EQ(out.askTag, 0);
    EXPECT_EQ(stored()[0]->note, "slow");
    EXPECT_EQ(stored()[0]->settype, 1);
    // The same note is passed again, yet colour 4 wins and the stored note becomes empty.
    actions->afterSetDetails(row(0), SetDetailsLogic::kOK, 1, 4, "slow", nullptr);
    EXPECT_EQ(stored()[0]->note, "");
    EXPECT_EQ(stored()[0]->color, 4);
    // Cancel changes nothing.
    actions->afterSetDetails(row(0), SetDetailsLogic::kCancel, 2, 0, "x", nullptr);
    EXPECT_EQ(stored()[0]->color, 4);
}

TEST_F(ExLogSetActionsTest, DeletingAndAddingAskUnlessAtTheLastSet) {
    ASSERT_TRUE(weights);
    // A middle set asks with its number; adding after it with the new set's number.
    auto del = actions->afterSetDetails(row(1), SetDetailsLogic::kDelete, 0, 0, "", nullptr);
    EXPECT_EQ(del.askTag, 13);
    // Set numbers shown to the user start at 1: deleting index 1 asks about set 2, and adding
    // after index 0 also gives 2, the number the new set would get.
    EXPECT_EQ(del.askNumber, 2);
    auto add = actions->afterSetDetails(row(0), SetDetailsLogic::kAdd, 0, 0, "", nullptr);
    EXPECT_EQ(add.askTag, 14);
    EXPECT_EQ(add.askNumber, 2);
    // Asking writes nothing; both questions leave the three sets as they were.
    EXPECT_EQ(stored().size(), 3u);

    // The last set goes at once; adding after the last set too.
    auto last = actions->afterSetDetails(row(2), SetDetailsLogic::kDelete, 0, 0, "", nullptr);
    EXPECT_EQ(last.askTag, 0);
    EXPECT_EQ(storedWeights(), (std::vector<double>{50, 55}));
    actions->afterSetDetails(row(1), SetDetailsLogic::kAdd, 0, 0, "", nullptr);
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(stored()[2]->rest, 60);  // the rest of the set before

    // The answers "Yes".
    actions->deleteSet(0);
    // The set added above has no weight, so 50, 55, 0 becomes 55, 0.
    EXPECT_EQ(storedWeights(), (std::vector<double>{55, 0}));
    actions->deleteSet(0);
    EXPECT_EQ(stored().size(), 1u);
    // The only set stays.
    auto only = actions->afterSetDetails(row(0), SetDetailsLogic::kDelete, 0, 0, "", nullptr);
    EXPECT_EQ(only.askTag, 0);
    EXPECT_EQ(stored().size(), 1u);
}

// Each answer is one change of the stored log, with its totals, and one save of the resume entry
// with the preferences.
TEST_F(ExLogSetActionsTest, EachAnswerIsOneWriteAndOneSaveOfTheResumeEntry) {
    ASSERT_TRUE(weights);
    // The answers run in this order on one log. Adding after index 2 asks no question only while
    // three sets exist, and the lambdas fetch their rows when called, so they see the current
    // list.
    const std::pair<const char*, std::function<void()>> answers[] = {
        {"colour",
         [&] { actions->afterSetDetails(row(0), SetDetailsLogic::kOK, 0, 3, "", nullptr); }},
        {"add after the last set",
         [&] { actions->afterSetDetails(row(2), SetDetailsLogic::kAdd, 0, 0, "", nullptr); }},
        {"up", [&] { actions->afterSetDetails(row(1), SetDetailsLogic::kUp, 0, 0, "", nullptr); }},
        {"delete the first set: yes", [&] { actions->deleteSet(0); }},
        {"add after the first set: yes", [&] { actions->addSetAfter(0); }},
    };
    // Created after the fixture has written its sets, so those commits stay out of the count. Each
    // pass expects exactly 1, which relies on take() starting the count anew.
    kvtest::CommitCounter commits(ctx.model().db());
    for (const auto& [name, answer] : answers) {
        ctx.clearCalls();
        answer();
        EXPECT_EQ(commits.take(), 1) << name;
        EXPECT_EQ(std::count_if(ctx.calls().begin(), ctx.calls().end(),
                                [](const auto& call) { return call.name == "prefsSave"; }),
                  1)
            << name;
    }
}

TEST_F(ExLogSetActionsTest, MovingASetTakesItsTimersAlong) {
    ASSERT_TRUE(weights);
    bindTimer(0, 1, true);   // the exercise timer writes into set 2
    bindTimer(1, 0, false);  // the rest timer is bound to set 1
    auto up = actions->afterSetDetails(row(1), SetDetailsLogic::kUp, 0, 0, "", nullptr);
    EXPECT_EQ(up.hint, "▲");
    EXPECT_EQ(up.hintSetInd, 0);
    EXPECT_EQ(storedWeights(), (std::vector<double>{55, 50, 60}));
    // Sets 0 and 1 swapped places, so the timer indexes swap as well: 1 becomes 0 and 0 becomes 1.
    // The stopped timer follows its set just like the running one.
    EXPECT_EQ(ctx.prefs.timerInfo[0]->getVarAtInd(2), 0);
    EXPECT_EQ(ctx.prefs.timerInfo[1]->getVarAtInd(2), 1);

    // The first set up and the last set down keep the order.
    actions->afterSetDetails(row(0), SetDetailsLogic::kUp, 0, 0, "", nullptr);
    auto down = actions->afterSetDetails(row(2), SetDetailsLogic::kDown, 0, 0, "", nullptr);
    // The hint index is the target position, 2 + 1 = 3, even though the move did not happen.
    EXPECT_EQ(down.hintSetInd, 3);  // no row there: the screen shows no hint
    EXPECT_EQ(storedWeights(), (std::vector<double>{55, 50, 60}));
    actions->afterSetDetails(row(0), SetDetailsLogic::kDown, 0, 0, "", nullptr);
    EXPECT_EQ(storedWeights(), (std::vector<double>{50, 55, 60}));
    EXPECT_EQ(ctx.prefs.timerInfo[0]->getVarAtInd(2), 1);
}

TEST_F(ExLogSetActionsTest, CopyingKeepsTheRestOfARunningRestTimer) {
    ASSERT_TRUE(weights);
    auto src = std::make_shared<WSet>();
    src->weight = 80;
    src->reps = 3;
    src->rest = 120;
    src->tm = 30.7;  // not logged by this move
    bindTimer(1, 2, true);
    auto out = actions->afterSetDetails(row(2), SetDetailsLogic::kCopy, 0, 0, "", src);
    EXPECT_EQ(out.hint, "↲");
    // The bits name the fields that changed: 1 for weight, 2 for reps, 4 for rest. The rest stays
    // at 60 because the running rest timer is bound to this set, and the time sets no bit.
    EXPECT_EQ(out.copiedFields, 1 | 2);
    EXPECT_EQ(stored()[2]->weight, 80);
    EXPECT_EQ(stored()[2]->reps, 3);
    EXPECT_EQ(stored()[2]->rest, 60);
    // Without the timer the rest is copied too.
    ctx.prefs.timerInfo[1]->tmStart = 0;
    src->weight = 85;
    out = actions->afterSetDetails(row(2), SetDetailsLogic::kCopy, 0, 0, "", src);
    // Reps are already 3 from the first copy, so bit 2 is missing; weight (80 to 85) and rest (60
    // to 120) give 1 | 4.
    EXPECT_EQ(out.copiedFields, 1 | 4);
    EXPECT_EQ(stored()[2]->rest, 120);
}

TEST_F(ExLogSetActionsTest, APercentResultIsStoredWithTheChosenStep) {
    ASSERT_TRUE(weights);
    actions->applyPcnt(row(1), 82.5, 4, PcntLogic::defaultRoundVals());
    EXPECT_EQ(stored()[1]->weight, 82.5);
    // The chosen step 4 is kept on the exercise as 5.
    EXPECT_EQ(ctx.model().exercises().exByIdn(weights->idn, true)->pcntRoundTo, 5);
    // A weight logged per side stores both sides; step 0 leaves the exercise alone.
    weights->wgtx2 = true;
    actions->applyPcnt(row(0), 40, 0, PcntLogic::defaultRoundVals());
    // 40 per side is stored as 2 * 40 = 80.
    EXPECT_EQ(stored()[0]->weight, 80);
    EXPECT_EQ(ctx.model().exercises().exByIdn(weights->idn, true)->pcntRoundTo, 5);
}

}  // namespace
