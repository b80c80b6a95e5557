/*
 * Checks a correction that multiplies logged set weights by a factor, for certain exercises and up
 * to a given date. The tests write moves and sets with plain SQL, run tmpExLogDmbX, then read back
 * both the sets and the totals of their moves. The property "cmpexout" becomes "1" when the
 * correction found something to scale.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogStore.h"
#include "tests/data/DataFixture.h"

namespace {

class WeightCorrection : public DataFixture {
  protected:
    // One logged move in kilograms with its sets given as (set number, repetitions, weight).
    void logMove(int ex, fnd::AbsTime t, int movenum,
                 std::initializer_list<std::array<double, 3>> sets) {
        std::string dt = std::to_string(toDbTime(t));
        // The three totals start at 1, which doesn't match the sets. A total that is still 1
        // afterwards therefore shows that its move was not recomputed.
        exec("INSERT INTO exlog (dt, movenum, ex, wgtunit, orm, ttlwgt, maxwgt) VALUES (" + dt +
             ", " + std::to_string(movenum) + ", " + std::to_string(ex) + ", 1, 1, 1, 1)");
        for (const auto& s : sets) {
            // The set number travels as a double in the array and is cast back, so that it is
            // written as an integer.
            exec("INSERT INTO exlogset (dt, movenum, setnum, reps, weight) VALUES (" + dt + ", " +
                 std::to_string(movenum) + ", " + std::to_string(static_cast<int>(s[0])) + ", " +
                 std::to_string(s[1]) + ", " + std::to_string(s[2]) + ")");
        }
    }

    // The time is formatted just as in logMove, so the equality on dt finds the same row. No
    // weight logged here is negative, which keeps the fallback of -1 from passing for a real one.
    double weight(fnd::AbsTime t, int movenum, int setnum) {
        return kv->sqlDouble("SELECT weight FROM exlogset WHERE dt=" + std::to_string(toDbTime(t)) +
                                 " AND movenum=" + std::to_string(movenum) +
                                 " AND setnum=" + std::to_string(setnum),
                             -1);
    }

    double moveValue(const char* column, fnd::AbsTime t, int movenum) {
        return kv->sqlDouble(std::string("SELECT ") + column +
                                 " FROM exlog WHERE dt=" + std::to_string(toDbTime(t)) +
                                 " AND movenum=" + std::to_string(movenum),
                             -1);
    }
};

// The call still succeeds when there is nothing to scale, but the property is not set to "1".
TEST_F(WeightCorrection, ALogWithoutListedExercisesIsLeftAlone) {
    logMove(1, 700000000, 1, {{1, 5, 10}});
    ASSERT_TRUE(kv->log().tmpExLogDmbX(2, 800000000));
    EXPECT_NE(kv->dbPropRead("cmpexout"), "1");
    EXPECT_DOUBLE_EQ(weight(700000000, 1, 1), 10);
}

TEST_F(WeightCorrection, ScalesListedExercisesUpToTheDateAndRecomputesTheirMoves) {
    const fnd::AbsTime day1 = 700000000, day2 = day1 + 86400, day3 = day2 + 86400;
    logMove(125, day1, 1, {{1, 5, 10}, {2, 3, 20}});
    // Sets are numbered 1 and 3, so stepping through the numbers until one is missing would leave
    // the second set at 35 instead of 70.
    logMove(48, day1, 2, {{1, 2, 30}, {3, 1, 35}});  // a gap in the set numbers
    logMove(1, day1, 3, {{1, 5, 10}});               // not a listed exercise
    logMove(125, day2, 1, {{1, 5, 10}});             // on the last day: included
    logMove(125, day3, 1, {{1, 5, 10}});             // after it
    // This move has no set rows to add up, so its total of 500 has to survive; recomputing it from
    // nothing would wipe it out.
    logMove(125, day1 + 3600, 1, {});                // totals only
    exec("UPDATE exlog SET ttlwgt=500 WHERE dt=" + std::to_string(toDbTime(day1 + 3600)));

    ASSERT_TRUE(kv->log().tmpExLogDmbX(2, day2));
    EXPECT_EQ(kv->dbPropRead("cmpexout"), "1");

    EXPECT_DOUBLE_EQ(weight(day1, 1, 1), 20);
    EXPECT_DOUBLE_EQ(weight(day1, 1, 2), 40);
    EXPECT_DOUBLE_EQ(moveValue("ttlwgt", day1, 1), 20 * 5 + 40 * 3);
    EXPECT_DOUBLE_EQ(moveValue("maxwgt", day1, 1), 40);
    // The one-repetition maximum comes from the set that gives the highest estimate: 40 for 3
    // repetitions yields about 42.4, while 20 for 5 yields about 22.5.
    EXPECT_NEAR(moveValue("orm", day1, 1), 40 / (1.0278 - 0.0278 * 3), 1e-9);
    EXPECT_DOUBLE_EQ(weight(day1, 2, 1), 60);
    EXPECT_DOUBLE_EQ(weight(day1, 2, 3), 70);
    EXPECT_DOUBLE_EQ(weight(day2, 1, 1), 20);

    EXPECT_DOUBLE_EQ(moveValue("ttlwgt", day1 + 3600, 1), 500);
    EXPECT_DOUBLE_EQ(weight(day1, 3, 1), 10);
    EXPECT_DOUBLE_EQ(moveValue("ttlwgt", day1, 3), 1);
    EXPECT_DOUBLE_EQ(weight(day3, 1, 1), 10);
    // One day past the limit, neither the set nor the totals of its move change.
    EXPECT_DOUBLE_EQ(moveValue("orm", day3, 1), 1);
}

}  // namespace
