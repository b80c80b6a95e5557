/*
 * Checks the passes that bring a database up to date: deciding whether an update is due, copying
 * built-in names in the interface language, and repairing columns and muscle links. The tests set
 * up a state by SQL, run a pass of the upgrade store and mostly read the result back by SQL. The
 * strings database is given to the model when it is built, so a test that needs another one builds
 * a new model and opens the file again. The column repair is steered by marks in dbprops, which
 * name the exercise and the first logged day to clear.
 */
#include <filesystem>

#include "Classes/data/KVModel.h"
#include "Classes/data/UpgradeStore.h"
#include "tests/data/UpgradeTestDb.h"

namespace {

namespace fs = std::filesystem;

class Localize : public kvtest::UpgradeTestDb {
  protected:
    // Reads the stored row itself, so a test can compare it with the value the model reports
    // through dbPropRead.
    std::string lang() { return text("SELECT value FROM dbprops WHERE name = 'lang'"); }
    void useStrings(const std::string& language) {
        // The language has to be set before the path is looked up, because the bundle picks the
        // strings file by it.
        fnd::Bundle::main().setLanguage(language);
        kv = std::make_unique<KVModel>(7, file, fnd::Bundle::main().path("kvstr", "db3")->string(),
                                       KV_BUNDLE_DIR);
        kv->switchToDb(file->pathDb());
    }
    // The bundle is shared by the tests in this process, so the language is put back for those
    // that follow.
    void TearDown() override { fnd::Bundle::main().setLanguage("en"); }
};

TEST_F(Localize, CheckSaysWhetherTheOpenHasWork) {
    struct Case {
        const char* version;  // null: no row
        const char* lang;
        const char* ormReps;  // null: no row
        int limit;
        bool expected;
    };
    // Version 79 with a language and a matching limit needs nothing. A missing repetition row
    // passes for 10, so a limit of 10 gives no and 12 gives yes. An older or missing version, or
    // an empty language, is enough for a yes.
    const Case cases[] = {
        {"79", "en", nullptr, 10, false}, {"79", "en", nullptr, 12, true},
        {"79", "en", "12", 12, false},    {"78", "en", "10", 10, true},
        {nullptr, "en", "10", 10, true},  {"79", "", "10", 10, true},
        {"80", "en", "0", 10, false},
    };
    for (const Case& c : cases) {
        // The rows of the previous case go first, so that a null in the table really means no row.
        exec("DELETE FROM dbprops WHERE name IN ('version', 'lang', '1rmmaxrep')");
        if (c.version)
            exec(std::string("INSERT INTO dbprops VALUES ('version', '") + c.version + "')");
        exec(std::string("INSERT INTO dbprops VALUES ('lang', '") + c.lang + "')");
        if (c.ormReps)
            exec(std::string("INSERT INTO dbprops VALUES ('1rmmaxrep', '") + c.ormReps + "')");
        kv->readOrmMaxRepsFrom([limit = c.limit] { return limit; });
        EXPECT_EQ(kv->upgrade().needUpdateDb_Lang_OrmReps(), c.expected)
            << (c.version ? c.version : "-") << " " << c.lang << " " << c.limit;
    }
}

TEST_F(Localize, CheckOnAMissingFileSaysNo) {
    kv->switchToDb("");
    fs::remove(file->pathDb());
    EXPECT_FALSE(kv->upgrade().needUpdateDb_Lang_OrmReps());
}

TEST_F(Localize, CopiesBuiltInNamesAndKeepsCustomOnes) {
    // Negative ids mark the user's own records here; their names must outlast the pass that
    // overwrites those of the built-in ones.
    exec("INSERT INTO exercise (id, name) VALUES (-1, 'My press')");
    exec("INSERT INTO workout (id, name) VALUES (-1, 'My day')");
    useStrings("de");
    kv->upgrade().localizeDbIfNeeded();
    EXPECT_EQ(lang(), "de");
    EXPECT_EQ(text("SELECT name FROM exercise WHERE id = 1"), "Bankdrücken mit der Langhantel");
    EXPECT_EQ(text("SELECT nic FROM muscle WHERE id = 2"), "Bauch");
    EXPECT_EQ(text("SELECT descr FROM wday WHERE wk = 1 AND num = 1"), "Ganzkörper");
    EXPECT_EQ(text("SELECT name FROM exercise WHERE id = -1"), "My press");
    EXPECT_EQ(text("SELECT name FROM workout WHERE id = -1"), "My day");
    // dbstr is the name under which the strings file is attached during the pass. A count of 0
    // shows that it was detached again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM pragma_database_list WHERE name = 'dbstr'"), 0);
}

TEST_F(Localize, FailureKeepsLanguageAndNames) {
    // A strings database without routine names fails the pass half-way.
    std::string broken = (dir / "broken.db3").string();
    {
        KVModel maker(0, nullptr, "", "");
        ASSERT_TRUE(maker.switchToDb(broken));
        // The muscle row is there to be copied before the failure, so the old muscle name found at
        // the end shows that the pass was undone as a whole.
        maker.sqlExecScript(
            "CREATE TABLE muscle (id INTEGER, name TEXT, nic TEXT);\n"
            "INSERT INTO muscle VALUES (2, 'Broken', 'Broken');\n"
            "CREATE TABLE exercise (id INTEGER, name TEXT);\n");
    }
    kv = std::make_unique<KVModel>(7, file, broken, KV_BUNDLE_DIR);
    kv->switchToDb(file->pathDb());
    // The stored language must differ from that of the interface, or the pass would have no reason
    // to run.
    kv->dbProp("lang", "ru");
    kv->upgrade().localizeDbIfNeeded();
    EXPECT_EQ(lang(), "ru");
    EXPECT_EQ(kv->dbPropRead("lang"), "ru");
    EXPECT_EQ(text("SELECT name FROM muscle WHERE id = 2"), "Abdominal muscles");
    EXPECT_EQ(count("SELECT COUNT(*) FROM pragma_database_list WHERE name = 'dbstr'"), 0);
}

TEST_F(Localize, StringsPathIsBoundNotQuoted) {
    // The name holds both kinds of quote, so a path pasted into the SQL text would end its string
    // early, whichever kind surrounds it.
    fs::path odd = dir / "it's \"odd\"";
    fs::create_directories(odd);
    fs::copy_file(std::string(KV_BUNDLE_DIR) + "/es/kvstr.db3", odd / "kvstr.db3");
    kv = std::make_unique<KVModel>(7, file, (odd / "kvstr.db3").string(), KV_BUNDLE_DIR);
    kv->switchToDb(file->pathDb());
    kv->upgrade()
        .localizeDbIfNeeded();  // the interface is English, the names come from the given file
    EXPECT_EQ(lang(), "en");
    EXPECT_NE(text("SELECT name FROM exercise WHERE id = 1"), "Barbell bench press");
}

// Gives the repairs known rows in the routine tables and the log, with values that are not zero,
// so each cleared column shows.
class RepairPasses : public kvtest::UpgradeTestDb {
  protected:
    // One custom exercise with a routine move and set and two logged moves with a set each.
    void seed(int mask) {
        // Rows of the previous case are removed first, as the same keys are inserted again.
        for (const char* table : {"wmove", "wset"}) exec(std::string("DELETE FROM ") + table);
        for (const char* table : {"exlog", "exlogset"}) exec(std::string("DELETE FROM ") + table);
        exec("DELETE FROM exercise WHERE id = -1");
        exec("INSERT INTO exercise (id, name, logvals) VALUES (-1, 'Mine', " +
             std::to_string(mask) + ")");
        exec(
            "INSERT INTO wmove (wk, daynum, num, ex, ttlwgt, ttlrep, ttldst, hravg) VALUES "
            "(-1, 1, 1, -1, 100, 10, 5, 120)");
        exec(
            "INSERT INTO wset (wk, daynum, movenum, setnum, reps, weight, rest, dst) VALUES "
            "(-1, 1, 1, 1, 10, 50, 60, 5)");
        for (const char* dt : {"1000", "5000"}) {
            exec(std::string(
                     "INSERT INTO exlog (dt, movenum, ex, ttlwgt, ttlrep, ttldst) VALUES (") +
                 dt + ", 1, -1, 100, 10, 5)");
            exec(std::string("INSERT INTO exlogset (dt, movenum, setnum, reps, weight, rest, dst) "
                             "VALUES (") +
                 dt + ", 1, 1, 10, 50, 60, 5)");
        }
    }
    // Puts the move's totals before the bar and its set after it, so one comparison covers both
    // tables. %g prints whole values without decimals, as in 100 10 5|10 50 60 5.
    std::string logged(const char* dt) {
        return text(std::string("SELECT printf('%g %g %g|%g %g %g %g', m.ttlwgt, m.ttlrep, "
                                "m.ttldst, s.reps, s.weight, s.rest, s.dst) FROM exlog m JOIN "
                                "exlogset s USING (dt, movenum) WHERE dt = ") +
                    dt);
    }
};

TEST_F(RepairPasses, ClearsColumnsTheExerciseNoLongerRecords) {
    struct Case {
        // Stored as the exercise's logvals. In the routine, 7 keeps reps, weight and rest and
        // zeroes dst and hravg; 6, which lacks bit 1, also zeroes the weight and its total.
        int mask;
        std::string from;  // in-memory time of the first day cleared, "" for none
        const char* routineMove;
        const char* routineSet;
        const char* newLog;
    };
    // In Berlin's winter of 2001 the in-memory 1400 is stored as 5000: only that day is cleared.
    const Case cases[] = {
        {7, "", "100 10 0 0", "10 50 60 0", "100 10 5|10 50 60 5"},
        {6, "1400", "0 10 0 0", "10 0 60 0", "0 10 0|10 0 60 0"},
        {2048 | 2 | 16, "1400", "100 10 5 0", "10 50 0 5", "100 10 5|10 50 0 5"},
    };
    for (const Case& c : cases) {
        seed(c.mask);
        kv->dbProp("exvalsdrtex", "-1");
        kv->dbProp("exvalsdrtdt", c.from);
        EXPECT_TRUE(kv->upgrade().enforceExLogValsIfNeeded()) << c.mask;
        EXPECT_EQ(text("SELECT printf('%g %g %g %g', ttlwgt, ttlrep, ttldst, hravg) FROM wmove "
                       "WHERE wk = -1"),
                  c.routineMove)
            << c.mask;
        EXPECT_EQ(text("SELECT printf('%g %g %g %g', reps, weight, rest, dst) FROM wset WHERE wk "
                       "= -1"),
                  c.routineSet)
            << c.mask;
        EXPECT_EQ(logged("1000"), "100 10 5|10 50 60 5") << c.mask;
        // Without a first day the log stays as it was, and only the routine is cleared.
        EXPECT_EQ(logged("5000"), c.newLog) << c.mask;
        // Both marks are emptied once the work is done, so the next call finds nothing to repair.
        EXPECT_EQ(kv->dbPropRead("exvalsdrtex"), "");
        EXPECT_EQ(kv->dbPropRead("exvalsdrtdt"), "");
    }
}

TEST_F(RepairPasses, NothingMarkedOrUnknownExerciseChangesNothing) {
    EXPECT_FALSE(kv->upgrade().enforceExLogValsIfNeeded());
    kv->dbProp("exvalsdrtex", "-9");
    EXPECT_FALSE(kv->upgrade().enforceExLogValsIfNeeded());
    // No exercise has the id -9, so nothing is repaired, and the mark stays, unlike after a
    // finished pass.
    EXPECT_EQ(kv->dbPropRead("exvalsdrtex"), "-9");
}

TEST_F(RepairPasses, RestoresMusclesOfBuiltInExercisesFromTheTemplate) {
    int all = count("SELECT COUNT(*) FROM exms");
    exec("INSERT INTO exms (ex, ms) SELECT 416, 2");
    // The emptied table is what the pass has to notice; the count taken earlier tells how many
    // links must come back.
    exec("DELETE FROM exms");
    kv->upgrade().restoreExMsIfNeeded();
    EXPECT_EQ(count("SELECT COUNT(*) FROM exms"), all);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exms WHERE ex IN (416, 417, 418)"), 0);
    // A second run finds the table filled and must not add the links again.
    kv->upgrade().restoreExMsIfNeeded();
    EXPECT_EQ(count("SELECT COUNT(*) FROM exms"), all);
}

}  // namespace
