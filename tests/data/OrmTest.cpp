/*
 * Tests the figures stored with each logged move: estimated and actual one-repetition maximums,
 * total weight, and the least and greatest weights and repetitions. logMove writes rows by direct
 * SQL, often with figures that don't match the sets; the stores then recalculate, and column reads
 * a figure back, so a wrong figure that stays shows that its row was not touched. The expected
 * estimates equal weight / (1.0278 - 0.0278 x reps): 10 repetitions at 100 give 100 / 0.7498 =
 * 133.3689.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "tests/data/MsrDbFixture.h"

namespace {

// Sets of settype 1 are left out of the recalculated figures: neither 5 x 200 nor 20 x 10 shows up
// in an expected value below.
struct Set {
    double reps;
    double weight;
    int settype = 0;
};

class Orm : public kvtest::MsrDbFixture {
  protected:
    static constexpr int kEx = 9001;
    // Counts the whole body weight on top of the logged weight: 80 + 20 = 100.
    static constexpr int kBodyEx = 9002;

    void SetUp() override {
        MsrDbFixture::SetUp();
        kv->measurements().msrLoadCache();
        kv->sqlExecStatement("INSERT OR REPLACE INTO exercise (id,type,logvals,bdypcnt) VALUES (" +
                             std::to_string(kEx) + ",2,0,0)");
        kv->sqlExecStatement("INSERT OR REPLACE INTO exercise (id,type,logvals,bdypcnt) VALUES (" +
                             std::to_string(kBodyEx) + ",2,4096,100)");
    }

    // The limit the preferences would hold.
    void setLimit(std::int32_t limit) {
        // Captured by value, so the function stays valid after setLimit has returned.
        kv->readOrmMaxRepsFrom([limit] { return limit; });
    }

    fnd::AbsTime day(double n) const { return WsUtils::dateRemoveTime(kNow) + n * kDay; }

    // A logged move in kg with its stored figures and set rows; the session row comes with it.
    void logMove(fnd::AbsTime dt, int num, int ex, const std::string& figures,
                 const std::vector<Set>& sets, const std::string& storedDt = "") {
        const std::string t = storedDt.empty() ? stored(dt) : storedDt;
        kv->sqlExecStatement("INSERT OR IGNORE INTO wklog (dt) VALUES (" + t + ")");
        // figures must hold five values in this order: orm, ormact, ttlwgt, ttlrep, maxrep.
        kv->sqlExecStatement(
            "INSERT INTO exlog (dt,movenum,ex,wgtunit,orm,ormact,ttlwgt,ttlrep,"
            "maxrep) VALUES (" +
            t + "," + std::to_string(num) + "," + std::to_string(ex) + ",1," + figures + ")");
        int setnum = 0;
        for (const Set& s : sets) {
            kv->sqlExecStatement(
                "INSERT INTO exlogset (dt,movenum,setnum,settype,reps,weight) VALUES (" + t + "," +
                std::to_string(num) + "," + std::to_string(++setnum) + "," +
                std::to_string(s.settype) + "," + std::to_string(s.reps) + "," +
                std::to_string(s.weight) + ")");
        }
    }

    double column(const std::string& name, fnd::AbsTime dt, int num = 1) {
        // The fallback of -1 equals no figure expected in these tests.
        return kv->sqlDouble("SELECT " + name + " FROM exlog WHERE dt=" + stored(dt) +
                                 " AND movenum=" + std::to_string(num),
                             -1);
    }

    void saveWeight(fnd::AbsTime date, double kg) {
        Msr m;
        m.idn = 0;
        m.date = date;
        m.val = kg;
        m.units = 1;
        ASSERT_TRUE(kv->measurements().msrSave(m));
    }
};

TEST_F(Orm, UnchangedLimitWritesNothing) {
    // A file that never recorded its limit was computed with the default.
    kv->sqlExecStatement("DELETE FROM dbprops WHERE name='1rmmaxrep'");
    // With 10 x 100 the estimate would be 133.3689, so the 0 read back below shows that the row
    // was not recalculated.
    logMove(day(-1), 1, kEx, "0,0,1000,10,10", {{10, 100}});
    EXPECT_FALSE(kv->maximums().needUpdateOrmReps());
    kv->maximums().setOrmMaxRepsIfNeeded();
    EXPECT_FALSE(kv->dbPropRead("1rmmaxrep"));
    EXPECT_EQ(column("orm", day(-1)), 0);
}

TEST_F(Orm, LoweringTheLimitDropsLongSets) {
    logMove(day(-3), 1, kEx, "133.3689,0,1000,10,10", {{10, 100}});
    logMove(day(-2), 1, kEx, "133.3689,0,1800,18,10", {{8, 100}, {10, 100}, {5, 200, 1}});
    logMove(day(-1), 1, kEx, "999,0,800,8,8", {{8, 100}});
    // With a limit of 8 the 10 x 100 sets lose their estimate: day -3 falls to 0, and day -2 gets
    // 100 / 0.8054 = 124.1619 from its 8 x 100 set. Day -1 has no set longer than 8, so its row is
    // not recalculated and 999 stays.
    setLimit(8);
    EXPECT_TRUE(kv->maximums().needUpdateOrmReps());
    kv->maximums().setOrmMaxRepsIfNeeded();
    EXPECT_EQ(column("orm", day(-3)), 0);
    EXPECT_NEAR(column("orm", day(-2)), 124.1619, 5e-5);
    EXPECT_EQ(column("orm", day(-1)), 999);
    EXPECT_EQ(kv->dbPropRead("1rmmaxrep"), "8");
    EXPECT_FALSE(kv->maximums().needUpdateOrmReps());
}

TEST_F(Orm, RaisingTheLimitGivesLongSetsAnEstimate) {
    logMove(day(-1), 1, kEx, "0,0,720,12,12", {{12, 60}});
    setLimit(12);
    kv->maximums().setOrmMaxRepsIfNeeded();
    // Twelve repetitions now count: 60 / 0.6942 = 86.4304.
    EXPECT_NEAR(column("orm", day(-1)), 86.4304, 5e-5);
    EXPECT_EQ(kv->dbPropRead("1rmmaxrep"), "12");
}

TEST_F(Orm, CorrectedBodyWeightRecomputesBodyWeightExercise) {
    // 18:00 on the day of the weight, which is dated at midnight and so applies to this session.
    const fnd::AbsTime session = day(-60) + 18 * 3600;
    saveWeight(day(-60), 80);
    logMove(session, 1, kBodyEx, "0,0,0,10,10", {{10, 20}});
    kv->maximums().recalcBdyWgtExStatsFromDate(0, 0);
    EXPECT_NEAR(column("orm", session), 133.3689, 5e-5);
    EXPECT_NEAR(column("ttlwgt", session), 1000, 1e-9);
    EXPECT_NEAR(column("maxwgt", session), 100, 1e-9);

    // The second weight for the same date takes the place of 80: 90 + 20 = 110, times 10 is 1100.
    saveWeight(day(-60), 90);
    kv->maximums().recalcBdyWgtExStatsForDate(day(-60));
    EXPECT_NEAR(column("orm", session), 146.7058, 5e-5);
    EXPECT_NEAR(column("ttlwgt", session), 1100, 1e-9);
    EXPECT_NEAR(column("maxwgt", session), 110, 1e-9);
    EXPECT_EQ(kv->dbPropRead("1rmmaxrep"), "10");
}

TEST_F(Orm, NewWeightRecomputesOnlyMovesItWeighs) {
    saveWeight(day(-40), 70);
    saveWeight(day(-20), 90);
    const double hours = 10 * 3600;
    const fnd::AbsTime sessions[] = {day(-45), day(-40) + hours, day(-30), day(-20) + hours,
                                     day(-10)};
    for (fnd::AbsTime s : sessions) logMove(s, 1, kBodyEx, "1,0,1,10,10", {{10, 0}});
    // The new weight lies between those of day -40 and day -20, and recalculation covers the
    // sessions from the earlier weight up to the later one: the second session gives 70 x 10 =
    // 700, the third 80 x 10 = 800.
    saveWeight(day(-30), 80);
    kv->maximums().recalcBdyWgtExStatsForDate(day(-30));
    // A 0 marks a session that must keep its old figure of 1.
    const double recomputed[] = {0, 700, 800, 0, 0};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(column("ttlwgt", sessions[i]), recomputed[i] ? recomputed[i] : 1, 1e-9) << i;
    }
    // The whole log: before the first weight the first one counts.
    kv->maximums().recalcBdyWgtExStatsFromDate(0, 0);
    EXPECT_NEAR(column("ttlwgt", sessions[0]), 700, 1e-9);
    EXPECT_NEAR(column("ttlwgt", sessions[4]), 900, 1e-9);
}

TEST_F(Orm, NoBodyWeightWeighsNothing) {
    logMove(day(-5), 1, kBodyEx, "1,0,1,10,10", {{10, 20}});
    // With no weight stored the body counts as 0, which leaves 10 x 20 = 200.
    kv->maximums().recalcBdyWgtExStatsForDate(0);
    EXPECT_NEAR(column("ttlwgt", day(-5)), 200, 1e-9);
}

TEST_F(Orm, MinMaxRecalculationMatchesRowsByStoredTime) {
    // Without set rows both the least and the greatest repetitions come from ttlrep, 25.
    logMove(day(-3), 1, kEx, "0,0,0,25,0", {});
    logMove(day(-2), 1, kEx, "0,0,0,0,0", {{10, 50}, {8, 60}, {20, 10, 1}});
    // 02:30 on the night clocks go forward: a wall time that no instant has, so only the stored
    // value itself finds the row again.
    const std::string skipped = "796444200";
    // The value is 9218 days and 2.5 hours in seconds from the start of 2001, read as wall time.
    logMove(0, 1, kEx, "0,0,0,0,0", {{5, 40}}, skipped);
    kv->dbProp("1rmmaxrep", "9");
    kv->maximums().recalcMinMaxExStatsFromDate(0, 0);
    EXPECT_EQ(column("minrep", day(-3)), 25);
    EXPECT_EQ(column("maxrep", day(-3)), 25);
    // From 10 x 50 and 8 x 60: 500 + 480 = 980 in weight, and 18 repetitions.
    struct Case {
        const char* column;
        double value;
    } cases[] = {{"ttlwgt", 980}, {"minwgt", 50}, {"maxwgt", 60},
                 {"ttlrep", 18},  {"minrep", 8},  {"maxrep", 10}};
    for (const Case& c : cases) EXPECT_NEAR(column(c.column, day(-2)), c.value, 1e-9) << c.column;
    EXPECT_EQ(kv->sqlDouble("SELECT maxwgt FROM exlog WHERE dt=" + skipped, -1), 40);
    EXPECT_EQ(kv->dbPropRead("1rmmaxrep"), "9");
}

TEST_F(Orm, ActualMaximumsNewestFirstWithUnsetOnesMerged) {
    const double days[] = {-10, -8, -5, -3, -1};
    const double actual[] = {100, 0, 105, 0, 110};
    for (int i = 0; i < 5; ++i) {
        logMove(day(days[i]), 1, kEx, "0," + std::to_string(actual[i]) + ",0,0,0", {});
    }
    auto dates = [&](const std::vector<DatedVals>& list) {
        std::vector<double> out;
        for (const DatedVals& r : list) out.push_back(r.date);
        return out;
    };
    EXPECT_EQ(dates(kv->maximums().actOrmForEx(kEx, 0, 20)),
              (std::vector<double>{day(-1), day(-3), day(-5), day(-8), day(-10)}));
    EXPECT_EQ(dates(kv->maximums().actOrmForEx(kEx, day(-5), 1)),
              (std::vector<double>{day(-1), day(-3), day(-10)}));
    auto exact = kv->maximums().actOrmForEx(kEx, day(-1), 1);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].getVals()[0], 110);
    EXPECT_EQ(exact[0].tag, 1);

    // saveActOrms finds a move by its date and its tag, the move number. Slot 0 holds the actual
    // maximum, unlike the measurements, which use slot 1 for their value.
    DatedVals changed = exact[0];
    changed.getVals()[0] = 102.5;
    DatedVals other;
    other.date = day(-8);
    other.tag = 1;
    other.getVals()[0] = 100;
    kv->maximums().saveActOrms({changed, other}, kEx);
    EXPECT_EQ(column("ormact", day(-1)), 102.5);
    EXPECT_EQ(column("ormact", day(-8)), 100);
    EXPECT_TRUE(kv->maximums().actOrmExistsForEx(kEx));
    EXPECT_FALSE(kv->maximums().actOrmExistsForEx(kBodyEx));
    EXPECT_EQ(kv->maximums().exIdsWithActOrm(), std::set<int>{kEx});
}

TEST_F(Orm, BestEstimateOverDaysBeforeTheDay) {
    const fnd::AbsTime end = day(0) + 15 * 3600;
    // Three of the five are in range: the 200 falls on the day of end itself, though earlier in
    // it, and the 300 lies 91 days back. The best of the rest is 160, reached twice.
    logMove(day(0) + 3600, 1, kEx, "200,0,0,0,0", {});
    logMove(day(-1), 1, kEx, "150,0,0,0,0", {});
    logMove(day(-40), 1, kEx, "160,0,0,0,0", {});
    logMove(day(-90), 1, kEx, "160,0,0,0,0", {});
    logMove(day(-91), 1, kEx, "300,0,0,0,0", {});
    // The file's answer for one session, and a long page's from the estimates it read at once,
    // over a span reaching from before the window to after the day.
    const OrmHistory history = kv->maximums().ormHistory(day(-3), end + 2 * 86400, 90);
    // Day -4 is before the span that was read, so the history gives no answer at all, which
    // differs from an answer without estimates.
    EXPECT_FALSE(history.best({kEx}, day(-4), 90));
    const auto fromHistory = history.best({kEx, kBodyEx}, end, 90);
    ASSERT_TRUE(fromHistory);
    for (auto best : {kv->maximums().bestOrmForExIds({kEx, kBodyEx}, end, 90), *fromHistory}) {
        // kBodyEx has no moves and so gets no entry.
        ASSERT_EQ(best.size(), 1u);
        EXPECT_EQ(best[kEx].getVals()[0], 160);
        // Of equal estimates, the earliest.
        EXPECT_EQ(best[kEx].date, day(-90));
    }
}

TEST_F(Orm, StraySessionRowsGo) {
    logMove(day(-2), 1, kEx, "0,0,0,0,0", {});
    logMove(day(-1), 1, kEx, "0,0,0,0,0", {});
    // Leaves the session row of day -1 without moves; day -2 keeps its move and must stay.
    kv->sqlExecStatement("DELETE FROM exlog WHERE dt=" + stored(day(-1)));
    kv->log().exlogDeleteStrayWkLogs();
    EXPECT_EQ(count("SELECT COUNT(*) FROM wklog"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM wklog WHERE dt=" + stored(day(-2))), 1);
}

}  // namespace
