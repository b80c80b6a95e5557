#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"
#include "tests/myapp/MyAppTest.h"

namespace {

// A phone's application handed the store: activation imports what a scale wrote into user
// file 0, and a weight typed in the program reaches the store's own file.
TEST_F(MyAppTest, ActivationSyncsMeasurementsWithTheHealthStore) {
    health::HealthStore store(docs / "HealthStore.json", "local.kvtrainer");
    healthStore = &store;
    const fnd::AbsTime today = WsUtils::dateRemoveTime(clock.now());
    auto scale = std::make_shared<health::QuantitySample>(
        health::SampleType::BodyMass, health::Quantity(health::Unit::Kilogram, 72.1),
        today - 3 * 3600, today - 3 * 3600);
    scale->sourceBundleId = "com.example.scale";
    store.addOtherSamples({scale});
    ASSERT_TRUE(launch());
    EXPECT_EQ(app->healthStore(), &store);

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
    const auto imported = app->kv()->msrLoad(0, today - 86400);
    ASSERT_TRUE(imported);
    EXPECT_DOUBLE_EQ(imported->val, 72.1);
    EXPECT_EQ(imported->src, 1);

    auto typed = Msr::msrWithIdn(0);
    typed->date = today;
    typed->val = 80;
    typed->units = 1;
    app->kv()->msrSaveInCache(*typed);
    clock.advance(2);
    app->hkSyncMeasurements();
    settle();
    const auto own = fnd::FileSystem::readFile(docs / "HealthStore.json");
    ASSERT_TRUE(own);
    EXPECT_NE(own->find("\"value\": 80000"), std::string::npos) << *own;
    quit();
}

}  // namespace
