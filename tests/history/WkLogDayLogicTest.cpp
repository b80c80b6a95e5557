/*
 * Drives the page of one logged day the way its screen does and checks the calls, files and
 * routines that come out of it. A test usually stores a session in the first slot of 15 June with
 * store(), opens it with day(), and then follows a link, reads the menu or starts an export. Link
 * answers tell the screen whether to load or render, while the opening of other screens is
 * recorded by the test context. The routine part pairs logged moves with planned ones and writes
 * new or extended routines as temporary copies. Delayed actions run when the test advances the
 * context's loop.
 */
#include "Classes/history/WkLogDayLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;
using MenuItem = WkLogDayLogic::MenuItem;

// Makes a new set on each call, so no two moves of a test share one.
std::shared_ptr<WSet> wkLogDaySet() {
    auto set = std::make_shared<WSet>();
    set->weight = 40;
    set->reps = 10;
    return set;
}

// A user file on 15 June 2025 at noon, with sessions stored as the exercise log stores them.
class WkLogDayLogicTest : public ::testing::Test {
  protected:
    WkLogDayLogicTest() : log(ctx.model()) { ctx.clock().set(today + 12 * 3600); }

    KVModel& kv() { return ctx.model(); }
    std::unique_ptr<WkLogDayLogic> day(double date) {
        return std::make_unique<WkLogDayLogic>(ctx.context(), date);
    }
    std::shared_ptr<WMove> move(int exIdn, int num, int sets, int supset = 0) {
        auto m = std::make_shared<WMove>(0, num, kv().exercises().exByIdn(exIdn, true));
        m->supset = supset;
        // The list is created even for 0 sets, so such a move has an empty list of sets and not a
        // missing one. That is how the tests describe an exercise that was not performed.
        m->sets.emplace();
        for (int s = 0; s < sets; ++s) m->sets->push_back(wkLogDaySet());
        return m;
    }
    // Stores the session of today's first slot; answers its key.
    double store(const std::string& title, std::vector<std::shared_ptr<WMove>> moves,
                 int devuid = 0, int uid = 0) {
        ELDay d;
        d.setDateTimeForDate(today, 1);
        d.title = title;
        d.devuid = devuid;
        d.uid = uid;
        // The session lasts from 9:00 to 10:00; the heart rate test relies on these hours.
        d.tmStart = today + 9 * 3600;
        d.tmEnd = today + 10 * 3600;
        d.moves = std::move(moves);
        // The key was set before there were any moves, so the date is set once more now that they
        // are in place.
        d.setDate(d.date);
        kvtest::LogInvariants::sumSets(d);
        // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value and do not
        // compile in a function that has to return one.
        EXPECT_TRUE(kv().log().exlogELDayReplace(d));
        return d.date;
    }

    // log is built from ctx's model, so ctx has to stay above it.
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    WkLogTestLog log;
    const double today = WkLogTestLog::midnight(2025, 6, 15);
};

TEST_F(WkLogDayLogicTest, LinksOpenTheirScreensAndMarkTheSessionForReading) {
    // Two moves make 0 and 1 the valid indexes in the links, and 2 the first one out of range.
    const double date = store("Legs", {move(1, 1, 2), move(2, 2, 1)});
    const struct {
        const char* url;
        // Which kind of history was last in use: with 1 the links open lists of dates, with 0 they
        // open charts.
        int viewType;
        const char* opened;
        // Whether refreshIfNeeded must report afterwards that the session has to be read again.
        // The links to a history do this; the map does not.
        bool refresh;
        // Whether the web page may load the address itself. Links the logic handles or rejects
        // must not be loaded.
        bool load;
    } cases[] = {
        {"end:mv:1:5", 1, "showExLogDates", true, false},
        {"end:mv:0", 0, "showExLogChart", true, false},
        {"reload:wktm:", 1, "showWkTimeDates", true, false},
        {"reload:wkcal:", 0, "showWkTimeChartForType", true, false},
        {"end:wkwgt", 0, "showWkTimeChartForType", true, false},
        {"map:", 0, "showWkMapForWk", false, false},
        {"map:1", 0, "showWkMapForWk", false, false},
        // Out of range, malformed or not a link of this page's: nothing.
        {"end:mv:2", 1, "", false, false},
        {"end:mv:-1", 1, "", false, false},
        {"end:mv:x1", 1, "", false, false},
        {"end:ex:1", 1, "", false, false},
        {"map:one", 0, "", false, false},
        {"file:///bundle/dummy.html", 0, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new object for each link, so that a refresh mark left by one case cannot show up in
        // the next.
        auto d = day(date);
        ctx.historyState.lastExHistoryViewType = c.viewType;
        ctx.clearCalls();
        const auto answer = d->link(c.url, 0);
        EXPECT_EQ(answer.load, c.load);
        EXPECT_FALSE(answer.render);
        const std::string opened = c.opened;
        EXPECT_EQ(ctx.called(opened), !opened.empty());
        EXPECT_EQ(d->refreshIfNeeded(), c.refresh);
    }
    // The move's exercise and its history become current before its history opens.
    auto d = day(date);
    ctx.clearCalls();
    d->link("end:mv:1", 0);
    ASSERT_TRUE(ctx.called("exLoadIdn"));
    // Indexes in links count from 0, so "end:mv:1" is the second move, the one with exercise 2.
    EXPECT_EQ(ctx.callsNamed("exLoadIdn")[0].args, (std::vector<std::string>{"2", "2"}));
    ctx.clearCalls();
    // The last case of the table left the view type at 0, so this link opens the chart. The same
    // object opens the dates once the type is 1, which shows that the type is read when the link
    // is followed, not when the day is opened.
    d->link("reload:wkwgt:", 0);
    ctx.historyState.lastExHistoryViewType = 1;
    d->link("reload:wkcal:", 0);
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"showWkTimeChartForType", "showWkTimeDates"}));
}

TEST_F(WkLogDayLogicTest, DetailLevelLinkIsRememberedForTheNextDayView) {
    const double date = store("Legs", {move(1, 1, 2)});
    auto d = day(date);
    EXPECT_EQ(d->dtlLvl(), 1);
    // The second argument is the scroll position; it is kept so that the page drawn anew can
    // return to it.
    auto answer = d->link("reload:dtllvl:2", 240);
    EXPECT_TRUE(answer.render);
    EXPECT_EQ(d->dtlLvl(), 2);
    EXPECT_EQ(d->yScrl(), 240);
    EXPECT_TRUE(ctx.prefs.wkHistDayMore);
    EXPECT_TRUE(ctx.called("prefsSave"));
    // A new day view starts at level 2 because the choice was put into the preferences.
    EXPECT_EQ(day(date)->dtlLvl(), 2);
    // Following the link only answers that the page needs rendering. The page is built when html()
    // is called.
    EXPECT_EQ(ctx.callsNamed("makeWkDayLogHtml").size(), 0u);
    d->html();
    EXPECT_EQ(ctx.callsNamed("makeWkDayLogHtml").at(0).args,
              (std::vector<std::string>{"1", "1", "1", "1", "1", "2", "1", "0"}));

    d->link("reload:dtllvl:1", 0);
    EXPECT_FALSE(ctx.prefs.wkHistDayMore);
    EXPECT_EQ(d->yScrl(), 0);
    // A malformed level changes nothing.
    EXPECT_FALSE(d->link("reload:dtllvl:two", 0).render);
    EXPECT_EQ(d->dtlLvl(), 1);
}

TEST_F(WkLogDayLogicTest, HeartRateGraphOpensAfterATenthOfASecond) {
    auto d = day(store("Run", {move(1, 1, 1)}));
    EXPECT_FALSE(d->link("hr:", 0).load);
    // 0.05 seconds are still too early; with the next 0.06 the loop stands at 0.11, just past the
    // delay.
    ctx.loop().advance(0.05);
    EXPECT_FALSE(ctx.called("showWkLogHRGraphForELDay"));
    ctx.loop().advance(0.06);
    EXPECT_TRUE(ctx.called("showWkLogHRGraphForELDay"));
}

TEST_F(WkLogDayLogicTest, OnlyThisDevicesSessionAsksForHeartRateSamples) {
    ctx.prefs.deviceUid = 77;
    // One sample five seconds into the session, so it lies within the hours that will be asked
    // for.
    ctx.hrAddValues({HrValue(today + 9 * 3600 + 5, 120)});
    ctx.settleHr();
    // Stored with device 78 while this device is 77. Opening the day alone would start the
    // request, so the check comes right after it and before the device's own session is opened.
    auto other = day(store("Run", {move(1, 1, 1)}, 78));
    EXPECT_FALSE(ctx.called("hrLoadFromTime"));
    EXPECT_TRUE(other->eldLog()->hrVals.empty());

    auto mine = day(store("Run", {move(1, 1, 1)}, 77));
    ASSERT_TRUE(ctx.called("hrLoadFromTime"));
    EXPECT_EQ(
        ctx.callsNamed("hrLoadFromTime")[0].args,
        (std::vector<std::string>{std::to_string(static_cast<long long>(today + 9 * 3600)),
                                  std::to_string(static_cast<long long>(today + 10 * 3600))}));
    EXPECT_EQ(mine->eldLog()->hrVals.size(), 1u);
}

TEST_F(WkLogDayLogicTest, LoggedMovesFindTheirPlannedMovesBySupersetStateFirst) {
    ELDay logged;
    logged.date = today;
    logged.moves = CDay::MoveList{move(1, 1, 1, 1), move(1, 2, 1, 0)};
    // Exercise 1 is planned twice, first alone and then in a superset, in the opposite order to
    // how it was logged. Pairing by exercise and order alone would join the wrong ones.
    CDay planned;
    planned.moves = CDay::MoveList{move(1, 1, 1, 0), move(1, 2, 1, 2), move(3, 3, 1, 0)};
    WkLogDayRoutine::linkMoves(logged, planned);
    ASSERT_EQ(logged.moves->size(), 3u);
    // The logged move has superset number 1 and the planned one number 2: what counts is that both
    // are in a superset, not which one.
    EXPECT_EQ((*logged.moves)[0]->mvPlan, (*planned.moves)[1]);
    EXPECT_EQ((*logged.moves)[1]->mvPlan, (*planned.moves)[0]);
    // The planned move that was not performed comes last, numbered 0.
    const auto& added = (*logged.moves)[2];
    EXPECT_EQ(added->num, 0);
    EXPECT_EQ(added->ex->getIdn(), 3);
    EXPECT_EQ(added->mvPlan, (*planned.moves)[2]);
    // The planned moves do not point back at the logged ones.
    for (const auto& p : *planned.moves) EXPECT_FALSE(p->mvPlan);
}

TEST_F(WkLogDayLogicTest, MenuOffersTheUpdateOnlyWhenTheRoutineDayDiffers) {
    kv().openUDbWithOptions(KVModel::OpenWkHeaders);
    auto stored = commitNewRoutine(kv(), "Mine", {{2, 2}});
    ASSERT_TRUE(stored);
    // A session is tied to its routine through the uid of the routine's day.
    const int dayUid = kv().routines().wkByIdn(stored->idn)->days[0]->uid;

    // No routine owns the session: no update.
    auto lone = day(store("Mine", {move(1, 1, 2)}));
    EXPECT_EQ(lone->menuTitles().size(), 3u);
    // 0 means that the item is not in the menu.
    EXPECT_EQ(lone->indMnuBtnUpdate(), 0);
    EXPECT_FALSE(lone->routine().cdBase());

    // The routine's second exercise was not performed: the routine can be updated.
    auto followed = day(store("Mine", {move(1, 1, 2)}, 0, dayUid));
    EXPECT_EQ(followed->routine().baseWkIdn(), stored->idn);
    const auto titles = followed->menuTitles();
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(followed->indMnuBtnUpdate(), 3);
    EXPECT_EQ(followed->menuItemAt(3), MenuItem::Update);
    ASSERT_TRUE(followed->routine().elDay());
    // One performed move plus the planned one that was left out.
    EXPECT_EQ(followed->routine().elDay()->moves->size(), 2u);
    EXPECT_FALSE(followed->routine().wkupdItems().empty());

    // RunKeeper comes after it, or in its place.
    ctx.prefsAll.rkAccessToken = "token";
    EXPECT_EQ(followed->menuTitles().size(), 5u);
    EXPECT_EQ(followed->indMnuBtnRK(), 4);
    EXPECT_EQ(followed->menuItemAt(4), MenuItem::RunKeeper);
    EXPECT_EQ(lone->menuTitles().size(), 4u);
    EXPECT_EQ(lone->indMnuBtnRK(), 3);
    EXPECT_EQ(lone->menuItemAt(3), MenuItem::RunKeeper);
    // Indexes past the end or below 0 answer None, so the caller need not check them first.
    EXPECT_EQ(lone->menuItemAt(4), MenuItem::None);
    EXPECT_EQ(lone->menuItemAt(-1), MenuItem::None);
}

TEST_F(WkLogDayLogicTest, SavingAsARoutineCopiesOnlyPerformedMoves) {
    // Cardio moves here have no sets and count as performed by their time: this one has none and
    // is left out, while the one with 600 seconds is kept.
    auto cardioEmpty = std::make_shared<WMove>(0, 3, log.cardio());
    auto cardioRun = std::make_shared<WMove>(0, 4, log.cardio());
    cardioRun->ttltm = 600;
    auto planned = move(1, 0, 2);
    auto d = day(store("Legs", {move(1, 1, 2), move(2, 2, 0), cardioEmpty, cardioRun, planned}));
    // The store numbers every move; a planned move not performed is numbered 0 in memory.
    d->eldLog()->moves->back()->num = 0;
    ASSERT_TRUE(d->routine().saveAsWk());
    EXPECT_EQ(ctx.callsNamed("showWorkoutDetailsForIdn").at(0).args,
              (std::vector<std::string>{"0", "1", "1"}));
    // The new routine is not stored yet; it waits as a temporary one under the id 0.
    auto wk = kv().routines().wkTmpByIdn(0);
    ASSERT_TRUE(wk);
    EXPECT_EQ(wk->name, "Legs 1");
    EXPECT_EQ(wk->split, 1);
    ASSERT_EQ(wk->days.size(), 1u);
    EXPECT_EQ(wk->days[0]->title, "Legs");
    std::vector<int> ids;
    for (const auto& m : *wk->days[0]->moves)
        if (m->ex) ids.push_back(m->ex->getIdn());
    // Of the five moves two remain: exercise 1 with its sets and the cardio move with a time.
    // Exercise 2 has no sets, the first cardio move has no time, and the last move is numbered 0.
    EXPECT_EQ(ids, (std::vector<int>{1, log.cardio()->idn}));
}

TEST_F(WkLogDayLogicTest, AddingToARoutineListsTheUsersRoutinesAndKeepsTheirSupersets) {
    kv().openUDbWithOptions(KVModel::OpenWkHeaders);
    auto stored = commitNewRoutine(kv(), "Mine", {{2, 2}});
    ASSERT_TRUE(stored);
    // The first day's two moves are a superset.
    auto wk = kv().routines().wkByIdn(stored->idn);
    for (const auto& m : *wk->days[0]->moves) m->supset = 1;
    ASSERT_TRUE(kv().routines().wkTmpBegin(*wk) && kv().routines().wkTmpCommit(*wk));
    // A filter for three-day routines would hide "Mine", which has one day. The list must show it
    // all the same and leave the user's filter as it was.
    ctx.routinesState.wkFilter.split = 3;

    auto d = day(store("Arms", {move(5, 1, 2)}));
    const auto names = d->routine().routinesForAdding();
    EXPECT_EQ(names, (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(ctx.routinesState.wkFilter.split, 3);
    // The number is a position in the list just made. With one name in it, 1 is out of range and
    // is refused.
    EXPECT_FALSE(d->routine().addToRoutine(1));
    ASSERT_TRUE(d->routine().addToRoutine(0));
    EXPECT_EQ(ctx.callsNamed("showWorkoutDetailsForIdn").at(0).args[0],
              std::to_string(stored->idn));

    auto copy = kv().routines().wkTmpByIdn(stored->idn);
    ASSERT_EQ(copy->days.size(), 2u);
    copy->applySupsetHeaders();
    for (const auto& m : *copy->days[0]->moves) {
        // Entries without an exercise, such as superset headers, are passed over.
        if (m->ex) {
            EXPECT_EQ(m->supset, 1);
        }
    }
    EXPECT_EQ(copy->days[1]->title, "Arms");
    // The routine itself is as it was until the user saves the edit.
    EXPECT_EQ(kv().routines().wkByIdn(stored->idn)->days.size(), 1u);
    // Its day count follows its days, in the copy and once the edit is saved.
    EXPECT_EQ(copy->split, 2);
    // Committing the temporary copy is what the user's save does; after it the stored routine has
    // the second day too.
    ASSERT_TRUE(kv().routines().wkTmpCommit(*copy));
    EXPECT_EQ(kv().routines().wkByIdn(stored->idn)->split, 2);
}

TEST_F(WkLogDayLogicTest, ExportWritesThePageUnderTheDatesName) {
    auto d = day(store("Legs", {move(1, 1, 2)}));
    KVExportRequest request;
    ASSERT_TRUE(d->exportFile(request));
    EXPECT_EQ(request.fileName, "Kalvora_Workout_Log_2025-06-15.html");
    EXPECT_EQ(request.fileDescr, "Your Kalvora workout log for 2025-06-15.");
    // The page is written to the temporary folder under a fixed name; the dated .html name goes
    // into the request alone.
    const auto path = std::filesystem::path(kv().fileInfo()->pathTmp()) / "export_wkdaylog.txt";
    EXPECT_EQ(request.filePath, path.string());
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep C++ from reading this line as the
    // declaration of a function.
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<!--day Legs:"), std::string::npos);
    EXPECT_EQ(ctx.callsNamed("makeWkDayLogHtml").back().args,
              (std::vector<std::string>{"0", "0", "3", "1", "1", "1", "1", "0"}));

    // A folder in the file's place: nothing can be sent.
    std::filesystem::remove(path);
    // Opening a folder for writing as a file fails. The folder inside it keeps the path from being
    // cleared by removing a single empty folder.
    std::filesystem::create_directories(path / "inside");
    KVExportRequest refused;
    EXPECT_FALSE(d->exportFile(refused));
}

TEST_F(WkLogDayLogicTest, RunKeeperExportCoversTheCalendarDayAcrossTheClockChange) {
    // The zone has to be set before midnight is worked out below, or the day would start at the
    // host's midnight.
    ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin"));
    // 26 October 2025 has 25 hours in Berlin.
    const double autumn = WkLogTestLog::midnight(2025, 10, 26);
    auto d = day(autumn);
    const auto [from, to] = d->runKeeperPeriod();
    EXPECT_EQ(from, autumn);
    // The end is the last second of the day. Adding 24 hours instead of 25 would stop at 22:59:59,
    // as the clock goes back one hour that night.
    EXPECT_EQ(to, autumn + 25 * 3600 - 1);
    d->startRunKeeperExport();
    EXPECT_TRUE(ctx.called("showActIndWithOptions"));
    // The activity indicator is shown at once, while the export itself waits about a tenth of a
    // second on the loop.
    EXPECT_FALSE(ctx.called("serviceSaveWorkoutsForPeriod"));
    ctx.loop().advance(0.11);
    ASSERT_TRUE(ctx.called("serviceSaveWorkoutsForPeriod"));
    EXPECT_EQ(ctx.callsNamed("serviceSaveWorkoutsForPeriod")[0].args[0], "0");
    // The zone was set through a static function and would outlast this test, so the host's own is
    // put back.
    fnd::TimeZone::useHost();
}

}  // namespace
