/*
 * Runs the launched program against a HealthStore kept in a JSON file in the test's documents
 * folder. The first test carries a weight each way, from the store into the measurements and from
 * the measurements into the store's file; the second checks when a logged session may be written
 * as a workout. The store is handed over before launch, and time moves by hand through the clock,
 * so the gaps between syncs are exact. Results are read only after the store and the event loop
 * have both run dry.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVHKWorkouts.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"
#include "Platform/health/Workout.h"
#include "tests/myapp/MyAppTest.h"

namespace {

// A phone's application handed the store: activation imports what a scale wrote into user
// file 0, and a weight typed in the program reaches the store's own file.
TEST_F(MyAppTest, ActivationSyncsMeasurementsWithTheHealthStore) {
    health::HealthStore store(docs / "HealthStore.json", "local.kvtrainer");
    healthStore = &store;
    const fnd::AbsTime today = WsUtils::dateRemoveTime(clock.now());
    // Three hours before today's midnight is 21:00 yesterday, which is why the imported value is
    // looked up below under today - 86400.
    auto scale = std::make_shared<health::QuantitySample>(
        health::SampleType::BodyMass, health::Quantity(health::Unit::Kilogram, 72.1),
        today - 3 * 3600, today - 3 * 3600);
    // A source other than the program's own identifier marks the sample as another program's, the
    // kind the import is meant to pick up.
    scale->sourceBundleId = "com.example.scale";
    store.addOtherSamples({scale});
    ASSERT_TRUE(launch());
    EXPECT_EQ(app->web().healthStore(), &store);

    // The store's finished work can queue callbacks on the loop, and those can ask the store for
    // more, so one pass of each may not be enough. Three rounds let such a chain play out.
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            store.waitUntilIdle();
            loop.runUntilIdle();
        }
    };
    ui::Application::shared().resignActive();
    clock.advance(2);
    ui::Application::shared().becomeActive();
    settle();
    const auto imported = app->kv()->measurements().msrLoad(0, today - 86400);
    ASSERT_TRUE(imported);
    EXPECT_DOUBLE_EQ(imported->val, 72.1);
    EXPECT_EQ(imported->src, 1);

    auto typed = Msr::msrWithIdn(0);
    typed->date = today;
    typed->val = 80;
    typed->units = 1;
    app->kv()->measurements().msrSaveInCache(*typed);
    // Moves past the guard left by the sync at activation; a sync asked for too soon after another
    // does nothing.
    clock.advance(2);
    app->web().hkSyncMeasurements();
    settle();
    const auto own = fnd::FileSystem::readFile(docs / "HealthStore.json");
    ASSERT_TRUE(own);
    // The 80 typed with units 1 stands in the file as 80000, a factor of 1000. The file's text is
    // searched so that the check covers what was really written, not what the store holds in
    // memory.
    EXPECT_NE(own->find("\"value\": 80000"), std::string::npos) << *own;
    quit();
}

// The launch loads the workout cache; a workout sync asked for within a second of the
// measurement sync does nothing, 1.5 s after it writes the logged session.
TEST_F(MyAppTest, WorkoutSyncSharesTheGuardWithTheMeasurementSync) {
    health::HealthStore store(docs / "HealthStore.json", "local.kvtrainer");
    healthStore = &store;
    ASSERT_TRUE(launch());
    store.waitUntilIdle();
    loop.runUntilIdle();
    EXPECT_TRUE(app->web().hkWorkouts()->isHKCacheLoaded());

    // A session yesterday from 10:00 to 10:30, with one move of one set, so it is already over
    // when the sync runs.
    ELDay day;
    day.setDateTimeForDate(WsUtils::dateRemoveTime(clock.now()) - 86400, 1);
    day.setDate(day.date);
    day.tmStart = day.date + 10 * 3600;
    day.tmEnd = day.tmStart + 1800;
    day.ttlcal = 200;
    day.moves.emplace();
    std::shared_ptr<Exercise> weights;
    // Identifiers without an exercise give null and are passed over. The search has no upper limit
    // and relies on the catalogue holding an exercise of type 2.
    for (int idn = 1; !weights || weights->getExType() != 2; ++idn)
        weights = app->kv()->exercises().exByIdn(idn, false);
    auto move = std::make_shared<WMove>(day.date, 1, weights);
    move->sets.emplace();
    move->sets->push_back(std::make_shared<WSet>());
    day.moves->push_back(move);
    ASSERT_TRUE(app->kv()->log().exlogELDayReplace(day));

    // Settles first, so that a count of 0 means nothing was written and not that a write is still
    // under way. The cast keeps only workouts, as the store's own objects may be of other kinds.
    auto workouts = [&] {
        for (int i = 0; i < 3; ++i) {
            store.waitUntilIdle();
            loop.runUntilIdle();
        }
        int n = 0;
        for (const auto& o : store.ownObjects())
            n += std::dynamic_pointer_cast<const health::Workout>(o) != nullptr;
        return n;
    };
    clock.advance(2);
    app->web().hkSyncMeasurements();
    clock.advance(0.5);
    app->web().hkSyncWorkouts();
    EXPECT_EQ(workouts(), 0);
    // With the measurement sync at 0 s, the refused call came at 0.5 s and this one comes at 1.5
    // s.
    clock.advance(1);
    app->web().hkSyncWorkouts();
    EXPECT_EQ(workouts(), 1);
    quit();
}

}  // namespace
