/*
 * Calls single upgrade steps directly, each on a fresh user database, and reads the outcome back
 * with SQL or through the model's stores. Steps that run scripts find them in a folder the test
 * fills, and tests that need the bundle's dictionaries use fixtures with the bundle's own
 * resources. Expected figures come from the entities' own calculations where fixed numbers would
 * only repeat them. Results that depend on the time or the zone rest on the fixture's fixed clock.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "tests/data/UpgradeTestDb.h"

namespace {

using kvtest::CalendarScope;

class UpgradeSteps : public kvtest::UpgradeTestDb {
  protected:
    // Starts with an empty resource folder, so a script is found only if the test has written it.
    UpgradeSteps() : UpgradeTestDb(true) {}
    // Gives the time in the database's own reckoning, as whole-number text that can be put
    // straight into SQL.
    static std::string stored(fnd::AbsTime t) {
        return std::to_string(static_cast<long long>(toDbTime(t)));
    }
};

// Days 1000 and 3000 already count 1, 2, 3 and must not be written at all. Day 2000 has 2, 5, 9
// and must become 1, 2, 3 in the same order.
TEST_F(UpgradeSteps, RenumbersOnlyDaysWithGapsInTheirMoveNumbers) {
    for (auto [day, num, ex] : {std::tuple{1000, 1, 11},
                                {1000, 2, 12},
                                {2000, 2, 21},
                                {2000, 5, 22},
                                {2000, 9, 23},
                                {3000, 1, 31},
                                {3000, 2, 32},
                                {3000, 3, 33}}) {
        exec("INSERT INTO exlog (dt, movenum, ex) VALUES (" + std::to_string(day) + ", " +
             std::to_string(num) + ", " + std::to_string(ex) + ")");
    }
    // The final numbers alone would not show a needless rewrite of a correct day, so a trigger
    // notes the exercise of each row updated. The exercises differ between all rows and so
    // identify them.
    exec("CREATE TEMP TABLE writes (ex INTEGER)");
    exec(
        "CREATE TEMP TRIGGER counted AFTER UPDATE ON exlog BEGIN INSERT INTO writes VALUES "
        "(new.ex); END");
    kv->upgrade().upgRenumberLogMoves();
    EXPECT_EQ(text("SELECT group_concat(movenum) FROM (SELECT movenum FROM exlog WHERE dt = 2000 "
                   "ORDER BY ex)"),
              "1,2,3");
    // DISTINCT lets the step update a row more than once on its way to the final number.
    EXPECT_EQ(text("SELECT group_concat(DISTINCT ex) FROM (SELECT ex FROM writes ORDER BY ex)"),
              "21,22,23");
}

TEST_F(UpgradeSteps, RenumberedMovesKeepTheirSets) {
    // Numbers from 0 with two moves of exercise 11, and numbers with gaps; a move's sets carry its
    // number in `reps`, so that each set shows which move it hangs under.
    struct Move {
        int day, num, ex, sets;
    };
    for (Move m : {Move{1000, 0, 11, 1},
                   {1000, 1, 12, 2},
                   {1000, 2, 11, 3},
                   {2000, 2, 21, 2},
                   {2000, 5, 21, 1}}) {
        // On day 1000 the numbers 0, 1, 2 become 1, 2, 3, so a new number is still in use by the
        // next move. Sets shifted carelessly would end up under a neighbour, and the repeated
        // exercise 11 means the exercise cannot tell the moves apart.
        exec("INSERT INTO exlog (dt, movenum, ex) VALUES (" + std::to_string(m.day) + ", " +
             std::to_string(m.num) + ", " + std::to_string(m.ex) + ")");
        for (int s = 1; s <= m.sets; ++s) {
            exec("INSERT INTO exlogset (dt, movenum, setnum, reps) VALUES (" +
                 std::to_string(m.day) + ", " + std::to_string(m.num) + ", " + std::to_string(s) +
                 ", " + std::to_string(m.num) + ")");
        }
    }
    ASSERT_TRUE(kv->upgrade().upgRenumberLogMoves());
    // Lists a day's moves as number:exercise:reps of its sets. "2:12:1,1" is move 2 of exercise 12
    // with two sets that hung under number 1 before.
    auto moves = [this](int day) {
        return text(
            "SELECT group_concat(m, ' ') FROM (SELECT e.movenum || ':' || e.ex || ':' || "
            "(SELECT group_concat(CAST(s.reps AS INTEGER)) FROM exlogset s WHERE s.dt = e.dt AND "
            "s.movenum = e.movenum) AS m FROM exlog e WHERE e.dt = " +
            std::to_string(day) + " ORDER BY e.movenum)");
    };
    EXPECT_EQ(moves(1000), "1:11:0 2:12:1,1 3:11:2,2,2");
    EXPECT_EQ(moves(2000), "1:21:2,2 2:21:5");
    // 1 + 2 + 3 + 2 + 1 sets went in; none may be lost or doubled.
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset"), 9);
}

TEST_F(UpgradeSteps, MoveStatisticsOfAnOldLogCountTheirSets) {
    // Two moves of one exercise in a session, the second heavier, in pounds and kilograms.
    exec(
        "INSERT INTO exlog (dt, movenum, ex, wgtunit, orm) VALUES (1000, 1, 11, 1, 0), "
        "(1000, 2, 11, 0, 0)");
    exec(
        "INSERT INTO exlogset (dt, movenum, setnum, reps, weight) VALUES (1000, 1, 1, 10, 50), "
        "(1000, 1, 2, 5, 60), (1000, 2, 1, 3, 200)");
    kv->upgrade().upgRecalcLogMoveStats();
    // Builds the same move in memory and lets WMove work out its figures, so the test checks that
    // the step feeds the stored sets and unit into that calculation rather than checking the
    // formula.
    auto expected = [](int unit, std::vector<std::pair<double, double>> sets) {
        auto ex = std::make_shared<Exercise>();
        WMove move(1000, 1, ex);
        move.wgtunit = unit;
        // `sets` is empty until emplaced, and push_back needs the list to exist.
        move.sets.emplace();
        for (auto [reps, weight] : sets) {
            auto set = std::make_shared<WSet>();
            set->reps = reps;
            set->weight = weight;
            move.sets->push_back(set);
        }
        move.calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
        return move;
    };
    WMove first = expected(1, {{10, 50}, {5, 60}});
    WMove second = expected(0, {{3, 200}});
    ASSERT_GT(first.orm, 0);
    EXPECT_DOUBLE_EQ(kv->sqlDouble("SELECT orm FROM exlog WHERE movenum = 1", 0), first.orm);
    EXPECT_DOUBLE_EQ(kv->sqlDouble("SELECT ttlwgt FROM exlog WHERE movenum = 1", 0), first.ttlwgt);
    EXPECT_DOUBLE_EQ(kv->sqlDouble("SELECT maxwgt FROM exlog WHERE movenum = 1", 0), 60);
    EXPECT_DOUBLE_EQ(kv->sqlDouble("SELECT orm FROM exlog WHERE movenum = 2", 0), second.orm);
    // Both moves share session and exercise. Different maxima show that each row got the figures
    // of its own sets.
    EXPECT_NE(first.orm, second.orm);
}

TEST_F(UpgradeSteps, DaylightRepairRunsTheScriptFromBothBounds) {
    // The script runs twice on one database, hence IF NOT EXISTS; each run adds a row with the
    // values put in for its placeholders.
    writeResource("kvDbUpdateV43.txt",
                  "-- records what it was given\n"
                  "CREATE TABLE IF NOT EXISTS seen (v TEXT);\n"
                  "INSERT INTO seen VALUES ('[DAYLIGHT_OFFSET] [DT_FROM] [DT_TO]');\n");
    kv->upgrade().upgRepairDaylightSaving();
    // Berlin 2011: summer time from 27 March 01:00 to 30 October 01:00 GMT.
    std::string t1 = stored(fnd::AbsTime(322880400));
    std::string t2 = stored(fnd::AbsTime(341629200));
    // The first run covers everything from 0 to the end of summer time, the second only the summer
    // time itself, both with an offset of one hour.
    EXPECT_EQ(text("SELECT group_concat(v, '|') FROM seen"),
              "3600 0 " + t2 + "|3600 " + t1 + " " + t2);
}

class UpgradeStepsNoDst : public kvtest::UpgradeTestDb {
  protected:
    // Tokyo keeps the same offset all year, so there are no transitions to find.
    UpgradeStepsNoDst() : UpgradeTestDb(true, "Asia/Tokyo") {}
};

TEST_F(UpgradeStepsNoDst, DaylightRepairWithoutTransitionsUsesZeros) {
    writeResource("kvDbUpdateV43.txt",
                  "CREATE TABLE IF NOT EXISTS seen (v TEXT);\n"
                  "INSERT INTO seen VALUES ('[DAYLIGHT_OFFSET] [DT_FROM] [DT_TO]');\n");
    kv->upgrade().upgRepairDaylightSaving();
    // The script still runs twice, with zero for the offset and both bounds.
    EXPECT_EQ(text("SELECT group_concat(v, '|') FROM seen"), "0 0 0|0 0 0");
}

TEST_F(UpgradeSteps, ZoneOffsetScriptGetsThePresentOffset) {
    writeResource("kvDbUpdateV41.txt", "CREATE TABLE seen AS SELECT '[ZONE_OFFSET]' AS v;\n");
    kv->upgrade().upgRunZoneOffsetScript();
    // The clock stands in June, when Berlin is two hours ahead of GMT: 2 * 3600.
    EXPECT_EQ(text("SELECT v FROM seen"), "7200");
}

// Rounding is not stable: 20 gives 10, so a uid that is already a multiple of ten still changes. A
// second pass over a rounded uid would therefore spoil it.
TEST_F(UpgradeSteps, ScheduleDayUidRounding) {
    struct Case {
        std::int32_t uid, rounded;
    };
    for (Case c : {Case{57, 40}, {15, 10}, {3, -16}, {20, 10}, {21, 10}, {-5, -16}, {8, -6}}) {
        EXPECT_EQ(UpgradeStore::roundSchDayUid(c.uid), c.rounded) << c.uid;
    }
}

TEST_F(UpgradeSteps, RoundingRewritesEachScheduleDayOnceAndMovesRecentSessions) {
    // 57 rounds to 40, which is another day's uid: that day must still round only once (to 30).
    exec("INSERT INTO schday (uid, sch, num) VALUES (57, 1, 1), (40, 1, 2), (8, 1, 3)");
    std::string thirdSession = stored(CalendarScope::local(2024, 6, 10, 2, 30));
    std::string fifthSession = stored(CalendarScope::local(2024, 6, 11, 4, 30));
    exec("INSERT INTO wklog (dt, sduid) VALUES (" + thirdSession + ", 57), (" + fifthSession +
         ", 40), (100, 999)");
    kv->upgrade().upgRoundSchDayUids();
    // Ordering by num keeps the rows in place while their uids change. Had the new 40 been rounded
    // again, the first value would be 30 like the second.
    EXPECT_EQ(text("SELECT group_concat(uid) FROM (SELECT uid FROM schday ORDER BY num)"),
              "40,30,-6");
    EXPECT_EQ(count("SELECT sduid FROM wklog WHERE dt = " + thirdSession), 42);
    EXPECT_EQ(count("SELECT sduid FROM wklog WHERE dt = " + fifthSession), 40);
    // No schedule day has uid 999, so this old session keeps its reference.
    EXPECT_EQ(count("SELECT sduid FROM wklog WHERE dt = 100"), 999);
}

TEST_F(UpgradeSteps, BirthdayStoredAsAnAgeBecomesADate) {
    // The first row sits at the fixed profile time and holds an age with a fraction; the second is
    // a later entry of the same measure. One row must remain, at the profile time, with the date
    // worked out from the whole age 35.
    exec("INSERT INTO msr (dt, idn, val) VALUES (" + stored(1.0) +
         ", 1000, 35.7), (5000, 1000, 36)");
    kv->upgrade().upgRepairBirthday();
    fnd::AbsTime expected = WsUtils::birthdayFromAge(35, CalendarScope::local(2024, 6, 14, 12));
    EXPECT_EQ(count("SELECT COUNT(*) FROM msr WHERE idn = 1000"), 1);
    EXPECT_NEAR(kv->sqlDouble("SELECT val FROM msr WHERE idn = 1000 AND dt = " + stored(1.0), 0),
                expected, 0.5);
}

TEST_F(UpgradeSteps, BirthdayAlreadyADateIsKept) {
    // As seconds from the start of 2001 this lies about 19 years earlier, a believable birth date
    // and far from any age.
    exec("INSERT INTO msr (dt, idn, val) VALUES (" + stored(1.0) + ", 1000, -600000000)");
    kv->upgrade().upgRepairBirthday();
    EXPECT_EQ(kv->sqlDouble("SELECT val FROM msr WHERE idn = 1000", 0), -600000000);
}

// The bundle's MET dictionary, which values a run's calories.
class UpgradeBirthday : public kvtest::UpgradeTestDb {};

// A birthday stored as an age is read as a date by the reckoning; once repaired, the sessions
// logged before are reckoned with the age it gives, in the same write.
TEST_F(UpgradeBirthday, TheRepairedBirthdayReckonsTheSessionsLoggedBefore) {
    const std::string profile = std::to_string(static_cast<long long>(toDbTime(1.0)));
    exec("INSERT INTO msr (dt, idn, val, units) VALUES (" + profile + ", 0, 80, 1), (" + profile +
         ", 15, 180, 1), (" + profile + ", 1000, 60, 1)");
    // A half-hour run at seven in the morning, entered before the repair so that its stored
    // calories are reckoned with the 60 taken as a date.
    ELDay day;
    day.setDateTimeForDate(CalendarScope::local(2024, 3, 1, 0), 1);
    day.tmStart = day.date + 7 * 3600;
    day.ttltm = 1800;
    day.tmEnd = day.tmStart + day.ttltm;
    day.moves.emplace();
    auto run = std::make_shared<WMove>(day.date, 1, kv->exercises().exByIdn(31, true));
    run->ttltm = 1800;
    day.moves->push_back(run);
    ASSERT_TRUE(kv->log().exlogELDayReplace(day));
    // Reads the session from the store on each call, so the later call sees what the repair has
    // written.
    const auto kcal = [&] { return kv->log().exlogELDay(day.date, nullptr)->ttlcal; };
    const double asAnAge = kcal();
    ASSERT_GT(asAnAge, 0);

    kv->upgrade().upgRepairBirthday();
    auto reckoned = kv->log().exlogELDay(day.date, nullptr);
    // Reckons the loaded copy afresh with the repaired birthday. The stored figure must equal it
    // without the test writing the session again.
    kv->log().exlogReckonCopy(*reckoned);
    EXPECT_NE(reckoned->ttlcal, asAnAge);
    EXPECT_EQ(kcal(), reckoned->ttlcal);
}

// The stored language is emptied only if both it and the interface language equal the code. In the
// second case the interface differs, in the third neither matches.
TEST_F(UpgradeSteps, LanguageCheckEmptiesOnlyTheMatchingLanguage) {
    struct Case {
        const char* interface;
        const char* stored;
        const char* code;
        const char* after;
    };
    for (Case c :
         {Case{"ja", "ja", "ja", ""}, {"en", "ja", "ja", "ja"}, {"de", "de", "ja", "de"}}) {
        fnd::Bundle::main().setLanguage(c.interface);
        kv->dbProp("lang", c.stored);
        kv->upgrade().upgCheckLang(c.code);
        EXPECT_EQ(kv->dbPropRead("lang"), c.after) << c.interface << c.stored << c.code;
    }
    // The bundle is shared by the whole process, so the language is put back for what runs next.
    fnd::Bundle::main().setLanguage("en");
}

// The resource folder is empty, so there is no script for 33, yet the version has to move on.
TEST_F(UpgradeSteps, MissingScriptStillAdvancesTheVersion) {
    kv->upgrade().executeScriptedUpdate(33);
    EXPECT_EQ(version(), "33");
}

TEST_F(UpgradeSteps, NewUidsOnlyForRecordsWithoutOne) {
    exec("UPDATE workout SET uid = 0 WHERE id = 1");
    exec("UPDATE wday SET uid = 0 WHERE wk = 1");
    // Remembered before the step runs, to show that a record that already has a uid keeps it.
    int kept = count("SELECT uid FROM workout WHERE id = 2");
    kv->upgrade().upgAssignUids("workout", "wk");
    kv->upgrade().upgAssignUids("wday", "wd");
    EXPECT_EQ(count("SELECT COUNT(*) FROM workout WHERE uid = 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM wday WHERE uid = 0"), 0);
    EXPECT_EQ(count("SELECT uid FROM workout WHERE id = 2"), kept);
}

// Keeps the bundle's resources, which the MET codes are read from.
class UpgradeStepsBundle : public kvtest::UpgradeTestDb {};

TEST_F(UpgradeStepsBundle, MetCodesGoIntoTheConfOfBuiltInCardioExercises) {
    // With conf emptied, the codes read below can only come from the step. The deleted exercise 26
    // checks that the step updates existing rows and does not bring a missing one back.
    exec("UPDATE exercise SET conf = '' WHERE id IN (24, 25)");
    exec("DELETE FROM exercise WHERE id = 26");
    kv->upgrade().upgWriteMetCodes();
    EXPECT_EQ(kv->exercises().exByIdn(24, false)->metCodes,
              "03015,03020,03021,03022,03016,03017,03018,02040");
    EXPECT_EQ(kv->exercises().exByIdn(25, false)->metCodes,
              "15055,15040,15050,15060,15070,15072,15075,15140");
    EXPECT_EQ(count("SELECT COUNT(*) FROM exercise WHERE id = 26"), 0);
}

}  // namespace
