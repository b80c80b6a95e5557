/*
 * Checks how the log store writes moves and their sets: the stored form of values, the splitting
 * of bulk inserts, updates, deletes and the rollback of failed writes. Moves are built in memory,
 * handed to the store and then read back with plain SQL, so the store's own loading code is not
 * involved. A move's row in exlog is found by dt and movenum, its sets in exlogset by setnum as
 * well. Several tests also follow the property cmpexout, which log writes set to "1"; they put it
 * back to "0" first where an earlier write would hide the effect.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Classes/data/LogStore.h"
#include "Classes/data/SqlTransaction.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/data/LogTestDb.h"

namespace {

using kvtest::LogTestDb;
using MoveList = std::vector<std::shared_ptr<WMove>>;

// Counts the statements run on a handle whose text starts with a prefix.
class StatementCounter {
  public:
    StatementCounter(sqlite3* db, std::string prefix) : db_(db), prefix_(std::move(prefix)) {
        // SQLite keeps one trace callback per connection and gets a raw pointer to this object
        // here. The counter must therefore stay at its address, and a second one on the same
        // handle would replace it. The destructor unregisters the callback before the pointer goes
        // stale.
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementCounter::onStatement, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    int count() const { return count_; }

  private:
    static int onStatement(unsigned, void* context, void*, void* sql) {
        auto* self = static_cast<StatementCounter*>(context);
        // With a start position of 0, rfind only tests the beginning of the text and does not
        // search further.
        if (std::string(static_cast<const char*>(sql)).rfind(self->prefix_, 0) == 0) {
            ++self->count_;
        }
        return 0;
    }
    sqlite3* db_;
    std::string prefix_;
    int count_ = 0;
};

class LogWrite : public LogTestDb {
  protected:
    void SetUp() override {
        LogTestDb::SetUp();
        bench = addExercise(5, 2, "Bench");
        day = local(2024, 3, 10, 1);  // session 2
    }
    std::string dt() { return stored(day); }
    std::string cmpexout() { return text("SELECT value FROM dbprops WHERE name='cmpexout'"); }

    std::shared_ptr<Exercise> bench;
    fnd::AbsTime day = 0;
};

TEST_F(LogWrite, MoveAndSetRowsStoreTheirValueForms) {
    auto move = makeMove(day, 1, bench, 1);
    move->ttlwgt = 72.50;
    move->ttldst = 0.1234567;
    move->orm = 0.45359237;
    move->ttlrep = 30;
    move->hrauto = true;
    move->dstauto = true;
    move->tmStart = local(2024, 3, 10, 18, 30, 5);
    move->descr = "it's\nheavy";
    move->links = std::make_shared<WMove::LinkList>(WMove::LinkList{"_rk:1", "_ua:2"});
    (*move->sets)[0]->note = "o'k";
    (*move->sets)[0]->dstauto = true;
    ASSERT_TRUE(kv->log().exlogELMoveInsert(move));

    std::string row = "FROM exlog WHERE dt=" + dt() + " AND movenum=1";
    EXPECT_EQ(text("SELECT ttlwgt " + row), "72.5");
    // Reals are written with their trailing zeros dropped and rounded to six decimals here, so
    // 0.1234567 comes back as 0.123457. Code that compares a loaded value with the one in memory
    // must allow for that.
    EXPECT_EQ(text("SELECT ttldst " + row), "0.123457");
    EXPECT_EQ(text("SELECT orm " + row), "0.453592");
    EXPECT_EQ(count("SELECT ttlrep " + row), 30);
    // hrauto and dstauto together give 3. The set below has only dstauto and gives 2, so that flag
    // has the same bit in both tables.
    EXPECT_EQ(count("SELECT flags " + row), 3);
    EXPECT_EQ(count("SELECT ex " + row), 5);
    EXPECT_EQ(text("SELECT tmstart " + row), stored(move->tmStart) + ".0");
    EXPECT_EQ(text("SELECT descr " + row), "it's\nheavy");
    // The links share one column, joined by a bar.
    EXPECT_EQ(text("SELECT links " + row), "_rk:1|_ua:2");
    EXPECT_EQ(text("SELECT note FROM exlogset WHERE setnum=1"), "o'k");
    EXPECT_EQ(count("SELECT flags FROM exlogset WHERE setnum=1"), 2);
    EXPECT_EQ(cmpexout(), "1");
}

TEST_F(LogWrite, BulkInsertsSplitAfter201MovesAnd301Sets) {
    struct Case {
        int moves;
        int setsPerMove;
        const char* prefix;
        int statements;
    } cases[] = {
        {201, 0, "INSERT INTO exlog ", 1},    {202, 0, "INSERT INTO exlog ", 2},
        {1, 301, "INSERT INTO exlogset ", 1}, {1, 302, "INSERT INTO exlogset ", 2},
        {0, 0, "INSERT INTO exlog", 0},
    };
    // One statement takes up to 201 moves or 301 sets, and one more row starts a second statement.
    // The space at the end of "INSERT INTO exlog " keeps exlogset inserts out of the count. The
    // last case leaves it out to show that an empty list inserts into neither table.
    for (const Case& c : cases) {
        ASSERT_TRUE(kv->log().exlogDelete());
        kv->dbProp("cmpexout", "0");
        MoveList moves;
        for (int i = 1; i <= c.moves; ++i) moves.push_back(makeMove(day, i, bench, c.setsPerMove));
        // Created after the reset and the move list, and destroyed at the end of each round, so
        // every case counts from zero.
        StatementCounter counter(kv->db(), c.prefix);
        ASSERT_TRUE(kv->log().exlogELMovesInsert(moves));
        EXPECT_EQ(counter.count(), c.statements) << c.moves << " x " << c.setsPerMove;
        EXPECT_EQ(count("SELECT COUNT(*) FROM exlog"), c.moves);
        EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset"), c.moves * c.setsPerMove);
        // Holds for the empty list too: the call marks the log as changed even when it inserts
        // nothing.
        EXPECT_EQ(cmpexout(), "1");
    }
}

TEST_F(LogWrite, UnnumberedMoveGetsItsRowButNoSets) {
    ASSERT_TRUE(
        kv->log().exlogELMovesInsert({makeMove(day, 0, bench, 3), makeMove(day, 1, bench, 2)}));
    // Both calls for sets below depend on the move number: the three sets of move 0 are dropped
    // without an error, the two of move 1 are stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlog"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset WHERE movenum=0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset WHERE movenum=1"), 2);
}

TEST_F(LogWrite, ReplacingSetsRenumbersThemFromOne) {
    auto move = makeMove(day, 1, bench, 3);
    ASSERT_TRUE(kv->log().exlogELMoveInsert(move));
    move->sets->erase(move->sets->begin());
    ASSERT_TRUE(kv->log().exlogELMoveReplaceSets(move));
    // Sets 50, 51 and 52 lose their first, and the rest take the numbers 1 and 2. The inner query
    // sorts the rows before they are joined to one text.
    EXPECT_EQ(text("SELECT group_concat(setnum || ':' || weight, ' ') FROM "
                   "(SELECT * FROM exlogset ORDER BY setnum)"),
              "1:51.0 2:52.0");
}

TEST_F(LogWrite, UpdatesRewriteInPlaceAndMovesUpdateReplacesListedSets) {
    auto first = makeMove(day, 1, bench, 2);
    auto second = makeMove(day, 2, bench, 2);
    auto other = makeMove(day, 3, bench, 2);
    ASSERT_TRUE(kv->log().exlogELMovesInsert({first, second, other}));

    (*first->sets)[1]->reps = 7.5;
    first->ttlrep = 17;
    ASSERT_TRUE(kv->log().exlogUpdateSetsInMoves({first}));
    ASSERT_TRUE(kv->log().exlogUpdateMoveHdrs({first}));
    EXPECT_EQ(text("SELECT reps FROM exlogset WHERE movenum=1 AND setnum=2"), "7.5");
    EXPECT_EQ(count("SELECT ttlrep FROM exlog WHERE movenum=1"), 17);

    // The listed moves now have one set less and one set more than stored. Matching counts show
    // that old rows are removed and new ones added, while the unlisted third move keeps its two
    // sets.
    first->sets->pop_back();
    second->sets->push_back(std::make_shared<WSet>());
    ASSERT_TRUE(kv->log().exlogELMovesUpdate({first, second}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset WHERE movenum=1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset WHERE movenum=2"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset WHERE movenum=3"), 2);
}

TEST_F(LogWrite, DeletingLastMoveRemovesSession) {
    kv->sqlExecStatement("INSERT INTO wklog (dt, title) VALUES (" + dt() + ", 'Legs')");
    ASSERT_TRUE(
        kv->log().exlogELMovesInsert({makeMove(day, 1, bench, 2), makeMove(day, 2, bench, 2)}));
    kv->dbProp("cmpexout", "0");

    // The result tells the caller whether the session still exists. While another move shares the
    // dt, the wklog row stays; with the last move it goes as well.
    EXPECT_EQ(kv->log().exlogELMoveDelete(1, day), LogStore::MoveDeleted::Move);
    EXPECT_EQ(count("SELECT COUNT(*) FROM wklog"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset"), 2);
    EXPECT_EQ(cmpexout(), "1");

    EXPECT_EQ(kv->log().exlogELMoveDelete(2, day), LogStore::MoveDeleted::Session);
    EXPECT_EQ(count("SELECT COUNT(*) FROM wklog"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlog") + count("SELECT COUNT(*) FROM exlogset"), 0);
}

TEST_F(LogWrite, FailedWriteKeepsNoRowsAndTellsTheCaller) {
    ASSERT_TRUE(kv->log().exlogELMoveInsert(makeMove(day, 2, bench, 1)));
    fnd::LogCapture log;
    // The second move collides with the stored one; its partner and all sets must go too.
    EXPECT_FALSE(
        kv->log().exlogELMovesInsert({makeMove(day, 1, bench, 3), makeMove(day, 2, bench, 3)}));
    EXPECT_TRUE(log.contains("Error: failed to modify database data"));
    // Only the move stored at the start and its single set are left. Move 1 had no conflict of its
    // own but was rolled back with the batch.
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlog"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset"), 1);

    // Inside a caller's transaction the caller decides.
    int own = beginTransaction(kv->db());
    ASSERT_EQ(own, 1);
    ASSERT_TRUE(kv->log().exlogELMoveInsert(makeMove(day, 3, bench, 1)));
    EXPECT_FALSE(kv->log().exlogELMoveInsert(makeMove(day, 3, bench, 1)));
    // Move 3 was inserted successfully, yet it goes as well, since its insert belonged to the
    // outer transaction. The value from beginTransaction must be handed back here.
    rollbackTransaction(kv->db(), own);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlog"), 1);
}

TEST_F(LogWrite, DeleteEmptiesTheWholeLog) {
    kv->sqlExecStatement("INSERT INTO wklog (dt) VALUES (" + dt() + ")");
    ASSERT_TRUE(kv->log().exlogELMovesInsert({makeMove(day, 1, bench, 2)}));
    ASSERT_TRUE(kv->log().exlogDelete());
    EXPECT_EQ(count("SELECT (SELECT COUNT(*) FROM wklog) + (SELECT COUNT(*) FROM exlog) + "
                    "(SELECT COUNT(*) FROM exlogset)"),
              0);
}

}  // namespace
