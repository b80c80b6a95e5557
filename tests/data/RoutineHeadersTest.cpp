/*
 * Checks the lists made from routine headers: filters, latest sessions, days that use an exercise,
 * and the MET items attached to moves and days. Every test starts with empty routine tables, and
 * the routine tests add rows before loadWkHeaders fills the cache. Some routines then get their
 * days through wkLoadForIds and others do not, so the same question is answered once from cached
 * days and once from the tables, and both answers must follow the same rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ExWk.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/MetItem.h"
#include "tests/data/RoutineFixture.h"

namespace {

class RoutineHeaders : public RoutineFixture {
  protected:
    void SetUp() override {
        // With these tables emptied, the expected lists need to name only the routines that a test
        // adds itself.
        for (const char* table : {"workout", "wday", "wmove", "wset"}) {
            exec(std::string("DELETE FROM ") + table);
        }
    }

    void addHeader(int idn, int ordno, int split, int equip, int dif) {
        exec("INSERT INTO workout (id, uid, name, split, ordno, equip, diff) VALUES (" +
             std::to_string(idn) + ", 0, 'R', " + std::to_string(split) + ", " +
             std::to_string(ordno) + ", " + std::to_string(equip) + ", " + std::to_string(dif) +
             ")");
    }

    void saveRoutine(int idn, int ordno, const std::vector<std::vector<int>>& days) {
        // Day uids follow from the id: routine -2 gets 201 and 202, routine 5 gets 501 and 502.
        // The sessions logged in the tests refer to these numbers.
        auto wk = makeRoutine(idn, days);
        wk->ordno = ordno;
        ASSERT_TRUE(kv->routines().wkSave(*wk));
    }

    void logDay(fnd::AbsTime t, int wduid) {
        exec("INSERT INTO wklog (dt, wduid) VALUES (" + std::to_string(toDbTime(t)) + ", " +
             std::to_string(wduid) + ")");
    }

    std::vector<int> listed(const KVWkFilter& filter) {
        WorkoutList list;
        kv->routines().wkListFiltered(filter, list);
        std::vector<int> ids;
        for (const auto& wk : list) ids.push_back(wk->idn);
        return ids;
    }

    // A value of -1 switches off each of the three criteria. For equipment 0 is a real choice,
    // while a split of 0 lets everything through just as -1 does.
    static KVWkFilter cleared() {
        KVWkFilter filter;
        filter.split = -1;
        filter.equip = -1;
        filter.dif = -1;
        return filter;
    }
};

struct FilterCase {
    const char* name;
    int split, equip, dif;
    bool allCustom;
    std::vector<int> ids;
};

TEST_F(RoutineHeaders, FilterKeepsMatchingHeadersInCacheOrder) {
    // Rows go in out of order on purpose: the cache is expected to follow ordno, which gives -2,
    // 0, 5, -1. Only negative ids count as custom, so routine 0 drops out of that case.
    addHeader(5, 2, 4, 0, 2);
    addHeader(-2, 0, 3, 0, 1);
    addHeader(-1, 3, 4, 1, 1);
    addHeader(0, 1, 3, 1, 2);
    kv->routines().loadWkHeaders();
    const FilterCase cases[] = {
        {"any", 0, -1, -1, false, {-2, 0, 5, -1}},
        {"cleared", -1, -1, -1, false, {-2, 0, 5, -1}},
        {"equipment 0", 0, 0, -1, false, {-2, 5}},
        {"custom only", 0, -1, -1, true, {-2, -1}},
        {"split 4", 4, -1, -1, false, {5, -1}},
        {"difficulty 2", 0, -1, 2, false, {0, 5}},
        {"split and difficulty", 3, -1, 1, false, {-2}},
    };
    for (const auto& c : cases) {
        KVWkFilter filter;
        filter.split = c.split;
        filter.equip = c.equip;
        filter.dif = c.dif;
        filter.allCustom = c.allCustom;
        EXPECT_EQ(listed(filter), c.ids) << c.name;
    }
}

TEST_F(RoutineHeaders, ListedRoutinesCarryTheLatestSessionOfAnyOfTheirDays) {
    saveRoutine(-2, 0, {{1}, {1}});
    saveRoutine(5, 1, {{1}, {1}});
    saveRoutine(-1, 2, {{1}});
    kv->routines().loadWkHeaders();
    // Only -2 gets its days loaded; the other two have to be looked up in the table.
    kv->routines().wkLoadForIds({-2});
    // Routine -1 has no session, so listing must reset this stale time to 0.
    kv->routines().wkHdrByIdn(-1)->tmLast = 99;
    logDay(800000000, 201);
    // The latest session of day 202 is logged before an earlier one, so taking the last row
    // instead of the highest time would fail. The list of dates must still come back in ascending
    // order.
    logDay(800090000, 202);
    logDay(800003600, 202);
    logDay(800050000, 501);
    logDay(800000600, 502);
    // No routine day has uid 777, so this session must not count for any of them.
    logDay(800070000, 777);

    WorkoutList list;
    kv->routines().wkListFiltered(cleared(), list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_DOUBLE_EQ(list[0]->tmLast, 800090000);  // days loaded in the cache
    EXPECT_DOUBLE_EQ(list[1]->tmLast, 800050000);  // days read from the table
    EXPECT_EQ(list[2]->tmLast, 0);

    auto days = kv->routines().wkHdrByIdn(-2)->days;
    kv->routines().wkTmLastLoggedForCDays(days);
    EXPECT_DOUBLE_EQ(days[0]->tmLast, 800000000);
    EXPECT_DOUBLE_EQ(days[1]->tmLast, 800090000);
    EXPECT_EQ(kv->routines().wkLogDatesForCDayUid(202),
              (std::vector<fnd::AbsTime>{800003600, 800090000}));
    EXPECT_TRUE(kv->routines().wkLogDatesForCDayUid(101).empty());
}

TEST_F(RoutineHeaders, DaysWithoutUidAreNeverTrained) {
    saveRoutine(-1, 0, {{1}, {1}});
    saveRoutine(-2, 1, {{1}});
    // The second day of -1 and the only day of -2 lose their uid, which leaves 101 as the only one
    // that can match.
    exec("UPDATE wday SET uid=0 WHERE num=2 OR wk=-2");
    kv->routines().loadWkHeaders();
    kv->routines().wkLoadForIds({-1});
    logDay(800000000, 101);
    // A plain comparison of uids would give this session to every day with uid 0. It is later than
    // the real one, so such a match would show in the first routine as well.
    logDay(800090000, 0);  // a session logged from no routine day

    WorkoutList list;
    kv->routines().wkListFiltered(cleared(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[0]->tmLast, 800000000);  // days loaded in the cache
    EXPECT_EQ(list[1]->tmLast, 0);                 // days read from the table

    auto days = kv->routines().wkHdrByIdn(-1)->days;
    kv->routines().wkTmLastLoggedForCDays(days);
    EXPECT_DOUBLE_EQ(days[0]->tmLast, 800000000);
    EXPECT_EQ(days[1]->tmLast, 0);
    EXPECT_TRUE(kv->routines().wkLogDatesForCDayUid(0).empty());
}

TEST_F(RoutineHeaders, ExerciseTypeFilterLooksIntoLoadedDaysOrTheTable) {
    exec("UPDATE exercise SET type=2 WHERE id IN (1, 3)");
    exec("UPDATE exercise SET type=4 WHERE id=2");
    saveRoutine(-2, 0, {{1}, {1}});  // exercises 1 and 2, loaded
    saveRoutine(-3, 1, {{1}});       // exercise 1, loaded
    saveRoutine(5, 2, {{1}, {1}});   // exercises 1 and 2, not loaded
    saveRoutine(-1, 3, {{1}});       // exercise 1, not loaded
    addHeader(-4, 4, 0, 0, 0);       // no days at all
    kv->routines().loadWkHeaders();
    kv->routines().wkLoadForIds({-2, -3});
    KVWkFilter filter = cleared();
    // One matching exercise on any day is enough, and only exercise 2 is set to type 4 here.
    // Routine -2 shows it through loaded days and 5 through the table.
    filter.extype = 4;
    EXPECT_EQ(listed(filter), (std::vector<int>{-2, 5}));
}

TEST_F(RoutineHeaders, DaysUsingAnExerciseAreLetteredAndSplitIntoCustomAndBuiltIn) {
    addHeader(-1, 0, 1, 0, 0);
    addHeader(7, 1, 1, 0, 0);
    // Day 53 lies one past the 52 letters. Exercise 9 sits on the days at the edges: 1 and 26 give
    // A and Z, 27 and 52 give a and z, and 53 gives the asterisk.
    for (int num = 1; num <= 53; ++num) {
        std::string n = std::to_string(num);
        exec("INSERT INTO wday (wk, num, descr) VALUES (-1, " + n + ", 'Day " + n + "')");
        exec("INSERT INTO wmove (wk, daynum, num, ex) VALUES (-1, " + n + ", 1, " +
             (num == 1 || num == 26 || num == 27 || num == 52 || num == 53 ? "9" : "8") + ")");
    }
    exec("INSERT INTO wday (wk, num, descr) VALUES (7, 1, 'Legs'), (7, 2, NULL)");
    // Exercise 9 appears twice on this day, yet the day must be listed once. Its missing
    // description comes back as empty text.
    exec("INSERT INTO wmove (wk, daynum, num, ex) VALUES (7, 2, 1, 9), (7, 2, 2, 9)");
    kv->routines().loadWkHeaders();
    // A routine the cache does not know is left out.
    addHeader(-9, 2, 1, 0, 0);
    exec("INSERT INTO wday (wk, num) VALUES (-9, 1)");
    exec("INSERT INTO wmove (wk, daynum, num, ex) VALUES (-9, 1, 1, 9)");

    std::vector<std::shared_ptr<ExWk>> custom;
    std::vector<std::shared_ptr<ExWk>> builtIn;
    kv->routines().wkListForEx(9, custom, builtIn);
    std::vector<std::string> letters;
    for (const auto& day : custom) {
        EXPECT_EQ(day->idn, -1);
        EXPECT_EQ(day->dayDescr, "Day " + std::to_string(day->dayNum));
        letters.push_back(day->dayLetter);
    }
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "Z", "a", "z", "*"}));
    ASSERT_EQ(builtIn.size(), 1u);
    EXPECT_EQ(builtIn[0]->idn, 7);
    EXPECT_EQ(builtIn[0]->name, "R");
    EXPECT_EQ(builtIn[0]->dayLetter, "B");
    EXPECT_EQ(builtIn[0]->dayDescr, "");
}

// In these cases a caltype above 1 is a code of its own and -300 a count entered by hand, which
// has no item. With 1, 0 or -1 the first code of the exercise applies, so 02080 gives 2080.
struct MoveMetCase {
    const char* name;
    const char* metCodes;
    int exType;
    int caltype;
    int code;  // 0: no item
};

TEST_F(RoutineHeaders, MoveTakesTheMetItemOfItsCalorieTypeOrOfItsExercise) {
    makeMetDictionary();
    const MoveMetCase cases[] = {
        {"computed from the first item", "02080,15733", 2, 1, 2080},
        {"not computed", "02080,15733", 2, 0, 2080},
        {"hand-entered, magnitude 1", "02080,15733", 2, -1, 2080},
        {"code of the move", "02080,15733", 2, 3015, 3015},
        {"unknown code of the move", "02080", 2, 9999, 0},
        {"hand-entered count", "02080", 2, -300, 0},
        {"default code of the type", "", 4, 0, 3015},
        {"weights have no default", "", 2, 0, 0},
    };
    for (const auto& c : cases) {
        auto ex = std::make_shared<Exercise>();
        ex->exType = c.exType;
        ex->metCodes = c.metCodes;
        WMove move;
        move.ex = ex;
        move.caltype = c.caltype;
        // The 3 is a marker: it must be back at 0 even when no item is found.
        move.hkWkType = 3;
        kv->exercises().exLoadMetItemForMove(move);
        EXPECT_EQ(move.metItem ? move.metItem->code : 0, c.code) << c.name;
        EXPECT_EQ(move.hkWkType, 0) << c.name;
    }
    WMove empty;
    empty.hkWkType = 3;
    kv->exercises().exLoadMetItemForMove(empty);
    // A move without an exercise is left untouched, so the marker stays.
    EXPECT_EQ(empty.hkWkType, 3);
}

TEST_F(RoutineHeaders, DayTakesTheItemOfItsCodeAndDefaultsToWeightTraining) {
    makeMetDictionary();
    CDay plain;
    kv->exercises().exLoadMetItemForDay(plain);
    // A day without a code gets 2052 but no item, while the negative value entered by hand further
    // down is kept as it is.
    EXPECT_EQ(plain.metCode, 2052);
    EXPECT_EQ(plain.metItem, nullptr);

    CDay coded;
    coded.metCode = 2080;
    kv->exercises().exLoadMetItemForDay(coded);
    ASSERT_TRUE(coded.metItem);
    EXPECT_EQ(coded.metItem->code, 2080);

    CDay byHand;
    byHand.metCode = -300;
    kv->exercises().exLoadMetItemForDay(byHand);
    EXPECT_EQ(byHand.metCode, -300);
    EXPECT_EQ(byHand.metItem, nullptr);
}

}  // namespace
