#include "Classes/exlog/ExLogCircuit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Today's log: single move A, the superset of B and C, single move E; each weights move with
// two sets of 8 x 40 kg, no time and no rest, E a cardio move of 20 min without sets.
class ExLogCircuitTest : public ::testing::Test {
  protected:
    ExLogCircuitTest() : ctx(KV_BUNDLE_DIR) {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        for (int idn = 1; idn < 400 && weights.size() < 3; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true);
                ex && ex->getExType() == 2 && !ex->wgtx2)
                weights.push_back(ex);
        for (int idn = 1; idn < 500 && !cardio; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 4)
                cardio = ex;
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    ~ExLogCircuitTest() override { session.reset(); }

    void logDay() {
        ASSERT_EQ(weights.size(), 3u);
        ASSERT_TRUE(cardio);
        ELDay day;
        day.setDateTimeForDate(today, 1);
        day.tmStart = day.date;
        day.tmEnd = day.date + 3600;
        day.ttltm = 3600;
        day.moves.emplace();
        const std::pair<std::shared_ptr<Exercise>, int32_t> moves[] = {
            {weights[0], 0}, {weights[1], 1}, {weights[2], 1}, {cardio, 0}};
        int32_t num = 1;
        for (const auto& [ex, supset] : moves) {
            auto m = std::make_shared<WMove>(day.date, num++, ex);
            m->supset = supset;
            m->wgtunit = 1;
            m->sets.emplace();
            if (ex->getExType() == 4) {
                m->ttltm = 1200;
            } else {
                for (int s = 0; s < 2; ++s) {
                    auto set = std::make_shared<WSet>();
                    set->weight = 40;
                    set->reps = 8;
                    m->sets->push_back(set);
                }
            }
            day.moves->push_back(m);
        }
        day.setDate(day.date);
        kvtest::LogInvariants::sumSets(day);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }
    void open(int64_t moveInd) {
        session = std::make_unique<ExLogSession>(ctx.context(),
                                                 std::make_unique<ExLogDbWriter>(ctx.model()));
        session->openLogDate(today, 1, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        session->doGotoMove(moveInd);
    }
    std::shared_ptr<WMove> storedMove(size_t i) {
        auto day = ctx.model().log().exlogELDay(today, nullptr);
        if (!day || !day->moves || day->moves->size() <= i) return nullptr;
        return (*day->moves)[i];
    }
    static std::vector<int32_t> tags(const std::vector<std::shared_ptr<WMove>>& moves) {
        std::vector<int32_t> out;
        for (const auto& m : moves) {
            out.push_back(m->tag);
            for (const auto& s : *m->sets) EXPECT_EQ(s->tag, m->tag);
        }
        return out;
    }
    static std::vector<int32_t> colors(const std::vector<std::shared_ptr<WMove>>& moves) {
        std::vector<int32_t> out;
        for (const auto& m : moves) out.push_back(m->color);
        return out;
    }

    kvtest::TestScreenContext ctx;
    std::vector<std::shared_ptr<Exercise>> weights;
    std::shared_ptr<Exercise> cardio;
    double today = 0;
    std::unique_ptr<ExLogSession> session;
};

TEST_F(ExLogCircuitTest, FromTheSingleMoveAndFromTheSupersetsPage) {
    logDay();
    const struct {
        int64_t page;
        std::vector<int32_t> tags;
        int32_t rest;  // of the sets that had none
    } cases[] = {{0, {1, 1, 1, 1}, 10}, {1, {0, 1, 1, 1}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        open(c.page);
        ASSERT_EQ(session->isSupset(), c.page == 1);
        const auto before = session->cday()->copy();
        const auto moves = ExLogCircuit(*session).makeCircuitMovesFromInd(session->moveInd());
        ASSERT_EQ(moves.size(), 4u);
        EXPECT_EQ(colors(moves), (std::vector<int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(tags(moves), c.tags);
        for (size_t m = 0; m < 3; ++m) {
            ASSERT_EQ(moves[m]->sets->size(), 2u);
            EXPECT_EQ((*moves[m]->sets)[0]->tm, 30);
            EXPECT_EQ((*moves[m]->sets)[0]->rest, c.rest);
        }
        // The cardio move without sets gets one of its time, resting 10 s.
        ASSERT_EQ(moves[3]->sets->size(), 1u);
        EXPECT_EQ((*moves[3]->sets)[0]->tm, 1200);
        EXPECT_EQ((*moves[3]->sets)[0]->rest, 10);
        // The screen's own day is untouched.
        for (size_t m = 0; m < 4; ++m) {
            const auto& own = *(*session->cday()->moves)[m];
            EXPECT_EQ(own.sets->size(), (*before->moves)[m]->sets->size());
            EXPECT_NE(&own, moves[m].get());
            if (!own.sets->empty()) EXPECT_EQ((*own.sets)[0]->tm, 0);
        }
    }
    // The cardio move at the end has nothing after it.
    open(3);
    EXPECT_TRUE(ExLogCircuit(*session).makeCircuitMovesFromInd(3).empty());
}

TEST_F(ExLogCircuitTest, TimedCopiesGiveTheirTimesAndRestsToTheDay) {
    logDay();
    open(0);
    auto moves = ExLogCircuit(*session).makeCircuitMovesFromInd(0);
    ASSERT_EQ(moves.size(), 4u);
    // Round 2 of the superset was left out; the rest were timed.
    (*moves[1]->sets)[0]->rest = 42;
    (*moves[1]->sets)[0]->tm = 50;
    (*moves[1]->sets)[1]->tag = 0;
    (*moves[1]->sets)[1]->rest = 99;
    (*moves[2]->sets)[1]->tag = 0;
    // C's first exercise ran; its rest did not.
    (*moves[2]->sets)[0]->tm = 45;
    (*moves[2]->sets)[0]->rest = -1;
    (*moves[3]->sets)[0]->tm = 900;
    moves[0]->tag = 0;  // the warm-up was not timed
    ExLogCircuit(*session).takeResults(moves);
    EXPECT_EQ(session->moveInd(), 0);

    const auto b = storedMove(1);
    ASSERT_TRUE(b && b->sets && b->sets->size() == 2u);
    EXPECT_EQ((*b->sets)[0]->rest, 42);
    EXPECT_EQ((*b->sets)[0]->tm, 50);
    EXPECT_EQ((*b->sets)[1]->rest, 0);
    EXPECT_EQ(b->supsetOpt, 1);
    const auto c = storedMove(2);
    ASSERT_TRUE(c && c->sets && c->sets->size() == 2u);
    EXPECT_EQ((*c->sets)[0]->tm, 45);
    EXPECT_EQ((*c->sets)[0]->rest, 0);
    EXPECT_EQ(storedMove(3)->ttltm, 900);
    EXPECT_EQ((*storedMove(0)->sets)[0]->tm, 0);

    // Copies that timed nothing change nothing.
    for (auto& m : moves) m->tag = 0;
    (*moves[3]->sets)[0]->tm = 100;
    ExLogCircuit(*session).takeResults(moves);
    EXPECT_EQ(storedMove(3)->ttltm, 900);
}

}  // namespace
