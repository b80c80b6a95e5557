/*
 * Saves, queries, deletes and reloads health samples through a store that does its work on a
 * thread of its own, and checks how its files are parsed. Requests are answered through callbacks,
 * so the tests wait until the store is idle before they look at a result. Own objects live in one
 * JSON file that a new store reads at start; samples of other sources are added directly or come
 * from a second file, which queries follow as it changes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/health/HealthFile.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"
#include "Platform/health/Workout.h"
#include "tests/support/TempDir.h"

namespace {

using health::HealthStore;
using health::Quantity;
using health::QuantitySample;
using health::SamplePtr;
using health::SampleType;
using health::Unit;

// The source the stores are opened with; a saved object reads back with it as its source.
const std::string kOwn = "local.kvtrainer";
constexpr fnd::AbsTime kDay = 86400;
constexpr fnd::AbsTime kT0 = 800000000;

// A body mass sample from another source by default; the tests that save a weight as the store's
// own pass an empty source.
std::shared_ptr<QuantitySample> weight(double kg, fnd::AbsTime start, fnd::AbsTime end,
                                       const std::string& source = "com.example.scale") {
    auto s = std::make_shared<QuantitySample>(SampleType::BodyMass, Quantity(Unit::Kilogram, kg),
                                              start, end);
    s->sourceBundleId = source;
    return s;
}

// Replaces the whole file, and the stream closes before the call returns, so a store that reads
// next sees all of the text.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class HealthStoreTest : public ::testing::Test {
  protected:
    // The order of these members matters: the path needs the directory and the store needs the
    // path. Destruction runs the other way, so the store goes before its directory.
    kvtest::TempDir dir;
    std::filesystem::path ownFile = dir / "HealthStore.json";
    std::unique_ptr<HealthStore> store = std::make_unique<HealthStore>(ownFile, kOwn);

    struct Answer {
        std::vector<SamplePtr> samples;
        std::string error;
        bool onStoreThread = false;
    };
    // Waiting is what makes the captures by reference sound: the callback fills the local answer
    // from the store's thread, and the function must not return before that has happened.
    Answer query(SampleType type, fnd::AbsTime from, fnd::AbsTime to, bool ownOnly = false,
                 std::size_t limit = 0) {
        Answer answer;
        health::SampleQuery q{type,
                              from,
                              to,
                              ownOnly,
                              limit,
                              [&](std::vector<SamplePtr> samples, const std::string& error) {
                                  answer.samples = std::move(samples);
                                  answer.error = error;
                                  answer.onStoreThread = store->isStoreThread();
                              }};
        store->executeQuery(std::move(q));
        store->waitUntilIdle();
        return answer;
    }
    bool save(std::vector<SamplePtr> objects) {
        // Stays false if the callback never comes, so a lost answer counts as a failed save.
        bool ok = false;
        store->saveObjects(std::move(objects),
                           [&](bool success, const std::string&) { ok = success; });
        store->waitUntilIdle();
        return ok;
    }
};

TEST_F(HealthStoreTest, QueryTakesSamplesWhoseSpanMeetsTheRangeByEndDate) {
    // Against the range from kT0 to kT0 + 100, 70 ends before it and 73 starts after it, so both
    // are left out. 71 starts before the range but reaches into it, so it counts.
    store->addOtherSamples({weight(70, kT0 - 100, kT0 - 50), weight(71, kT0 - 10, kT0 + 10),
                            weight(72, kT0 + 5, kT0 + 6), weight(73, kT0 + 101, kT0 + 102)});
    ASSERT_TRUE(save({weight(74, kT0 + 1, kT0 + 2, "")}));
    struct Case {
        bool ownOnly;
        std::size_t limit;
        // Ends are at +2 for 74, +6 for 72 and +10 for 71, which gives this order; by start 71
        // would come first. The limit of 2 cuts after sorting and so drops 71.
        std::vector<double> kg;
    } cases[] = {{false, 0, {74, 72, 71}}, {false, 2, {74, 72}}, {true, 0, {74}}};
    for (const auto& c : cases) {
        const auto answer = query(SampleType::BodyMass, kT0, kT0 + 100, c.ownOnly, c.limit);
        EXPECT_TRUE(answer.onStoreThread);
        std::vector<double> kg;
        for (const auto& s : answer.samples)
            kg.push_back(static_cast<const QuantitySample&>(*s).quantity.valueIn(Unit::Kilogram));
        EXPECT_EQ(kg, c.kg) << c.ownOnly << " " << c.limit;
    }
    EXPECT_TRUE(query(SampleType::Height, kT0, kT0 + 100).samples.empty());
}

TEST_F(HealthStoreTest, TestControlsFailQueriesRefusePermissionAndLimitDates) {
    store->setQueryError("the query failed");
    EXPECT_EQ(query(SampleType::BodyMass, 0, kT0).error, "the query failed");
    store->setQueryError("");

    // Starts at -1 so that a refusal, stored as 0, can be told from no answer at all.
    std::atomic<int> granted{-1};
    store->setAuthorizationRefused(true);
    store->requestAuthorization({SampleType::BodyMass}, {SampleType::HeartRate},
                                [&](bool ok, const std::string&) { granted = ok; });
    store->waitUntilIdle();
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(save({weight(80, kT0, kT0, "")}));
    // Lifted before the date limit is tried, as otherwise the next save would fail for want of
    // permission and prove nothing about dates.
    store->setAuthorizationRefused(false);

    store->setEarliestPermittedSampleDate(kT0);
    EXPECT_EQ(store->earliestPermittedSampleDate(), kT0);
    // Starts one second before the limit and ends right on it: the start decides, so the save is
    // refused.
    EXPECT_FALSE(save({weight(80, kT0 - 1, kT0, "")}));
    EXPECT_TRUE(store->ownObjects().empty());

    store->setOwnSourceKnown(false);
    EXPECT_FALSE(store->defaultSourceBundleId());
}

TEST_F(HealthStoreTest, OwnObjectsAreWrittenToTheirFileAndReadAtStart) {
    auto workout = std::make_shared<health::Workout>(
        50, kT0, kT0 + 3600, 3600, Quantity(Unit::Kilocalorie, 300), std::nullopt);
    ASSERT_TRUE(save({weight(80, kT0, kT0, ""), workout}));
    // Added to a workout that is already saved, so its stored record has to be updated with the
    // new sample's uuid.
    auto energy = std::make_shared<QuantitySample>(
        SampleType::ActiveEnergyBurned, Quantity(Unit::Kilocalorie, 300), kT0, kT0 + 3600);
    bool added = false;
    store->addSamples({energy}, workout, [&](bool ok, const std::string&) { added = ok; });
    store->waitUntilIdle();
    ASSERT_TRUE(added);

    const auto text = fnd::FileSystem::readFile(ownFile);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"unit\": \"kg\""), std::string::npos);
    EXPECT_NE(text->find(health::HealthFile::formatTime(kT0)), std::string::npos);

    // The new store is built, and reads the file, before the assignment destroys the old one. What
    // it finds was therefore written while the old store was running, not when it closed.
    store = std::make_unique<HealthStore>(ownFile, kOwn);
    const auto workouts = query(SampleType::Workout, kT0, kT0 + 10, true).samples;
    ASSERT_EQ(workouts.size(), 1u);
    const auto& read = static_cast<const health::Workout&>(*workouts[0]);
    EXPECT_EQ(read.uuid, workout->uuid);
    // The link between workout and sample survives the reload as a uuid, not as a pointer.
    EXPECT_EQ(read.sampleUuids, std::vector<std::string>{energy->uuid});
    EXPECT_DOUBLE_EQ(read.totalEnergyBurned->valueIn(Unit::Kilocalorie), 300);
    EXPECT_EQ(read.sourceBundleId, kOwn);

    bool deleted = false;
    store->deleteObjects(workouts, [&](bool ok, const std::string&) { deleted = ok; });
    store->waitUntilIdle();
    EXPECT_TRUE(deleted);
    // Three objects were stored: the weight, the workout and its energy sample. Deleting the
    // workout leaves the other two, so its samples do not go with it.
    EXPECT_EQ(store->ownObjects().size(), 2u);
}

TEST_F(HealthStoreTest, AnotherSourcesSampleCannotBeDeleted) {
    auto scale = weight(70, kT0, kT0);
    store->addOtherSamples({scale});
    // Starts true, so that only an actual refusal can turn it false.
    bool deleted = true;
    store->deleteObjects({scale}, [&](bool ok, const std::string&) { deleted = ok; });
    store->waitUntilIdle();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(query(SampleType::BodyMass, 0, kT0 + 1).samples.size(), 1u);
}

TEST_F(HealthStoreTest, DamagedOwnFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The store is closed first, so that the broken text is met by a store at its start and not by
    // one already running on the file.
    store.reset();
    writeText(ownFile, "{\"objects\": [ {\"id\": 1");
    // The first name for a damaged file is already taken. The store must pick the next one, with
    // -2, and leave the earlier file as it was.
    writeText(dir / "HealthStore.damaged.json", "an earlier one");
    fnd::LogCapture log;
    store = std::make_unique<HealthStore>(ownFile, kOwn);
    EXPECT_TRUE(store->ownObjects().empty());
    EXPECT_FALSE(std::filesystem::exists(ownFile));
    EXPECT_EQ(fnd::FileSystem::readFile(dir / "HealthStore.damaged.json"), "an earlier one");
    EXPECT_EQ(fnd::FileSystem::readFile(dir / "HealthStore.damaged-2.json"),
              "{\"objects\": [ {\"id\": 1");
    EXPECT_TRUE(log.contains("HealthStore.damaged-2.json"));
}

TEST_F(HealthStoreTest, OthersFileSkipsEachBadEntryOnceAndIsReadAgainWhenChanged) {
    const auto file = dir / "others.json";
    const std::string good =
        R"({"type": "bodyMass", "value": 72.1, "unit": "kg", "start": "2026-05-08T21:00:00"})";
    // Each entry breaks one rule: unknown type, unknown unit, a unit that measures something else,
    // a negative value, a value that is text, an unreadable time, and heart rates of 0 and 301,
    // both outside what is accepted.
    const std::vector<std::string> bad = {
        R"({"type": "shoeSize", "value": 42, "unit": "count", "start": "2026-05-08T21:00:00"})",
        R"({"type": "bodyMass", "value": 72, "unit": "stone", "start": "2026-05-08T21:00:00"})",
        R"({"type": "bodyMass", "value": 72, "unit": "m", "start": "2026-05-08T21:00:00"})",
        R"({"type": "bodyMass", "value": -1, "unit": "kg", "start": "2026-05-08T21:00:00"})",
        R"({"type": "bodyMass", "value": "heavy", "unit": "kg", "start": "2026-05-08T21:00:00"})",
        R"({"type": "bodyMass", "value": 72, "unit": "kg", "start": "yesterday"})",
        R"({"type": "heartRate", "value": 0, "unit": "count/min", "start": "2026-05-08T21:00:00"})",
        R"({"type": "heartRate", "value": 301, "unit": "count/min", "start": "2026-05-08T21:00:00"})",
    };
    std::string text = "{\"samples\": [" + good;
    for (const auto& entry : bad) text += ",\n" + entry;
    writeText(file, text + "]}");

    fnd::LogCapture log;
    store->setOthersFile(file);
    EXPECT_EQ(query(SampleType::BodyMass, 0, 1e10).samples.size(), 1u);
    EXPECT_TRUE(query(SampleType::HeartRate, 0, 1e10).samples.empty());
    // Two queries have run by now, yet there is one line per bad entry: an unchanged file is not
    // reported again.
    ASSERT_EQ(log.lines().size(), bad.size());
    // Samples are counted from 1 and the good entry comes first, so bad[0] is reported as sample
    // 2.
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_NE(log.lines()[i].find("sample " + std::to_string(i + 2) + " skipped"),
                  std::string::npos)
            << log.lines()[i];

    // Rewritten under the same path without another call to setOthersFile: the next query has to
    // notice the change by itself.
    writeText(file, R"({"samples": [)" + good + ",\n" +
                        R"({"type": "bodyMass", "value": 72.3, "unit": "kg",
                            "start": "2026-05-09T07:00:00Z", "device": "Scale"}]})");
    const auto samples = query(SampleType::BodyMass, 0, 1e10).samples;
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1]->deviceName, "Scale");
    EXPECT_EQ(log.lines().size(), bad.size());

    writeText(file, "no JSON");
    // A file that turns unreadable takes its earlier samples with it; the two read before are not
    // kept.
    EXPECT_TRUE(query(SampleType::BodyMass, 0, 1e10).samples.empty());
    EXPECT_TRUE(log.contains("others.json: no JSON"));

    // Grown past the bound: refused from its size, and said once.
    std::filesystem::resize_file(file, fnd::DeviceFile::kMaxBytes + 1);
    // Cleared so that the count below covers just these two queries, of which the second finds the
    // file unchanged and adds no line.
    log.clear();
    query(SampleType::BodyMass, 0, 1e10);
    query(SampleType::BodyMass, 0, 1e10);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("others.json: the file is larger than 16 MB"), std::string::npos)
        << log.lines()[0];
}

// A file nested 100,000 levels deep is refused before it is built, as either file.
TEST(HealthFile, AFileNestedDeeperThanAnyRecordIsRefused) {
    // The brackets are balanced, so the text is well-formed JSON and depth is the only reason to
    // refuse it.
    const std::string deep =
        R"({"samples": [{"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
    const auto others = health::HealthFile::readOthers(deep, "others.json", "own");
    ASSERT_EQ(others.faults.size(), 1u);
    EXPECT_EQ(others.faults[0], "others.json: nested deeper than 64 levels");
    EXPECT_TRUE(others.samples.empty());
    // The reader of the own file returns the fault in place of the objects, and without a file
    // name in front.
    const auto own = health::HealthFile::readOwn(deep);
    ASSERT_TRUE(std::holds_alternative<std::string>(own));
    EXPECT_EQ(std::get<std::string>(own), "nested deeper than 64 levels");
}

TEST(HealthFile, TimesAreReadLocalOrWithTheirOffsetAndWrittenBack) {
    const auto utc = health::HealthFile::parseTime("2026-05-09T07:00:00Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(health::HealthFile::parseTime("2026-05-09T09:00:00+02:00"), utc);
    // The quarter second checks that fractions are written. 200 days after 9 May is 25 November,
    // when a zone with summer time has another offset, so local times must be converted with the
    // offset of their own date.
    for (const fnd::AbsTime t : {*utc, *utc + 0.25, *utc + 200 * kDay})
        EXPECT_DOUBLE_EQ(*health::HealthFile::parseTime(health::HealthFile::formatTime(t)), t);
    EXPECT_FALSE(health::HealthFile::parseTime("2026-13-01T00:00:00"));
}

}  // namespace

TEST_F(HealthStoreTest, StartingTheWatchAppAnswersOnTheStoreThreadAndIsKept) {
    // Three outcomes in one value: 0 is no answer, 1 an answer with success, no error text and on
    // the store's thread, and -1 an answer that lacks one of these.
    std::atomic<int> answered{0};
    store->startWatchApp({}, [&](bool ok, const std::string& error) {
        answered = ok && error.empty() && store->isStoreThread() ? 1 : -1;
    });
    // A start without a callback is allowed and is recorded like the first.
    store->startWatchApp({.activityType = 37, .locationType = 3}, nullptr);
    store->waitUntilIdle();
    EXPECT_EQ(answered, 1);
    const auto starts = store->watchAppStarts();
    ASSERT_EQ(starts.size(), 2u);
    // The first start was given an empty configuration, so the defaults are expected here; the
    // list keeps the order of the calls.
    EXPECT_EQ(starts[0].activityType, health::WorkoutConfiguration::kOtherActivity);
    EXPECT_EQ(starts[0].locationType, health::WorkoutConfiguration::kUnknownLocation);
    EXPECT_EQ(starts[1].activityType, 37);
}
