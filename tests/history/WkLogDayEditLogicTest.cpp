/*
 * Runs the editing of one logged session against a real user file and reads the outcome back from
 * that file. A test opens an Edit on a session's key, changes its working copy through the setters
 * or directly through eldCopy(), may move it with changeDate, and then calls save. Where the
 * target key is taken, changeDate answers with a question, and replaceOrCombine has to settle it
 * before the save. The later tests put a WkLogDayCalories on the same working copy, so the
 * calories it calculates or takes as typed reach the file through the Edit's save. Screen calls,
 * preferences, clock and timers come from the test context.
 */
#include "Classes/history/WkLogDayEditLogic.h"

#include "Classes/history/WkLogDayCalories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/StoredAsGiven.h"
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
        // A day without moves counts as not stored, so a header standing alone at a key also reads
        // as "".
        auto day = kv().log().exlogELDay(key, nullptr);
        return day && day->moves && !day->moves->empty() ? day->title : std::string();
    }
    // Names come in the order of the stored moves. A move without an exercise gives "" instead of
    // being skipped, so positions still match; no day at the key gives an empty list.
    std::vector<std::string> storedExNames(double key) {
        std::vector<std::string> names;
        if (auto day = kv().log().exlogELDay(key, nullptr); day && day->moves)
            for (const auto& m : *day->moves) names.push_back(m->ex ? m->ex->getName() : "");
        return names;
    }

    // The order of these members matters: log is built from ctx's model, so ctx has to be declared
    // first.
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    WkLogTestLog log;
    const double today = WkLogTestLog::midnight(2025, 6, 15);
    // The keys that log() answered for the two sessions. Tests that log the same day and slot
    // again go on using them.
    double legs = 0, run = 0;
};

TEST_F(WkLogDayEditLogicTest, TimesWrapOverMidnightAndTheLengthMovesTheEnd) {
    auto e = edit(legs);
    const double day = WkLogTestLog::midnight(2025, 6, 3);
    e->setStart(day + 23.5 * 3600);
    // An end earlier than the start belongs to the next day: 0:15 minus 23:30 is -83700 seconds,
    // and adding 86400 gives 2700, which is 45 minutes. The answer names the other value that had
    // to follow, here the length.
    EXPECT_EQ(e->setEnd(day + 0.25 * 3600), Edit::Changed::Duration);
    EXPECT_EQ(e->eldCopy()->ttltm, 45 * 60);
    // The fraction of a second is dropped, so 5400.7 is kept as 5400. The start stays at 23:30 and
    // the end moves to 1:00 on 4 June.
    EXPECT_EQ(e->setDuration(5400.7), Edit::Changed::End);
    EXPECT_EQ(e->eldCopy()->ttltm, 5400);
    EXPECT_EQ(e->eldCopy()->tmEnd, day + 23.5 * 3600 + 5400);
    // Over a day: what is left over a whole day.
    e->setStart(day);
    e->setEnd(day + 86400 + 600);
    EXPECT_EQ(e->eldCopy()->ttltm, 600);
    // Exactly one day stays 86400 and does not become 0, so the wrap is not a plain remainder of
    // the division by a day.
    e->setEnd(day + 86400);
    EXPECT_EQ(e->eldCopy()->ttltm, 86400);
}

TEST_F(WkLogDayEditLogicTest, TodaysEmptySessionStartsNowForAnHour) {
    // Nothing is logged on 15 June, so the Edit starts from an empty session. The fixture's clock
    // stands at noon, which gives 12:00 to 13:00.
    auto e = edit(today);
    EXPECT_EQ(e->eldCopy()->tmStart, today + 12 * 3600);
    EXPECT_EQ(e->eldCopy()->ttltm, 3600);
    EXPECT_EQ(e->eldCopy()->tmEnd, today + 13 * 3600);
    EXPECT_EQ(e->durationText(), "1:00");
}

TEST_F(WkLogDayEditLogicTest, APastEmptySessionStartsOnItsOwnDayAndItsLengthStaysWithinADay) {
    const double day = WkLogTestLog::midnight(2025, 6, 10);
    auto e = edit(day);
    // Only the time of day is taken from the clock. With its date as well, the session would start
    // on 15 June, five days away from its own key.
    EXPECT_EQ(e->eldCopy()->tmStart, day + 12 * 3600);
    EXPECT_EQ(e->eldCopy()->tmEnd, day + 13 * 3600);
    EXPECT_EQ(e->durationText(), "1:00");
    // Moving the start leaves the end where it is, at 13:00, and works out the length anew: 7:00
    // to 13:00 is six hours.
    e->setStart(day + 7 * 3600);
    EXPECT_EQ(e->eldCopy()->ttltm, 6 * 3600);
    // An end left at the clock's zero.
    e->eldCopy()->tmEnd = 0;
    e->setStart(day + 7 * 3600);
    EXPECT_GE(e->eldCopy()->ttltm, 0);
    EXPECT_LE(e->eldCopy()->ttltm, 86400);
    // Times days apart, either way round, still give a length of one day at most.
    const struct {
        double start, end;
        int length;
    } cases[] = {{day, day - 3 * 86400 - 600, 86400 - 600},
                 {day, day + 5 * 86400 + 60, 60},
                 {day, day + 86400, 86400}};
    for (const auto& k : cases) {
        // The end goes in first because setStart is what recalculates the length.
        e->eldCopy()->tmEnd = k.end;
        e->setStart(k.start);
        EXPECT_EQ(e->eldCopy()->ttltm, k.length) << k.start << " to " << k.end;
    }
}

TEST_F(WkLogDayEditLogicTest, AMovedOrDuplicatedSessionTakesItsMovesTimesToTheNewDay) {
    const double day4 = WkLogTestLog::midnight(2025, 6, 4);
    const double day10 = WkLogTestLog::midnight(2025, 6, 10);
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "duplicate" : "move");
        // The first round takes the session away from 4 June and leaves one on 10 June. Both days
        // are put back here, since a session on 10 June would make changeDate ask instead of
        // answering Changed.
        ASSERT_TRUE(log.log(day4, 1, WkLogTestLog::kCardio, "Run"));
        ASSERT_TRUE(kv().log().exlogELDayDelete(day10));
        auto e = edit(run);
        auto& move = *e->eldCopy()->moves->front();
        e->setStart(day4 + 7 * 3600);
        e->setDuration(3600);
        // Move times are absolute seconds, not offsets from the session. This move runs from 7:05
        // to 7:30 on 4 June and has to be shifted by the same six days as the session, or it would
        // stay behind on the old day.
        move.tmStart = day4 + 7 * 3600 + 300;
        move.tmEnd = day4 + 7 * 3600 + 1800;
        ASSERT_EQ(e->changeDate(day10, 1, copy), Edit::DateChange::Changed);
        // Forgetting the earlier calls makes sure that the heart rate request examined below was
        // made by the save.
        ctx.clearCalls();
        ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
        auto stored = kv().log().exlogELDay(day10, nullptr);
        ASSERT_TRUE(stored && stored->moves && !stored->moves->empty());
        EXPECT_EQ(stored->tmStart, day10 + 7 * 3600);
        EXPECT_EQ(stored->moves->front()->tmStart, day10 + 7 * 3600 + 300);
        EXPECT_EQ(stored->moves->front()->tmEnd, day10 + 7 * 3600 + 1800);
        // The recorded heart rate is read for the new day only.
        const auto loads = ctx.callsNamed("hrLoadFromTime");
        ASSERT_FALSE(loads.empty());
        // The period asked for starts with the session at 7:00 on the new day and ends one second
        // after its end at 8:00.
        EXPECT_EQ(loads.back().args,
                  (std::vector<std::string>{
                      std::to_string(static_cast<long long>(day10 + 7 * 3600)),
                      std::to_string(static_cast<long long>(day10 + 8 * 3600 + 1))}));
    }
}

TEST_F(WkLogDayEditLogicTest, CombiningKeepsTheStoredSessionsHeaderWhereItHasOne) {
    const double day4 = WkLogTestLog::midnight(2025, 6, 4);
    const struct {
        const char* name;
        std::string title, subtitle;
        bool times;
        std::string wantTitle, wantSubtitle;
        bool wantTheirTimes;
    } cases[] = {{"full header", "Run", "Easy", true, "Run", "Easy", true},
                 {"empty header", "", "", false, "Legs", "Heavy", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(log.log(day4, 1, WkLogTestLog::kCardio, k.title));
        auto there = kv().log().exlogELDay(day4, nullptr);
        there->subtitle = k.subtitle;
        // Zero times stand for a header that has none, so the combined session has to take the
        // times of the edited one.
        there->tmStart = k.times ? day4 + 18 * 3600 : 0;
        there->tmEnd = k.times ? day4 + 19 * 3600 : 0;
        there->ttltm = k.times ? 3600 : 0;
        ASSERT_TRUE(kv().log().exlogELDayReplace(*there));
        auto e = edit(legs);
        e->setSubtitle("Heavy");
        e->setStart(WkLogTestLog::midnight(2025, 6, 3) + 7 * 3600);
        e->setDuration(1800);
        // Duplicating leaves "Legs" at its own key, where the next round opens it again.
        ASSERT_EQ(e->changeDate(day4, 1, true), Edit::DateChange::AskReplaceOrCombine);
        e->replaceOrCombine(true);
        ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
        auto stored = kv().log().exlogELDay(day4, nullptr);
        EXPECT_EQ(stored->title, k.wantTitle);
        EXPECT_EQ(stored->subtitle, k.wantSubtitle);
        // Times kept from the stored session start at 18:00. Otherwise the edited session's 7:00
        // is used, carried over from 3 June to 4 June.
        EXPECT_EQ(stored->tmStart, day4 + (k.wantTheirTimes ? 18 : 7) * 3600);
        EXPECT_EQ(stored->ttltm, k.wantTheirTimes ? 3600 : 1800);
    }
}

// A morning session combined into an evening one: its moves follow the evening's last move, and
// the session lasts until they end (read back from the file).
TEST_F(WkLogDayEditLogicTest, CombinedMovesLieWithinTheStoredSessionsHours) {
    const double day3 = WkLogTestLog::midnight(2025, 6, 3),
                 day4 = WkLogTestLog::midnight(2025, 6, 4);
    auto there = kv().log().exlogELDay(run, nullptr);
    there->tmStart = day4 + 18.5 * 3600;
    // 67 minutes end at 19:37, later than the move's own end at 19:30. The gap shows whether a
    // joining move follows the last move or the end of the session.
    there->ttltm = 67 * 60;
    there->tmEnd = there->tmStart + there->ttltm;
    auto& theirs = *there->moves->front();
    theirs.tmStart = there->tmStart + 5 * 60;
    theirs.tmEnd = there->tmStart + 60 * 60;
    ASSERT_TRUE(kv().log().exlogELDayReplace(*there));
    auto e = edit(legs);
    e->setStart(day3 + 7 * 3600);
    e->setDuration(3600);
    auto& mine = *e->eldCopy()->moves->front();
    // This move begins ten minutes into its session. That lead is not carried over when it joins
    // the other session; its length of 20 minutes is.
    mine.tmStart = day3 + 7 * 3600 + 10 * 60;
    mine.tmEnd = day3 + 7 * 3600 + 30 * 60;
    ASSERT_EQ(e->changeDate(day4, 1, false), Edit::DateChange::AskReplaceOrCombine);
    e->replaceOrCombine(true);
    ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
    auto stored = kv().log().exlogELDay(day4, nullptr);
    ASSERT_TRUE(stored && stored->moves && stored->moves->size() == 2);
    EXPECT_EQ(stored->tmStart, day4 + 18.5 * 3600);
    const auto& joined = *stored->moves->back();
    EXPECT_EQ(joined.ex->getIdn(), log.weights()->getIdn());
    // 19:30 to 19:50, after the evening's move; the session now ends at 19:50.
    EXPECT_EQ(joined.tmStart, day4 + 19.5 * 3600);
    EXPECT_EQ(joined.tmEnd, day4 + 19.5 * 3600 + 20 * 60);
    // From 18:30 to 19:50 is 80 minutes, so the stored 67 minutes have grown to take in the joined
    // move.
    EXPECT_EQ(stored->ttltm, 80 * 60);
    EXPECT_EQ(stored->tmEnd, day4 + 19.5 * 3600 + 20 * 60);
}

TEST_F(WkLogDayEditLogicTest, DateChangeMovesOrDuplicatesReplacesOrCombines) {
    // The key of the second session slot on 3 June, the free target of the first two cases.
    const double june3s2 = ELDay::dateTimeForDate(WkLogTestLog::midnight(2025, 6, 3), 2);
    const double day4 = WkLogTestLog::midnight(2025, 6, 4);
    const struct {
        const char* name;
        double day;
        int session;
        bool copy;
        // -1 marks a free key, where changeDate must answer Changed without asking.
        int answer;  // 0 Replace, 1 Combine, 2 Cancel
        // The titles expected at the old and the new key once the case is over; "" means that no
        // session is left there.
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
        // The session already there keeps its title.
        {"duplicate, combining", day4, 1, true, 1, "Legs", "Run", {"C", "W"}},
        {"move, cancelled", day4, 1, false, 2, "Legs", "Run", {"C"}},
    };
    const std::string w = log.weights()->getName(), c = log.cardio()->getName();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Each round starts from the same file: "Legs" in the first slot of 3 June, nothing in the
        // second, "Run" on 4 June. Without this, what one case saved would decide whether the next
        // one finds its key free.
        ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kWeights, "Legs"));
        ASSERT_TRUE(kv().log().exlogELDayDelete(june3s2));
        ASSERT_TRUE(log.log(day4, 1, WkLogTestLog::kCardio, "Run"));
        auto e = edit(legs);
        // The move is given a link so that the check further down has something to find: under a
        // new key, no move of the working copy may still carry links.
        e->eldCopy()->moves->front()->links =
            std::make_shared<WMove::LinkList>(WMove::LinkList{"rk:1"});
        const auto change = e->changeDate(k.day, k.session, k.copy);
        const double newKey = ELDay::dateTimeForDate(k.day, k.session);
        if (k.answer < 0) {
            EXPECT_EQ(change, Edit::DateChange::Changed);
        } else {
            ASSERT_EQ(change, Edit::DateChange::AskReplaceOrCombine);
            // Cancelling means that neither replaceOrCombine nor save is called, so both keys must
            // still hold what they held before.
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
        // After the change of date the session counts as this device's own, whether it was moved
        // or duplicated.
        EXPECT_EQ(e->eldCopy()->devuid, ctx.prefs.deviceUid);
        for (const auto& m : *e->eldCopy()->moves) EXPECT_FALSE(m->links);
        ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
        EXPECT_EQ(storedTitle(legs), k.atOld);
        EXPECT_EQ(storedTitle(newKey), k.atNew);
        std::vector<std::string> names;
        // Known exercises are shortened to the letters used in the table. Any other name is kept
        // as it is, so a failure shows what was found.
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
    // Spaces, tabs and line breaks at either end must be gone in the file, while the space inside
    // "Leg day" stays.
    e->setTitle("  Leg day \n");
    e->setSubtitle("\tStrength ");
    // Both remembered values are set to something other than their empty state, so that the checks
    // below can tell that the save cleared them.
    ctx.routinesState.lastWkNavData = "x";
    ctx.routinesState.lastWkExitTime = 5;
    // The generation is a running count of changes to the logs. The save has to raise it, or
    // anything that compares generations would go on showing the old session.
    const auto logsBefore = ctx.model().changes().generation(DataChange::Kind::Logs);
    ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
    EXPECT_GT(ctx.model().changes().generation(DataChange::Kind::Logs), logsBefore);
    EXPECT_EQ(storedTitle(legs), "Leg day");
    EXPECT_EQ(kv().log().exlogELDay(legs, nullptr)->subtitle, "Strength");
    EXPECT_EQ(ctx.routinesState.lastWkNavData, "");
    EXPECT_EQ(ctx.routinesState.lastWkExitTime, 0);
    // The full list in order: the workout sync is asked for before the switch to the log. The
    // review prompt is absent here because it comes from a timer, which the 0.21 seconds below let
    // run out.
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"hkSyncWorkouts", "switchToWkLog"}));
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
    // The edits stay in the working copy and the screen does not switch to the log, so the user
    // still has the changes after the failure.
    EXPECT_EQ(e->eldCopy()->title, "Moved");
    EXPECT_FALSE(ctx.called("switchToWkLog"));
}

TEST_F(WkLogDayEditLogicTest, AnEmptySessionAsksAndOnlyOKDeletesIt) {
    auto e = edit(legs);
    e->eldCopy()->moves->clear();
    // With no moves left, save writes nothing and answers with a question; the stored session
    // stays until deleteEmpty is called.
    EXPECT_EQ(e->save(), Edit::SaveResult::AskEmpty);
    EXPECT_EQ(storedTitle(legs), "Legs");
    // Read after the unanswered save, so a higher count can come only from deleteEmpty.
    const auto logsBefore = ctx.model().changes().generation(DataChange::Kind::Logs);
    ASSERT_TRUE(e->deleteEmpty());
    EXPECT_EQ(storedTitle(legs), "");
    EXPECT_GT(ctx.model().changes().generation(DataChange::Kind::Logs), logsBefore);
}

// The stored session ran from 12:56 to 13:05 but holds a move stored at another session's clock
// time (18:30), as a file from an older program may: the joining 29 minutes follow its end, not
// that move, and the session lasts 38 minutes rather than the evening; its end takes in the
// stray move, as every session's end covers its moves.
TEST_F(WkLogDayEditLogicTest, CombinedMovesNeverStretchASessionOverHoursNobodyTrained) {
    const double day3 = WkLogTestLog::midnight(2025, 6, 3),
                 day4 = WkLogTestLog::midnight(2025, 6, 4);
    auto there = kv().log().exlogELDay(run, nullptr);
    there->tmStart = day4 + 12 * 3600 + 56 * 60;
    there->ttltm = 9 * 60;
    there->tmEnd = there->tmStart + there->ttltm;
    auto& theirs = *there->moves->front();
    // A move without length at 18:30, more than five hours after the session's end at 13:05.
    theirs.tmStart = theirs.tmEnd = day4 + 18.5 * 3600;
    ASSERT_TRUE(kvtest::storeAsGiven(kv(), *there));
    auto e = edit(legs);
    e->setStart(day3 + 7 * 3600);
    e->setDuration(29 * 60);
    auto& mine = *e->eldCopy()->moves->front();
    mine.tmStart = day3 + 7 * 3600;
    mine.tmEnd = mine.tmStart + 29 * 60;
    ASSERT_EQ(e->changeDate(day4, 1, false), Edit::DateChange::AskReplaceOrCombine);
    e->replaceOrCombine(true);
    ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
    auto stored = kv().log().exlogELDay(day4, nullptr);
    ASSERT_TRUE(stored && stored->moves && stored->moves->size() == 2);
    // 12:56 plus the stored 9 minutes is 13:05, and that is where the joining move starts.
    EXPECT_EQ(stored->moves->back()->tmStart, day4 + 13 * 3600 + 5 * 60);
    // 9 stored minutes plus 29 joining ones. The start plus this length would be 13:34, yet the
    // end below is 18:30: for such a session the end is not the start plus the length.
    EXPECT_EQ(stored->ttltm, 38 * 60);
    EXPECT_EQ(stored->tmEnd, day4 + 18.5 * 3600);
}

TEST_F(WkLogDayEditLogicTest, APlainSaveKeepsTheStoredCalories) {
    // The store reckons the hour of weights it is given with the file's body data.
    auto stored = kv().log().exlogELDay(legs, nullptr);
    stored->metCode = 2050;
    stored->ttltm = 3600;
    ASSERT_TRUE(kv().log().exlogELDayReplace(*stored));
    // Read after the replace, and compared below with the row in the file, so the later rounds
    // measure against a figure that was really stored.
    const double reckoned = stored->ttlcal;
    // Reads the calories straight from the session's row, found by its key in database time, and
    // not through the log store. -1 stands for a missing row and cannot be mistaken for a real
    // figure, as reckoned is above 0.
    const auto storedCalories = [&] {
        char sql[96];
        std::snprintf(sql, sizeof sql, "SELECT ttlcal FROM wklog WHERE dt=%.0f", toDbTime(legs));
        const auto rows = kvtest::storedRows(kv().fileInfo()->pathDb(), sql);
        return rows.empty() ? -1.0 : std::stod(rows[0][0]);
    };
    ASSERT_GT(reckoned, 0);
    ASSERT_EQ(storedCalories(), reckoned);
    struct Case {
        const char* what;
        double weightKg;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // both objects passed in.
        void (*change)(Edit&, WkLogDayCalories&);
        // Whether the file must still hold exactly the same calories after the save.
        bool kept;
    };
    const Case cases[] = {
        {"nothing changed, no body weight known", 0, [](Edit&, WkLogDayCalories&) {}, true},
        {"nothing changed, a body weight known", 80, [](Edit&, WkLogDayCalories&) {}, true},
        {"the length changed", 80,
         [](Edit& e, WkLogDayCalories&) { e.setDuration(e.eldCopy()->ttltm + 600); }, false},
        {"calories typed", 80, [](Edit&, WkLogDayCalories& c) { c.typed(250); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = edit(legs);
        // The calories work on the Edit's own copy, so what they put into it is what e->save()
        // writes.
        WkLogDayCalories calories(ctx.context(), e->eldCopy(), [&] {
            return WkLogDayCalories::Person{c.weightKg, 180, 40};
        });
        // Calculated once before any change. The total has to be the stored figure, rounded, even
        // with a body weight of 0.
        calories.calcWkCalories();
        EXPECT_EQ(calories.texts().total, std::to_string(std::lround(reckoned)) + " Cal");
        c.change(*e, calories);
        calories.calcWkCalories();
        ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
        EXPECT_EQ(storedCalories() == reckoned, c.kept) << storedCalories();
        // A case may have changed the length or the calories. Storing the hour again with the same
        // code makes the store reckon the same figure for the next round.
        stored = kv().log().exlogELDay(legs, nullptr);
        stored->metCode = 2050;
        stored->ttltm = 3600;
        ASSERT_TRUE(kv().log().exlogELDayReplace(*stored));
    }
}

TEST_F(WkLogDayEditLogicTest, OnlyACalculationThatNeedsTheBodyWeightAsksForIt) {
    auto e = edit(legs);
    e->eldCopy()->metCode = 2050;
    WkLogDayCalories calories(ctx.context(), e->eldCopy(), [] {
        return WkLogDayCalories::Person{0, 180, 40};
    });
    // Nothing has been changed yet, so the missing weight, given as 0, is not needed.
    EXPECT_FALSE(calories.needsBodyWeight());
    // A new length calls for a new calculation, and that one needs the body weight. Typed calories
    // then take the place of the calculation, so the question falls away again.
    e->setDuration(4200);
    EXPECT_TRUE(calories.needsBodyWeight());
    calories.typed(300);
    EXPECT_FALSE(calories.needsBodyWeight());
}

TEST_F(WkLogDayEditLogicTest, TypedCaloriesBeyondAnHoursBurnAreRefused) {
    auto e = edit(legs);
    e->setDuration(3600);
    WkLogDayCalories calories(ctx.context(), e->eldCopy(), [] {
        return WkLogDayCalories::Person{80, 180, 40};
    });
    // Far too much for a session of one hour, so the figure must not be taken over; 900 for the
    // same hour is accepted.
    calories.typed(999999);
    calories.calcWkCalories();
    EXPECT_NE(calories.calWkOther(), 999999);
    calories.typed(900);
    calories.calcWkCalories();
    ASSERT_EQ(e->save(), Edit::SaveResult::Saved);
    EXPECT_EQ(kv().log().exlogELDay(legs, nullptr)->ttlcal, 900);
    // A second Edit on the saved session shows that a refused figure leaves the stored 900 alone
    // and does not bring in a calculated one.
    auto again = edit(legs);
    WkLogDayCalories more(ctx.context(), again->eldCopy(), [] {
        return WkLogDayCalories::Person{80, 180, 40};
    });
    more.typed(999999);
    more.calcWkCalories();
    ASSERT_EQ(again->save(), Edit::SaveResult::Saved);
    EXPECT_EQ(kv().log().exlogELDay(legs, nullptr)->ttlcal, 900);
}

}  // namespace
