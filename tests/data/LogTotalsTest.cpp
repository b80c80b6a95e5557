/*
 * Checks the totals that the log store computes from stored sessions and moves: yearly, monthly
 * and date-range sums, day headers and the histogram of sessions per week. The tests put session
 * rows into wklog with plain SQL and moves into exlog through the store, then compare the queries
 * with sums worked out by hand. A session and its moves belong together by their equal dt. SetUp
 * makes one exercise each of types 2, 3 and 4, because the type decides which sums a move enters.
 */
#include <gtest/gtest.h>

#include "Classes/data/LogStore.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/ELDay.h"
#include "tests/data/LogTestDb.h"

namespace {

using kvtest::LogTestDb;

class LogTotals : public LogTestDb {
  protected:
    void SetUp() override {
        LogTestDb::SetUp();
        bench = addExercise(5, 2, "Bench");
        run = addExercise(9, 4, "Run");
        stretch = addExercise(7, 3, "Stretch");
    }
    void header(fnd::AbsTime date, int ttltm, double ttlcal) {
        kv->sqlExecStatement("INSERT INTO wklog (dt, ttltm, ttlcal) VALUES (" + stored(date) + "," +
                             std::to_string(ttltm) + "," + std::to_string(ttlcal) + ")");
    }
    std::shared_ptr<WMove> cardio(fnd::AbsTime date, int num, double tm, double cal) {
        auto move = makeMove(date, num, run, 0);
        move->ttltm = tm;
        move->ttlcal = cal;
        return move;
    }
    // One session at local midnight plus (n - 1) hours of each listed day.
    void sessions(std::initializer_list<std::pair<fnd::AbsTime, int>> days) {
        for (auto [day, count] : days) {
            for (int n = 1; n <= count; ++n) {
                // The hour offset gives each move a dt of its own, so each counts as a separate
                // session even without a wklog row. A failed ASSERT_TRUE leaves only this helper,
                // and the calling test runs on.
                fnd::AbsTime key = day + 3600 * (n - 1);
                ASSERT_TRUE(kv->log().exlogELMoveInsert(makeMove(key, 1, bench, 0)));
            }
        }
    }

    std::shared_ptr<Exercise> bench, run, stretch;
};

TEST_F(LogTotals, SumsDropTheirFractionAndMonthZeroIsTheYear) {
    fnd::AbsTime mar = local(2024, 3, 3), dec = local(2024, 12, 31, 3), jan = local(2025, 1, 1);
    header(mar, 3600, 250.6);
    header(dec, 1800, 100.6);
    header(jan, 60, 9);
    ASSERT_TRUE(kv->log().exlogELMovesInsert(
        {cardio(mar, 1, 90.7, 250.6), cardio(mar, 2, 30.6, 100.6), cardio(jan, 1, 10, 10)}));
    // The fraction goes after adding: 250.6 + 100.6 = 351.2 gives 351, while cutting each value
    // first would give 350. The session of 1 January 2025 stays out.
    EXPECT_EQ(kv->log().exlogTtlCalForYear(2024, 0), 351);
    EXPECT_EQ(kv->log().exlogTtlTmForYear(2024, 0), 5400);
    EXPECT_EQ(kv->log().exlogTtlTmForYear(2024, 12), 1800);
    EXPECT_EQ(kv->log().exlogCarCalForYear(2024, 3), 351);
    EXPECT_EQ(kv->log().exlogCarTmForYear(2024, 3), 121);
    EXPECT_EQ(kv->log().exlogTtlTmForYear(2023, 0), 0);
    EXPECT_EQ(kv->log().exlogCarCalFromDate(0, 0), 0);
}

TEST_F(LogTotals, SessionHeadersSumTheirMovesByType) {
    fnd::AbsTime day = local(2024, 5, 5, 1), other = local(2024, 5, 6);
    header(day, 3600, 400);
    header(other, 60, 0);
    auto weights = makeMove(day, 1, bench, 0);
    weights->ttlwgt = 1000;
    auto stretching = makeMove(day, 4, stretch, 0);
    stretching->ttltm = 500;
    ASSERT_TRUE(kv->log().exlogELMovesInsert(
        {weights, cardio(day, 2, 90.7, 10.9), cardio(day, 3, 30.6, 20.2), stretching}));

    auto days = kv->log().exlogELDayHdrsForYear(2024);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]->date, day);
    EXPECT_EQ(days[0]->ttltm, 3600);
    EXPECT_EQ(days[0]->ttlwgt, 1000);
    // Here each move loses its fraction before adding: 90 + 30 = 120 and 10 + 20 = 30, not 121 and
    // 31. The 500 of the stretching move is not cardio time.
    EXPECT_EQ(days[0]->cartm, 120);
    EXPECT_EQ(days[0]->carcal, 30);
    EXPECT_EQ(days[0]->title, "");
    EXPECT_EQ(days[1]->cartm, 0);
    EXPECT_TRUE(kv->log().exlogELDayHdrsFromDate(0, 0).empty());
}

TEST_F(LogTotals, CaloriesPerDayAddUpTheDaysSessions) {
    fnd::AbsTime day = local(2024, 3, 3);
    header(day, 0, 100);
    header(day + 3600, 0, 50);
    header(day + 86400, 0, 7);
    std::vector<DatedVals> days = kv->log().exlogCalBurnFromDate(day, day + 2 * 86400);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].date, day);
    // Entry 1 of the values holds the calories: 100 + 50 from the two sessions of March 3.
    EXPECT_EQ(days[0].getVals()[1], 150);
    EXPECT_EQ(days[1].getVals()[1], 7);
}

TEST_F(LogTotals, SessionsPerWeekHistogram) {
    // Mondays of three weeks in a row (weeks start on Sunday in en_US).
    fnd::AbsTime w1 = local(2024, 4, 1), w2 = local(2024, 4, 8), w3 = local(2024, 4, 15);
    sessions({{w1, 2}, {w2, 3}, {w3, 2}});
    // The index is the number of sessions in a week and the entry counts such weeks: two weeks
    // with 2 sessions, one with 3.
    EXPECT_EQ(kv->log().exlogWksPerWeekFromDate(w1, w3 + 86400),
              (std::vector<int>{0, 0, 2, 1, 0, 0, 0, 0}));

    // Nine sessions in one week land in the last entry.
    fnd::AbsTime w5 = local(2024, 4, 29);
    sessions({{w5, 4}, {w5 + 86400, 4}, {w5 + 2 * 86400, 1}});
    EXPECT_EQ(kv->log().exlogWksPerWeekFromDate(w5, w5 + 7 * 86400),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(kv->log().exlogWksPerWeekFromDate(0, 0), std::vector<int>(8, 0));
}

TEST_F(LogTotals, WholeWeeksWidenTheMonth) {
    // May 2024 starts on a Wednesday; the week of April 28 holds it.
    sessions({{local(2024, 4, 28), 1}, {local(2024, 4, 27), 1}, {local(2024, 6, 1), 1}});
    EXPECT_EQ(kv->log().exlogWksPerWeekForYear(2024, 5, false), std::vector<int>(8, 0));
    // Whole weeks run from Sunday, April 28 to Saturday, June 1, so both of these days count and
    // April 27 does not. That makes two weeks with one session each. Weeks without sessions are
    // not counted in entry 0.
    EXPECT_EQ(kv->log().exlogWksPerWeekForYear(2024, 5, true),
              (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
