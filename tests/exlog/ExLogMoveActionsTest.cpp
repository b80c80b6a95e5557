/*
 * Runs the actions behind a logged move without a screen. The fixture writes days into a user file
 * and opens one in an ExLogSession; the tests then let ExLogMoveActions or ORMActLogic change the
 * open move and compare the result with what the stores return. Days have to be logged before the
 * session is opened. Where a test checks what was written at the end, it drops the session first
 * and reads the day again.
 */
#include "Classes/exlog/ExLogMoveActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/ORMActLogic.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Logged days of weights exercises in a user file, opened in the log.
class ExLogMoveActionsTest : public ::testing::Test {
  protected:
    // Two exercises of type 2 whose weight is not counted twice are taken from the idns 1 to 399.
    // Fewer may be found, so each test asserts on exs before it uses it.
    ExLogMoveActionsTest() : ctx(KV_BUNDLE_DIR) {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        for (int idn = 1; idn < 400 && exs.size() < 2; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true);
                ex && ex->getExType() == 2 && !ex->wgtx2)
                exs.push_back(ex);
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // The session was built on ctx's context and model, so it goes while both still exist.
    ~ExLogMoveActionsTest() override { session.reset(); }

    // A logged day of `date` with one move per exercise, each with a 60 kg set.
    void logDay(double date, const std::vector<std::shared_ptr<Exercise>>& moves, int32_t supset,
                double ormact = 0) {
        ELDay day;
        // This sets day.date, from which the start, the end and the moves' dates below are taken,
        // so it comes first.
        day.setDateTimeForDate(date, 1);
        day.tmStart = day.date;
        day.tmEnd = day.date + 3600;
        day.ttltm = 3600;
        day.moves.emplace();
        int32_t num = 1;
        for (const auto& ex : moves) {
            auto m = std::make_shared<WMove>(day.date, num++, ex);
            // One non-zero number shared by all the moves joins them into a superset; 0 leaves
            // them single.
            m->supset = supset;
            // Unit 1 is kilograms, 0 is pounds.
            m->wgtunit = 1;
            m->ormact = ormact;
            m->sets.emplace();
            auto set = std::make_shared<WSet>();
            set->weight = 60;
            set->reps = 5;
            m->sets->push_back(set);
            day.moves->push_back(m);
        }
        day.setDate(day.date);
        kvtest::LogInvariants::sumSets(day);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }
    void open(double date) {
        session = std::make_unique<ExLogSession>(ctx.context(),
                                                 std::make_unique<ExLogDbWriter>(ctx.model()));
        session->openLogDate(date, 1, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    }
    // Reads the day from the store at each call, not from the open session. A missing day, a day
    // without moves or an index past the last move gives nullptr.
    std::shared_ptr<WMove> storedMove(double date, size_t i) {
        auto day = ctx.model().log().exlogELDay(date, nullptr);
        if (!day || !day->moves || day->moves->size() <= i) return nullptr;
        return (*day->moves)[i];
    }

    kvtest::TestScreenContext ctx;
    std::vector<std::shared_ptr<Exercise>> exs;
    double today = 0;
    std::unique_ptr<ExLogSession> session;
};

TEST_F(ExLogMoveActionsTest, ASupersetsRestAndUnitsAreWrittenForEveryMember) {
    ASSERT_EQ(exs.size(), 2u);
    logDay(today, exs, 1);
    open(today);
    ASSERT_TRUE(session->isSupset());
    ExLogMoveActions actions(ctx.context(), *session);
    session->wmove()->supsetOpt = 1;  // the settings' switch
    actions.afterMoveSettings();
    // The option reaches the file for both members at once.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(storedMove(today, i)->supsetOpt, 1) << i;
    for (auto& m : actions.shownMoves()) m->wgtunit = 0;  // the units dialog's OK
    actions.afterSupsetUnits();
    session.reset();
    for (size_t i = 0; i < 2; ++i) {
        auto m = storedMove(today, i);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->wgtunit, 0) << i;
        // Going from kilograms to pounds changes the unit alone: the 60 is not converted.
        EXPECT_DOUBLE_EQ((*m->sets)[0]->weight, 60) << i;
    }
}

TEST_F(ExLogMoveActionsTest, TypedWorkoutCaloriesAreANegativeCode) {
    ASSERT_FALSE(exs.empty());
    logDay(today, {exs[0]}, 0);
    open(today);
    ExLogMoveActions actions(ctx.context(), *session);
    actions.afterWkCalories(250);
    // Typed calories share the field with the activity codes, and the sign tells them apart: 250
    // is kept as -250, while the header's calOther stays positive.
    EXPECT_EQ(session->cday()->metCode, -250);
    EXPECT_DOUBLE_EQ(session->wkHeader().calOther, 250);
    session.reset();
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->metCode, -250);
}

TEST_F(ExLogMoveActionsTest, TheExercisesOwnFirstActivityIsTheAutomaticMode) {
    ASSERT_FALSE(exs.empty());
    logDay(today, {exs[0]}, 0);
    open(today);
    auto ex = std::dynamic_pointer_cast<Exercise>(session->wmove()->ex);
    ASSERT_TRUE(ex);
    // Two activities are needed, the first for the automatic mode and another one for a choice by
    // hand.
    ex->metItems = ctx.model().exercises().exMetItemsForCodes("02050,02052", true);
    ASSERT_TRUE(ex->metItems && ex->metItems->size() >= 2u);
    ExLogMoveActions actions(ctx.context(), *session);
    // The first activity is reported as 1 instead of its own code; the second, below, gives its
    // own code.
    EXPECT_EQ(actions.afterMoveMet(ex->metItems->front().get()), 1);
    EXPECT_EQ(session->wmove()->metItem, ex->metItems->front());
    const MetItem* other = (*ex->metItems)[1].get();
    EXPECT_EQ(actions.afterMoveMet(other), other->code);
    // No activity chosen stores none.
    EXPECT_EQ(actions.afterMoveMet(nullptr), 0);
    EXPECT_EQ(session->wmove()->metItem, nullptr);
}

// ---------------------------------------------------------------- actual maximums

TEST_F(ExLogMoveActionsTest, TheMovesEntryIsChosenOrInsertedInDateOrder) {
    ASSERT_FALSE(exs.empty());
    logDay(today - 86400 * 2, {exs[0]}, 0, 90);
    // The days are logged out of date order, so the order of the entries cannot come from the
    // order of writing.
    logDay(today - 86400 * 9, {exs[0]}, 0);
    logDay(today, {exs[0]}, 0, 100);
    open(today);
    ORMActLogic logged(&ctx.model(), session->wmove(), today);
    ASSERT_GE(logged.moveInd(), 0);
    EXPECT_EQ(logged.entries()[static_cast<size_t>(logged.moveInd())].date, session->wmove()->date);
    EXPECT_EQ(logged.valueText(), "100");

    // A move of a day between the logs, not yet written: its own entry in date order.
    auto fresh = std::make_shared<WMove>(today - 86400 * 5, 1, exs[0]);
    fresh->wgtunit = 1;
    ORMActLogic between(&ctx.model(), fresh, today);
    // Newest first: today, two days ago, the fresh move five days ago, nine days ago. That makes
    // four entries with the fresh one at index 2, and the day logged without a maximum counts too.
    ASSERT_EQ(between.entries().size(), 4u);
    EXPECT_EQ(between.moveInd(), 2);
    EXPECT_EQ(between.valueText(), "");
}

TEST_F(ExLogMoveActionsTest, EditedEntriesAreWrittenInKilograms) {
    ASSERT_FALSE(exs.empty());
    logDay(today - 86400 * 2, {exs[0]}, 0);
    logDay(today - 86400 * 9, {exs[0]}, 0, 50);
    logDay(today, {exs[0]}, 0);
    open(today);
    auto move = session->wmove();
    // The unit is changed before the logic is built, so the typed text is taken as pounds.
    move->wgtunit = 0;
    ORMActLogic logic(&ctx.model(), move, today);
    logic.setValueText("100");  // pounds
    logic.choose(2);            // nine days ago: cleared
    logic.setValueText("");
    // Today's entry and the cleared one are saved. The entry of two days ago was not touched and
    // is not counted.
    EXPECT_EQ(logic.save().size(), 2u);
    EXPECT_NEAR(move->ormact, 45.359237, 1e-9);
    auto records = ctx.model().maximums().actOrmForEx(exs[0]->idn, 0, 20);
    // Nine days ago held 50 and must now be 0, which leaves today's as the only maximum that is
    // not zero.
    for (const auto& r : records) EXPECT_TRUE(r.getVals()[0] == 0 || r.date == move->date);
    EXPECT_NEAR(records.front().getVals()[0], 45.359237, 1e-9);

    // A weight counted twice stores both sides; Cancel (no save) writes nothing.
    move->ex->setWgtx2(true);
    ORMActLogic twice(&ctx.model(), move, today);
    twice.setValueText("50");
    // The move is still in pounds: 50 a side is 100 pounds, or 45.359237 kg.
    EXPECT_EQ(twice.entries()[static_cast<size_t>(twice.moveInd())].getVals()[0],
              50 * 2 * 0.45359237);
    EXPECT_EQ(twice.marker(), ORMActLogic::Marker::X2);

    // Assisted and weighted exercises show the stored value with their sign.
    move->ex->setWgtx2(false);
    move->wgtunit = 1;
    // The same plain "20" is typed for both bits, so the sign in the row's title can come only
    // from the exercise's logvals.
    for (auto [bit, sign] : {std::pair{2048, "-20"}, std::pair{4096, "+20"}}) {
        move->ex->setLogvals(bit | 2);
        ORMActLogic signs(&ctx.model(), move, today);
        signs.setValueText("20");
        const auto title = signs.rowTitle(static_cast<size_t>(signs.moveInd()));
        EXPECT_NE(title.find(std::string(": ") + sign + " kg"), std::string::npos) << title;
    }
}

}  // namespace
