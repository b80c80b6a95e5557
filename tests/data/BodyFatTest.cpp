/*
 * Saves measurements by id and date, then checks which body fat values the measurement store
 * returns, in which order and with what fallbacks. The queries cover what was saved on a date, one
 * method's set on that date, and a prefilled set for a new entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "tests/data/MsrDbFixture.h"

namespace {

class BodyFat : public kvtest::MsrDbFixture {
  protected:
    void SetUp() override {
        MsrDbFixture::SetUp();
        // The base class has to set up kv before its cache can be loaded.
        kv->measurements().msrLoadCache();
    }

    void save(int idn, fnd::AbsTime date, double val) {
        Msr m;
        m.idn = idn;
        m.date = date;
        m.val = val;
        m.units = 1;
        ASSERT_TRUE(kv->measurements().msrSave(m));
    }

    static std::vector<int> ids(const MeasurementStore::MsrList& list) {
        std::vector<int> out;
        for (const auto& m : list) out.push_back(m->idn);
        return out;
    }

    // A midnight, so that steps of whole days from it also name dates without a time.
    const fnd::AbsTime day = WsUtils::dateRemoveTime(kNow) - 3 * kDay;
};

TEST_F(BodyFat, AllValuesOfADateLookAtTapeGirthsOnlyWithATapeResult) {
    for (int id : {102, 206, 204, 205, 0, 1}) save(id, day, 10 + id);
    save(204, day - kDay, 5);
    // Id 1 was saved too but appears only below, once 18, 15 and 10 join it. The order is the
    // store's, not that of saving.
    EXPECT_EQ(ids(kv->measurements().msrAllFatMsrsSavedOn(day)),
              (std::vector<int>{102, 204, 205, 206, 0}));
    for (int id : {18, 15, 10}) save(id, day, 10 + id);
    EXPECT_EQ(ids(kv->measurements().msrAllFatMsrsSavedOn(day)),
              (std::vector<int>{18, 15, 1, 10, 102, 204, 205, 206, 0}));
}

TEST_F(BodyFat, MethodSetSavedOnADate) {
    EXPECT_TRUE(kv->measurements().msrFatMsrsForMethodSavedOn(18, 1, day, false).empty());
    // The last argument true adds the unsaved members of the set with the value 0; false leaves
    // them out.
    MeasurementStore::MsrList empty =
        kv->measurements().msrFatMsrsForMethodSavedOn(18, 1, day, true);
    EXPECT_EQ(ids(empty), (std::vector<int>{18, 15, 1, 8, 10, 0}));
    for (const auto& m : empty) EXPECT_EQ(m->val, 0);

    for (int id : {102, 201, 205}) save(id, day, 10 + id);
    EXPECT_EQ(ids(kv->measurements().msrFatMsrsForMethodSavedOn(102, 1, day, false)),
              (std::vector<int>{102, 201, 205}));
    EXPECT_EQ(ids(kv->measurements().msrFatMsrsForMethodSavedOn(102, 1, day, true)),
              (std::vector<int>{102, 201, 203, 205, 0}));
}

TEST_F(BodyFat, PrefillFallsBackToLatestThenProfileThenEmpty) {
    save(15, 1.0, 180);
    save(15, day - 50 * kDay, 178);
    save(1, 1.0, 38);
    save(0, day, 80);
    // Id 15 takes 178 from fifty days before over the 180 stored at date 1.0. Id 1 has only its
    // entry at 1.0 and keeps that date. Ids 18 and 9 were never saved and come as 0.
    MeasurementStore::MsrList set = kv->measurements().msrFatMsrsForMethodForDt(18, 0, day);
    ASSERT_EQ(ids(set), (std::vector<int>{18, 15, 1, 9}));
    EXPECT_EQ(set[0]->val, 0);
    EXPECT_EQ(set[1]->val, 178);
    EXPECT_EQ(set[2]->val, 38);
    EXPECT_EQ(set[2]->date, 1.0);
    EXPECT_EQ(set[3]->val, 0);
}

}  // namespace
