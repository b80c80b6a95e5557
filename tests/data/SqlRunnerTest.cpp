/*
 * Checks the small SQL helpers of the model: single-value queries, single statements, scripts,
 * nested transactions and switching between database files. Queries answer with a caller's default
 * when there is no row or the SQL fails, and the error output tells that default from a real
 * value. Transactions carry an ownership number: 1 for the call that began the transaction, 0 for
 * one that joined it, and the work is finished by the owner alone. LogCapture shows which failures
 * are reported and which cases stay silent.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class SqlRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        path = (dir / "kv.db3").string();
        ASSERT_TRUE(kv.switchToDb(path));
        kv.sqlExecStatement("CREATE TABLE t (a INTEGER, b TEXT)");
    }

    // A failed query gives -1, which no real count can equal.
    int count(const std::string& where = "1") {
        return kv.sqlInt("SELECT COUNT(*) FROM t WHERE " + where, -1);
    }

    kvtest::TempDir dir;
    std::string path;
    // Declared after the directory, so the model is destroyed, and its database released, before
    // the directory object is.
    KVModel kv{7, std::make_shared<KVFileInfo>(0, (dir / "root").string()), "", ""};
};

TEST_F(SqlRunner, OneValueQueriesTellRowsFromDefaults) {
    kv.sqlExecStatement("INSERT INTO t (a, b) VALUES (NULL, '2.5')");
    struct Case {
        const char* sql;
        int value;
        int error;
    } cases[] = {
        {"SELECT a FROM t WHERE 0", 42, 1},
        {"SELECT a FROM t", 0, 0},
        {"SELECT b FROM t", 2, 0},
        {"SELECT 7", 7, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value the helper does not use, so the check fails if the output is left
        // unwritten.
        int error = -5;
        EXPECT_EQ(kv.sqlInt(c.sql, 42, &error), c.value) << c.sql;
        EXPECT_EQ(error, c.error) << c.sql;
    }
    int error = 0;
    EXPECT_DOUBLE_EQ(kv.sqlDouble("SELECT b FROM t", -1, &error), 2.5);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(kv.sqlExists("SELECT 1 FROM t"));
    EXPECT_FALSE(kv.sqlExists("SELECT 1 FROM t WHERE 0"));
}

TEST_F(SqlRunner, FailuresAreLoggedWithTheirTexts) {
    fnd::LogCapture log;
    int error = 0;
    EXPECT_EQ(kv.sqlInt("SELECT nope FROM t", 9, &error), 9);
    EXPECT_EQ(error, 1);
    EXPECT_FALSE(kv.sqlExists("SELECT FROM"));
    EXPECT_TRUE(
        log.contains("Error: failed to prepare statement with message 'no such column: nope'."));

    kv.sqlExecStatement("CREATE UNIQUE INDEX ta ON t (a)");
    EXPECT_TRUE(kv.sqlExecStatement("INSERT INTO t (a) VALUES (1)"));
    log.clear();
    EXPECT_FALSE(kv.sqlExecStatement("INSERT INTO t (a) VALUES (1)"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(
        log.lines()[0],
        "Error: failed to modify database data with message 'UNIQUE constraint failed: t.a'.");
}

TEST_F(SqlRunner, ShortTextsAndCommentsRunNothing) {
    fnd::LogCapture log;
    // None of these is valid to run, yet they count as success and log nothing, where an attempt
    // to prepare "x;" would have reported a syntax error.
    for (const char* sql : {"", "x;", "-- DELETE FROM t", "-x"}) {
        EXPECT_TRUE(kv.sqlExecStatement(sql)) << sql;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SqlRunner, OnlyTheFirstStatementOfATextRuns) {
    // SQLite compiles a text up to the end of its first statement, and the rest is ignored without
    // an error.
    kv.sqlExecStatement("INSERT INTO t (a) VALUES (1); INSERT INTO t (a) VALUES (2);");
    EXPECT_EQ(count(), 1);
}

TEST_F(SqlRunner, ScriptJoinsLinesAndDropsAnUnterminatedTail) {
    // The INSERT spans two lines with a carriage return and a tab between them. The closing DELETE
    // has no semicolon and is not run, so the inserted row is still there to be counted.
    EXPECT_TRUE(kv.sqlExecScript(
        "CREATE TABLE s (x INTEGER, y TEXT);\n"
        "  -- a comment\n"
        "INSERT INTO s (x, y)\r\n"
        "\t VALUES (1, 'a');  \n"
        "DELETE FROM s"));
    EXPECT_EQ(kv.sqlInt("SELECT COUNT(*) FROM s WHERE x=1 AND y='a'", -1), 1);
}

TEST_F(SqlRunner, ScriptGoesOnAfterAFailingStatementAndCommits) {
    fnd::LogCapture log;
    // The answer tells that a statement failed.
    EXPECT_FALSE(kv.sqlExecScript(
        "INSERT INTO t (a) VALUES (1);\n"
        "INSERT INTO missing VALUES (1);\n"
        "INSERT INTO t (a) VALUES (2);\n"));
    EXPECT_TRUE(log.contains("failed to prepare statement"));
    // Autocommit being on means no transaction is left open, so both good inserts around the
    // failing one were committed.
    EXPECT_TRUE(sqlite3_get_autocommit(kv.db()));
    EXPECT_EQ(count(), 2);
}

TEST_F(SqlRunner, InnerTransactionsJoinAndOnlyTheOwnerFinishes) {
    int outer = beginTransaction(kv.db());
    ASSERT_EQ(outer, 1);
    kv.sqlExecStatement("INSERT INTO t (a) VALUES (1)");
    {
        SqlTransaction inner(kv.db());
        EXPECT_EQ(inner.own(), 0);
        kv.sqlExecStatement("INSERT INTO t (a) VALUES (2)");
        // Committing a joined transaction reports success but ends nothing, as the open
        // transaction afterwards shows. The owner's rollback then takes back both inserts.
        EXPECT_TRUE(inner.commit());
    }
    EXPECT_FALSE(sqlite3_get_autocommit(kv.db()));
    rollbackTransaction(kv.db(), outer);
    EXPECT_TRUE(sqlite3_get_autocommit(kv.db()));
    EXPECT_EQ(count(), 0);
}

TEST_F(SqlRunner, GuardRollsBackUnlessCommitted) {
    {
        SqlTransaction transaction(kv.db());
        EXPECT_EQ(transaction.own(), 1);
        // Leaving the scope without a commit undoes the insert.
        kv.sqlExecStatement("INSERT INTO t (a) VALUES (1)");
    }
    EXPECT_EQ(count(), 0);
    {
        SqlTransaction transaction(kv.db());
        kv.sqlExecStatement("INSERT INTO t (a) VALUES (1)");
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(SqlRunner, SwitchingRollsBackOpenWork) {
    beginTransaction(kv.db());
    kv.sqlExecStatement("INSERT INTO t (a) VALUES (1)");

    fnd::LogCapture log;
    // An empty path closes the database. The empty log shows that the open transaction is ended
    // quietly, and the reopened file shows that its insert was not kept.
    EXPECT_TRUE(kv.switchToDb(""));
    EXPECT_EQ(kv.db(), nullptr);
    EXPECT_TRUE(log.lines().empty());

    ASSERT_TRUE(kv.switchToDb(path));
    EXPECT_EQ(count("a=1"), 0);
}

TEST_F(SqlRunner, ClosedOrUnreadableDatabaseGivesDefaults) {
    fnd::LogCapture log;
    // SQLite creates a missing file but not missing folders, so this open fails and leaves the
    // model without a handle. Queries then give their defaults, and beginTransaction returns 0, so
    // nobody owns a transaction.
    EXPECT_FALSE(kv.switchToDb((dir / "no" / "such" / "kv.db3").string()));
    EXPECT_TRUE(log.contains("Error: failed to open database with message '"));
    EXPECT_EQ(kv.db(), nullptr);
    EXPECT_EQ(kv.sqlInt("SELECT 1", 3), 3);
    EXPECT_FALSE(kv.sqlExecStatement("INSERT INTO t (a) VALUES (1)"));
    EXPECT_TRUE(log.contains("Error: failed to prepare statement with message '"));
    EXPECT_EQ(beginTransaction(kv.db()), 0);

    std::string corrupt = (dir / "corrupt.db3").string();
    std::ofstream(corrupt) << std::string(4096, 'x');
    // SQLite does not read the header when opening, so the switch succeeds and the damage is
    // reported by the first query.
    ASSERT_TRUE(kv.switchToDb(corrupt));
    log.clear();
    EXPECT_EQ(kv.sqlInt("SELECT COUNT(*) FROM t", 4), 4);
    EXPECT_TRUE(
        log.contains("Error: failed to prepare statement with message 'file is not a database'."));
}

}  // namespace
