/*
 * Checks the exchange of body measurements between the user file and the health store in both
 * directions. A sync imports the last plausible value of a day from other sources, removes
 * imported values whose samples have gone, and exports typed and computed ones. The guard decides
 * whether a sync may run at all; the store then answers from its own thread and the loop applies
 * the answers, so the tests settle before they look. Results are read from the measurement cache,
 * the database rows, the app's own samples in the store and the list of ids the sync reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVHKMeasurementSync.h"
#include "Classes/services/KVHKSyncGuard.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/health/HealthFile.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using health::Quantity;
using health::QuantitySample;
using health::SampleType;
using health::Unit;

constexpr double kHour = 3600;
constexpr double kDay = 86400;

// The sync over a real user file and the store stand-in with its thread; the manual clock and
// loop of the screen context.
class HKMeasurementSync : public ::testing::Test {
  protected:
    HKMeasurementSync() {
        // The option is on and the cache is loaded before each test, since the helpers below save
        // and look up values in that cache.
        ctx.prefs.syncHK = true;
        ctx.model().measurements().msrLoadCache();
    }
    // Answers still on their way have to arrive before the members they use are destroyed.
    ~HKMeasurementSync() override { settle(); }

    KVModel& kv() { return ctx.model(); }
    // Measurements are looked up by exactly this date without a time, whatever hour their sample
    // was taken.
    fnd::AbsTime today() const { return WsUtils::dateRemoveTime(fnd::clock().now()); }

    void settle() {
        // Several rounds, because applying one answer in the loop can send the store further
        // requests.
        for (int i = 0; i < 4; ++i) {
            store.waitUntilIdle();
            ctx.loop().runUntilIdle();
        }
    }
    // A sync past the guard's second, with its answers in.
    void syncNow() {
        ctx.loop().advance(2);
        sync.hkSyncMeasurements();
        settle();
    }
    void fromScale(SampleType type, Quantity q, fnd::AbsTime at,
                   const std::string& source = "com.example.scale") {
        auto s = std::make_shared<QuantitySample>(type, q, at, at);
        // Differs from local.kvtrainer, the store's own id, so the sample counts as coming from
        // another source.
        s->sourceBundleId = source;
        store.addOtherSamples({s});
    }
    // A src of 0 marks a typed value, 1 one imported from the health store.
    void typed(int idn, double val, fnd::AbsTime date, int src = 0) {
        auto m = Msr::msrWithIdn(idn);
        m->date = date;
        m->val = val;
        m->units = 1;
        m->src = src;
        kv().measurements().msrSaveInCache(*m);
    }
    // Gives null both when the id has no list and when the list has no value on that date.
    std::shared_ptr<Msr> cached(int idn, fnd::AbsTime date) {
        auto list = kv().measurements().msrCache().find(idn);
        if (list == kv().measurements().msrCache().end()) return nullptr;
        for (const auto& m : *list->second)
            if (m->date == date) return m;
        return nullptr;
    }
    // The samples this app wrote. Comparing their uuids tells a kept sample from a replaced one,
    // even if the value is the same.
    std::vector<std::shared_ptr<const QuantitySample>> own(SampleType type) {
        std::vector<std::shared_ptr<const QuantitySample>> found;
        for (const auto& o : store.ownObjects())
            if (o->type == type)
                found.push_back(std::dynamic_pointer_cast<const QuantitySample>(o));
        return found;
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    kvtest::TempDir storeDir;
    health::HealthStore store{storeDir / "HealthStore.json", "local.kvtrainer"};
    KVHKSyncGuard guard{&store, ctx};
    // Each report is kept, repeats included, so a test can also see that an id was told only once.
    std::vector<int> told;
    // Stands after store, guard and told, which it uses.
    KVHKMeasurementSync sync{&store, guard, ctx.context(),
                             [this](int idn) { told.push_back(idn); }};
};

TEST_F(HKMeasurementSync, ValuesNoPersonHasAreSkippedAndCounted) {
    fnd::LogCapture log;
    const fnd::AbsTime yesterday = today() - kDay;
    fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 1e308), yesterday + 7 * kHour);
    // A plausible weight from the day before shows that a rejected value does not hold up the
    // others of its type.
    fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 72.5), yesterday - kDay);
    fromScale(SampleType::BodyFatPercentage, Quantity(Unit::Percent, 5e8), yesterday + kHour);
    fromScale(SampleType::Height, Quantity(Unit::Meter, 6.02), yesterday + kHour);
    syncNow();
    // Reads the database itself. The text lists every row with src 1, so anything else imported
    // would lengthen it.
    EXPECT_EQ(kvtest::storedText(kv().fileInfo()->pathDb(),
                                 "SELECT group_concat(idn || ':' || val) FROM msr WHERE src=1"),
              "0:72.5");
    EXPECT_FALSE(cached(0, yesterday));
    EXPECT_TRUE(log.contains("1 value(s) of measurement 0 outside the plausible range skipped"));
    EXPECT_TRUE(log.contains("1 value(s) of measurement 100 outside"));
    EXPECT_TRUE(log.contains("1 value(s) of measurement 15 outside"));
}

TEST_F(HKMeasurementSync, ImportsTheLastValueOfEachDayFromOtherSourcesOnce) {
    // Values are in the store's units, expected ones in those of the user file: 1.8 m becomes 180
    // and a fraction of 0.215 becomes 21.5.
    struct Case {
        SampleType type;
        Unit unit;
        double morning, evening;
        int idn;
        double expected;
    } cases[] = {
        {SampleType::BodyMass, Unit::Kilogram, 72.4, 72.1, 0, 72.1},
        {SampleType::Height, Unit::Meter, 1.79, 1.8, 15, 180},
        {SampleType::BodyMassIndex, Unit::Count, 23.1, 22.3, 19, 22.3},
        {SampleType::BasalEnergyBurned, Unit::Kilocalorie, 1600, 1650, 20, 1650},
        {SampleType::BodyFatPercentage, Unit::Percent, 0.22, 0.215, 100, 21.5},
    };
    const fnd::AbsTime yesterday = today() - kDay;
    for (const auto& c : cases) {
        fromScale(c.type, Quantity(c.unit, c.morning), yesterday + 7 * kHour);
        // 21:00 against 7:00 for the morning value; the later one has to win.
        fromScale(c.type, Quantity(c.unit, c.evening), yesterday + 21 * kHour);
    }
    syncNow();
    // Imported values take the unit system of the user's profile.
    const int units = MsrProfile::defMetricOrImperial(kv().measurements(), ctx.language);
    for (const auto& c : cases) {
        const auto value = cached(c.idn, yesterday);
        ASSERT_TRUE(value) << c.idn;
        EXPECT_NEAR(value->val, c.expected, 1e-9) << c.idn;
        EXPECT_EQ(value->src, 1);
        EXPECT_EQ(value->units, units);
        // Two samples on a day lead to one report, not one for each sample.
        EXPECT_EQ(std::count(told.begin(), told.end(), c.idn), 1) << c.idn;
    }
    EXPECT_EQ(
        kvtest::storedText(kv().fileInfo()->pathDb(),
                           "SELECT COUNT(*) FROM msr WHERE src=1 AND idn IN (0,15,19,20,100)"),
        "5");

    // Cleared so that the next check sees only what the second sync reports.
    told.clear();
    syncNow();
    EXPECT_TRUE(told.empty());
    // The average fat and lean mass computed from the imported values go out once, a sync
    // later.
    auto uuids = [&] {
        std::vector<std::string> ids;
        for (const auto& o : store.ownObjects()) ids.push_back(o->uuid);
        return ids;
    };
    const auto exported = uuids();
    EXPECT_EQ(exported.size(), 2u);
    syncNow();
    EXPECT_TRUE(told.empty());
    // Equal uuids mean that the samples were left in place, not deleted and written anew with the
    // same values.
    EXPECT_EQ(uuids(), exported);
}

TEST_F(HKMeasurementSync, NeverImportsZerosLeanMassOrOverATypedValue) {
    const fnd::AbsTime yesterday = today() - kDay;
    // Typed for the same day as the 72.1 kg sample below, and it has to stay 80 with src 0.
    typed(0, 80, yesterday);
    fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 72.1), yesterday + 21 * kHour);
    fromScale(SampleType::BodyFatPercentage, Quantity(Unit::Percent, 0), yesterday + kHour);
    fromScale(SampleType::LeanBodyMass, Quantity(Unit::Kilogram, 60), yesterday + kHour);
    syncNow();
    EXPECT_EQ(cached(0, yesterday)->src, 0);
    EXPECT_DOUBLE_EQ(cached(0, yesterday)->val, 80);
    EXPECT_FALSE(cached(100, yesterday));
    // The 60 kg of lean mass would turn up under this id if the sample were imported.
    for (const auto& m : *kv().measurements().msrCache().at(2010)) EXPECT_NE(m->val, 60);
    EXPECT_TRUE(told.empty());
}

TEST_F(HKMeasurementSync, RemovesAnImportedValueWhoseSampleWentAndNothingElse) {
    const fnd::AbsTime yesterday = today() - kDay;
    // Imported 40 days ago and without a sample in the store. It is too old for the sync to
    // remove, whereas yesterday's value goes once its sample does.
    const fnd::AbsTime longAgo = today() - 40 * kDay;
    auto old = Msr::msrWithIdn(0);
    old->date = longAgo;
    old->val = 75;
    old->src = 1;
    kv().measurements().msrSave(*old);
    typed(0, 80, today());
    fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 72.1), yesterday + 21 * kHour);
    syncNow();
    ASSERT_TRUE(cached(0, yesterday));

    // Takes away the scale's sample, so yesterday's value has nothing left in the store to back
    // it.
    store.clearOtherSamples();
    told.clear();
    syncNow();
    EXPECT_FALSE(cached(0, yesterday));
    EXPECT_TRUE(cached(0, today()));
    // A removal is reported like an import, and once.
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_EQ(kvtest::storedText(kv().fileInfo()->pathDb(), "SELECT val FROM msr WHERE src=1"),
              "75.0");
}

TEST_F(HKMeasurementSync, ExportsTypedValuesAndReplacesThoseThatChanged) {
    // The expected values are read back in the unit named in the case: 80 kg is 80000 g, 180 cm is
    // 1.8 m and 22 percent is 0.22.
    struct Case {
        int idn;
        double val;
        SampleType type;
        Unit unit;
        double expected;
    } cases[] = {
        {0, 80, SampleType::BodyMass, Unit::Gram, 80000},
        {15, 180, SampleType::Height, Unit::Meter, 1.8},
        {100, 22, SampleType::BodyFatPercentage, Unit::Percent, 0.22},  // exported as id 105
    };
    for (const auto& c : cases) typed(c.idn, c.val, today());
    // A zero is not exported, which is why no body mass index sample is expected below.
    typed(19, 0, today());
    syncNow();
    for (const auto& c : cases) {
        const auto samples = own(c.type);
        ASSERT_EQ(samples.size(), 1u) << c.idn;
        EXPECT_NEAR(samples[0]->quantity.valueIn(c.unit), c.expected, 1e-9) << c.idn;
        EXPECT_EQ(samples[0]->start, today());
        EXPECT_EQ(samples[0]->end, today());
    }
    EXPECT_TRUE(own(SampleType::BodyMassIndex).empty());
    // Nobody typed a lean mass; the one sample comes from a computed value.
    EXPECT_EQ(own(SampleType::LeanBodyMass).size(), 1u);
    // The own body-fat sample is never imported back.
    EXPECT_FALSE(cached(100, today())->src);

    const auto first = own(SampleType::BodyMass)[0]->uuid;
    // A step of 0.05 kg is too small to count as a change, so the sample stays as it is, while the
    // 0.5 kg step further down replaces it.
    typed(0, 80.05, today());
    syncNow();
    EXPECT_EQ(own(SampleType::BodyMass)[0]->uuid, first);

    typed(0, 79.5, today());
    syncNow();
    const auto samples = own(SampleType::BodyMass);
    // Still one sample but with a new uuid: the old one is deleted and not kept beside its
    // successor.
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_NE(samples[0]->uuid, first);
    EXPECT_DOUBLE_EQ(samples[0]->quantity.valueIn(Unit::Gram), 79500);
}

TEST_F(HKMeasurementSync, ProfileValuesAreNeverExported) {
    // Makes sure a profile value exists at all, as otherwise the empty store below would prove
    // nothing.
    ASSERT_TRUE(cached(0, MsrProfile::kProfileDate));
    syncNow();
    EXPECT_TRUE(store.ownObjects().empty());
}

TEST_F(HKMeasurementSync, RunsOnlyWhenAllowedAndOnceASecond) {
    // The first sync of a case is made with the option on and user file 0. The case's settings
    // apply to the second one, made after seconds later.
    struct Case {
        const char* name;
        bool option;
        int fileId;
        bool withStore;
        double after;
        bool runs;
    } cases[] = {
        {"allowed", true, 0, true, 2, true},      {"0.5 s later", true, 0, true, 0.5, false},
        {"option off", false, 0, true, 2, false}, {"user file 3", true, 3, true, 2, false},
        {"no store", true, 0, false, 2, false},
    };
    for (const auto& c : cases) {
        KVHKSyncGuard caseGuard{c.withStore ? &store : nullptr, ctx};
        KVHKMeasurementSync caseSync{c.withStore ? &store : nullptr, caseGuard, ctx.context(), {}};
        // Puts back what the case before may have changed, such as the option or user file 3.
        ctx.prefs.syncHK = true;
        ctx.prefs.fileId = 0;
        ctx.loop().advance(2);
        caseSync.hkSyncMeasurements();
        const double first = caseGuard.hkLastSynced();
        ctx.prefs.syncHK = c.option;
        ctx.prefs.fileId = c.fileId;
        ctx.loop().advance(c.after);
        caseSync.hkSyncMeasurements();
        // The guard's time of the last sync moves only if the second sync was let through.
        EXPECT_EQ(caseGuard.hkLastSynced() != first, c.runs) << c.name;
        // Has to happen inside the loop body, because caseSync and caseGuard are gone at the end
        // of each round.
        settle();
    }
}

TEST_F(HKMeasurementSync, GrantedPermissionSyncsMeasurementsThenWorkouts) {
    fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 72.1), today() - kDay + kHour);
    store.setAuthorizationRefused(true);
    ctx.loop().advance(2);
    sync.hkRequestPermissions();
    settle();
    // Long enough for the workout sync to have started if the refusal had scheduled one.
    ctx.loop().advance(2);
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(ctx.called("hkSyncWorkouts"));

    store.setAuthorizationRefused(false);
    sync.hkRequestPermissions();
    settle();
    EXPECT_EQ(told, std::vector<int>{0});
    EXPECT_EQ(sync.hkWriteRequests().size(), 10u);
    EXPECT_EQ(sync.hkReadRequests().back(), SampleType::HeartRate);
    // The workouts follow the measurements after a delay that lies between 1.4 and 1.6 seconds.
    ctx.loop().advance(1.4);
    EXPECT_FALSE(ctx.called("hkSyncWorkouts"));
    ctx.loop().advance(0.2);
    EXPECT_TRUE(ctx.called("hkSyncWorkouts"));
}

TEST_F(HKMeasurementSync, FailedQueriesAndAnUnknownOwnSourceChangeNothing) {
    fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 72.1), today() - kDay + kHour);
    // Gives the sync something to export beside the sample it could import, so both directions are
    // seen to stand still.
    typed(15, 180, today());
    store.setQueryError("the store is locked");
    syncNow();
    store.setQueryError("");
    store.setOwnSourceKnown(false);
    syncNow();
    EXPECT_FALSE(cached(0, today() - kDay));
    EXPECT_TRUE(store.ownObjects().empty());
    EXPECT_TRUE(told.empty());
}

// Answers of a query made for user file 0 never land in the file opened meanwhile.
TEST_F(HKMeasurementSync, AnswersArrivingAfterAnotherFileOpenedAreDropped) {
    fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 72.1), today() - kDay + kHour);
    ctx.loop().advance(2);
    // Keeps the answer back until the user file has changed, so it arrives for a file that is no
    // longer open.
    store.suspend();
    sync.hkSyncMeasurements();
    ctx.prefs.fileId = 3;
    store.resume();
    settle();
    EXPECT_FALSE(cached(0, today() - kDay));
    EXPECT_TRUE(told.empty());
}

TEST_F(HKMeasurementSync, SeesOnlyThe250EarliestEndingSamples) {
    // Ten a day over the last 30 days: the last five days are beyond the answer.
    for (int day = 30; day >= 1; --day)
        for (int i = 0; i < 10; ++i)
            fromScale(SampleType::BodyMass, Quantity(Unit::Kilogram, 70 + i * 0.1),
                      today() - day * kDay + i * kHour);
    // 30 days of 10 samples make 300. The first 250 reach from day 30 to day 6, so day 5 is the
    // first one left out.
    syncNow();
    EXPECT_TRUE(cached(0, today() - 30 * kDay));
    EXPECT_TRUE(cached(0, today() - 6 * kDay));
    EXPECT_FALSE(cached(0, today() - 5 * kDay));
}

TEST_F(HKMeasurementSync, SamplesAddedToTheFileWhileRunningArriveAtTheNextSync) {
    const auto file = storeDir / "scale.json";
    const std::string yesterday = health::HealthFile::formatTime(today() - kDay + 21 * kHour);
    // The store begins with a file that has no samples; the first sync shows that nothing comes
    // from it.
    fnd::FileSystem::writeFileAtomically(file, R"({"samples": []})");
    store.setOthersFile(file);
    syncNow();
    EXPECT_TRUE(told.empty());
    // The raw string is split to insert the time. The file is replaced while the store is using
    // it, and the next sync has to find the new sample without setOthersFile being called again.
    fnd::FileSystem::writeFileAtomically(
        file, R"({"samples": [{"type": "bodyMass", "value": 72.1, "unit": "kg", "start": ")" +
                  yesterday + R"("}]})");
    syncNow();
    ASSERT_TRUE(cached(0, today() - kDay));
    EXPECT_DOUBLE_EQ(cached(0, today() - kDay)->val, 72.1);
}

}  // namespace
