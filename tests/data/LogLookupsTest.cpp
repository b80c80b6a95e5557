/*
 * Tests the small questions LogStore answers about logged moves: which session number of a day is
 * free, how many sessions it has, and when an exercise was last done, with which note and units.
 * Each test writes its rows through the store or by SQL and then asks. A session's key is its
 * day's local midnight plus whole hours.
 */
#include <gtest/gtest.h>

#include "Classes/data/LogStore.h"
#include "tests/data/LogTestDb.h"

namespace {

using kvtest::LogTestDb;

class LogLookups : public LogTestDb {
  protected:
    void SetUp() override {
        LogTestDb::SetUp();
        bench = addExercise(5, 2, "Bench");
        run = addExercise(9, 4, "Run");
    }
    // Each hour becomes a session of one bench move without sets; hour 0 is session 1, hour 2
    // session 3.
    void logSessions(fnd::AbsTime day, std::initializer_list<int> hours) {
        for (int hour : hours) {
            ASSERT_TRUE(kv->log().exlogELMoveInsert(makeMove(day + 3600 * hour, 1, bench, 0)));
        }
    }

    std::shared_ptr<Exercise> bench, run;
};

// Numbers 1 to 4 are handed out, and 0 means that all are taken. With hours 0, 1, 2 and 5 the free
// one is 4, though the session at hour 5 still counts towards the day's total.
TEST_F(LogLookups, FreeSessionNumberOfADay) {
    struct Case {
        int day;
        std::initializer_list<int> hours;
        int free;
    } cases[] = {
        {3, {0, 2}, 2},
        {4, {0, 1, 2, 3}, 0},
        {5, {0, 1, 2, 5}, 4},
        {6, {}, 1},
    };
    for (const Case& c : cases) {
        fnd::AbsTime day = local(2024, 6, c.day);
        logSessions(day, c.hours);
        EXPECT_EQ(kv->log().exlogUnusedSessionNumForDay(day + 7 * 3600), c.free) << c.day;
        EXPECT_EQ(kv->log().exlogSessionsForDay(day + 3600), static_cast<int>(c.hours.size()))
            << c.day;
    }
}

TEST_F(LogLookups, DaysEndAtTheNextLocalMidnight) {
    // Berlin moves its clocks forward on 2024-03-31: that day has 23 hours.
    fnd::AbsTime shortDay = local(2024, 3, 31), next = local(2024, 4, 1);
    // A day reckoned as 24 hours would reach 01:00 on April 1 and count that day's first session
    // too.
    ASSERT_EQ(next - shortDay, 23 * 3600);
    logSessions(shortDay, {0});
    logSessions(next, {0, 1});
    EXPECT_EQ(kv->log().exlogSessionsForDay(shortDay), 1);
    EXPECT_EQ(kv->log().exlogUnusedSessionNumForDay(shortDay), 2);
    EXPECT_EQ(kv->log().exlogSessionsForDay(next), 2);

    // A 25-hour day keeps its own sessions only.
    fnd::AbsTime longDay = local(2024, 10, 27);
    logSessions(longDay, {0, 3});
    logSessions(local(2024, 10, 28), {0});
    EXPECT_EQ(kv->log().exlogSessionsForDay(longDay + 20 * 3600), 2);
}

TEST_F(LogLookups, LastDateLastStatNoteAndUnits) {
    fnd::AbsTime d1 = local(2024, 2, 1), d2 = local(2024, 2, 8);
    // Only d1 gets a header, so the lookups by workout 44 can find no other date.
    kv->sqlExecStatement("INSERT INTO wklog (dt, wduid) VALUES (" + stored(d1) + ", 44)");
    auto first = makeMove(d1, 1, bench, 0);
    first->ttlrep = 20;
    first->descr = "first";
    auto later = makeMove(d2, 1, bench, 0);
    later->supset = 1;
    ASSERT_TRUE(kv->log().exlogELMovesInsert({first}));
    ASSERT_TRUE(kv->log().exlogELMovesInsert({later}));

    // The move on d2 is in a superset: false passes over it to d1, true finds it. Where no date
    // fits, the answer is 0.
    EXPECT_EQ(kv->log().exlogLastDateForEx(*bench, false, 0, 0), d1);
    EXPECT_EQ(kv->log().exlogLastDateForEx(*bench, true, 0, 0), d2);
    EXPECT_EQ(kv->log().exlogLastDateForEx(*bench, true, 0, d2), 0);
    EXPECT_EQ(kv->log().exlogLastDateForEx(*bench, false, 44, 0), d1);
    EXPECT_EQ(kv->log().exlogLastDateForEx(*bench, false, 45, 0), 0);
    EXPECT_EQ(kv->log().wklogWdUidForDate(d1), 44);

    auto stat = kv->log().exlogLastStat(12, bench);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->date, d1);
    EXPECT_EQ(stat->ttlrep, 20);
    EXPECT_FALSE(kv->log().exlogLastStat(15, bench));
    EXPECT_FALSE(kv->log().exlogLastStat(27, bench));

    EXPECT_EQ(kv->log().exlogNoteForDate(d1, 1), "first");
    // A stored move without a note gives an empty text, a move that does not exist gives no value
    // at all.
    EXPECT_EQ(kv->log().exlogNoteForDate(d2, 1), "");
    EXPECT_FALSE(kv->log().exlogNoteForDate(d2, 2));
    EXPECT_TRUE(kv->log().exlogExistsForDate(d2, 0));
    EXPECT_FALSE(kv->log().exlogExistsForDate(d2, run->idn));

    // This must come before the cardio move is stored: -1 means that no unit was found for the
    // type.
    EXPECT_EQ(kv->log().exlogDistUnitForExType(4), -1);
    auto cardio = makeMove(d2, 2, run, 0);
    cardio->dstunit = 7;
    ASSERT_TRUE(kv->log().exlogELMoveInsert(cardio));
    EXPECT_EQ(kv->log().exlogDistUnitForExType(4), 7);
    EXPECT_EQ(kv->log().exlogWgtUnitForExType(2), 1);
    EXPECT_EQ(kv->log().exlogUnit("x FROM exercise; --", 2), -1);
}

}  // namespace
