/*
 * Checks saving, loading and deleting exercises together with the rows and files that belong to
 * them. The first fixture clears the library and loads three muscles; its tests follow an exercise
 * through exSave and exByIdn, covering ids, defaults, links, goals and a save that fails midway.
 * The second builds on it with two exercises that share a session and a routine day, then deletes
 * one of them. Both a save and a delete are all or nothing, and picture files go only once the
 * outermost transaction is committed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/data/DataFixture.h"

namespace fs = std::filesystem;

namespace {

class ExerciseStore : public DataFixture {
  protected:
    void SetUp() override {
        clearLibrary();
        exec(
            "INSERT INTO muscle (id, name, grp, ordno) VALUES (1, 'Chest', 0, 1), "
            "(2, 'Upper chest', 1, 2), (3, 'Back', 0, 3)");
        kv->openUDbWithOptions(KVModel::OpenMuscles);
    }

    std::shared_ptr<Exercise> newExercise(const std::string& name, int type = 2) {
        auto ex = std::make_shared<Exercise>();
        ex->name = name;
        ex->exType = type;
        ex->resetLogType();
        ex->decodeConf(std::nullopt);
        return ex;
    }

    void touch(const std::string& path) { std::ofstream(path) << "picture"; }
};

TEST_F(ExerciseStore, NewExercisesGetTheNextCustomId) {
    // Positive ids play no part: 5 and 9 still give -1, while -1 to -7 beside 12 give -8.
    struct Case {
        const char* existing;
        int expected;
    } cases[] = {
        {"", -1},
        {"(5), (9)", -1},
        {"(-1), (-2), (-3), (-4), (-5), (-6), (-7), (12)", -8},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM exercise");
        if (*c.existing) exec(std::string("INSERT INTO exercise (id) VALUES ") + c.existing);
        auto ex = newExercise("New");
        ASSERT_TRUE(kv->exercises().exSave(*ex));
        EXPECT_EQ(ex->idn, c.expected) << c.existing;
        EXPECT_NE(ex->uid, 0);
    }
}

TEST_F(ExerciseStore, SaveAndLoadRoundTrip) {
    auto ex = newExercise("O'Neil's row");
    ex->uid = 4242;
    ex->names = "Row; Reihe";
    ex->descr = "Pull 'hard'";
    ex->equipType = 4;
    ex->isoType = 1;
    ex->dif = 3;
    ex->bdyPcnt = 40;
    ex->logvals = 2055;
    ex->wgtx2 = true;
    ex->pcntRoundTo = 2.5;
    const Muscles& muscles = kv->muscles();
    // A level 1 link to muscle 3, the target link to 2, and one without a muscle. Loading is
    // expected to return the target first and the empty link not at all.
    ex->muscles = {std::make_shared<ExMs>(muscles.muscleByIdn(3), 1, 0),
                   std::make_shared<ExMs>(muscles.muscleByIdn(2), 0, 1),
                   std::make_shared<ExMs>(nullptr, 0, 0)};
    ASSERT_TRUE(kv->exercises().exSave(*ex));
    EXPECT_EQ(ex->uid, 4242);

    auto loaded = kv->exercises().exByIdn(ex->idn, false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->uid, 4242);
    EXPECT_EQ(loaded->name, "O'Neil's row");
    EXPECT_EQ(loaded->names, "Row; Reihe");
    EXPECT_EQ(loaded->descr, "Pull 'hard'");
    EXPECT_EQ(loaded->equipType, 4);
    EXPECT_EQ(loaded->isoType, 1);
    EXPECT_EQ(loaded->dif, 3);
    EXPECT_EQ(loaded->bdyPcnt, 40);
    EXPECT_EQ(loaded->logvals, 2055);
    EXPECT_TRUE(loaded->wgtx2);
    EXPECT_TRUE(loaded->logsets);
    EXPECT_DOUBLE_EQ(loaded->pcntRoundTo, 2.5);
    EXPECT_EQ(loaded->tmType, 1);
    ASSERT_EQ(loaded->muscles.size(), 2u);
    EXPECT_EQ(loaded->muscles[0]->ms->idn, 2);  // target links first
    EXPECT_EQ(loaded->muscles[1]->ms->idn, 3);
    EXPECT_EQ(loaded->muscles[1]->lvl, 1);

    loaded->name = "Row";
    // The uid is fixed by the first save: saving an existing exercise does not write this 1, as
    // the reload shows 4242.
    loaded->uid = 1;
    loaded->muscles.clear();
    ASSERT_TRUE(kv->exercises().exSave(*loaded));
    auto again = kv->exercises().exByIdn(ex->idn, false);
    EXPECT_EQ(again->name, "Row");
    EXPECT_EQ(again->uid, 4242);
    EXPECT_EQ(count("exms", "ex=" + std::to_string(ex->idn)), 0);
}

TEST_F(ExerciseStore, ZeroMaskGivesTheTypeDefaults) {
    exec(
        "INSERT INTO exercise (id, name, type, logvals, logsets, bdypcnt, conf) VALUES "
        "(30, 'Bike', 4, 0, 1, 50, NULL)");
    auto ex = kv->exercises().exByIdn(30, false);
    ASSERT_TRUE(ex);
    // The mask stored as 0 is replaced on loading by 944 for type 4. The row's logsets 1 and
    // bdypcnt 50 do not come through either.
    EXPECT_EQ(ex->logvals, 944);
    EXPECT_FALSE(ex->logsets);
    EXPECT_EQ(ex->bdyPcnt, 0);
    EXPECT_EQ(ex->descr, "");
    EXPECT_FALSE(kv->exercises().exByIdn(31, false));
}

TEST_F(ExerciseStore, MuscleLinksGoOutInStatementsOf301Rows) {
    // ExMs is given a raw pointer, so many has to own the muscles for as long as ex refers to
    // them.
    std::vector<std::shared_ptr<Muscle>> many;
    auto ex = newExercise("Everything");
    for (int i = 0; i < 302; ++i) {
        many.push_back(std::make_shared<Muscle>());
        many.back()->idn = 100 + i;
        ex->muscles.push_back(std::make_shared<ExMs>(many.back().get(), 0, 0));
    }
    int inserts = 0;
    // Counts statements as SQLite starts them. For this event the third argument is the prepared
    // statement, and the text check accepts those that begin with the exms insert.
    sqlite3_trace_v2(
        kv->db(), SQLITE_TRACE_STMT,
        [](unsigned, void* counter, void* stmt, void*) {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
            if (std::string(sql).rfind("INSERT INTO exms", 0) == 0) ++*static_cast<int*>(counter);
            return 0;
        },
        &inserts);
    ASSERT_TRUE(kv->exercises().exSave(*ex));
    // Taken off before inserts goes out of scope, since the callback writes through its address.
    sqlite3_trace_v2(kv->db(), 0, nullptr, nullptr);
    EXPECT_EQ(inserts, 2);
    EXPECT_EQ(count("exms", "ex=-1"), 302);
}

TEST_F(ExerciseStore, FailedSaveKeepsNothing) {
    // The exercise row itself is not refused; the refusal of its link is what fails the save.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON exms BEGIN SELECT RAISE(ABORT, 'no'); END");
    auto ex = newExercise("Broken");
    ex->muscles = {std::make_shared<ExMs>(kv->muscles().muscleByIdn(1), 0, 1)};
    fnd::LogCapture log;
    EXPECT_FALSE(kv->exercises().exSave(*ex));
    // idn stays 0, as no row was kept for it to name, and autocommit being on below shows that no
    // transaction was left open.
    EXPECT_EQ(ex->idn, 0);
    EXPECT_EQ(count("exercise"), 0);
    EXPECT_TRUE(sqlite3_get_autocommit(kv->db()));
}

TEST_F(ExerciseStore, GoalsAndCustomInfoLoadWithCustomInfo) {
    makeMetDictionary();
    auto ex = newExercise("Run", 4);
    ex->metCodes = "03015";
    ASSERT_TRUE(kv->exercises().exSave(*ex));
    MsrGoalStruct goal{1.5, 800000000, 2.123456789, 0, 3, 800086400};
    ASSERT_TRUE(kv->exercises().exSaveGoal(goal, ex->idn, 5));
    goal.startval = 1.75;
    // Second save for the same exercise and measure: it replaces the row instead of adding one.
    ASSERT_TRUE(kv->exercises().exSaveGoal(goal, ex->idn, 5));
    EXPECT_EQ(count("exgoal"), 1);
    // 2.123456789 is stored rounded to six decimals as 2.123457. Dates go in as local wall time
    // through toDbTime, and the short date of 0 stays 0.
    EXPECT_EQ(count("exgoal", "startval=1.75 AND shortval=2.123457 AND shortdt=0 AND startdt=" +
                                  std::to_string(static_cast<long long>(toDbTime(800000000)))),
              1);
    exec("INSERT INTO exgoal (ex, msr, startval) VALUES (-1, 40, 9)");
    // Routine 3 has a positive id, so this use does not set inCustWk; the one in routine -2
    // further down does.
    exec("INSERT INTO wmove (wk, daynum, num, ex) VALUES (3, 1, 1, -1)");

    auto plain = kv->exercises().exByIdn(ex->idn, false);
    EXPECT_EQ(plain->goals[5].startval, 0);
    EXPECT_FALSE(plain->metItems);

    auto full = kv->exercises().exByIdn(ex->idn, true);
    EXPECT_DOUBLE_EQ(full->goals[5].startval, 1.75);
    EXPECT_EQ(full->goals[5].startdt, 800000000);
    EXPECT_EQ(full->goals[5].shortdt, 0);
    EXPECT_EQ(full->goals[5].longdt, 800086400);
    EXPECT_FALSE(full->inCustWk);
    ASSERT_TRUE(full->metItems);
    ASSERT_EQ(full->metItems->size(), 1u);
    EXPECT_EQ((*full->metItems)[0]->name, "Laufen");

    exec("INSERT INTO wmove (wk, daynum, num, ex) VALUES (-2, 1, 1, -1)");
    EXPECT_TRUE(kv->exercises().exByIdn(ex->idn, true)->inCustWk);
}

class ExerciseDelete : public ExerciseStore {
  protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it is called here for the cleared
        // library.
        ExerciseStore::SetUp();
        // Exercise -1 is deleted; -2 shares the second session and a routine day with it.
        exec("INSERT INTO exercise (id, name) VALUES (-1, 'Gone'), (-2, 'Kept')");
        exec("INSERT INTO wklog (dt) VALUES (100), (200)");
        exec(
            "INSERT INTO exlog (dt, movenum, ex) VALUES (100, 1, -1), (200, 1, -1), "
            "(200, 2, -2)");
        // Set rows carry no exercise id; they are tied to a logged move by dt and movenum, so a
        // delete has to find them through the move rows. The same holds for wset below, with wk
        // and daynum in place of dt.
        exec(
            "INSERT INTO exlogset (dt, movenum, setnum) VALUES (100, 1, 1), (200, 1, 1), "
            "(200, 1, 2), (200, 2, 1)");
        exec("INSERT INTO wmove (wk, daynum, num, ex) VALUES (-5, 1, 1, -1), (-5, 1, 2, -2)");
        exec(
            "INSERT INTO wset (wk, daynum, movenum, setnum) VALUES (-5, 1, 1, 1), "
            "(-5, 1, 2, 1)");
        for (const char* table : {"exms (ex, ms)", "exfav (ex, fav)", "exgoal (ex, msr)"}) {
            exec(std::string("INSERT INTO ") + table + " VALUES (-1, 1), (-2, 1)");
        }
        exec("INSERT INTO expic (ex, pic, ord) VALUES (-1, 2, 1), (-2, 1, 1)");
        exec("INSERT INTO exmvi (ex, mvi, ord) VALUES (-1, 1, 1), (-2, 1, 1)");
        for (const char* name :
             {"mex-1_2.jpg", "mex-1_2s.jpg", "mex-1_1.gif", "mex-1_1s.png", "mex-2_1.jpg"}) {
            touch(file->pathPics() + "/" + name);
        }
    }

    // Rows per exercise over eight tables: 9 for -1, which has two log entries, and 8 for -2.
    int rowsOf(int exIdn) {
        std::string id = std::to_string(exIdn);
        return count("exercise", "id=" + id) + count("exlog", "ex=" + id) +
               count("wmove", "ex=" + id) + count("exms", "ex=" + id) + count("exfav", "ex=" + id) +
               count("exgoal", "ex=" + id) + count("expic", "ex=" + id) +
               count("exmvi", "ex=" + id);
    }
    int filesLeft() {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(file->pathPics())) n += entry.exists();
        return n;
    }
};

TEST_F(ExerciseDelete, RemovesEverythingThatRefersToTheExercise) {
    ASSERT_TRUE(kv->exercises().exDelete(-1));
    EXPECT_EQ(rowsOf(-1), 0);
    EXPECT_EQ(rowsOf(-2), 8);
    // Of four logged sets just the one of -2 stays. Session 100 had no other exercise and goes,
    // while session 200 stays because -2 is in it.
    EXPECT_EQ(count("exlogset"), 1);
    EXPECT_EQ(count("wset"), 1);
    // The remaining move keeps its number 2; the gap at 1 is not closed.
    EXPECT_EQ(count("wset", "movenum=2"), 1);
    EXPECT_EQ(count("wklog"), 1);
    EXPECT_EQ(count("wklog", "dt=200"), 1);
    EXPECT_EQ(filesLeft(), 1);
    EXPECT_TRUE(fs::exists(file->pathPics() + "/mex-2_1.jpg"));
    EXPECT_EQ(*kv->dbPropRead("cmpexout"), "1");
}

TEST_F(ExerciseDelete, FailureLeavesRowsAndFiles) {
    // Deleting the exercise row fails, so whatever was removed from other tables must come back: 9
    // rows, 4 sets, 5 files.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON exercise BEGIN SELECT RAISE(ABORT, 'no'); END");
    fnd::LogCapture log;
    EXPECT_FALSE(kv->exercises().exDelete(-1));
    EXPECT_TRUE(log.contains("Error: failed to modify database data with message 'no'."));
    EXPECT_EQ(rowsOf(-1), 9);
    EXPECT_EQ(count("exlogset"), 4);
    EXPECT_EQ(filesLeft(), 5);
    EXPECT_FALSE(kv->dbPropRead("cmpexout"));
}

TEST_F(ExerciseDelete, CallersRollbackKeepsTheFiles) {
    // exDelete runs inside this transaction, so its success is not final. A rollback could not
    // restore removed files, which is why all 5 must still be there until the caller commits.
    int own = beginTransaction(kv->db());
    ASSERT_TRUE(kv->exercises().exDelete(-1));
    EXPECT_EQ(filesLeft(), 5);
    rollbackTransaction(kv->db(), own);
    EXPECT_EQ(rowsOf(-1), 9);
    EXPECT_EQ(filesLeft(), 5);

    own = beginTransaction(kv->db());
    ASSERT_TRUE(kv->exercises().exDelete(-1));
    commitTransaction(kv->db(), own);
    EXPECT_EQ(filesLeft(), 1);
}

}  // namespace
