/*
 * Tests the LogStore queries that list logged moves, dates, exercises and notes over a span of
 * time. Each test logs sessions through the fixture, with bench as the strength exercise and run
 * as the cardio one, and compares what the queries return. Expected counts are chosen so that a
 * wrong bound, a move counted as a session or sets given to the wrong move would show.
 */
#include <gtest/gtest.h>

#include "Classes/data/LogStore.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/ExerciseHdr.h"
#include "tests/data/LogTestDb.h"

namespace {

using kvtest::LogTestDb;
using Dates = std::vector<fnd::AbsTime>;

class LogQueries : public LogTestDb {
  protected:
    void SetUp() override {
        LogTestDb::SetUp();
        bench = addExercise(5, 2, "Bench");
        run = addExercise(9, 4, "Run");
    }
    // The date serves the header row only, as the moves carry their own. Without a header just the
    // moves are stored.
    void log(fnd::AbsTime date, std::vector<std::shared_ptr<WMove>> moves, bool header = true) {
        if (header) {
            kv->sqlExecStatement("INSERT INTO wklog (dt) VALUES (" + stored(date) + ")");
        }
        ASSERT_TRUE(kv->log().exlogELMovesInsert(moves));
    }

    std::shared_ptr<Exercise> bench;
    std::shared_ptr<Exercise> run;
};

// Three queries share one signature and must agree on the bounds. From d1 to d3 gives d1 and d2;
// one second later at both ends gives d2 and d3.
TEST_F(LogQueries, RangesIncludeFromAndExcludeTo) {
    fnd::AbsTime d1 = local(2024, 3, 1), d2 = local(2024, 3, 2, 1), d3 = local(2024, 3, 3);
    log(d1, {makeMove(d1, 1, run, 1)});
    // Two moves in one session: its date must still be listed once.
    log(d2, {makeMove(d2, 1, bench, 1), makeMove(d2, 2, run, 1)});
    log(d3, {makeMove(d3, 1, run, 1)});
    using Query = Dates (LogStore::*)(fnd::AbsTime, fnd::AbsTime);
    for (Query query : {&LogStore::exlogELMoveDatesFromDate, &LogStore::exlogELDatesFromDate,
                        &LogStore::exlogELCarDatesFromDate}) {
        EXPECT_EQ((kv->log().*query)(d1, d3), (Dates{d1, d2}));
        EXPECT_EQ((kv->log().*query)(d1 + 1, d3 + 1), (Dates{d2, d3}));
        EXPECT_EQ((kv->log().*query)(0, 0), Dates{});
    }
    EXPECT_EQ(kv->log().exlogELMoveDatesForYear(2024), (Dates{d1, d2, d3}));
    EXPECT_EQ(kv->log().exlogFirstDate(), d1);
}

// A missing minimum takes the total along with the maximum, so 30, 0, 0 reads as 30, 30; with a
// minimum of 8 the maximum stays 0. Notes are trimmed, then cut after ten UTF-16 units. The emoji
// counts as two of these, so with the space seven digits fit before the dots.
TEST_F(LogQueries, MoveRowFillsMissingMinimaAndCutsShortNotes) {
    fnd::AbsTime day = local(2024, 4, 2);
    struct Case {
        int ttlrep, minrep, maxrep;
        std::string note;
        int expectMin, expectMax;
        std::string shortNote;
    } cases[] = {
        {30, 0, 0, "  abcdefghijKLMNOPQRSTUVWXYZ0123  ", 30, 30, "abcdefghij..."},
        {30, 8, 0, "exactly 10", 8, 0, "exactly 10"},
        {0, 0, 0, "\n\xF0\x9F\x92\xAA 12345678\n", 0, 0, "\xF0\x9F\x92\xAA 1234567..."},
    };
    int num = 0;
    for (const Case& c : cases) {
        auto move = makeMove(day, ++num, bench, 0);
        move->ttlrep = c.ttlrep;
        move->minrep = c.minrep;
        move->maxrep = c.maxrep;
        move->descr = c.note;
        log(day, {move}, false);
    }
    // The column can hold a fraction; reading drops it, so 30.9 comes back as 30 and not 31, and
    // the minimum filled from it is 30 as well.
    kv->sqlExecStatement("UPDATE exlog SET ttlrep=30.9 WHERE movenum=1");
    auto moves = kv->log().exlogELMovesForEx(bench, day, day + 1);
    ASSERT_EQ(moves.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(moves[i]->minrep, cases[i].expectMin) << i;
        EXPECT_EQ(moves[i]->maxrep, cases[i].expectMax) << i;
        EXPECT_EQ(moves[i]->descr, cases[i].shortNote) << i;
    }
    EXPECT_EQ(moves[0]->ttlrep, 30);
    // The header form of the same move comes without its note.
    EXPECT_EQ(kv->log().exlogELMoveHdrsForEx(bench, day, day + 1)[0]->descr, "");
}

// Sessions run from newest to oldest, but the moves inside one keep their rising numbers. The set
// counts 2, 3 and 1 differ so that sets attached to the wrong move are noticed.
TEST_F(LogQueries, LastMovesComeNewestSessionFirstWithTheirSets) {
    fnd::AbsTime before = local(2024, 5, 9), day = local(2024, 5, 10, 2);
    log(before, {makeMove(before, 1, bench, 1)});
    log(day, {makeMove(day, 1, bench, 2), makeMove(day, 2, run, 1), makeMove(day, 3, bench, 3)});
    auto last = kv->log().exlogELMovesForExLastN(bench, 3, 0);
    ASSERT_TRUE(last);
    ASSERT_EQ(last->size(), 3u);
    EXPECT_EQ((*last)[0]->num, 1);
    EXPECT_EQ((*last)[1]->num, 3);
    EXPECT_EQ((*last)[2]->date, before);
    EXPECT_EQ((*last)[0]->sets->size(), 2u);
    EXPECT_EQ((*last)[1]->sets->size(), 3u);
    EXPECT_EQ((*last)[2]->sets->size(), 1u);
    EXPECT_EQ((*last)[1]->ex, bench);
    // Asking for no moves gives a null result, not an empty list. A date as last argument is an
    // excluded upper bound: only the move of the day before is left.
    EXPECT_FALSE(kv->log().exlogELMovesForExLastN(bench, 0, 0));
    EXPECT_EQ(kv->log().exlogELMovesForExLastN(bench, 5, day)->size(), 1u);

    // The same sets whichever way the moves are listed.
    auto oldestFirst = kv->log().exlogELMoveHdrsForEx(bench, before, day + 1);
    // The temporary list holds the same move objects in reverse, so the sets filled in through it
    // are seen in oldestFirst.
    kv->log().setsForConsecutiveSameExMoves({oldestFirst.rbegin(), oldestFirst.rend()});
    ASSERT_EQ(oldestFirst.size(), 3u);
    EXPECT_EQ(oldestFirst[0]->sets->size(), 1u);
    EXPECT_EQ(oldestFirst[1]->sets->size(), 2u);
    EXPECT_EQ(oldestFirst[2]->sets->size(), 3u);
}

// The tag counts sessions, not moves: bench has three moves in 2024 but a tag of 2. The run on
// January 1, 2025 falls outside, which leaves run with 1.
TEST_F(LogQueries, ExercisesOfAMonthOrYearCarryTheirSessions) {
    fnd::AbsTime jan = local(2024, 1, 5), dec = local(2024, 12, 31, 3), next = local(2025, 1, 1);
    log(jan, {makeMove(jan, 1, bench, 1), makeMove(jan, 2, bench, 1)});
    log(dec, {makeMove(dec, 1, bench, 1), makeMove(dec, 2, run, 1)});
    log(next, {makeMove(next, 1, run, 1)});

    auto year = kv->log().exlogExHdrsForYear(2024, 0);
    ASSERT_EQ(year.size(), 2u);
    EXPECT_EQ(year[0]->name, "Bench");
    EXPECT_EQ(year[0]->tag, 2);
    EXPECT_EQ(year[0]->tmStart, jan);
    EXPECT_EQ(year[0]->tmEnd, dec);
    EXPECT_EQ(year[1]->tag, 1);
    // Month 0 above means the whole year. December is the month whose end lies in the next year.
    auto december = kv->log().exlogExHdrsForYear(2024, 12);
    ASSERT_EQ(december.size(), 2u);
    EXPECT_EQ(december[1]->tmEnd, dec);
}

TEST_F(LogQueries, MuscleFilterTakesTheSubtreeAndCardioBelowOne) {
    kv->sqlExecStatement("INSERT INTO muscle (id, grp, ordno) VALUES (1, 0, 1), (2, 1, 2)");
    // The muscle tree is loaded from the table, so the rows must be there first.
    kv->loadMuscles();
    auto curl = addExercise(6, 2, "Curl");
    // Both exercises hang on muscle 2, a child of muscle 1, and are found by asking for 1. They
    // differ in opt: with false only bench, whose opt is 1, is found, with true curl as well.
    kv->sqlExecStatement("INSERT INTO exms (ex, ms, lvl, opt) VALUES (5, 2, 0, 1), (6, 2, 0, 0)");
    fnd::AbsTime d1 = local(2024, 2, 1), d2 = local(2024, 2, 2);
    log(d1, {makeMove(d1, 1, bench, 1), makeMove(d1, 2, curl, 1)});
    log(d2, {makeMove(d2, 1, bench, 1), makeMove(d2, 2, run, 1)});
    fnd::AbsTime to = local(2024, 3, 1);

    auto target = kv->log().exlogExHdrsForMs(1, d1, to, false);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0]->idn, 5);
    EXPECT_EQ(target[0]->tag, 2);
    EXPECT_EQ(kv->log().exlogExHdrsForMs(1, d1, to, true).size(), 2u);
    EXPECT_EQ(kv->log().exlogDaysForMs(1, d1, to, true), 2);
    // An id below 1 asks for cardio instead of a muscle, so only the run on d2 counts.
    EXPECT_EQ(kv->log().exlogDaysForMs(0, d1, to, false), 1);
    EXPECT_EQ(kv->log().exlogExHdrsForMs(-1, d1, to, false)[0]->name, "Run");
    EXPECT_EQ(kv->log().exlogDaysForMs(77, d1, to, true), 0);
}

TEST_F(LogQueries, DomainsNotesAndDayFlags) {
    fnd::AbsTime d1 = local(2024, 6, 1), d2 = local(2024, 6, 2);
    auto linked = makeMove(d1, 1, run, 0);
    linked->setLink("42", "rk");
    linked->descr = "easy";
    auto noted = makeMove(d2, 1, run, 0);
    noted->descr = "easy";
    auto other = makeMove(d2, 2, run, 0);
    other->descr = "hard";
    log(d1, {linked});
    log(d2, {noted, other});
    EXPECT_EQ(kv->log().exlogELMoveDatesForDomain("rk", d1, d2 + 1), Dates{d1});
    EXPECT_EQ(kv->log().exlogELMoveDatesForDomain("ua", d1, d2 + 1), Dates{});

    // The same note on two dates is listed once, with the later date.
    std::vector<DatedVals> notes = kv->log().exlogNotesForEx(run->idn);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].date, d2);
    EXPECT_EQ(notes[1].date, d2);
    // Both notes have the date d2, so their order is left open and the one that is not "easy" is
    // picked.
    EXPECT_EQ(notes[0].name == "easy" ? notes[1].name : notes[0].name, "hard");
}

}  // namespace
