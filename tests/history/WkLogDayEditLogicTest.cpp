#include "Classes/history/WkLogDayEditLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/shell/KVAppState.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;
using Edit = WkLogDayEditLogic;

// A user file on 15 June 2025 at noon; "Legs" logged on 3 June and "Run" on 4 June.
class WkLogDayEditLogicTest : public ::testing::Test {
  protected:
    WkLogDayEditLogicTest() : log(ctx.model()) {
        ctx.clock().set(today + 12 * 3600);
        legs = log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kWeights, "Legs");
        run = log.log(WkLogTestLog::midnight(2025, 6, 4), 1, WkLogTestLog::kCardio, "Run");
    }
    KVModel& kv() { return ctx.model(); }
    std::unique_ptr<Edit> edit(double key) { return std::make_unique<Edit>(ctx.context(), key); }
    // The titles stored at that key, "" when none.
    std::string storedTitle(double key) {
        auto day = kv().exlogELDay(key, nullptr);
        return day && day->moves && !day->moves->empty() ? day->title : std::string();
    }
    std::vector<std::string> storedExNames(double key) {
        std::vector<std::string> names;
        if (auto day = kv().exlogELDay(key, nullptr); day && day->moves)
            for (const auto& m : *day->moves) names.push_back(m->ex ? m->ex->getName() : "");
        return names;
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    WkLogTestLog log;
    const double today = WkLogTestLog::midnight(2025, 6, 15);
    double legs = 0, run = 0;
};

TEST_F(WkLogDayEditLogicTest, TimesWrapOverMidnightAndTheLengthMovesTheEnd) {
    auto e = edit(legs);
    const double day = WkLogTestLog::midnight(2025, 6, 3);
    e->setStart(day + 23.5 * 3600);
    EXPECT_EQ(e->setEnd(day + 0.25 * 3600), Edit::Changed::Duration);
    EXPECT_EQ(e->eldCopy()->ttltm, 45 * 60);
    EXPECT_EQ(e->setDuration(5400.7), Edit::Changed::End);
    EXPECT_EQ(e->eldCopy()->ttltm, 5400);
    EXPECT_EQ(e->eldCopy()->tmEnd, day + 23.5 * 3600 + 5400);
    // Over a day: what is left over a whole day.
    e->setStart(day);
    e->setEnd(day + 86400 + 600);
    EXPECT_EQ(e->eldCopy()->ttltm, 600);
    e->setEnd(day + 86400);
    EXPECT_EQ(e->eldCopy()->ttltm, 86400);
}

TEST_F(WkLogDayEditLogicTest, TodaysEmptySessionStartsNowForAnHour) {
    auto e = edit(today);
    EXPECT_EQ(e->eldCopy()->tmStart, today + 12 * 3600);
    EXPECT_EQ(e->eldCopy()->ttltm, 3600);
    EXPECT_EQ(e->eldCopy()->tmEnd, today + 13 * 3600);
    EXPECT_EQ(e->durationText(), "1:00");
}

TEST_F(WkLogDayEditLogicTest, DateChangeMovesOrDuplicatesReplacesOrCombines) {
    const double june3s2 = ELDay::dateTimeForDate(WkLogTestLog::midnight(2025, 6, 3), 2);
    const double day4 = WkLogTestLog::midnight(2025, 6, 4);
    const struct {
        const char* name;
        double day;
        int session;
        bool copy;
        int answer;  // 0 Replace, 1 Combine, 2 Cancel
        const char* atOld;
        const char* atNew;
        std::vector<std::string> newMoves;
    } cases[] = {
        {"move to a free key", WkLogTestLog::midnight(2025, 6, 3), 2, false, -1, "", "Legs", {"W"}},
        {"duplicate to a free key",
         WkLogTestLog::midnight(2025, 6, 3),
         2,
         true,
         -1,
         "Legs",
         "Legs",
         {"W"}},
        {"move, replacing", day4, 1, false, 0, "", "Legs", {"W"}},
        {"duplicate, combining", day4, 1, true, 1, "Legs", "Legs", {"C", "W"}},
        {"move, cancelled", day4, 1, false, 2, "Legs", "Run", {"C"}},
    };
    const std::string w = log.weights()->getName(), c = log.cardio()->getName();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kWeights, "Legs"));
        ASSERT_TRUE(kv().exlogELDayDelete(june3s2));
        ASSERT_TRUE(log.log(day4, 1, WkLogTestLog::kCardio, "Run"));
        auto e = edit(legs);
        e->eldCopy()->moves->front()->links =
            std::make_shared<WMove::LinkList>(WMove::LinkList{"rk:1"});
        const auto change = e->changeDate(k.day, k.session, k.copy);
        const double newKey = ELDay::dateTimeForDate(k.day, k.session);
        if (k.answer < 0) {
            EXPECT_EQ(change, Edit::DateChange::Changed);
        } else {
            ASSERT_EQ(change, Edit::DateChange::AskReplaceOrCombine);
            if (k.answer == 2) {
                EXPECT_EQ(storedTitle(legs), k.atOld);
                EXPECT_EQ(storedTitle(newKey), k.atNew);
                continue;
            }
            e->replaceOrCombine(k.answer == 1);
        }
        // Nothing is written before the save.
        EXPECT_EQ(storedTitle(legs), "Legs");
        EXPECT_EQ(e->eldCopy()->date, newKey);
        EXPECT_EQ(e->eldCopy()->devuid, ctx.prefs.deviceUid);
        for (const auto& m : *e->eldCopy()->moves) EXPECT_FALSE(m->links);
        ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
        EXPECT_EQ(storedTitle(legs), k.atOld);
        EXPECT_EQ(storedTitle(newKey), k.atNew);
        std::vector<std::string> names;
        for (const auto& n : storedExNames(newKey))
            names.push_back(n == w ? "W" : n == c ? "C" : n);
        EXPECT_EQ(names, k.newMoves);
    }
    // The same key again changes nothing.
    auto e = edit(legs);
    EXPECT_EQ(e->changeDate(WkLogTestLog::midnight(2025, 6, 3), 1, false),
              Edit::DateChange::Unchanged);
}

TEST_F(WkLogDayEditLogicTest, SavingWritesTheSessionAndPutsItsDayViewBack) {
    auto e = edit(legs);
    e->setTitle("  Leg day \n");
    e->setSubtitle("\tStrength ");
    ctx.appState.lastWkNavData = "x";
    ctx.appState.lastWkExitTime = 5;
    ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
    EXPECT_EQ(storedTitle(legs), "Leg day");
    EXPECT_EQ(kv().exlogELDay(legs, nullptr)->subtitle, "Strength");
    EXPECT_EQ(ctx.appState.lastWkNavData, "");
    EXPECT_EQ(ctx.appState.lastWkExitTime, 0);
    EXPECT_EQ(ctx.names(),
              (std::vector<std::string>{"hkSyncWorkouts", "dirtyData", "switchToWkLog"}));
    ctx.loop().advance(0.21);
    EXPECT_TRUE(ctx.called("showMsgReview"));
}

TEST_F(WkLogDayEditLogicTest, ARefusedSaveKeepsTheEditsAndBothKeys) {
    auto e = edit(legs);
    ASSERT_EQ(e->changeDate(WkLogTestLog::midnight(2025, 6, 3), 2, false),
              Edit::DateChange::Changed);
    e->setTitle("Moved");
    // The file refuses every new move row.
    ASSERT_TRUE(kv().sqlExecStatement(
        "CREATE TRIGGER refuse BEFORE INSERT ON exlog BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(e->save(), Edit::SaveResult::Failed);
    EXPECT_EQ(storedTitle(legs), "Legs");
    EXPECT_EQ(storedTitle(ELDay::dateTimeForDate(WkLogTestLog::midnight(2025, 6, 3), 2)), "");
    EXPECT_EQ(e->eldCopy()->title, "Moved");
    EXPECT_FALSE(ctx.called("switchToWkLog"));
}

TEST_F(WkLogDayEditLogicTest, AnEmptySessionAsksAndOnlyOKDeletesIt) {
    auto e = edit(legs);
    e->eldCopy()->moves->clear();
    EXPECT_EQ(e->save(), Edit::SaveResult::AskEmpty);
    EXPECT_EQ(storedTitle(legs), "Legs");
    ASSERT_TRUE(e->deleteEmpty());
    EXPECT_EQ(storedTitle(legs), "");
    EXPECT_TRUE(ctx.called("dirtyData"));
}

}  // namespace
