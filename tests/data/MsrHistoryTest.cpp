/*
 * Tests the measurement logs that MeasurementStore builds from two sources, the msr table and a
 * cache of recent rows. insertRow writes to the table past the cache, so msrLoadCache must follow
 * where a recent row is to be seen through the cache; saveInCache does the opposite and leaves the
 * table alone. The tests then read merged, averaged, combined and paired logs and compare their
 * dates and values with figures worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "tests/data/MsrDbFixture.h"

namespace {

class MsrHistory : public kvtest::MsrDbFixture {
  protected:
    // Local midnight of kNow's day plus n times 86400 seconds. Berlin's clocks go forward on 29
    // March 2026, so from day(-78) back the result is 23:00 of the evening before, not midnight.
    fnd::AbsTime day(double n) const { return WsUtils::dateRemoveTime(kNow) + n * kDay; }

    void insertRow(int idn, fnd::AbsTime date, double val) {
        kv->sqlExecStatement("INSERT INTO msr (dt,idn,val,units,src) VALUES (" + stored(date) +
                             "," + std::to_string(idn) + "," + std::to_string(val) + ",1,0)");
    }

    void saveInCache(int idn, fnd::AbsTime date, double val) {
        Msr m;
        m.idn = idn;
        m.date = date;
        m.val = val;
        m.units = 1;
        ASSERT_EQ(kv->measurements().msrSaveInCache(m), MeasurementStore::kMsrWritten);
    }

    static std::vector<double> dates(const MsrLog& log) {
        std::vector<double> out;
        for (const DatedVals& r : log) out.push_back(r.date);
        return out;
    }

    // In a measurement's DatedVals slot 1 holds the value and slot 2 the units, as record() fills
    // them.
    static std::vector<double> values(const MsrLog& log) {
        std::vector<double> out;
        for (const DatedVals& r : log) out.push_back(r.getVals()[1]);
        return out;
    }

    static DatedVals record(double date, double val) {
        DatedVals r;
        r.date = date;
        r.getVals()[1] = val;
        r.getVals()[2] = 1;
        return r;
    }
};

TEST_F(MsrHistory, LogAcrossWindowEdgesHasNoGapOrRepeat) {
    for (double n : {-60.0, -31.0, -30.0, -10.0, 0.0, 1.0, 5.0}) insertRow(0, day(n), 70 - n);
    // Two rows that no log below may show: a value of 0, and a date of 1.0, which stays out even
    // when the range has no start.
    insertRow(0, day(-20), 0);
    insertRow(0, 1.0, 99);
    kv->measurements().msrLoadCache();
    saveInCache(0, day(-5), 66);  // not yet in the table

    MsrLog log;
    kv->measurements().loadLogsOfMsr(0, log, day(-90), day(10));
    EXPECT_EQ(dates(log), (std::vector<double>{day(-60), day(-31), day(-30), day(-10), day(-5),
                                               day(0), day(1), day(5)}));
    EXPECT_EQ(log[4].getVals()[1], 66);
    EXPECT_EQ(log[4].getVals()[2], 1);

    // The end is exclusive: {-90, -30} stops at -31, and {-30, 1} takes -30 but not 1. A 0 is
    // passed on as time 0, meaning no bound, so day 0 itself can't serve as a bound here.
    struct Case {
        double from, to;
        std::vector<double> days;
    } cases[] = {
        {-90, -30, {-60, -31}},                        // before the window: the table alone
        {-30, 1, {-30, -10, -5, 0}},                   // inside the window: the cache alone
        {-10, 6, {-10, -5, 0, 1, 5}}, {1, 0, {1, 5}},  // open end: a year ahead
        {0, -30, {-60, -31}},
    };
    for (const Case& c : cases) {
        std::vector<double> expected;
        for (double n : c.days) expected.push_back(day(n));
        MsrLog part;
        kv->measurements().loadLogsOfMsr(0, part, c.from ? day(c.from) : 0, c.to ? day(c.to) : 0);
        EXPECT_EQ(dates(part), expected) << c.from << ".." << c.to;
    }
}

TEST_F(MsrHistory, AverageFatInterpolatesEachMethodBetweenItsOwnValues) {
    insertRow(18, day(-60), 20);
    insertRow(18, day(-40), 24);
    insertRow(101, day(-50), 30);
    insertRow(102, day(-45), 0);
    kv->measurements().msrLoadCache();
    MsrLog avg = kv->measurements().msrlogAvgFatFromDate(0, 0);
    EXPECT_EQ(dates(avg), (std::vector<double>{day(-60), day(-50), day(-40)}));
    // At day -50 the tape value on its line (22) joins the skinfold value.
    ASSERT_EQ(avg.size(), 3u);
    // Day -50 gives (22 + 30) / 2 = 26. A method is not carried on outside its own values, so days
    // -60 and -40 keep 20 and 24 alone, and the 0 at day -45 adds no date.
    const double expected[] = {20, 26, 24};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(avg[i].getVals()[1], expected[i], 1e-9);
}

TEST_F(MsrHistory, CombineInterpolatesAndCarriesTheShorterLogOn) {
    MsrLog fat = {record(day(-6), 20)};
    insertRow(0, day(-10), 80);
    insertRow(0, day(-1), 90);
    kv->measurements().msrLoadCache();
    MsrLog lean = kv->measurements().msrlogLeanBMFromDate(0, 0, fat);
    ASSERT_EQ(dates(lean), (std::vector<double>{day(-10), day(-6), day(-1)}));
    // The fat log's one value stands in before and after it; at day -6 the weight is on its
    // line.
    const double weightAtFat = 80 + 10 * 4.0 / 9;
    // 80 less 20% is 64, and 90 less 20% is 72. At day -6 the weight is 84.44, of which 67.56 is
    // lean and 16.89 fat.
    EXPECT_DOUBLE_EQ(lean[0].getVals()[1], 64);
    EXPECT_NEAR(lean[1].getVals()[1], weightAtFat * 0.8, 1e-9);
    EXPECT_EQ(lean[1].getVals()[2], 1);
    EXPECT_EQ(lean[1].getVals()[3], 0);
    EXPECT_DOUBLE_EQ(lean[2].getVals()[1], 72);
    MsrLog fatMass = kv->measurements().msrlogBFatMFromDate(0, 0, fat);
    EXPECT_NEAR(fatMass[1].getVals()[1], weightAtFat * 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(fatMass[2].getVals()[1], 18);
    // A body fat measured after the last weight takes that weight.
    MsrLog laterFat = {record(day(1), 25)};
    EXPECT_EQ(values(kv->measurements().msrlogBFatMFromDate(0, 0, laterFat)),
              (std::vector<double>{20, 22.5, 22.5}));
    // Without a body fat, or without a weight, there is no lean or fat mass.
    EXPECT_TRUE(kv->measurements().msrlogLeanBMFromDate(0, 0, {}).empty());
    EXPECT_TRUE(kv->measurements().msrlogBFatMFromDate(day(2), 0, laterFat).empty());

    MsrLog viaId;
    // Id 2010 gives the same lean mass, but takes body fat from stored rows, below those of id
    // 100, instead of from a log passed in.
    kv->measurements().msrlog(2010, 0, 0, viaId, nullptr, nullptr);
    EXPECT_TRUE(viaId.empty());  // no body-fat values stored
    insertRow(100, day(-6), 20);
    kv->measurements().msrLoadCache();
    kv->measurements().msrlog(2010, 0, 0, viaId, nullptr, nullptr);
    ASSERT_EQ(viaId.size(), 3u);
    EXPECT_DOUBLE_EQ(viaId[1].getVals()[1], lean[1].getVals()[1]);
}

TEST_F(MsrHistory, PairedMeasurementGivesBothSidesAndTheirAverage) {
    insertRow(3, day(-90), 40);
    insertRow(3, day(-70), 44);
    insertRow(4, day(-80), 42);
    MsrLog left, right, avg;
    // All rows are older than the cached window, so no msrLoadCache is needed. Day -90 averages 40
    // with the right side's 42 standing in, and day -80 averages the left side's interpolated 42
    // with 42.
    kv->measurements().msrlog(3, 0, 0, left, &right, &avg);
    EXPECT_EQ(values(left), (std::vector<double>{40, 44}));
    EXPECT_EQ(values(right), (std::vector<double>{42}));
    ASSERT_EQ(avg.size(), 3u);
    EXPECT_NEAR(avg[0].getVals()[1], 41, 1e-9);
    EXPECT_NEAR(avg[1].getVals()[1], 42, 1e-9);
    // After the right side's last value that value stands in.
    EXPECT_NEAR(avg[2].getVals()[1], 43, 1e-9);
    // A right-side id has no pair of its own.
    kv->measurements().msrlog(4, 0, 0, left, &right, &avg);
    // Both held values from the call before, so they must have been cleared.
    EXPECT_TRUE(right.empty());
    EXPECT_TRUE(avg.empty());
}

TEST_F(MsrHistory, PairMeasuredOnOneSideOrLaterOnOneSideKeepsEveryDate) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> leftDaysValues, rightDaysValues;
        std::vector<double> avgDays, avgValues;
    } cases[] = {
        {"left only", {{-14, 30}, {0, 31}}, {}, {-14, 0}, {30, 31}},
        {"right only", {}, {{-14, 29}}, {-14}, {29}},
        {"right first, left later", {{0, 36}}, {{-5, 34}}, {-5, 0}, {35, 35}},
    };
    for (const Case& c : cases) {
        kv->sqlExecStatement("DELETE FROM msr WHERE idn IN (5,6)");
        for (auto [n, v] : c.leftDaysValues) insertRow(5, day(n), v);
        for (auto [n, v] : c.rightDaysValues) insertRow(6, day(n), v);
        // The rows were deleted and inserted past the cache, so it is rebuilt for each case;
        // otherwise the last case's values would remain in it.
        kv->measurements().msrLoadCache();
        MsrLog left, right, avg;
        kv->measurements().msrlog(5, 0, 0, left, &right, &avg);
        std::vector<double> expectedDates;
        for (double n : c.avgDays) expectedDates.push_back(day(n));
        EXPECT_EQ(dates(avg), expectedDates) << c.name;
        EXPECT_EQ(values(avg), c.avgValues) << c.name;
    }
}

TEST_F(MsrHistory, WeightAroundExercisesFallsBackToNearestValue) {
    insertRow(0, day(-60), 80);
    insertRow(0, day(-20), 82);
    kv->measurements().msrLoadCache();
    // An earlier value wins over a later one whatever the distance: for {-30, -25} day -60 is
    // taken, though day -20 is only 5 days after the range.
    struct Case {
        double from, to, expectedDay, expectedVal;
    } cases[] = {
        {-60, -60, -60, 80},   // the whole last day counts
        {-50, -40, -60, 80},   // nearest earlier
        {-30, -25, -60, 80},   // the earlier table value beats nothing cached before
        {-19, -10, -20, 82},   // nearest earlier from the cache
        {-100, -90, -60, 80},  // nothing earlier: nearest later
    };
    for (const Case& c : cases) {
        MsrLog log = kv->measurements().msrForExs(0, day(c.from), day(c.to));
        ASSERT_EQ(log.size(), 1u) << c.from;
        EXPECT_EQ(log[0].date, day(c.expectedDay)) << c.from;
        EXPECT_EQ(log[0].getVals()[1], c.expectedVal) << c.from;
    }
    // The row dated 1.0, which the logs leave out, does count here as the nearest earlier value.
    insertRow(0, 1.0, 75);
    MsrLog log = kv->measurements().msrForExs(0, day(-100), day(-90));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].getVals()[1], 75);
    EXPECT_TRUE(kv->measurements().msrForExs(5, day(-100), day(-90)).empty());
}

TEST_F(MsrHistory, FirstDateTakesEarlierOfCacheAndTable) {
    EXPECT_EQ(kv->measurements().msrlogFirstDateForMsr(0), 0);
    insertRow(0, 1.0, 75);
    kv->measurements().msrLoadCache();
    saveInCache(0, day(-3), 80);
    // The row dated 1.0 doesn't count as a first date.
    EXPECT_EQ(kv->measurements().msrlogFirstDateForMsr(0), day(-3));
    insertRow(0, day(-40), 80);
    // The cache is not reloaded: the new earliest row is found in the table itself.
    EXPECT_EQ(kv->measurements().msrlogFirstDateForMsr(0), day(-40));
}

}  // namespace
