#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/SensorStoresCheck.h"

namespace {

constexpr double kT0 = 800000000;  // 2026-05-09
// The seconds a stored row spans: a row closes with the sample after them.
constexpr int kRow = KVHRRecorder::kSecsToSave;

// The recorder over "kvhr.db3" from the bundle, copied into a temporary documents folder.
class KVHRRecorderTest : public ::testing::Test {
  protected:
    KVHRRecorderTest() : loop(clock) { recorder.hrOpenDb(dir.path(), KV_BUNDLE_DIR); }
    ~KVHRRecorderTest() override {
        recorder.hrCloseDb();
        kvtest::expectSensorStoresHold(dir.path());
    }

    // One reading a second from `from` for `count` seconds, at `rate` plus the second's index.
    void readings(double from, int count, int rate = 100) {
        for (int i = 0; i < count; ++i) recorder.hrAddValues({HrValue(from + i, rate + i % 7)});
    }
    std::vector<std::vector<std::string>> rows() {
        return kvtest::storedRows((dir / "kvhr.db3").string(),
                                  "SELECT dtstart,dtend,val,vals FROM hr ORDER BY dtstart");
    }
    static std::vector<double> times(const std::vector<HrValue>& vals) {
        std::vector<double> out;
        for (const auto& v : vals) out.push_back(v.tm - kT0);
        return out;
    }

    kvtest::TempDir dir;
    fnd::ManualClock clock{kT0};
    fnd::ManualRunLoop loop;
    KVHRRecorder recorder{loop};
};

TEST_F(KVHRRecorderTest, AReadingASecondIsStoredInRowsOfTheirSpanAndOneSample) {
    readings(kT0, 130);
    const auto stored = rows();
    const int closed = 129 / (kRow + 1);
    ASSERT_EQ(stored.size(), static_cast<size_t>(closed));
    ASSERT_GE(closed, 2);
    EXPECT_EQ(std::stod(stored[1][0]) - std::stod(stored[0][0]), kRow + 1);
    for (const auto& row : stored) EXPECT_EQ(std::stod(row[1]) - std::stod(row[0]), kRow);
    // Read back whole: the two rows, then the buffered rest.
    const auto loaded = recorder.hrLoadFromTime(kT0, kT0 + 200);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 130u);
    for (int i = 0; i < 130; ++i) {
        EXPECT_EQ((*loaded)[i].tm, kT0 + i);
        EXPECT_EQ((*loaded)[i].val, 100 + i % 7);
    }
    EXPECT_EQ(recorder.hrLastTimeSaved(), kT0 + closed * (kRow + 1) - 1);
    EXPECT_EQ(recorder.hrValsToSave().size(), static_cast<size_t>(130 - closed * (kRow + 1)));
}

// A program killed while a strap sends (nothing stored at its end) keeps its readings up to
// about ten seconds before the kill, whenever it comes, without a write per reading.
TEST_F(KVHRRecorderTest, AKillWhileRecordingLosesAtMostTenSeconds) {
    int worst = 0;
    for (int i = 0; i < 180; ++i) {
        readings(kT0 + i, 1);
        const auto stored = kvtest::storedRows((dir / "kvhr.db3").string(),
                                               "SELECT MIN(dtstart), MAX(dtend) FROM hr");
        const bool any = !stored.empty() && !stored[0][0].empty();
        const double upTo = any ? std::stod(stored[0][1]) - std::stod(stored[0][0]) : -1;
        worst = std::max(worst, i - static_cast<int>(upTo));
    }
    EXPECT_LE(worst, 10);
    EXPECT_GT(rows().size(), 180u / 12);
    EXPECT_LT(rows().size(), 180u / 2);
}

// A strap at 1 Hz whose rate often holds: every reading is stored, and the rows read back meet,
// each ending at its last reading even when the rate held there.
TEST_F(KVHRRecorderTest, ASteadyRateAtOneHertzIsReadBackWithoutGapsBetweenRows) {
    for (int i = 0; i < 130; ++i) recorder.hrAddValues({HrValue(kT0 + i, 100 + i / 5 % 3)});
    const auto stored = rows();
    ASSERT_EQ(stored.size(), static_cast<size_t>(129 / (kRow + 1)));
    EXPECT_EQ(std::stod(stored[1][0]) - std::stod(stored[0][1]), 1);
    const auto loaded = recorder.hrLoadFromTime(kT0, kT0 + 200);
    ASSERT_TRUE(loaded);
    const auto t = times(*loaded);
    for (double end : {1.0 * kRow, 2.0 * kRow + 1})
        EXPECT_NE(std::find(t.begin(), t.end(), end), t.end()) << "the row ending at " << end;
    for (size_t i = 1; i < t.size(); ++i) EXPECT_LE(t[i] - t[i - 1], 5) << "after " << t[i - 1];
    EXPECT_EQ(loaded->back().val, 100 + 129 / 5 % 3);
}

TEST_F(KVHRRecorderTest, AZeroFlushesAndIsGraphedButNotStored) {
    readings(kT0, kRow);
    recorder.hrAddValues({HrValue(kT0 + kRow, 0)});
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_TRUE(recorder.hrValsToSave().empty());
    EXPECT_EQ(recorder.hrValsToGraph().back(), HrValue(kT0 + kRow, 0));
    EXPECT_EQ(recorder.hrLastVal(), 0);
    // The next reading opens a new row.
    readings(kT0 + kRow + 1, 3);
    const double k = kRow;
    EXPECT_EQ(times(recorder.hrValsToSave()), (std::vector<double>{k + 1, k + 2, k + 3}));
}

// A strap, the watch or the health store sending a rate no heart beats at: the sample is
// neither stored nor graphed, and counted in the log; 0 (no reading) still flushes.
TEST_F(KVHRRecorderTest, ARateOutsideItsRangeIsSkippedAndCounted) {
    fnd::LogCapture log;
    readings(kT0, 3);
    recorder.hrAddValues({HrValue(kT0 + 3, 251), HrValue(kT0 + 4, 19), HrValue(kT0 + 5, 1000000),
                          HrValue(kT0 + 6, 250), HrValue(kT0 + 7, 20)});
    EXPECT_EQ(times(recorder.hrValsToSave()), (std::vector<double>{0, 1, 2, 6, 7}));
    EXPECT_EQ(times(recorder.hrValsToGraph()), (std::vector<double>{0, 1, 2, 6, 7}));
    EXPECT_EQ(recorder.hrLastVal(), 20);
    EXPECT_TRUE(log.contains("Heart rate: 3 sample(s) outside the plausible range skipped"));
    log.clear();
    recorder.hrAddValues({HrValue(kT0 + 8, 0)});
    EXPECT_EQ(recorder.hrLastVal(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(KVHRRecorderTest, LateSamplesGoInOrderUnlessSavedOrOlderThanTheGraph) {
    readings(kT0, kRow + 2);  // one row of 0..kRow stored, kRow + 1 buffered
    readings(kT0 + kRow + 5, 2);
    ASSERT_EQ(recorder.hrLastTimeSaved(), kT0 + kRow);
    // A watch batch: one at the saved time, two inside the buffer.
    recorder.hrAddValues(
        {HrValue(kT0 + kRow, 90), HrValue(kT0 + kRow + 3, 91), HrValue(kT0 + kRow + 4, 92)});
    const double k = kRow;
    EXPECT_EQ(times(recorder.hrValsToSave()),
              (std::vector<double>{k + 1, k + 3, k + 4, k + 5, k + 6}));
    const auto graph = times(recorder.hrValsToGraph());
    EXPECT_TRUE(std::is_sorted(graph.begin(), graph.end()));
    EXPECT_EQ(std::count(graph.begin(), graph.end(), k + 3), 1);
    EXPECT_EQ(std::count(graph.begin(), graph.end(), k), 1);  // the reading, not the late one

    // Older than everything graphed: stored, not graphed.
    KVHRRecorder fresh(loop);
    fresh.hrAddValues({HrValue(kT0 + 100, 80), HrValue(kT0 + 101, 81)});
    fresh.hrAddValues({HrValue(kT0 + 50, 70)});
    EXPECT_EQ(times(fresh.hrValsToSave()), (std::vector<double>{50, 100, 101}));
    EXPECT_EQ(times(fresh.hrValsToGraph()), (std::vector<double>{100, 101}));
}

TEST_F(KVHRRecorderTest, TheGraphKeepsFiveMinutesAndOneSampleOlder) {
    readings(kT0, 302);  // 0 .. 301
    const auto graph = recorder.hrValsToGraph();
    ASSERT_FALSE(graph.empty());
    EXPECT_EQ(graph.front().tm, kT0);
    EXPECT_EQ(graph[1].tm, kT0 + 1);
    readings(kT0 + 302, 1);
    EXPECT_EQ(recorder.hrValsToGraph().front().tm, kT0 + 1);
}

TEST_F(KVHRRecorderTest, ARangeStartingInsideARowGivesTheWholeRowAndNothingStoredGivesTheBuffer) {
    readings(kT0, kRow + 5);
    const auto inside = recorder.hrLoadFromTime(kT0 + 2, kT0 + 3);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->front().tm, kT0);
    EXPECT_EQ(inside->back().tm, kT0 + kRow);  // the row, and no buffered sample after 3

    KVHRRecorder empty(loop);
    empty.hrOpenDb(dir.path(), KV_BUNDLE_DIR);  // the same store, read from a range with no row
    empty.hrAddValues({HrValue(kT0 + 500, 90), HrValue(kT0 + 501, 91), HrValue(kT0 + 502, 92)});
    // With no row read, the buffer up to the range's end answers.
    const auto buffered = empty.hrLoadFromTime(kT0 + 501, kT0 + 501.5);
    ASSERT_TRUE(buffered);
    EXPECT_EQ(times(*buffered), (std::vector<double>{500, 501}));
}

// A write that fails keeps the samples for the next flush (without any store they go).
TEST_F(KVHRRecorderTest, AFailedInsertKeepsTheSamples) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "kvhr.db3").string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE hr RENAME TO hr_away", nullptr, nullptr, nullptr),
              SQLITE_OK);
    readings(kT0, 62);
    EXPECT_EQ(recorder.hrValsToSave().size(), 62u);
    EXPECT_EQ(recorder.hrLastTimeSaved(), 0);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE hr_away RENAME TO hr", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    recorder.hrCloseDb();
    recorder.hrOpenDb(dir.path(), KV_BUNDLE_DIR);
    recorder.hrSave();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(std::stod(rows()[0][1]) - std::stod(rows()[0][0]), 61);
    EXPECT_TRUE(recorder.hrValsToSave().empty());

    recorder.hrCloseDb();
    readings(kT0 + 100, 3);
    recorder.hrSave();
    EXPECT_TRUE(recorder.hrValsToSave().empty());
    EXPECT_EQ(recorder.hrLastTimeSaved(), kT0 + 102);
}

// Quitting, or opening the store again, writes the buffer first: its last seconds are not lost.
TEST_F(KVHRRecorderTest, ClosingOrEndingStoresTheBufferedSamples) {
    readings(kT0, kRow);
    ASSERT_TRUE(rows().empty());
    recorder.hrCloseDb();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(std::stod(rows()[0][1]) - std::stod(rows()[0][0]), kRow - 1);

    recorder.hrOpenDb(dir.path(), KV_BUNDLE_DIR);
    readings(kT0 + 100, kRow);
    recorder.hrOpenDb(dir.path(), KV_BUNDLE_DIR);
    EXPECT_EQ(rows().size(), 2u);
    {
        KVHRRecorder ending(loop);
        ending.hrOpenDb(dir.path(), KV_BUNDLE_DIR);
        ending.hrAddValues({HrValue(kT0 + 200, 90), HrValue(kT0 + 201, 91)});
    }
    ASSERT_EQ(rows().size(), 3u);
    const auto loaded = recorder.hrLoadFromTime(kT0, kT0 + 300);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), 2u * kRow + 2u);
}

TEST_F(KVHRRecorderTest, ARecentValueMakesTheRecordingActive) {
    EXPECT_FALSE(recorder.hasRecentValue(kT0));
    readings(kT0, 1);
    EXPECT_TRUE(recorder.hasRecentValue(kT0 + 59));
    EXPECT_FALSE(recorder.hasRecentValue(kT0 + 60));
    recorder.clearLastVal();
    EXPECT_FALSE(recorder.hasRecentValue(kT0 + 1));
}

}  // namespace
