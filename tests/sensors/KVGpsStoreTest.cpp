/*
 * Saves batches of points into a gps.db3 in a temporary directory and reads time ranges back into
 * a GpsCombo, comparing the times that return. Each saved batch becomes one row, so the cases turn
 * on which rows a range touches and which of their points it keeps. Two cases open the database
 * directly, one to look at a row's columns and one to make an insert fail. Times are seconds from
 * the start of 2001 in UTC, and the local zone is set only to prove it does not disturb them.
 */
#include "Classes/sensors/KVGpsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/entities/GpsCombo.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/SensorStoresCheck.h"

namespace {

// 2026-03-29 00:30 UTC: half an hour before Central Europe moves its clocks forward.
constexpr double kBeforeSpring = 796437000;

// A zigzag the thinning keeps whole: a point every 2 s from `start`, `count` points.
std::vector<KVLocation> gpsZigzag(double start, int count) {
    std::vector<KVLocation> out;
    // The last point lies at start + 2 * (count - 1), so 30 points span 58 s and not 60.
    for (int i = 0; i < count; ++i)
        out.emplace_back(start + 2 * i, 48 + i * 2e-5, 11 + (i % 2) * 3e-5, 500 + i);
    return out;
}

std::vector<double> gpsTimes(GpsCombo& track) {
    std::vector<double> out;
    // Rounded to tenths of a second, so that the tests can compare with exact times even if
    // storing costs a little precision.
    for (const auto& l : track.locationsFromTime(0, 0)) out.push_back(std::round(l.time * 10) / 10);
    return out;
}

class KVGpsStoreTest : public ::testing::Test {
  protected:
    KVGpsStoreTest() : savedZone_(fnd::TimeZone::current().id()) {
        store.gpsOpenDb(dir.path(), KV_BUNDLE_DIR);
    }
    // The store is closed before its files are checked, and the directory still exists then
    // because members go after this body. The zone is process-wide, so it is put back for the
    // tests that follow.
    ~KVGpsStoreTest() override {
        store.gpsCloseDb();
        kvtest::expectSensorStoresHold(dir.path());
        fnd::TimeZone::setCurrent(savedZone_);
    }
    void save(double start, int count) {
        auto vals = gpsZigzag(start, count);
        // A successful save empties the vector it was given; points still in it would mean the row
        // was not written.
        store.gpsSave(vals, nullptr);
        ASSERT_TRUE(vals.empty());
    }
    size_t rowCount() {
        return kvtest::storedRows((dir / "gps.db3").string(), "SELECT dtstart FROM gps").size();
    }

    kvtest::TempDir dir;
    KVGpsStore store;

  private:
    std::string savedZone_;
};

}  // namespace

TEST_F(KVGpsStoreTest, RangeKeepsThePointsOfOverlappingRowsFromItsStart) {
    ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin"));
    save(kBeforeSpring, 30);        // 00:30 to 00:31 UTC
    save(kBeforeSpring + 600, 30);  // 00:40 to 00:41 UTC
    GpsCombo track;
    store.gpsCombo(&track, kBeforeSpring + 20, kBeforeSpring + 610);
    const auto times = gpsTimes(track);
    // From the first row come +20 to +58, 20 points; from the second +600 to +608, 5 points. The
    // point at +610 is missing because the range excludes its end.
    ASSERT_EQ(times.size(), 20u + 5u);
    EXPECT_DOUBLE_EQ(times.front(), kBeforeSpring + 20);
    EXPECT_DOUBLE_EQ(times.back(), kBeforeSpring + 608);

    // A range after the first row's end does not read it.
    store.gpsCombo(&track, kBeforeSpring + 59, kBeforeSpring + 601);
    EXPECT_EQ(gpsTimes(track), std::vector<double>{kBeforeSpring + 600});
}

// A batch can span long (the signal came back after a while); a range near its end still finds
// it, also when the store was read before the batch was written.
TEST_F(KVGpsStoreTest, ALongRowIsFoundFromARangeNearItsEnd) {
    GpsCombo track;
    store.gpsCombo(&track, kBeforeSpring, kBeforeSpring + 10);
    std::vector<KVLocation> hour;
    for (int i = 0; i < 7; ++i)
        hour.emplace_back(kBeforeSpring + 600 * i, 48 + i * 1e-3, 11 + (i % 2) * 1e-3, 500);
    // One row from 0 to +3600 s: the range below starts 3500 s after the row does, yet must still
    // get its last point.
    store.gpsSave(hour, nullptr);
    save(kBeforeSpring + 4000, 5);
    store.gpsCombo(&track, kBeforeSpring + 3500, kBeforeSpring + 4003);
    EXPECT_EQ(gpsTimes(track), (std::vector<double>{kBeforeSpring + 3600, kBeforeSpring + 4000,
                                                    kBeforeSpring + 4002}));
}

TEST_F(KVGpsStoreTest, RowsOnBothSidesOfAClockChangeLoadBack) {
    ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin"));
    const double change = kBeforeSpring + 1800;  // 02:00 local becomes 03:00
    save(change - 50, 20);                       // 01:59:10 to 01:59:48 local
    save(change + 10, 20);                       // 03:00:10 to 03:00:48 local
    EXPECT_EQ(rowCount(), 2u);
    GpsCombo track;
    store.gpsCombo(&track, change - 60, change + 60);
    // The neighbours at the change are 22 s apart, though local clocks show over an hour between
    // them.
    const auto times = gpsTimes(track);
    ASSERT_EQ(times.size(), 40u);
    EXPECT_DOUBLE_EQ(times[19], change - 12);
    EXPECT_DOUBLE_EQ(times[20], change + 10);
}

TEST_F(KVGpsStoreTest, ABatchThatThinsToOnePointIsStoredWithEmptyValues) {
    std::vector<KVLocation> one{KVLocation(kBeforeSpring, 48, 11, 500)};
    store.gpsSave(one, nullptr);
    const auto rows = kvtest::storedRows((dir / "gps.db3").string(),
                                         "SELECT typeof(vals), length(vals), lat FROM gps");
    // The row's vals is an empty text and not NULL, so the single point has to come back from the
    // other columns, such as lat.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"text", "0", "48.0"}));
    GpsCombo track;
    store.gpsCombo(&track, kBeforeSpring - 1, kBeforeSpring + 1);
    EXPECT_EQ(gpsTimes(track), std::vector<double>{kBeforeSpring});
}

// The insert that fails keeps its points for the next save.
TEST_F(KVGpsStoreTest, AFailedInsertKeepsThePoints) {
    // A second connection to the same file renames the table under the open store, so the insert
    // finds no gps table. The name is restored before the retry, which saves the same vector; one
    // row at the end shows that the failed try left nothing behind.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "gps.db3").string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE gps RENAME TO gps_away", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto vals = gpsZigzag(kBeforeSpring, 10);
    store.gpsSave(vals, nullptr);
    EXPECT_EQ(vals.size(), 10u);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE gps_away RENAME TO gps", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    store.gpsSave(vals, nullptr);
    EXPECT_TRUE(vals.empty());
    EXPECT_EQ(rowCount(), 1u);
}
