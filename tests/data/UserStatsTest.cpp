/*
 * Logs moves and measurements at chosen distances from a fixed present, then checks the text that
 * the comparison store builds from them. Each figure is a triplet of minimum, maximum and average
 * joined by "~"; commas separate triplets and semicolons separate exercises. The tests pin down
 * which rows count, how units and rounding work, and what validation changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/ComparisonStore.h"
#include "tests/data/MsrDbFixture.h"

namespace {

// Rows are dated relative to kNow, so the period tests don't depend on the day they run.
class UserStats : public kvtest::MsrDbFixture {
  protected:
    // One logged move; the columns not given are 0.
    void logMove(double daysBack, int ex, const std::string& columns, const std::string& values) {
        // The counter is static and keeps rising across the tests of one run, so no two logged
        // moves share a movenum. Both strings must begin with a comma, as they are appended to
        // fixed lists: ",orm" with ",50" gives "(dt,movenum,ex,orm)".
        static int num = 0;
        kv->sqlExecStatement("INSERT INTO exlog (dt,movenum,ex" + columns + ") VALUES (" +
                             stored(kNow - daysBack * kDay) + "," + std::to_string(++num) + "," +
                             std::to_string(ex) + values + ")");
    }

    // "<null>" keeps a missing result apart from an empty one, which means that no exercise
    // qualified. With ex left at 0 the result covers several exercises instead of one.
    std::string exOut(bool validate, bool round, int ex = 0) {
        return kv->comparison().cmpExOut(ex, validate, round).value_or("<null>");
    }
};

// With a single row, minimum, maximum and average coincide, so the order of the ten figures shows
// plainly. Distance comes out in metres: 2.5 in unit 1 becomes 2500.
TEST_F(UserStats, ExerciseRecordsListTripletsInTheirOrder) {
    logMove(1, 5, ",dstunit,orm,ttlwgt,maxwgt,ttlrep,maxrep,ttldst,ttltm,ttlcal,hravg,hrmax",
            ",1,100,1000,110,20,10,2.5,600,50,120,150");
    EXPECT_EQ(exOut(false, true),
              "5,100.0~100.0~100.0,1000~1000~1000,110~110~110,20~20~20,10~10~10,2500~2500~2500,"
              "600~600~600,50~50~50,120~120~120,150~150~150");
    EXPECT_EQ(exOut(false, false).substr(0, 35), "5,100.000000~100.000000~100.000000,");
    // Logged once: too little to compare.
    EXPECT_EQ(exOut(true, true), "");
}

// The period reaches back at least 90 days but not 92, and a row dated tomorrow is outside it.
// Exercise -3 is recent enough but is dropped for its negative number. That leaves exercise 7
// alone, hence no semicolon.
TEST_F(UserStats, RowsOutsidePeriodAndCustomExercisesAreLeftOut) {
    logMove(1, -3, ",orm", ",50");
    logMove(92, 6, ",orm", ",50");
    logMove(-1, 6, ",orm", ",50");
    logMove(90, 7, ",orm", ",60");
    EXPECT_EQ(exOut(false, true).substr(0, 16), "7,60.0~60.0~60.0");
    EXPECT_EQ(exOut(false, true).find(';'), std::string::npos);
    EXPECT_EQ(exOut(false, true, 6), "");
}

// A zero is skipped rather than averaged: weights 0, 200 and 100 give 150, not 100. One mile is
// 1609 metres, so with the 300 metre row the average is about 954.7, shown as 955. The row with
// unit 7 adds no distance, yet its weight still counts.
TEST_F(UserStats, ZeroesAndUnknownUnitsCountNothing) {
    logMove(1, 8, ",dstunit,ttldst,ttlwgt", ",0,1,0");
    logMove(2, 8, ",dstunit,ttldst,ttlwgt", ",7,5,200");
    logMove(3, 8, ",dstunit,ttldst,ttlwgt", ",5,300,100");
    std::string out = exOut(false, true);
    // Weight of the two rows that logged one, distance of the miles and metres rows.
    EXPECT_NE(out.find(",100~200~150,"), std::string::npos) << out;
    EXPECT_NE(out.find(",300~1609~955,"), std::string::npos) << out;
}

// Weights 150, 70 and 80 average 100. The maximum lies half above that and is replaced by the
// average, while the minimum of 70 stays. Repetitions behave alike: 15, 7 and 8 average 10, giving
// 7~10~10.
TEST_F(UserStats, ValidationPullsOutliersToTheAverage) {
    logMove(1, 9, ",ttlwgt,ttlrep", ",150,15");
    logMove(2, 9, ",ttlwgt,ttlrep", ",70,7");
    logMove(3, 9, ",ttlwgt,ttlrep", ",80,8");
    std::string out = exOut(true, true);
    EXPECT_NE(out.find(",70~100~100,"), std::string::npos) << out;
    EXPECT_NE(out.find(",7~10~10,"), std::string::npos) << out;
}

// 101.26 goes up to 101.5 and 101.24 down to 101.0; 101.75 lies midway between two halves and goes
// up.
TEST_F(UserStats, OneRepMaximumsRoundToHalves) {
    logMove(1, 10, ",orm", ",101.26");
    logMove(1, 11, ",orm", ",101.24");
    logMove(1, 12, ",orm", ",101.75");
    std::string out = exOut(false, true);
    EXPECT_NE(out.find("10,101.5~101.5~101.5,"), std::string::npos) << out;
    EXPECT_NE(out.find(";11,101.0~101.0~101.0,"), std::string::npos) << out;
    EXPECT_NE(out.find(";12,102.0~102.0~102.0,"), std::string::npos) << out;
}

TEST_F(UserStats, MeasurementSummaryHasOneTripletPerId) {
    std::string zeros;
    std::string zerosRounded;
    // Ids 0 to 20 make 21 triplets, placed after a leading "0~0~0" that rounding leaves as it is.
    for (int i = 0; i < 21; ++i) {
        zeros += ",0.000000~0.000000~0.000000";
        zerosRounded += ",0.00~0.00~0.00";
    }
    EXPECT_EQ(kv->comparison().cmpMsrOutValidate(false, false), "0~0~0" + zeros);
    EXPECT_EQ(kv->comparison().cmpMsrOutValidate(false, true), "0~0~0" + zerosRounded);

    auto addMsr = [&](double daysBack, int idn, const std::string& val) {
        kv->sqlExecStatement("INSERT INTO msr (dt,idn,val) VALUES (" +
                             stored(kNow - daysBack * kDay) + "," + std::to_string(idn) + "," +
                             val + ")");
    };
    // Just 80 and 82.5 count for id 0, averaging 81.25. The zero, the value from 400 days back and
    // the one stored for time 1 would each have lowered the minimum. Id 21 is past the last
    // triplet, so the text still ends with id 20.
    addMsr(10, 0, "80");
    addMsr(5, 0, "82.5");
    addMsr(4, 0, "0");
    addMsr(400, 0, "60");
    addMsr(5, 20, "1800");
    addMsr(5, 21, "7");
    kv->sqlExecStatement("INSERT INTO msr (dt,idn,val) VALUES (" + stored(1) + ",0,70)");
    std::string out = *kv->comparison().cmpMsrOutValidate(false, true);
    EXPECT_EQ(out.substr(0, 26), "0~0~0,80.00~82.50~81.25,0.");
    EXPECT_EQ(out.substr(out.size() - 24), ",1800.00~1800.00~1800.00");

    // Without a database the result has no value at all, whereas an open database with no rows
    // gives zeros.
    KVModel closed(1, nullptr, "", "");
    EXPECT_FALSE(closed.comparison().cmpMsrOutValidate(false, false));
    EXPECT_FALSE(closed.comparison().cmpExOut(0, false, false));
}

}  // namespace
