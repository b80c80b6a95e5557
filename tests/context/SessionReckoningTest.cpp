#include "Classes/data/SessionReckoning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using Reckoning = SessionReckoning;

std::shared_ptr<WMove> moveOfType(int32_t type, int32_t num, double ttltm) {
    auto ex = std::make_shared<Exercise>();
    ex->exType = type;
    auto m = std::make_shared<WMove>(0, num, ex);
    m->ttltm = ttltm;
    return m;
}

TEST(SessionReckoning, MoveCaloriesFromTheCorrectedMet) {
    auto m = moveOfType(4, 1, 1800);
    // Without a height the MET stays as it is.
    const Reckoning::Person person{.weightKg = 80, .heightCm = 0, .gender = 0, .age = 30};
    EXPECT_EQ(Reckoning::caloriesForMove(*m, 1800, 10, person), 0);  // no MET item
    m->metItem = MetItem::create(1, "run", 8, false, 0, nullptr);
    EXPECT_EQ(Reckoning::caloriesForMove(*m, 1800, 10, person), 320);
    EXPECT_DOUBLE_EQ(m->metWgt, 640);
}

TEST(SessionReckoning, TheMovesBringTheirOwnAndTheRestCountsWithWeights) {
    const Reckoning::Person person{.weightKg = 80};
    auto personOn = [&](double) { return person; };
    auto makeDay = [](int32_t metCode) {
        auto day = std::make_shared<ELDay>();
        day->metCode = metCode;
        day->ttltm = 3600;
        day->moves.emplace();
        return day;
    };

    // Cardio only: the rest of the workout counts nothing, even typed by hand.
    auto cardioOnly = makeDay(-250);
    auto run = moveOfType(4, 1, 1200);
    run->ttlcal = 150;
    cardioOnly->moves->push_back(run);
    EXPECT_EQ(Reckoning::reckon(*cardioOnly, nullptr, personOn), 0);
    EXPECT_EQ(cardioOnly->cartm, 1200);
    EXPECT_EQ(cardioOnly->carcal, 150);

    // With a weights move the typed value of the rest is taken.
    auto mixed = makeDay(-250);
    mixed->moves->push_back(run);
    mixed->moves->push_back(moveOfType(2, 2, 0));
    mixed->moves->push_back(moveOfType(4, 0, 900));  // planned only
    EXPECT_EQ(Reckoning::reckon(*mixed, nullptr, personOn), 250);
    EXPECT_EQ(mixed->cartm, 1200);

    // The rest from the day's MET: 2400 s at 5 MET for 80 kg.
    auto metDay = makeDay(0);
    metDay->metItem = MetItem::create(2052, "weights", 5, false, 0, nullptr);
    metDay->moves->push_back(run);
    metDay->moves->push_back(moveOfType(2, 2, 0));
    EXPECT_EQ(Reckoning::reckon(*metDay, nullptr, personOn), 267);
    EXPECT_DOUBLE_EQ(metDay->metWgt, 400);

    // A cardio move's automatic calories are its MET's, whatever total it held.
    auto sets = makeDay(0);
    auto intervals = moveOfType(4, 1, 600);
    intervals->ttlcal = 999;
    intervals->dstunit = 1;
    intervals->metItem = MetItem::create(1, "run", 6, false, 0, nullptr);
    intervals->sets.emplace();
    for (int i = 0; i < 2; ++i) {
        auto set = std::make_shared<WSet>();
        set->tm = 300;
        set->dst = 1;
        intervals->sets->push_back(set);
    }
    sets->moves->push_back(intervals);
    sets->ttltm = 600;
    Reckoning::reckon(*sets, nullptr, personOn);
    EXPECT_EQ(intervals->ttlcal, 80);  // round(6 x 80 x 600 / 3600)
    EXPECT_EQ(sets->carcal, 80);
    EXPECT_EQ(sets->ttlcal, 80);
}

// Calories typed for a move stay; without a body weight nothing is valued by MET and the stored
// rest stands.
TEST(SessionReckoning, TypedCaloriesAndAMissingWeightKeepWhatIsStored) {
    auto day = std::make_shared<ELDay>();
    day->ttltm = 3600;
    day->ttlcal = 500;
    day->moves.emplace();
    auto run = moveOfType(4, 1, 1200);
    run->metItem = MetItem::create(1, "run", 8, false, 0, nullptr);
    run->caltype = -150;
    run->ttlcal = 150;
    day->moves->push_back(run);
    day->moves->push_back(moveOfType(2, 2, 0));
    const Reckoning::Person known{.weightKg = 80};
    EXPECT_EQ(Reckoning::reckon(*day, nullptr, [&](double) { return known; }), 0);
    EXPECT_EQ(run->ttlcal, 150);
    EXPECT_EQ(day->ttlcal, 150) << "a weights move without an activity values nothing";

    day->ttlcal = 500;
    run->caltype = 0;
    EXPECT_EQ(Reckoning::reckon(*day, nullptr, [](double) { return Reckoning::Person{}; }), 350);
    EXPECT_EQ(run->ttlcal, 150);
    EXPECT_EQ(day->ttlcal, 500);
}

// A run written with no calories under a session of an hour of weights: the store reckons it as it
// writes, the run gets its MET calories and the session only those.
TEST(SessionReckoning, TheStoreReckonsTheSessionItWrites) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    KVModel& kv = ctx.model();
    auto running = kv.exercises().exByIdn(31, true);
    ASSERT_TRUE(running && running->getExType() == Exercise::kTypeCardio);
    ELDay day;
    day.setDateTimeForDate(kv.tdDate(), 1);
    day.tmStart = day.date;
    day.ttltm = 3600;
    day.tmEnd = day.tmStart + day.ttltm;
    day.ttlcal = 464;
    day.moves.emplace();
    auto run = std::make_shared<WMove>(day.date, 1, running);
    run->ttltm = 600;
    day.moves->push_back(run);
    ASSERT_TRUE(kv.log().exlogELDayReplace(day));

    const auto stored = kv.log().exlogELDay(day.date, nullptr);
    ASSERT_TRUE(stored && stored->moves && stored->moves->size() == 1u);
    const double kcal = stored->moves->front()->ttlcal;
    // 10 minutes of running for 80 kg: several MET, well over 50 kcal.
    EXPECT_GT(kcal, 50);
    EXPECT_EQ(stored->ttlcal, kcal);
    EXPECT_EQ(run->ttlcal, kcal) << "the day written takes the figures stored";
    EXPECT_FALSE(kv.log().exlogELDayReckon(day.date + 3600)) << "no session there";
}

}  // namespace
