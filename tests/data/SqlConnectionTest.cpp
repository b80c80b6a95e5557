/*
 * Checks that a connection keeps prepared statements and hands them out again for the same SQL
 * text. A SqlStatement made from the connection object borrows a kept statement and gives it back,
 * reset and without bindings, when it goes out of scope. If the kept one is still in use, a second
 * user of the same text gets its own.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class KeptStatements : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db.open((dir / "kept.db3").string(), SqlConnection::kReadWriteFlags));
        // These two use the raw handle instead of the connection object.
        SqlStatement(db.get(), "CREATE TABLE t (a INTEGER)").execute();
        SqlStatement(db.get(), "INSERT INTO t VALUES (1),(2),(3)").execute();
    }

    int countAbove(int a) {
        SqlStatement query(db, "SELECT COUNT(*) FROM t WHERE a>?");
        query.bindInt(1, a);
        return query.step() ? query.columnInt(0) : -1;
    }

    kvtest::TempDir dir;
    SqlConnection db;
};

TEST_F(KeptStatements, ComeBackResetAndWithoutBindings) {
    EXPECT_EQ(countAbove(1), 2);
    sqlite3_stmt* first = nullptr;
    {
        SqlStatement again(db, "SELECT COUNT(*) FROM t WHERE a>?");
        first = again.get();
        // The earlier binding is gone: NULL compares as nothing.
        ASSERT_TRUE(again.step());
        EXPECT_EQ(again.columnInt(0), 0);
    }
    EXPECT_EQ(countAbove(0), 3);
    SqlStatement held(db, "SELECT COUNT(*) FROM t WHERE a>?");
    // The same pointer shows that the statement was reused and not prepared again.
    EXPECT_EQ(held.get(), first);
}

TEST_F(KeptStatements, OneInUseLeavesTheNextItsOwn) {
    SqlStatement outer(db, "SELECT a FROM t ORDER BY a");
    ASSERT_TRUE(outer.step());
    // Sharing one statement here would move the outer cursor, which must stay on row 1 while the
    // inner one reaches row 2.
    SqlStatement inner(db, "SELECT a FROM t ORDER BY a");
    EXPECT_NE(inner.get(), outer.get());
    ASSERT_TRUE(inner.step());
    ASSERT_TRUE(inner.step());
    EXPECT_EQ(inner.columnInt(0), 2);
    EXPECT_EQ(outer.columnInt(0), 1);
}

TEST_F(KeptStatements, ABadOneIsReportedAndTheHandleClosesCleanly) {
    EXPECT_EQ(countAbove(2), 1);
    fnd::LogCapture log;
    SqlStatement bad(db, "SELECT nothing FROM nowhere");
    EXPECT_FALSE(bad.prepared());
    EXPECT_TRUE(log.contains("Error: failed to prepare statement"));
    log.clear();
    // SQLite refuses to close a handle that still has unfinalized statements, so the kept ones
    // must be finalized first.
    EXPECT_TRUE(db.close());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
