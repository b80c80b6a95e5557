#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVHKWorkoutTypes.h"
#include "Classes/services/KVHKWorkouts.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"
#include "Platform/health/Workout.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/StoredAsGiven.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using health::Unit;

constexpr double kWkDay = 86400;

// One move of a logged session, as a table gives it.
struct LoggedMove {
    int exIdn;          // 0: a weights exercise, -3: a stretching one
    double start, end;  // seconds after the session's start; 0: unset
    double ttltm = 0, ttlcal = 0, ttldst = 0;
    int dstunit = 1;
    bool withSet = false;
};

class HKWorkouts : public ::testing::Test {
  protected:
    HKWorkouts() {
        ctx.prefs.syncHK = true;
        sessionStart = WsUtils::dateRemoveTime(fnd::clock().now()) - 2 * kWkDay + 10 * 3600;
    }
    ~HKWorkouts() override { settle(); }

    void settle() {
        for (int i = 0; i < 4; ++i) {
            store.waitUntilIdle();
            ctx.loop().runUntilIdle();
        }
    }
    std::shared_ptr<Exercise> exerciseOfType(int type) {
        for (int idn = 1; idn < 500; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, false);
                ex && ex->getExType() == type)
                return ex;
        return nullptr;
    }
    // Logs a session starting at `sessionStart` plus `offset`; `length` 0 leaves its end unset.
    void logSession(const std::vector<LoggedMove>& moves, double length, double kcal,
                    double offset = 0, int sessionNum = 1) {
        ELDay day;
        day.setDateTimeForDate(sessionStart, sessionNum);
        day.setDate(day.date);
        const double start = sessionStart + offset;
        day.tmStart = start;
        day.tmEnd = length > 0 ? start + length : 0;
        day.ttlcal = kcal;
        day.moves.emplace();
        int num = 1;
        for (const auto& m : moves) {
            auto ex = m.exIdn == 0    ? exerciseOfType(2)
                      : m.exIdn == -3 ? exerciseOfType(3)
                                      : ctx.model().exercises().exByIdn(m.exIdn, false);
            auto move = std::make_shared<WMove>(day.date, num++, ex);
            move->tmStart = m.start > 0 ? start + m.start : 0;
            move->tmEnd = m.end > 0 ? start + m.end : 0;
            move->ttltm = m.ttltm;
            move->ttlcal = m.ttlcal;
            move->ttldst = m.ttldst;
            move->dstunit = m.dstunit;
            move->sets.emplace();
            if (m.withSet) {
                auto set = std::make_shared<WSet>();
                set->reps = 10;
                move->sets->push_back(set);
            }
            day.moves->push_back(move);
        }
        // The figures a test gives are what the export reads.
        ASSERT_TRUE(kvtest::storeAsGiven(ctx.model(), day));
    }
    std::vector<std::shared_ptr<const health::Workout>> ownWorkouts() {
        std::vector<std::shared_ptr<const health::Workout>> out;
        for (const auto& o : store.ownObjects())
            if (auto w = std::dynamic_pointer_cast<const health::Workout>(o)) out.push_back(w);
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->start < b->start; });
        return out;
    }
    std::size_t ownCount(health::SampleType type) {
        std::size_t n = 0;
        for (const auto& o : store.ownObjects()) n += o->type == type;
        return n;
    }
    void syncNow() {
        ctx.loop().advance(2);
        syncer.sync();
        settle();
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    kvtest::TempDir storeDir;
    health::HealthStore store{storeDir / "HealthStore.json", "local.kvtrainer"};
    KVHKWorkouts syncer{
        &store, [this] { return &ctx.model(); },
        [this](WMove& move) { KVHKWorkoutTypes::hkWkTypeForWMove(ctx.model(), move); }};
    double sessionStart = 0;
};

TEST_F(HKWorkouts, SessionsBecomeWorkoutsBetweenTheirSeparateCardioMoves) {
    struct Expected {
        int type;
        double start, end, kcal, meters;
    };
    struct Case {
        const char* name;
        std::vector<LoggedMove> moves;
        double length, kcal;
        std::vector<Expected> workouts;
    } cases[] = {
        {"weights only", {{0, 60, 1500, 1440, 0, 0, 1, true}}, 1800, 250, {{50, 0, 1800, 250, 0}}},
        {"a stretching move with a set",
         {{0, 60, 900, 840, 0, 0, 1, true}, {-3, 900, 1700, 800, 0, 0, 1, true}},
         1800,
         250,
         {{11, 0, 1800, 250, 0}}},
        {"start and end 1 s apart", {{0, 0, 0, 0, 0, 0, 1, true}}, 1, 250, {}},
        {"end unset", {{0, 0, 0, 0, 0, 0, 1, true}}, 0, 250, {}},
        {"cardio between weights",
         {{0, 60, 900, 840, 0, 0, 1, true},
          {41, 1000, 2200, 1200, 150, 2.5, 1, false},
          {0, 2300, 3500, 1200, 0, 0, 1, true}},
         3600,
         350,
         // The 200 kcal left are shared by duration: 999 s and 1399 s.
         {{50, 0, 999, 200 * 999 / 2398.0, 0},
          {37, 1000, 2200, 150, 2500},
          {50, 2201, 3600, 200 * 1399 / 2398.0, 0}}},
        {"cardio of exactly 300 s",
         {{0, 60, 900, 840, 0, 0, 1, true}, {41, 1000, 1300, 300, 50}},
         1800,
         250,
         {{50, 0, 1800, 250, 0}}},
        // A cardio move with sets is no weights move: the group is cross training.
        {"cardio with a set",
         {{0, 60, 900, 840, 0, 0, 1, true}, {41, 1000, 2200, 1200, 50, 0, 1, true}},
         2400,
         250,
         {{11, 0, 2400, 250, 0}}},
    };
    for (const auto& c : cases) {
        ctx.model().log().exlogELDayDelete(ELDay::dateTimeForDate(sessionStart, 1));
        logSession(c.moves, c.length, c.kcal);
        syncer.cacheKVWks();
        const auto& made = syncer.kvWks();
        ASSERT_EQ(made.size(), c.workouts.size()) << c.name;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto& w = *made[i];
            const auto& e = c.workouts[i];
            EXPECT_EQ(w.activityType, e.type) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(w.start, sessionStart + e.start) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(w.end, sessionStart + e.end) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(w.duration, e.type == 37 ? 1200 : e.end - e.start) << c.name;
            EXPECT_NEAR(w.totalEnergyBurned ? w.totalEnergyBurned->valueIn(Unit::Kilocalorie) : 0,
                        e.kcal, 1e-6)
                << c.name << " " << i;
            EXPECT_NEAR(w.totalDistance ? w.totalDistance->valueIn(Unit::Meter) : 0, e.meters, 1e-6)
                << c.name << " " << i;
        }
    }
}

TEST_F(HKWorkouts, CardioDistancesByTheirUnit) {
    struct Case {
        double ttldst;
        int dstunit;
        Unit unit;
        double expected;  // 0: no distance
    } cases[] = {{1760, 7, Unit::Mile, 1},
                 {2.5, 1, Unit::Meter, 2500},
                 {400, 5, Unit::Meter, 400},
                 {3, 0, Unit::Mile, 3},
                 {5, 2, Unit::Meter, 0}};
    for (const auto& c : cases) {
        ctx.model().log().exlogELDayDelete(ELDay::dateTimeForDate(sessionStart, 1));
        logSession({{41, 60, 1260, 1200, 100, c.ttldst, c.dstunit}}, 1800, 100);
        syncer.cacheKVWks();
        ASSERT_EQ(syncer.kvWks().size(), 1u);
        const auto& distance = syncer.kvWks()[0]->totalDistance;
        EXPECT_EQ(distance.has_value(), c.expected > 0) << c.dstunit;
        if (distance) EXPECT_NEAR(distance->valueIn(c.unit), c.expected, 1e-9) << c.dstunit;
    }
}

TEST_F(HKWorkouts, ActivityTypesByExerciseAndMetCode) {
    struct Case {
        int exIdn;
        int caltype;
        int type, location;
    } cases[] = {{41, 0, 37, 0},   {31, 0, 37, 3},     {30, 0, 13, 3},       {-5, 0, 3000, 1},
                 {-5, 1, 3000, 1}, {-5, 12010, 37, 3}, {-5, 99999, 3000, 1}, {7, 0, 3000, 1}};
    for (const auto& c : cases) {
        auto ex = std::make_shared<Exercise>();
        ex->setIdn(c.exIdn);
        WMove move(0, 1, ex);
        move.caltype = c.caltype;
        KVHKWorkoutTypes::hkWkTypeForWMove(ctx.model(), move);
        EXPECT_EQ(move.hkWkType, c.type) << c.exIdn << " " << c.caltype;
        EXPECT_EQ(move.hkLocType, c.location) << c.exIdn << " " << c.caltype;
    }
    EXPECT_EQ(KVHKWorkoutTypes::hkWorkoutTypeTable().size(), 64u);
}

TEST_F(HKWorkouts, SyncWritesOnlyWhatChanged) {
    logSession({{0, 60, 900, 840, 0, 0, 1, true}, {41, 1000, 2200, 1200, 150, 2.5, 1, false}}, 2400,
               350);
    syncNow();
    ASSERT_EQ(ownWorkouts().size(), 2u);
    EXPECT_EQ(ownCount(health::SampleType::ActiveEnergyBurned), 2u);
    EXPECT_EQ(ownCount(health::SampleType::DistanceWalkingRunning), 1u);
    const auto before = store.ownObjects().size();
    auto uuids = [&] {
        std::vector<std::string> ids;
        for (const auto& o : store.ownObjects()) ids.push_back(o->uuid);
        return ids;
    };
    const auto first = uuids();
    syncNow();
    EXPECT_EQ(uuids(), first);

    // The session moved by 2 s: both its workouts and their samples are written anew.
    ctx.model().log().exlogELDayDelete(ELDay::dateTimeForDate(sessionStart, 1));
    logSession({{0, 60, 900, 840, 0, 0, 1, true}, {41, 1000, 2200, 1200, 150, 2.5, 1, false}}, 2400,
               350, 2);
    syncNow();
    const auto moved = uuids();
    EXPECT_EQ(moved.size(), before);
    for (const auto& id : moved) EXPECT_EQ(std::count(first.begin(), first.end(), id), 0);
}

TEST_F(HKWorkouts, ComparisonTolerancesAndWorkoutsBeforeTheWindow) {
    const double w0 = WsUtils::dateRemoveTime(fnd::clock().now()) - 30 * kWkDay;
    logSession({{0, 60, 900, 840, 0, 0, 1, true}}, 1800, 250);
    auto stored = [&](double start, double duration, double kcal) {
        auto w = std::make_shared<health::Workout>(50, start, start + duration, duration,
                                                   health::Quantity(Unit::Kilocalorie, kcal),
                                                   std::nullopt);
        bool ok = false;
        store.saveObjects({w}, [&](bool success, const std::string&) { ok = success; });
        store.waitUntilIdle();
        EXPECT_TRUE(ok);
        return w->uuid;
    };
    struct Case {
        const char* name;
        double duration, kcal;
        bool kept;
    } cases[] = {{"0.5 kcal apart", 1800, 250.5, true}, {"duration 1 s longer", 1801, 250, false}};
    for (const auto& c : cases) {
        for (const auto& o : store.ownObjects()) store.deleteObjects({o}, [](bool, auto&) {});
        store.waitUntilIdle();
        const auto old = stored(w0 - 3600, 1800, 100);  // starts before the window
        const auto uuid = stored(sessionStart, c.duration, c.kcal);
        syncer.reloadHKCacheAndSync(true);
        settle();
        std::vector<std::string> workouts;
        for (const auto& w : ownWorkouts()) workouts.push_back(w->uuid);
        EXPECT_EQ(std::count(workouts.begin(), workouts.end(), old), 1) << c.name;
        EXPECT_EQ(std::count(workouts.begin(), workouts.end(), uuid), c.kept ? 1 : 0) << c.name;
        EXPECT_EQ(workouts.size(), 2u) << c.name;
        // The kept workout's energy sample is added: its 250.5 kcal, not the session's 250.
        EXPECT_EQ(ownCount(health::SampleType::ActiveEnergyBurned), 1u) << c.name;
    }
}

TEST_F(HKWorkouts, ASyncWhileASaveIsInFlightSavesNothingTwice) {
    logSession({{0, 60, 900, 840, 0, 0, 1, true}}, 1800, 250);
    syncer.reloadHKCacheAndSync(true);
    settle();
    ASSERT_EQ(ownWorkouts().size(), 1u);
    // A second session: its save is asked for, then a sync runs before the answer is in.
    logSession({{0, 60, 900, 840, 0, 0, 1, true}}, 1800, 250, 3 * 3600, 2);
    syncer.sync();
    syncer.sync();
    settle();
    EXPECT_EQ(ownWorkouts().size(), 2u);
    syncer.sync();
    settle();
    EXPECT_EQ(ownWorkouts().size(), 2u);
    EXPECT_EQ(ownCount(health::SampleType::ActiveEnergyBurned), 2u);
}

TEST_F(HKWorkouts, FailuresAreLoggedAndRetriedAtTheNextSync) {
    logSession({{0, 60, 900, 840, 0, 0, 1, true}}, 1800, 250);
    fnd::LogCapture log;
    store.setQueryError("locked");
    syncer.reloadHKCacheAndSync(true);
    settle();
    EXPECT_TRUE(log.contains("!!!! Error caching cals: locked"));
    EXPECT_FALSE(syncer.isHKCacheLoaded());
    EXPECT_TRUE(ownWorkouts().empty());

    store.setQueryError("");
    store.setAuthorizationRefused(true);
    syncer.sync();
    settle();
    EXPECT_TRUE(syncer.isHKCacheLoaded());
    EXPECT_TRUE(log.contains("!!! Error adding wks: not authorized to write !!!"));
    EXPECT_TRUE(syncer.hkWks()->empty());

    store.setAuthorizationRefused(false);
    syncer.sync();
    settle();
    EXPECT_EQ(ownWorkouts().size(), 1u);
    EXPECT_EQ(syncer.hkWks()->size(), 1u);
    EXPECT_EQ(syncer.hkWkCals()->size(), 1u);
}

}  // namespace
