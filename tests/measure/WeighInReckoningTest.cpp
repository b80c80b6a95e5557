#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/LoggedRuns.h"
#include "tests/support/screens/TestScreenContext.h"

namespace weighin {

constexpr double kDay = 86400;
constexpr int kWeight = 0, kHeight = 15;

// Runs logged three days ago, yesterday and today by a person of 80 kg and 180 cm (the profile),
// then body data written for some of those days, each way the measurements are written: after
// every write the stored figures of each session are those of its date's body data, and the
// sessions the write does not reach keep what they stored.
TEST(WeighIn, TheSessionsOfTheDatesItReachesAreReckonedWithIt) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    KVModel& kv = ctx.model();
    const fnd::AbsTime today = kv.tdDate();
    const auto dayOf = [&](int daysBack) { return today - daysBack * kDay; };
    ASSERT_TRUE(kvtest::LoggedRuns::store(kv, {3, 1, 0}));
    const auto kcal = [&](int daysBack) { return kvtest::LoggedRuns::storedKcal(kv, daysBack); };
    const auto measured = [&](int idn, int daysBack, double val, int src = 0) {
        auto msr = Msr::msrWithIdn(idn);
        msr->date = dayOf(daysBack) + 8 * 3600;  // a morning weigh-in
        msr->val = val;
        msr->units = 1;
        msr->src = src;
        return msr;
    };
    MeasurementStore& msr = kv.measurements();
    const double at80 = kcal(3);
    ASSERT_GT(at80, 0);
    ASSERT_EQ(kcal(1), at80);

    struct Step {
        const char* what;
        std::function<bool()> write;
        // The sessions (days back) whose calories must stay as they were.
        std::vector<int> untouched;
    };
    const Step steps[] = {
        {"100 kg yesterday", [&] { return msr.msrSave(*measured(kWeight, 1, 100)); }, {3}},
        {"60 kg today", [&] { return msr.msrSave(*measured(kWeight, 0, 60)); }, {3, 1}},
        {"yesterday's weight deleted",
         [&] {
             msr.msrDelete(*measured(kWeight, 1, 100));
             return true;
         },
         {3, 0}},
        {"150 cm three days back", [&] { return msr.msrSave(*measured(kHeight, 3, 150)); }, {}},
        {"an imported 90 kg yesterday",
         [&] { return msr.msrTakeImported({}, {measured(kWeight, 1, 90, 1)}); },
         {3, 0}},
        {"yesterday's weight moved to three days back",
         [&] {
             return msr.msrCopyToDate({}, {measured(kWeight, 1, 90, 1)}, dayOf(3) + 8 * 3600, 1);
         },
         {0}},
    };
    for (const Step& step : steps) {
        std::map<int, double> before;
        for (int daysBack : {3, 1, 0}) before[daysBack] = kcal(daysBack);
        ASSERT_TRUE(step.write()) << step.what;
        EXPECT_EQ(kvtest::LogInvariants::broken(kv), std::vector<std::string>{}) << step.what;
        for (int daysBack : step.untouched)
            EXPECT_EQ(kcal(daysBack), before[daysBack]) << step.what << ", " << daysBack;
    }
    // Yesterday reads the 90 kg of three days back again, today its own 60 kg.
    EXPECT_GT(kcal(1), at80);
    EXPECT_LT(kcal(0), at80);
}

}  // namespace weighin
