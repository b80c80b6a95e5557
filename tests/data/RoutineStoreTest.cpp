/*
 * Checks storing, reading, deleting and caching of workout routines against a real SQLite database
 * that the fixture supplies. A test builds a routine with makeRoutine or plants rows with exec,
 * calls the store, and then looks at the tables with count or at the objects the store returns.
 * Headers and days reach the cache separately: tests that expect a header run loadWkHeaders first,
 * and a header's days stay empty until wkLoadForIds fills them. InsertCounter listens on the
 * connection to show how the rows of a save were split into statements.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlStatement.h"
#include "tests/data/RoutineFixture.h"

namespace {

// Rows per INSERT statement sent to one table, in the order sent.
class InsertCounter {
  public:
    // The space after the table name keeps a table whose name merely begins with the same letters
    // from matching. SQLite holds one trace callback per connection, so a second counter on the
    // same handle would replace this one.
    InsertCounter(sqlite3* db, std::string table) : db_(db), head_("INSERT INTO " + table + " ") {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &InsertCounter::trace, this);
    }
    // The connection outlives the counter and holds a pointer to it, so the callback must be
    // removed before the counter goes.
    ~InsertCounter() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    const std::vector<int>& rows() const { return rows_; }

  private:
    // SQLite calls this when a statement starts to run, with the SQL text as last argument. A
    // prepared statement that is run twice is therefore counted twice.
    static int trace(unsigned, void* self, void*, void* sql) {
        auto* counter = static_cast<InsertCounter*>(self);
        std::string text = static_cast<const char*>(sql);
        if (text.rfind(counter->head_, 0) != 0) return 0;
        // A batch joins its rows with UNION ALL, so there is one row more than there are joins:
        // 300 joins mean 301 rows.
        int rows = 1;
        for (size_t at = text.find("UNION ALL"); at != std::string::npos;
             at = text.find("UNION ALL", at + 1)) {
            ++rows;
        }
        counter->rows_.push_back(rows);
        return 0;
    }

    sqlite3* db_;
    std::string head_;
    std::vector<int> rows_;
};

class RoutineStore : public RoutineFixture {};

TEST_F(RoutineStore, SaveAndLoadRenumbersMovesAndSendsAtMost301RowsAStatement) {
    // Each inner list is a day and each number in it the set count of one move: 650 sets on day 1,
    // three moves on day 2, nothing on day 3.
    auto wk = makeRoutine(-1, {{650}, {1, 2, 1}, {}});
    auto& moves = *(wk->days)[1]->moves;
    // The numbers rise but have gaps. The save closes them to 1, 2, 3 in the caller's own objects
    // as well as in the table.
    moves[0]->num = 3;
    moves[1]->num = 7;
    moves[2]->num = 9;
    moves[1]->hrauto = true;
    moves[2]->ttlrep = 12;
    {
        // Batches do not run across days: the 650 sets of day 1 go as 301 + 301 + 48, then the 1 +
        // 2 + 1 sets of day 2 as 4. The empty day sends no statement.
        InsertCounter sets(kv->db(), "wset");
        ASSERT_TRUE(kv->routines().wkSave(*wk));
        EXPECT_EQ(sets.rows(), (std::vector<int>{301, 301, 48, 4}));
    }
    EXPECT_EQ(moves[0]->num, 1);
    EXPECT_EQ(moves[1]->num, 2);
    EXPECT_EQ(moves[2]->num, 3);
    EXPECT_EQ(count("wmove", "wk=-1 AND flags=1"), 1);

    kv->routines().loadWkHeaders();
    auto loaded = kv->routines().wkByIdn(-1);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->days.size(), 3u);
    // A day without moves comes back with a null list, not an empty one, so callers must test it
    // before use.
    EXPECT_FALSE((loaded->days)[2]->moves);
    const auto& big = *(*(loaded->days)[0]->moves)[0]->sets;
    ASSERT_EQ(big.size(), 650u);
    EXPECT_EQ(big[0]->reps, 101);
    EXPECT_EQ(big[649]->reps, 750);
    const auto& day = *(loaded->days)[1];
    EXPECT_EQ(day.uid, 102);
    EXPECT_EQ(day.title, "Day 2");
    ASSERT_EQ(day.moves->size(), 3u);
    for (size_t m = 0; m < 3; ++m) {
        const WMove& move = *(*day.moves)[m];
        EXPECT_EQ(move.num, static_cast<int>(m) + 1);
        EXPECT_EQ(exOf(move), static_cast<int>(m) + 2);
        EXPECT_EQ(move.sets->size(), moves[m]->sets->size());
        // Exercises come back whole from the library, not as the placeholders written.
        EXPECT_FALSE(move.ex->getName().empty());
    }
    EXPECT_TRUE((*day.moves)[1]->hrauto);
    EXPECT_FALSE((*day.moves)[1]->dstauto);
    EXPECT_EQ((*day.moves)[2]->ttlrep, 12);
    // The cached header keeps its own state: the load made a new record.
    EXPECT_TRUE(kv->routines().wkHdrByIdn(-1)->days.empty());
}

TEST_F(RoutineStore, ReadersDropRowsThatBreakTheNumberingAndTruncateRepetitions) {
    auto wk = makeRoutine(-1, {{1}});
    ASSERT_TRUE(kv->routines().wkSave(*wk));
    // With a single day and a single move stored, the rows for day 0 and day 2 have no place and
    // are dropped. The third row continues day 1 as move 2 and is kept, although it has no
    // exercise and a fractional count.
    exec(
        "INSERT INTO wmove (wk, daynum, num, ex, ttlrep, rem) VALUES (-1, 0, 1, 2, 1, NULL), "
        "(-1, 2, 1, 2, 1, NULL), (-1, 1, 2, 0, 12.7, NULL)");
    // Move 9 does not exist, so its set is dropped without being attached to another move; the set
    // of move 2 is kept.
    exec(
        "INSERT INTO wset (wk, daynum, movenum, setnum, reps, note) VALUES "
        "(-1, 1, 9, 1, 5, NULL), (-1, 1, 2, 1, 5, NULL)");
    auto loaded = kv->routines().wkByIdn(-1);
    ASSERT_TRUE(loaded);
    const auto& moves = *(loaded->days)[0]->moves;
    ASSERT_EQ(moves.size(), 2u);
    // Exercise 0 reads as a null pointer, 12.7 is cut to 12 and not rounded to 13, and NULL texts
    // become empty strings.
    EXPECT_EQ(moves[1]->ex, nullptr);
    EXPECT_EQ(moves[1]->ttlrep, 12);
    EXPECT_EQ(moves[1]->descr, "");
    ASSERT_TRUE(moves[1]->sets);
    EXPECT_EQ((*moves[1]->sets)[0]->note, "");
    EXPECT_EQ(moves[0]->sets->size(), 1u);
}

TEST_F(RoutineStore, DeletingARoutineRemovesItsRowsLinksScheduleEntriesAndHeader) {
    auto wk = makeRoutine(-2, {{2}, {1}});
    auto other = makeRoutine(-3, {{1}});
    ASSERT_TRUE(kv->routines().wkSave(*wk));
    ASSERT_TRUE(kv->routines().wkSave(*other));
    exec("INSERT INTO wkfav (fav, wk, wknum) VALUES (0, -2, 1), (0, -3, 2)");
    exec("INSERT INTO schwk (sch, wk) VALUES (1, -2), (1, -3)");
    // One schedule day mixes both routines: 201 and 202 are days of routine -2, 301 is a day of
    // -3. The delete must zero the first two in place and keep the row for the third.
    exec(
        "INSERT INTO schday (uid, sch, num, wduid1, wduid2, wduid3, wduid4) VALUES "
        "(10, 1, 1, 201, 301, 0, 202)");
    // The headers are cached before the delete, so the null header afterwards shows that the cache
    // was updated too.
    kv->routines().loadWkHeaders();

    ASSERT_TRUE(kv->routines().wkDelete(*wk));

    for (const char* table : {"wday", "wmove", "wset", "wkfav", "schwk"}) {
        EXPECT_EQ(count(table, "wk=-2"), 0) << table;
        EXPECT_EQ(count(table, "wk=-3"), 1) << table;
    }
    EXPECT_EQ(count("workout", "id=-2"), 0);
    EXPECT_EQ(count("schday", "wduid1=0 AND wduid2=301 AND wduid3=0 AND wduid4=0"), 1);
    EXPECT_EQ(kv->routines().wkHdrByIdn(-2), nullptr);
    EXPECT_NE(kv->routines().wkHdrByIdn(-3), nullptr);
}

TEST_F(RoutineStore, UnknownRoutinesGiveNullOrZero) {
    EXPECT_EQ(kv->routines().wkByIdn(-77), nullptr);
    EXPECT_EQ(kv->routines().wkHdrByUid(-77), nullptr);
    EXPECT_EQ(kv->routines().wkIdnByDayUid(-77), 0);
    EXPECT_TRUE(kv->routines().wkIdsForDaysUids({-77}).empty());
}

TEST_F(RoutineStore, NewCustomIdIsOneBelowTheSmallestInUse) {
    EXPECT_EQ(kv->routines().wkNewCustIdn(), -1);
    // The row is planted behind the store's back, so the answer -8 has to come from the table. The
    // unused ids between -1 and -7 are not filled.
    exec("INSERT INTO workout (id) VALUES (-7)");
    EXPECT_EQ(kv->routines().wkNewCustIdn(), -8);
}

TEST_F(RoutineStore, CachedDaysAreFoundByUidAndLoadedOnce) {
    ASSERT_TRUE(kv->routines().wkSave(*makeRoutine(-1, {{1}, {2}})));
    ASSERT_TRUE(kv->routines().wkSave(*makeRoutine(-2, {{1}})));
    kv->routines().loadWkHeaders();
    // Loading headers alone does not make days available in the cache, yet the ids of their
    // routines can already be looked up. The unknown uid 999 adds nothing to the result.
    EXPECT_EQ(kv->routines().wkDayByUidCached(102), nullptr);
    EXPECT_EQ(kv->routines().wkIdsForDaysUids({102, 201, 999}), (std::vector<int>{-1, -2}));

    kv->routines().wkLoadForIds({-1});
    kv->routines().wkLoadForIds({-1, -1, 99});  // loaded already, or unknown
    EXPECT_EQ(kv->routines().wkHdrByIdn(-1)->days.size(), 2u);
    auto day = kv->routines().wkDayByUidCached(102);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->moves->size(), 1u);
    EXPECT_EQ((*day->moves)[0]->sets->size(), 2u);
    // Two days of the same routine give its id once. The next lookup finds routine -2 although its
    // days were not loaded into the cache.
    EXPECT_EQ(kv->routines().wkIdsForDaysUids({102, 101}), (std::vector<int>{-1}));
    EXPECT_EQ(kv->routines().wkIdnByDayUid(201), -2);
    EXPECT_EQ(kv->routines().wkHdrByUid(4998)->idn, -2);
    EXPECT_EQ(kv->routines().wkDayByUidCached(0), nullptr);
}

}  // namespace
