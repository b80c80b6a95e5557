/*
 * Checks the measurement store's cache against the msr table: which dates are cached, which saves
 * reach the table, and how lookups combine the two. Dated values are cached from thirty days back
 * up to the end of today, while profile values carry the date 1.0 and are cached regardless of the
 * window. Rows inserted with SQL bypass the cache, so tests that need them cached insert them
 * before msrLoadCache. msrSave reports whether it wrote, and msrSaveInCache returns a code that
 * also tells when the date is outside the window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "tests/data/MsrDbFixture.h"

namespace fs = std::filesystem;

namespace {

class MsrCache : public kvtest::MsrDbFixture {
  protected:
    // Built on the constant kNow, so it stays the same when a test advances the clock.
    fnd::AbsTime today() const { return WsUtils::dateRemoveTime(kNow); }
    fnd::AbsTime daysBack(double n) const { return today() - n * kDay; }

    static Msr msr(int idn, fnd::AbsTime date, double val, int src = 0, int units = 1) {
        Msr m;
        m.idn = idn;
        m.date = date;
        m.val = val;
        m.src = src;
        m.units = units;
        return m;
    }

    // Writes the row behind the store's back: neither the cache nor the property cmpmsrout
    // changes.
    void insertRow(int idn, fnd::AbsTime date, double val, int src = 0) {
        kv->sqlExecStatement("INSERT INTO msr (dt,idn,val,units,src,conf) VALUES (" + stored(date) +
                             "," + std::to_string(idn) + "," + std::to_string(val) + ",1," +
                             std::to_string(src) + ",'')");
    }

    int rows(int idn) { return count("SELECT COUNT(*) FROM msr WHERE idn=" + std::to_string(idn)); }
    // An empty text means that the property has never been set, which differs from "0".
    std::string cmpFlag() { return kv->dbPropRead("cmpmsrout").value_or(""); }
};

TEST_F(MsrCache, WindowRunsFromThirtyDaysBackToTomorrow) {
    EXPECT_EQ(kv->measurements().msrCacheBounds(), timeRangeMake(daysBack(30), today() + kDay));
    struct Case {
        double daysBack;
        bool cached;
    } cases[] = {{31, false}, {30, true}, {29, true}, {0, true}, {-1, false}};
    for (const Case& c : cases) insertRow(0, daysBack(c.daysBack), 70 + c.daysBack);
    insertRow(0, 1.0, 75);
    kv->measurements().msrLoadCache();
    const MeasurementStore::MsrList& list = *kv->measurements().msrCache().at(0);
    // Three of the five dates lie in the window, and the row dated 1.0 comes on top. The lower
    // bound is included; the upper bound, tomorrow's midnight, is not.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->date, 1.0);
    EXPECT_EQ(list[1]->date, daysBack(30));
    EXPECT_EQ(list[3]->date, today());
    for (const Case& c : cases) {
        int result = kv->measurements().msrSaveInCache(msr(1, daysBack(c.daysBack), 40));
        EXPECT_EQ(result,
                  c.cached ? MeasurementStore::kMsrWritten : MeasurementStore::kMsrNotCached)
            << c.daysBack;
    }
    // The two dates outside the window were not written to the table either: kMsrNotCached leaves
    // the saving to the caller.
    EXPECT_EQ(rows(1), 3);

    // The window follows the clock, not the day the cache was loaded.
    clock.advance(kDay);
    // A day later the lower bound is 29 days before the original date, without a new msrLoadCache.
    EXPECT_EQ(kv->measurements().msrCacheBounds().from, daysBack(29));
}

TEST_F(MsrCache, DeleteTakesTheSavedValueBack) {
    kv->measurements().msrLoadCache();
    EXPECT_EQ(kv->measurements().msrSaveInCache(msr(0, today(), 80, 1)),
              MeasurementStore::kMsrWritten);
    EXPECT_EQ(rows(0), 1);
    EXPECT_TRUE(kv->measurements().msrLoad(0, today()));
    // The value is found by id and date alone; val and src differ from the saved ones here.
    kv->measurements().msrDeleteInCache(msr(0, today(), 0));
    EXPECT_FALSE(kv->measurements().msrLoad(0, today()));
    EXPECT_EQ(rows(0), 0);
    // Neither this save of an imported value nor the delete sets the property.
    EXPECT_EQ(cmpFlag(), "");
}

TEST_F(MsrCache, UpdateOfCachedValueIsWritten) {
    insertRow(0, daysBack(3), 80, 1);
    kv->measurements().msrLoadCache();
    EXPECT_EQ(kv->measurements().msrSaveInCache(msr(0, daysBack(3), 81.25, 1)),
              MeasurementStore::kMsrWritten);
    EXPECT_EQ(kv->measurements().msrLoad(0, daysBack(3))->val, 81.25);
    EXPECT_EQ(kv->measurements().msrCache().at(0)->size(), 1u);
    // 81.25 has an exact binary form, so comparing it with = works in SQL and in the test.
    EXPECT_EQ(count("SELECT COUNT(*) FROM msr WHERE val=81.25 AND dt=" + stored(daysBack(3))), 1);
    EXPECT_EQ(rows(0), 1);
}

TEST_F(MsrCache, ImportedValueNeverReplacesEnteredOne) {
    kv->measurements().msrLoadCache();
    // One date lies inside the window and one outside, because the rule must hold for values found
    // in the cache and for those only in the table.
    for (double date : {daysBack(2), daysBack(60)}) {
        ASSERT_TRUE(kv->measurements().msrSave(msr(0, date, 80, 0)));
        EXPECT_FALSE(kv->measurements().msrSave(msr(0, date, 85, 1)));
        // For the date 60 days back the result is also kMsrNothingToWrite, not kMsrNotCached: the
        // entered value in the table is respected before the window matters.
        EXPECT_EQ(kv->measurements().msrSaveInCache(msr(0, date, 85, 1)),
                  MeasurementStore::kMsrNothingToWrite);
        EXPECT_EQ(kv->measurements().msrLoad(0, date)->val, 80);
    }
    ASSERT_TRUE(kv->measurements().msrSave(msr(1, daysBack(2), 30, 1)));
    // The other way round an entered value (src 0) replaces the imported one (src 1), in the same
    // row.
    EXPECT_TRUE(kv->measurements().msrSave(msr(1, daysBack(2), 31, 0)));
    EXPECT_EQ(kv->measurements().msrLoad(1, daysBack(2))->src, 0);
    EXPECT_EQ(rows(1), 1);
    // The older value is stored but stays out of the cache.
    EXPECT_EQ(kv->measurements().msrCache().at(0)->size(), 1u);
}

TEST_F(MsrCache, EqualValueWritesNothing) {
    kv->measurements().msrLoadCache();
    ASSERT_TRUE(kv->measurements().msrSave(msr(0, daysBack(1), 80)));
    EXPECT_EQ(cmpFlag(), "1");
    kv->dbProp("cmpmsrout", "0");
    // A difference of 0.0005 counts as equal, so nothing is written and the property keeps the "0"
    // set above.
    EXPECT_FALSE(kv->measurements().msrSave(msr(0, daysBack(1), 80.0005)));
    EXPECT_EQ(cmpFlag(), "0");
    // The same value with other units is a change and is written.
    EXPECT_TRUE(kv->measurements().msrSave(msr(0, daysBack(1), 80.0005, 0, 0)));
    EXPECT_EQ(cmpFlag(), "1");
}

TEST_F(MsrCache, DerivedIdsLiveInCacheOnly) {
    kv->measurements().msrLoadCache();
    EXPECT_FALSE(kv->measurements().msrSave(msr(2010, today(), 60)));
    // The result speaks of the table only. The value did enter the cache, as the next line shows,
    // so kMsrNothingToWrite does not mean that the call had no effect.
    EXPECT_EQ(kv->measurements().msrSaveInCache(msr(2011, today(), 20)),
              MeasurementStore::kMsrNothingToWrite);
    EXPECT_EQ(kv->measurements().msrLoad(2011, today())->val, 20);
    kv->measurements().msrDeleteInCache(msr(2011, today(), 0));
    EXPECT_FALSE(kv->measurements().msrLoad(2011, today()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM msr"), 0);
}

TEST_F(MsrCache, ProfileZeroIsAValueDatedZeroIsNot) {
    insertRow(1001, 1.0, 0);
    insertRow(0, daysBack(2), 0);
    insertRow(0, daysBack(50), 0);
    kv->measurements().msrLoadCache();
    ASSERT_TRUE(kv->measurements().msrLoad(1001, 1.0));
    EXPECT_EQ(kv->measurements().msrLoad(1001, 1.0)->val, 0);
    // For dated measurements a stored 0 reads as no value, in the window as well as outside it.
    // The profile value 1001 is a real 0 but does not make its id a logged one.
    EXPECT_FALSE(kv->measurements().msrLoad(0, daysBack(2)));
    EXPECT_FALSE(kv->measurements().msrLoad(0, daysBack(50)));
    EXPECT_TRUE(kv->measurements().msrAllLoggedIds().empty());
    EXPECT_FALSE(kv->measurements().msrLast(0));
    EXPECT_EQ(kv->measurements().msrLatest(0, 0), 0);
}

TEST_F(MsrCache, LastAndLatestMergeCacheAndTable) {
    insertRow(0, daysBack(40), 90);
    insertRow(0, 1.0, 99);
    kv->measurements().msrLoadCache();
    kv->measurements().msrSaveInCache(msr(0, daysBack(5), 85, 1));
    ASSERT_TRUE(kv->measurements().msrLast(0));
    EXPECT_EQ(kv->measurements().msrLast(0)->val, 85);
    // A date of 0 sets no upper limit; any other date is an inclusive limit.
    EXPECT_EQ(kv->measurements().msrLatest(0, 0), 85);
    EXPECT_EQ(kv->measurements().msrLatest(0, daysBack(5)), 85);
    // Nothing in the cache is old enough, so the value 40 days back comes from the table.
    EXPECT_EQ(kv->measurements().msrLatest(0, daysBack(6)), 90);
    // Before the oldest dated value the result is 0. The profile row dated 1.0 with 99 is not
    // used, though its date is earlier.
    EXPECT_EQ(kv->measurements().msrLatest(0, daysBack(41)), 0);

    // A value stored beyond the window is newer than anything cached.
    insertRow(0, today() + 3 * kDay, 70);
    // The row was added after loading and lies past the window, so only a look into the table can
    // find it. With today as the limit, the cached 85 wins again.
    EXPECT_EQ(kv->measurements().msrLast(0)->val, 70);
    EXPECT_EQ(kv->measurements().msrLast(0)->date, today() + 3 * kDay);
    EXPECT_EQ(kv->measurements().msrLatest(0, 0), 70);
    EXPECT_EQ(kv->measurements().msrLatest(0, today()), 85);
    EXPECT_EQ(kv->measurements().msrAllLoggedIds(), std::vector<int>{0});
}

TEST_F(MsrCache, DeleteAllRemovesValuesGoalsAndPictures) {
    kv->measurements().msrLoadCache();
    insertRow(0, daysBack(60), 80);
    kv->sqlExecStatement("INSERT INTO msrgoal (msr,startval) VALUES (0,80)");
    kv->sqlExecStatement("INSERT INTO msrpic (id,msr,dt) VALUES (1,0,0)");
    kv->measurements().msrSaveInCache(msr(0, today(), 81));
    kv->measurements().msrDeleteInCache(msr(1, today(), 0));
    const fs::path pics = kv->fileInfo()->pathPics();
    // The temporary stream creates an empty file and closes it at once.
    for (const char* name : {"msr1.jpg", "MSR1s.jpg", "mex1_1.jpg"}) std::ofstream(pics / name);
    kv->measurements().msrDeleteAll();
    // The map itself is empty, not just the lists in it.
    EXPECT_TRUE(kv->measurements().msrCache().empty());
    EXPECT_EQ(count("SELECT (SELECT COUNT(*) FROM msr)+(SELECT COUNT(*) FROM msrgoal)+"
                    "(SELECT COUNT(*) FROM msrpic)"),
              0);
    EXPECT_EQ(cmpFlag(), "1");
    EXPECT_FALSE(fs::exists(pics / "msr1.jpg"));
    // The file name matches regardless of upper or lower case, while the mex picture with the same
    // number stays.
    EXPECT_FALSE(fs::exists(pics / "MSR1s.jpg"));
    EXPECT_TRUE(fs::exists(pics / "mex1_1.jpg"));
}

TEST_F(MsrCache, OpeningWithTheirOptionsLoadsGoalsAndCache) {
    insertRow(0, daysBack(1), 80);
    kv->sqlExecStatement("INSERT INTO msrgoal (msr,startval) VALUES (0,85)");
    kv->openUDbWithOptions(KVModel::OpenMuscles);
    // Goals and cache are loaded only when their option bits are given, so the rows above have no
    // effect yet and the goal still shows its default of 0.
    EXPECT_TRUE(kv->measurements().msrCache().empty());
    EXPECT_EQ(kv->measurements().msrgoalsRef()[0].startval, 0);
    kv->openUDbWithOptions(KVModel::OpenMsrGoals | KVModel::OpenMsrCache);
    EXPECT_EQ(kv->measurements().msrCache().at(0)->size(), 1u);
    EXPECT_EQ(kv->measurements().msrgoalsRef()[0].startval, 85);
}

}  // namespace
