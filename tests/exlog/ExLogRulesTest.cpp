/*
 * Checks the rules behind the log without showing a screen: heart rate limits, the session title,
 * the default values of a move, calories from a MET, and the changes a logged day proposes to its
 * routine. The tests build days and routines in memory and take exercises by type from the model
 * of the test context. Where defaults depend on an earlier session, that session is stored first
 * and then looked up through the same model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogRoutineUpdate.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExLogRulesTest : public ::testing::Test {
  protected:
    ExLogRulesTest() : ctx(KV_BUNDLE_DIR) {
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }

    // Each call makes a new session with its own writer, so settings changed between calls are
    // seen by the next one.
    std::unique_ptr<ExLogSession> session() {
        return std::make_unique<ExLogSession>(ctx.context(),
                                              std::make_unique<ExLogDbWriter>(ctx.model()));
    }

    // `skip` is counted down only on exercises of the right type, because the conditions before it
    // stop the evaluation. A skip of 1 therefore gives the second exercise of that type; null
    // means there are too few below number 400.
    std::shared_ptr<Exercise> exOfType(int type, int skip = 0) {
        for (int idn = 1; idn < 400; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == type && skip-- == 0) return ex;
        }
        return nullptr;
    }

    kvtest::TestScreenContext ctx;
    double today = 0;
};

// With type 1 the maximum follows the age: 40 gives 178, and an unset age of 0 gives 185. With
// type 0 the stored maximum counts, so 190 wins over the age, and a maximum of 0 without an age
// gives 185 again. The resting rate is 72 throughout.
TEST_F(ExLogRulesTest, HeartRateLimits) {
    struct Case {
        const char* maxType;
        const char* max;
        int age;
        int hrMax;
    } cases[] = {
        {"1", "0", 0, 185}, {"1", "0", 40, 178}, {"0", "190", 40, 190}, {"0", "0", 0, 185}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hrMax);
        ctx.model().dbProp("hrmaxtype", c.maxType);
        ctx.model().dbProp("hrmax", c.max);
        ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
        ctx.userInfos[0]->age = c.age;
        // The properties and the user must be in place before this call, since the session is made
        // here.
        EXPECT_EQ(session()->person().hrMax(), c.hrMax);
        EXPECT_EQ(session()->person().hrRest(), 72);
    }
}

TEST_F(ExLogRulesTest, TitleShowsTheSessionNumberWhenThereAreSeveral) {
    auto s1 = session();
    s1->openLogDate(today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    EXPECT_FALSE(s1->fShowSession());
    auto s2 = session();
    // Opening the second session of the day is enough for the number to show; nothing has been
    // logged in either.
    s2->openLogDate(ELDay::dateTimeForDate(today, 2), 0, false,
                    ExlogScreenOpeners::followedNow(ctx.context()), "");
    EXPECT_TRUE(s2->fShowSession());
    EXPECT_NE(s2->title().find("2"), std::string::npos);
}

TEST_F(ExLogRulesTest, KthOccurrenceTakesTheKthOfTheLastSession) {
    auto bench = exOfType(2);
    ASSERT_TRUE(bench);
    ELDay last;
    // Three days back, so the stored session is an earlier one than the day that asks for
    // defaults.
    last.setDateTimeForDate(today - 86400 * 3, 1);
    last.moves.emplace();
    for (double w : {60.0, 80.0}) {
        // Move numbers start at 1, and the size is read before the move is added, so the two moves
        // get 1 and 2.
        auto m =
            std::make_shared<WMove>(last.date, static_cast<int32_t>(last.moves->size() + 1), bench);
        m->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = w;
        set->reps = 5;
        m->sets->push_back(set);
        last.moves->push_back(m);
    }
    // The totals are summed from the sets before the day is stored, so that the stored rows agree
    // with each other.
    kvtest::LogInvariants::sumSets(last);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(last));

    CDay day;
    day.moves.emplace();
    for (int i = 0; i < 3; ++i) day.moves->push_back(std::make_shared<WMove>(today, 0, bench));
    ExLogDefaults defaults(ctx.model(), ctx, 1);
    const double expected[] = {60, 80, 80};  // the third takes the last one the session had
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Counts the earlier moves of the same exercise in the day, so three moves of one exercise
        // are occurrences 0, 1 and 2.
        EXPECT_EQ(ExLogDefaults::occurrenceIndex(day, i), i);
        auto src = defaults.defValsToMoveInd(day, i, nullptr);
        ASSERT_EQ(src.size(), 1u);
        ASSERT_EQ(src[0]->setCount(), 1u);
        EXPECT_DOUBLE_EQ((*src[0]->sets)[0]->weight, expected[i]);
    }
}

// With nothing in the log to copy, a cardio move gets times but no sets, and a weights move gets
// three sets with the rest time of its exercise.
TEST_F(ExLogRulesTest, NeverLoggedExercisesGetStandardValues) {
    auto cardio = exOfType(4);
    auto bench = exOfType(2);
    ASSERT_TRUE(cardio && bench);
    CDay day;
    day.moves.emplace();
    day.moves->push_back(std::make_shared<WMove>(today, 0, cardio));
    day.moves->push_back(std::make_shared<WMove>(today, 0, bench));
    ExLogDefaults defaults(ctx.model(), ctx, 1);
    auto c = defaults.defValsToMoveInd(day, 0, nullptr).at(0);
    EXPECT_EQ(c->setCount(), 0u);
    // The start is the current time cut down to the whole minute, and the end equals it, so the
    // default has no length yet.
    EXPECT_EQ(c->tmStart, std::floor(fnd::mainLoop().now() / 60) * 60);
    EXPECT_EQ(c->tmEnd, c->tmStart);
    auto w = defaults.defValsToMoveInd(day, 1, nullptr).at(0);
    ASSERT_EQ(w->setCount(), 3u);
    EXPECT_EQ((*w->sets)[0]->rest, bench->defaultRestTime());
}

// The earlier move of the same exercise on the same day supplies the defaults. Its 1800 seconds
// are the half hour in the calculation, and its 55 calories survive only when its `caltype` is -1.
TEST_F(ExLogRulesTest, CaloriesOfADefaultMoveComeFromItsMet) {
    auto cardio = exOfType(4);
    ASSERT_TRUE(cardio);
    struct Case {
        int32_t caltype;
        double ttlcal;
    } cases[] = {{0, 300}, {-1, 55}};  // a hand-typed count is kept
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caltype);
        ELDay day;
        day.setDateTimeForDate(today, 1);
        day.moves.emplace();
        auto earlier = std::make_shared<WMove>(day.date, 1, cardio);
        earlier->tmStart = day.date + 3600;
        earlier->ttltm = 1800;
        earlier->ttlcal = 55;
        earlier->caltype = c.caltype;
        auto m = std::make_shared<WMove>(day.date, 2, cardio);
        m->metItem = MetItem::create(1, "run", 8, false, 0, nullptr);
        day.moves->push_back(earlier);
        day.moves->push_back(m);
        ExLogDefaults defaults(ctx.model(), ctx, 1);
        // Without a height the MET is not corrected: 8 x 75 kg x 0.5 h.
        defaults.loadDefValsToMoveInd(day, 1, nullptr, 75, 0);
        ASSERT_TRUE(m->actLogVals & 128);
        EXPECT_DOUBLE_EQ(m->ttlcal, c.ttlcal);
    }
}

// Compares a logged day with the routine day it followed. Each logged move differs from the plan
// in its own way, and the items come out in the order of the day's moves.
TEST_F(ExLogRulesTest, RoutineUpdateItems) {
    auto a = exOfType(2), b = exOfType(2, 1), c = exOfType(5);
    ASSERT_TRUE(a && b && c);
    Workout wk;
    wk.idn = -3;
    wk.name = "Mine";
    auto wday = std::make_shared<CDay>(&wk);
    wday->moves.emplace();
    auto planA = std::make_shared<WMove>(0, 0, a);
    auto planB = std::make_shared<WMove>(0, 0, b);
    wday->moves->push_back(planA);
    wday->moves->push_back(planB);
    wk.days.push_back(wday);

    ELDay day;
    day.title = "Mine";
    day.moves.emplace();
    auto skipped = std::make_shared<WMove>(today, 0, a);  // planned, not performed
    // The link to the plan is what tells a skipped or replaced move from an added one; the moves
    // without it count as extra.
    skipped->mvPlan = planA;
    auto replaced = std::make_shared<WMove>(today, 1, c);  // plyometrics with sets: logged
    replaced->mvPlan = planB;
    replaced->sets.emplace();
    replaced->sets->push_back(std::make_shared<WSet>());
    auto extraEmpty = std::make_shared<WMove>(today, 2, b);  // logged with nothing, no plan
    auto added = std::make_shared<WMove>(today, 3, a);
    added->sets.emplace();
    added->sets->push_back(std::make_shared<WSet>());
    for (auto& m : {skipped, replaced, extraEmpty, added}) day.moves->push_back(m);

    auto items = ExLogRoutineUpdate::wkUpdItemsForDay(day, *wday, &wk);
    // Four moves give three items, because an extra move logged with nothing proposes no change.
    ASSERT_EQ(items.size(), 3u);
    // Here 4 stands for a planned move not performed, 5 for one done with another exercise, and 3
    // for a move added with sets.
    EXPECT_EQ(items[0].act(), 4);
    EXPECT_EQ(items[0].mvPlan(), planA.get());
    EXPECT_EQ(items[1].act(), 5);
    EXPECT_EQ(items[1].mvLog(), replaced.get());
    EXPECT_EQ(items[2].act(), 3);
    EXPECT_EQ(items[2].mvLog(), added.get());

    wk.idn = 7;  // a built-in routine proposes nothing
    EXPECT_TRUE(ExLogRoutineUpdate::wkUpdItemsForDay(day, *wday, &wk).empty());
}

}  // namespace

namespace {

// Turns a routine day into a day of the log: the moves are made anew with today's date and filled
// with defaults, while the title and description are carried over.
TEST_F(ExLogRulesTest, ARoutineDayBecomesALogDayWithDefaults) {
    auto bench = exOfType(2);
    auto cardio = exOfType(4);
    ASSERT_TRUE(bench && cardio);
    Workout wk;
    wk.name = "Full body";
    auto wday = std::make_shared<CDay>(&wk);
    wday->descr = "easy week";
    wday->moves.emplace();
    wday->moves->push_back(std::make_shared<WMove>(0, 0, bench));
    wday->moves->push_back(std::make_shared<WMove>(0, 0, cardio));
    wk.days.push_back(wday);

    ELDay day;
    ExLogDefaults defaults(ctx.model(), ctx, 1);
    defaults.initWithWkDay(day, *wday, today);
    EXPECT_EQ(day.title, "Full body");  // a one-day routine names the day after itself
    EXPECT_EQ(day.descr, "easy week");
    EXPECT_EQ(day.date, today);
    ASSERT_EQ(day.moves->size(), 2u);
    EXPECT_EQ((*day.moves)[0]->date, today);
    EXPECT_EQ((*day.moves)[0]->setCount(), 3u);  // never logged: three standard sets
    // Compared by number, since what matters is which exercise it is and that the order of the
    // routine is kept.
    EXPECT_EQ((*day.moves)[1]->ex->getIdn(), cardio->getIdn());
    EXPECT_EQ(wday->moves->front()->date, 0);  // the routine's own moves are untouched
}

}  // namespace
