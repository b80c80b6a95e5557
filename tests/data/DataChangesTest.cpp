/*
 * Checks what a listener hears when data changes. SetUp registers one that appends to heard; the
 * tests write through raw SQL, a store or a transaction and compare what was recorded. A write
 * outside a transaction is heard straight away, one inside waits for the commit and vanishes with
 * a rollback, while a direct announce is passed on at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/SqlTransaction.h"
#include "tests/data/DataFixture.h"

namespace {

using Kind = DataChange::Kind;

class DataChanges : public DataFixture {
  protected:
    void SetUp() override {
        listening = kv->changes().listen([this](const DataChange& c) { heard.push_back(c); });
    }

    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const auto& c : heard) out.push_back(c.kind);
        return out;
    }

    std::vector<DataChange> heard;
    // Owns the registration: letting go of it ends the calls. It is declared after heard, so it is
    // destroyed first and no callback can reach a dead vector. The leading :: is needed because
    // the fixture hides the class of the same name.
    std::shared_ptr<::DataChanges::Listener> listening;
};

struct TableCase {
    const char* sql;
    std::vector<Kind> kinds;
};

// Every table of a kind of record is heard as that kind; the routine editor's copies and the
// properties are no change of stored records.
TEST_F(DataChanges, EachWriteIsHeardAsItsTablesKind) {
    const TableCase cases[] = {
        {"UPDATE exercise SET name='x' WHERE id=1", {Kind::Exercises}},
        {"INSERT INTO exfavgrp (id, name, ordno) VALUES (9, 'Legs', 1)", {Kind::Favourites}},
        {"INSERT INTO wklog (dt) VALUES (1000)", {Kind::Logs}},
        {"INSERT INTO msr (idn, dt, val, units) VALUES (1, 1000, 80, 0)", {Kind::Measurements}},
        {"INSERT INTO schday (uid, sch, num) VALUES (5, 1, 1)", {Kind::Schedule}},
        // Every row at once: heard all the same.
        {"DELETE FROM exfavgrp", {Kind::Favourites}},
        {"DELETE FROM wday", {Kind::Routines}},
        {"DELETE FROM edt_wday", {}},
        {"INSERT OR REPLACE INTO dbprops (name, value) VALUES ('k', 'v')", {}},
    };
    for (const auto& c : cases) {
        heard.clear();
        exec(c.sql);
        // Comparing whole lists also catches a change heard twice: a statement that deletes many
        // rows still gives one entry.
        EXPECT_EQ(kinds(), c.kinds) << c.sql;
    }
    // Hearing every row deleted keeps a table's drop whole.
    exec("CREATE TABLE scratch (a)");
    exec("INSERT INTO scratch VALUES (1)");
    exec("DROP TABLE scratch");
    EXPECT_EQ(count("sqlite_master", "name='scratch'"), 0);
}

TEST_F(DataChanges, AStoreDeleteIsAnnouncedWithTheRecordsIdOnceFinal) {
    const int exIdn = kv->sqlInt("SELECT MIN(id) FROM exercise WHERE id>0", 0);
    ASSERT_GT(exIdn, 0);
    const auto before = kv->changes().generation(Kind::Exercises);
    ASSERT_TRUE(kv->exercises().exDelete(exIdn));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].kind, Kind::Exercises);
    EXPECT_EQ(heard[0].rows, (std::vector<std::int64_t>{exIdn}));
    EXPECT_TRUE(heard[0].removed);
    // Exactly one step for the whole delete, however many tables it touches.
    EXPECT_EQ(kv->changes().generation(Kind::Exercises), before + 1);
}

TEST_F(DataChanges, ATransactionIsHeardAfterItsCommitAndNeverWhenRolledBack) {
    {
        SqlTransaction kept(kv->db());
        exec("INSERT INTO wklog (dt) VALUES (1000)");
        exec("INSERT INTO wklog (dt) VALUES (2000)");
        EXPECT_TRUE(heard.empty());
        ASSERT_TRUE(kept.commit());
    }
    // Two inserts, one entry: changes of the same kind are merged until the commit.
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Logs});

    heard.clear();
    {
        // Goes out of scope without a commit, which rolls it back.
        SqlTransaction dropped(kv->db());
        exec("INSERT INTO wklog (dt) VALUES (3000)");
    }
    EXPECT_TRUE(heard.empty());
    // Running another statement must not bring out the dropped change late.
    EXPECT_EQ(kv->sqlInt("SELECT 1", 0), 1);
    EXPECT_TRUE(heard.empty());

    // A change a store announces itself meanwhile is heard alone; the rolled-back write never.
    {
        SqlTransaction dropped(kv->db());
        exec("INSERT INTO wklog (dt) VALUES (4000)");
        kv->changes().announce(Kind::Measurements);
        EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Measurements});
    }
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Measurements});
}

TEST_F(DataChanges, AListenerDroppedIsNoLongerCalled) {
    listening.reset();
    exec("INSERT INTO wklog (dt) VALUES (1000)");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
