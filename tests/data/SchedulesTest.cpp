/*
 * Checks how the training schedule is saved, loaded, dated from the workout log and cleaned of
 * deleted routine days. A schedule day has four slots holding routine day uids, with 0 for a free
 * slot, and a log entry points to a slot by the day's uid plus the slot index. That is why day
 * uids are multiples of ten and why a new one must avoid both the other days and the log. The
 * tests replace the store's uid source with a fixed queue to make the choice of new uids
 * predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "tests/data/RoutineFixture.h"

namespace {

class Schedules : public RoutineFixture {
  protected:
    // Uids handed out in this order; running out fails the test instead of looping.
    void replayUids(std::deque<int> uids) {
        // The lambda reads the queue through this, so the queue is a member that lives on after
        // the call and shrinks with each draw.
        uids_ = std::move(uids);
        kv->routines().setUidSource([this](std::string_view subject) {
            EXPECT_EQ(subject, "sd");
            if (uids_.empty()) {
                ADD_FAILURE() << "more uids drawn than expected";
                return 40;
            }
            int uid = uids_.front();
            uids_.pop_front();
            return uid;
        });
    }

    // Builds a schedule day from its four slots; uid 0 marks a day that has not been saved and
    // still needs a uid.
    static std::shared_ptr<SchDay> day(int uid, std::array<int32_t, 4> slots) {
        auto d = std::make_shared<SchDay>();
        d->uid = uid;
        std::copy(slots.begin(), slots.end(), d->wdUids());
        return d;
    }

    void logSession(fnd::AbsTime t, int sduid) {
        exec("INSERT INTO wklog (dt, sduid) VALUES (" + std::to_string(toDbTime(t)) + ", " +
             std::to_string(sduid) + ")");
    }

    std::deque<int> uids_;
};

TEST_F(Schedules, NoStoredScheduleLoadsNull) {
    EXPECT_EQ(kv->routines().schLoad(), nullptr);
}

TEST_F(Schedules, NewDayUidsAreMultiplesOfTenUnusedByDaysAndLog) {
    // The log names slots, not days, so a candidate is taken as soon as a logged value falls on
    // one of its slots: 972 blocks 970.
    logSession(800000000, 972);  // slot 2 of candidate 970
    Schedule sch;
    sch.idn = 1;
    sch.orderedDays = {day(0, {101, 0, 0, 0}), day(10, {}), day(0, {})};
    // 25 -> 10, held by the second day; 15 -> too small; 987 -> 970, in the log; then 3009.
    replayUids({25, 15, 987, 3009, 53});
    ASSERT_TRUE(kv->routines().schSave(sch));
    EXPECT_EQ(sch.orderedDays[0]->uid, 2990);
    EXPECT_EQ(sch.orderedDays[1]->uid, 10);
    EXPECT_EQ(sch.orderedDays[2]->uid, 40);
}

TEST_F(Schedules, ANewDayAvoidsTheUidOfAnEarlierDay) {
    Schedule sch;
    sch.orderedDays = {day(30, {}), day(0, {})};
    // 45 gives 30, which the first day holds, so a second number is drawn and 60 gives 50.
    replayUids({45, 60});
    ASSERT_TRUE(kv->routines().schSave(sch));
    EXPECT_EQ(sch.orderedDays[1]->uid, 50);
}

TEST_F(Schedules, SaveAndLoadKeepOrderRoutinesAndFirstWeekday) {
    ASSERT_TRUE(kv->routines().wkSave(*makeRoutine(-1, {{1}, {1}})));
    kv->routines().loadWkHeaders();
    Schedule sch;
    sch.idn = 3;
    sch.stype = 1;
    sch.wkIds = {-1, 2};
    // The uids are deliberately out of numeric order, so the loaded sequence 20, 10, 30 can only
    // come from a stored position. Routine day 102 stands in two different days, which is allowed.
    sch.orderedDays = {day(20, {101, 0, 0, 102}), day(10, {}), day(30, {0, 102, 0, 0})};
    sch.setFirstWeekday(2);
    ASSERT_TRUE(kv->routines().schSave(sch));
    EXPECT_EQ(sch.firstWeekday(), 2);

    auto loaded = kv->routines().schLoad();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->idn, 3);
    EXPECT_EQ(loaded->stype, 1);
    EXPECT_EQ(loaded->wkIds, (std::vector<int32_t>{-1, 2}));
    ASSERT_EQ(loaded->orderedDays.size(), 3u);
    EXPECT_EQ(loaded->orderedDays[0]->uid, 20);
    const int32_t* slots = loaded->orderedDays[0]->wdUids();
    EXPECT_EQ(std::vector<int32_t>(slots, slots + 4), (std::vector<int32_t>{101, 0, 0, 102}));
    EXPECT_EQ(loaded->orderedDays[2]->wdUids()[1], 102);
    // The scheduled routines' days are now found in the cache.
    EXPECT_NE(kv->routines().wkDayByUidCached(102), nullptr);
    EXPECT_NE(kv->routines().wkDayByUidCached(kv->routines().wkHdrByIdn(2)->days.front()->uid),
              nullptr);

    // A save replaces what was stored: the three earlier days vanish and one schedule row remains.
    Schedule empty;
    ASSERT_TRUE(kv->routines().schSave(empty));
    EXPECT_EQ(count("schday"), 0);
    EXPECT_EQ(count("sch"), 1);
}

TEST_F(Schedules, LastDatesComeFromSessionsOfEachSlot) {
    constexpr fnd::AbsTime kMarch1 = 794016000, kMarch5 = kMarch1 + 4 * 86400;
    Schedule sch;
    sch.orderedDays = {day(20, {}), day(30, {}), day(40, {}), day(0, {})};
    // 23 is slot 3 of day 20, 20 its slot 0, and 32 is slot 2 of day 30. The later session is
    // logged first, so lastDt must be the latest date over the slots whatever the order of
    // logging.
    logSession(kMarch5, 23);
    logSession(kMarch1, 20);
    logSession(kMarch1 + 3600, 32);
    // This session and the two after it are newer than the valid ones, so counting any of them for
    // a day would show up as a wrong lastDt. The 0 entry must not match the unsaved day, whose uid
    // is also 0.
    logSession(kMarch5 + 3600, 34);  // slot 4 does not exist
    logSession(kMarch5 + 7200, 50);  // another schedule's day
    logSession(kMarch5 + 10800, 0);  // logged from no schedule day
    kv->routines().schLoadDates(sch);
    EXPECT_EQ(sch.orderedDays[0]->lastDts()[0], kMarch1);
    EXPECT_EQ(sch.orderedDays[0]->lastDts()[3], kMarch5);
    EXPECT_EQ(sch.orderedDays[0]->lastDt, kMarch5);
    EXPECT_EQ(sch.orderedDays[1]->lastDts()[2], kMarch1 + 3600);
    EXPECT_EQ(sch.orderedDays[1]->lastDt, kMarch1 + 3600);
    EXPECT_EQ(sch.orderedDays[2]->lastDt, 0);
    EXPECT_EQ(sch.orderedDays[3]->lastDt, 0);  // not saved yet, so never trained
}

TEST_F(Schedules, UnlinkingClearsOnlySlotsOfDeletedRoutineDays) {
    ASSERT_TRUE(kv->routines().wkSave(*makeRoutine(-1, {{1}, {1}})));
    // 101 and 102 are the days of the saved routine, while 555 and 556 belong to none. Those two
    // slots become 0 in place, so the slots beside them do not move and the rows stay.
    exec(
        "INSERT INTO schday (uid, sch, num, wduid1, wduid2, wduid3, wduid4) VALUES "
        "(10, 1, 1, 101, 555, 0, 102), (20, 1, 2, 556, 0, 0, 0)");
    ASSERT_TRUE(kv->routines().schUnlinkDeletedWkDays());
    EXPECT_EQ(count("schday", "uid=10 AND wduid1=101 AND wduid2=0 AND wduid4=102"), 1);
    EXPECT_EQ(count("schday", "uid=20 AND wduid1=0"), 1);
}

}  // namespace
