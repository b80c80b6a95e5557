/*
 * Checks the name and value settings that kv keeps in the dbprops table with a cache in front of
 * it. Tests write through dbProp and then alter the row by plain SQL, so an old answer proves that
 * the cache replied and a new one that the table was read. Failed writes, rollbacks and a switch
 * of database must leave the two in agreement. Hint flags share the table, while tips come from a
 * separate strings database.
 */
#include <gtest/gtest.h>

#include "Classes/data/SqlTransaction.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/data/DataFixture.h"

namespace {

class Props : public DataFixture {
  protected:
    int rows(const std::string& where) { return count("dbprops", where); }
    // Changes the table behind the cache's back.
    void setRaw(const std::string& value) {
        exec("UPDATE dbprops SET value='" + value + "' WHERE name='cmpooutdt'");
    }
};

TEST_F(Props, WriteInsertsThenUpdatesAndSkipsTheCachedValue) {
    EXPECT_TRUE(kv->dbProp("cmpooutdt", "5"));
    EXPECT_EQ(rows("name='cmpooutdt' AND value='5'"), 1);
    EXPECT_TRUE(kv->dbProp("cmpooutdt", "6"));
    EXPECT_EQ(rows("name='cmpooutdt'"), 1);
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt"), "6");
    // The cache still holds 6 here, so writing 6 again counts as no change and the 7 in the table
    // survives.
    setRaw("7");
    EXPECT_TRUE(kv->dbProp("cmpooutdt", "6"));
    EXPECT_EQ(rows("value='7'"), 1);
}

TEST_F(Props, ReadsGoThroughTheCacheAndRefreshIt) {
    kv->dbProp("cmpooutdt", "5");
    setRaw("8");
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt"), "5");
    // Passing false skips the cached 5, reads 8 and caches it, which is why the last read gives 8
    // while the table holds 9.
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt", kv->db(), false), "8");
    setRaw("9");
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt"), "8");
}

TEST_F(Props, MissingRowIsNullAndCachedAsMissingUntilWritten) {
    EXPECT_FALSE(kv->dbPropRead("bckmailemail"));
    // The miss above is cached, so the new row stays unseen until an uncached read, which returns
    // NULL as an empty string.
    exec("INSERT INTO dbprops VALUES ('bckmailemail', NULL)");
    EXPECT_FALSE(kv->dbPropRead("bckmailemail"));
    EXPECT_EQ(kv->dbPropRead("bckmailemail", kv->db(), false), std::optional<std::string>(""));
    EXPECT_TRUE(kv->dbProp("cmpexout", "1"));
    EXPECT_EQ(kv->dbPropRead("cmpexout"), std::optional<std::string>("1"));
}

TEST_F(Props, AScriptsWritesAreReadAfterIt) {
    EXPECT_FALSE(kv->dbPropRead("cmpmsrout"));
    EXPECT_TRUE(kv->sqlExecScript("INSERT INTO dbprops VALUES ('cmpmsrout', '1');"));
    EXPECT_EQ(kv->dbPropRead("cmpmsrout"), std::optional<std::string>("1"));
}

TEST_F(Props, QuotesAndNumbersSurviveTheRoundTrip) {
    kv->dbProp("logmailemail", "o'brien@example.com");
    // Switching drops the cache, so the next read proves that the quote reached the table intact.
    ASSERT_TRUE(kv->switchToDb(file->pathDb()));
    EXPECT_EQ(*kv->dbPropRead("logmailemail"), "o'brien@example.com");
    kv->dbProp("lockwk", "1");
    EXPECT_EQ(kv->dbPropInt("lockwk"), 1);
    // Text that is no number reads as 0, as does a missing row.
    EXPECT_EQ(kv->dbPropInt("logmailemail"), 0);
    EXPECT_EQ(kv->dbPropInt("nothing"), 0);
}

TEST_F(Props, SwitchingEmptiesTheCache) {
    kv->dbProp("cmpooutdt", "5");
    setRaw("6");
    ASSERT_TRUE(kv->switchToDb(file->pathDb()));
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt"), "6");
}

TEST_F(Props, FailedWriteLeavesTheCacheAsItWas) {
    kv->dbProp("cmpooutdt", "5");
    // The first write inserted the row, so the next one must take the refused UPDATE path.
    kv->sqlExecStatement(
        "CREATE TRIGGER refuse BEFORE UPDATE ON dbprops BEGIN SELECT RAISE(ABORT, 'no'); END");
    fnd::LogCapture log;
    EXPECT_FALSE(kv->dbProp("cmpooutdt", "6"));
    EXPECT_TRUE(log.contains("Error: failed to modify database data with message 'no'."));
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt"), "5");
}

TEST_F(Props, WriteInsideACallersTransactionFollowsItsOutcome) {
    kv->dbProp("cmpooutdt", "5");
    int own = beginTransaction(kv->db());
    EXPECT_TRUE(kv->dbProp("cmpooutdt", "6"));
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt"), "6");
    rollbackTransaction(kv->db(), own);
    // The 6 read inside the transaction must not outlive it in the cache.
    EXPECT_EQ(*kv->dbPropRead("cmpooutdt"), "5");
}

TEST_F(Props, HintsShowUntilSwitchedOff) {
    EXPECT_TRUE(kv->shouldShowMsg(3));
    kv->setMsg(3, true);
    EXPECT_TRUE(kv->shouldShowMsg(3));
    kv->setMsg(3, false);
    EXPECT_FALSE(kv->shouldShowMsg(3));
    EXPECT_EQ(rows("name='MSG3' AND value='0'"), 1);
    // A hint without a row counts as switched on.
    EXPECT_TRUE(kv->shouldShowMsg(4));
}

TEST_F(Props, TipsCycleAndLoseTheirMarkup) {
    int index = 0;
    {
        fnd::LogCapture log;
        EXPECT_FALSE(kv->tipForType(0, index, true));
        EXPECT_TRUE(log.contains("Error: failed to open database with message '"));
        EXPECT_EQ(index, 0);
    }
    KVModel strings(7, nullptr, "", "");
    ASSERT_TRUE(strings.switchToDb(kv->pathDbStr()));
    strings.sqlExecScript(
        "CREATE TABLE ftip (id INTEGER, tip TEXT);\n"
        "CREATE TABLE mtip (id INTEGER, tip TEXT);\n"
        "INSERT INTO ftip VALUES (1, 'Use <b>supersets</b><br>to save time');\n"
        "INSERT INTO ftip VALUES (2, '<i>Two</i>');\n"
        "INSERT INTO ftip VALUES (3, 'Three');\n");
    strings.switchToDb("");

    // Index 2 is the last of three tips, so stepping forward wraps to 0. Passing false later
    // repeats the tip at index 1.
    index = 2;
    EXPECT_EQ(*kv->tipForType(0, index, true), "Use supersets\nto save time");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(*kv->tipForType(0, index, true), "Two");
    EXPECT_EQ(*kv->tipForType(0, index, false), "Two");
    EXPECT_EQ(index, 1);
    // An empty tip table gives empty text and sets the index back to 0.
    EXPECT_EQ(*kv->tipForType(1, index, true), "");
    EXPECT_EQ(index, 0);
}

}  // namespace
