#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/history/WkLogDayEditLogic.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"
#include "tests/myapp/DeviceDisplayTest.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/support/screens/LogInvariants.h"

using nlohmann::json;

namespace {

constexpr int kRunningIdn = 31;

// One session, History's "+" with a run of a minute and nothing else, logged by each path a
// person may take to it; the figures stored with it read back from the user file.
class SessionFiguresDisplayTest : public DeviceDisplayTest {
  protected:
    WkLogDayEditController* editor() {
        return dynamic_cast<WkLogDayEditController*>(app->navController()->topViewController());
    }
    ui::ViewController* presented() { return app->navController()->presentedViewController(); }
    void run(int seconds) {
        for (int s = 0; s < seconds; ++s) loop.advance(1);
    }
    // The program killed (nothing saved at its end) and started again on the same documents.
    void killAndStart() {
        quitAsKilled();
        ASSERT_TRUE(launch());
        loop.advance(1);
    }
    // The body data the dialog asks for, typed as the profile has them: 30 years, male, 80 kg,
    // 1.80 m.
    void answerBasicStats() {
        // Presented on the phone, in a popover on the tablet.
        if (shown(client->tree(), "edtWgt").empty()) return;
        tapSegment("sgmGender", 0, 2);
        tapSegment("sgmWgtUnit", 1, 2);
        typeInto("edtAge", 0, "30");
        post({{"type", "endEditing"}});
        typeInto("edtWgt", 0, "80");
        post({{"type", "endEditing"}});
        typeInto("edtHeightM", 0, "1");
        post({{"type", "endEditing"}});
        typeInto("edtHeightCm", 0, "80");
        post({{"type", "endEditing"}});
        tapNamed("btnSave");
    }
    // History, "+", Log; running added to the new session in the editor; the session's key, 0
    // when no editor showed.
    double addRunFromHistory() {
        tapNamed("btnWkHist");
        tapNamed("btnNew");
        tapNamed("btnTbLog");
        auto* edit = editor();
        if (!edit) return 0;
        const double key = edit->logic().eldCopy()->date;
        addInEditor(kRunningIdn);
        return key;
    }
    // The exercise added to the editor's session as the picker's Done adds it, in a turn of the
    // program's loop.
    void addInEditor(int exIdn) {
        loop.post([this, exIdn] { editor()->addExIdn(exIdn); });
        loop.advance(1);
    }
    // The same, and the run's log opened over the editor.
    double openRunFromHistory() {
        const double key = addRunFromHistory();
        if (key == 0) return 0;
        editor()->exSetsAction(0);
        loop.advance(1);
        answerBasicStats();
        return dynamic_cast<ExLogMoveController*>(presented()) ? key : 0;
    }
    // The stopwatch started from now.
    void start() {
        tapNamed("btnTimeTtl");
        const json tree = client->tree();
        const json* sheet = shownAlert(tree);
        ASSERT_TRUE(sheet) << tree.dump(1);
        post({{"type", "answer"}, {"title", (*sheet)["alert"]["actions"][0]["title"]}});
        // A move whose time lies behind it is asked about first: its time is replaced.
        const json asked = client->tree();
        if (const json* question = shownAlert(asked);
            question &&
            (*question)["alert"].value("title", std::string()) == fnd::localized("exTimeDropTtl"))
            post({{"type", "answer"}, {"title", fnd::localized("Replace")}});
        ASSERT_NE(app->prefsRef().timerInfo[0]->tmStart, 0);
        // The timer's own screen closed to the log, presented over it or over the window.
        if (auto* log = dynamic_cast<ExLogMoveController*>(presented())) {
            if (log->presentedViewController()) log->dismissViewController(false);
        } else if (presented()) {
            app->navController()->dismissViewController(false);
        }
    }
    void stop() {
        tapNamed("btnTimeTtl");
        loop.advance(1);
        ASSERT_EQ(app->prefsRef().timerInfo[0]->tmStart, 0);
    }
    // The log's Done, then the editor's Save, with the body data when it asks for them.
    void doneAndSave() {
        if (dynamic_cast<ExLogMoveController*>(presented())) tapNamed("btnDone");
        ASSERT_TRUE(editor());
        tapNamed("btnSave");
        answerBasicStats();
        loop.advance(1);
    }
    // Back home, with nothing presented.
    void home() {
        while (presented()) app->navController()->dismissViewController(false);
        app->navController()->popToRootViewController(false);
        loop.advance(1);
    }
    // The run's time and calories, and the session's less what `own` of it was stored before
    // the run joined it (time, calories), as stored.
    std::vector<std::string> stored(double key, std::pair<int, int> own = {}) {
        char dt[32];
        std::snprintf(dt, sizeof dt, "%.0f", key);
        const auto moves = rows(std::string("SELECT ttltm, ttlcal FROM exlog WHERE dt = ") + dt +
                                " AND ex = " + std::to_string(kRunningIdn));
        const auto session = rows(std::string("SELECT ttltm, ttlcal FROM wklog WHERE dt = ") + dt);
        if (moves.size() != 1 || session.size() != 1) return {};
        return {moves[0][0], moves[0][1], std::to_string(std::stoi(session[0][0]) - own.first),
                std::to_string(std::stoi(session[0][1]) - own.second)};
    }
    // The session after today's first free one (which History's new session takes), stored with
    // ten minutes of strength training that ended five minutes ago, its 50 calories typed: its
    // key.
    double storeStrengthSession() {
        const double now = fnd::clock().now();
        const double midnight = WsUtils::dateRemoveTime(now);
        ELDay day;
        day.setDateTimeForDate(midnight,
                               app->kv()->log().exlogUnusedSessionNumForDay(midnight) + 1);
        day.title = "Strength";
        day.tmStart = now - 900;
        day.ttltm = 600;
        day.tmEnd = day.tmStart + day.ttltm;
        day.metCode = -50;
        day.ttlcal = 50;
        auto move = std::make_shared<WMove>(day.date, 1, weightsExercise());
        move->tmStart = day.tmStart;
        move->tmEnd = day.tmEnd;
        move->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = 50;
        set->reps = 5;
        move->sets->push_back(set);
        move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
        day.moves.emplace();
        day.moves->push_back(move);
        day.setDate(day.date);
        return app->kv()->log().exlogELDayReplace(day) ? day.date : 0;
    }
    // In the editor, the session moved onto the one stored at `key` (today's), and Combine.
    void combineInto(double key) {
        tapNamed("edtDate");
        tapSegment("sgmSesNum", ELDay::sessionNumForDateTime(key) - 1, 4);
        // The picker's bar moves the session.
        const json picked = client->tree();
        const json* move = DisplayClient::find(picked["root"], [](const json& n) {
            return n.value("title", std::string()) == fnd::localized("editMove") &&
                   !n.value("hidden", false);
        });
        ASSERT_TRUE(move) << picked.dump(1);
        post({{"type", "tap"}, {"view", (*move)["id"]}});
        const json tree = client->tree();
        const json* sheet = shownAlert(tree);
        ASSERT_TRUE(sheet) << tree.dump(1);
        post({{"type", "answer"}, {"title", fnd::localized("Combine")}});
        loop.advance(1);
    }
};

TEST_P(SessionFiguresDisplayTest, ARunStoresTheSameFiguresWhicheverPathItTook) {
    struct Path {
        const char* name;
        // From the run's log just opened over the editor to its figures in the user file.
        std::function<void()> steps;
        // Opens the run's log; the key of the session its figures are stored with.
        std::function<double()> open;
        // What the session stored of its own before the run joined it (time, calories).
        std::pair<int, int> own{};
        // The session lasts as the day's clock ran, not the hour History's new session takes.
        bool ownLength = false;
    };
    const auto fromHistory = [&] { return openRunFromHistory(); };
    // Killed before the stopwatch's first save of its own: what START stored comes back running.
    const auto killedEarly = [&] {
        start();
        run(10);
        const double killed = fnd::clock().now();
        killAndStart();
        ASSERT_NE(app->prefsRef().timerInfo[0]->tmStart, 0) << "the run goes on";
        // The stop falls where the other paths' does, whatever the start took.
        run(48);
        loop.advance(killed + 50 - fnd::clock().now());
        stop();
        doneAndSave();
    };
    double strength = 0;
    const Path paths[] = {
        {"History \"+\"",
         [&] {
             start();
             run(60);
             stop();
             doneAndSave();
         },
         fromHistory},
        {"today's log",
         [&] {
             // Each change of the day's log is stored as it is made.
             start();
             run(60);
             stop();
         },
         [&] {
             auto* log = openTodaysLog(app->kv()->exercises().exByIdn(kRunningIdn, true));
             if (!log || !log->session().elDay()) return 0.0;
             answerBasicStats();
             return log->session().elDay()->date;
         },
         {},
         true},
        {"restart during the run",
         [&] {
             start();
             run(30);
             killAndStart();
             run(29);
             stop();
             doneAndSave();
         },
         fromHistory},
        {"killed 10 s into the run", killedEarly, fromHistory},
        {"kill after STOP",
         [&] {
             start();
             run(60);
             stop();
             killAndStart();
             doneAndSave();
         },
         fromHistory},
        {"kill during Save",
         [&] {
             start();
             run(60);
             stop();
             tapNamed("btnDone");
             // The tap lands; the program is killed before its turn has run.
             ASSERT_EQ(client->post({{"type", "tap"},
                                     {"view", (*shown(client->tree(), "btnSave")[0].node)["id"]}}),
                       204);
             killAndStart();
         },
         fromHistory},
        {"Edit, Save",
         [&] {
             start();
             run(60);
             stop();
             doneAndSave();
             // The day's view the Save went to, its Edit, and Save again.
             tapNamed("btnEditDay");
             doneAndSave();
         },
         fromHistory},
        {"Combine",
         [&] {
             start();
             run(60);
             stop();
             tapNamed("btnDone");
             loop.advance(1);
             // The move onto the stored session saves it.
             combineInto(strength);
         },
         [&] {
             strength = storeStrengthSession();
             return strength && openRunFromHistory() ? strength : 0.0;
         },
         {600, 50},
         true},
    };
    std::vector<std::string> first;
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        const double key = path.open();
        ASSERT_NE(key, 0);
        path.steps();
        if (HasFatalFailure()) return;
        const auto figures = stored(key, path.own);
        ASSERT_EQ(figures.size(), 4u);
        EXPECT_EQ(std::stod(figures[0]), 60) << "the run's time";
        EXPECT_GT(std::stod(figures[1]), 0) << "the run's calories";
        // A run and nothing else: the session's calories are the run's.
        EXPECT_EQ(std::stod(figures[3]), std::stod(figures[1]));
        if (first.empty()) {
            first = figures;
        } else if (path.ownLength) {
            EXPECT_EQ(std::vector(figures.begin(), figures.begin() + 2),
                      std::vector(first.begin(), first.begin() + 2));
            EXPECT_EQ(figures[3], first[3]);
        } else {
            EXPECT_EQ(figures, first);
        }
        home();
        ASSERT_TRUE(app->kv()->log().exlogELDayDelete(key));
    }
    // A new user's first run: the body data are asked for on the way and taken.
    const std::pair<const char*, std::function<void()>> firstUses[] = {
        {"first use without body data",
         [&] {
             start();
             run(60);
             stop();
             doneAndSave();
         }},
        {"first use, killed 10 s into the run", killedEarly},
    };
    for (const auto& [name, steps] : firstUses) {
        SCOPED_TRACE(name);
        app->kv()->measurements().msrDeleteAll();
        const double key = openRunFromHistory();
        ASSERT_NE(key, 0);
        steps();
        if (HasFatalFailure()) return;
        EXPECT_EQ(stored(key), first);
        home();
        ASSERT_TRUE(app->kv()->log().exlogELDayDelete(key));
    }
}

// Paths that stored a session whose figures disagreed with its moves': after each, every run or
// row is valued by its time and the session's calories are what its moves reckon (the log's
// invariants, LogInvariants), as the month's summary and a later Edit, Save read them.
TEST_P(SessionFiguresDisplayTest, EveryPathStoresTheSessionItsMovesReckon) {
    constexpr int kRowingIdn = 34;
    // History's "+", Log, running added; the editor's Save without the run's log ever opened.
    const auto savedUnopened = [&] {
        const double key = addRunFromHistory();
        if (key != 0) doneAndSave();
        return key;
    };
    struct Path {
        const char* name;
        // The key of the session the path stored.
        std::function<double()> steps;
        // The runs and rows it holds then.
        size_t cardioMoves;
        bool noBodyData = false;
    };
    const Path paths[] = {
        {"Save without opening the run", savedUnopened, 1},
        {"a second run into today's session the same way",
         [&] {
             const double first = savedUnopened();
             home();
             const double second = savedUnopened();
             return first == second ? second : 0.0;
         },
         2},
        {"a row added to a stored past session",
         [&] {
             // Stored today, added to tomorrow.
             const double key = storeStrengthSession();
             clock.set(clock.now() + 86400);
             loop.advance(1);
             // The session's day in History, and its Edit.
             tapNamed("btnWkHist");
             app->historyOpeners().showWkLogForDate(key);
             loop.advance(1);
             tapNamed("btnEditDay");
             auto* edit = editor();
             if (!edit) return 0.0;
             edit->addExIdn(kRowingIdn);
             loop.advance(1);
             // Seven minutes of rowing, as typed into the row's time.
             edit->logic().eldCopy()->moves->back()->ttltm = 420;
             doneAndSave();
             return key;
         },
         1},
        {"a new user's first run, the body data asked at Save", savedUnopened, 1, true},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        if (path.noBodyData) app->kv()->measurements().msrDeleteAll();
        const double key = path.steps();
        ASSERT_NE(key, 0);
        if (HasFatalFailure()) return;
        const auto day = app->kv()->log().exlogELDay(key, nullptr);
        ASSERT_TRUE(day && day->moves);
        size_t cardio = 0;
        for (const auto& m : *day->moves) {
            if (m->ex->getExType() != 4) continue;
            ++cardio;
            EXPECT_GT(m->ttltm, 0);
            EXPECT_GT(m->ttlcal, 0) << "a run or a row of " << m->ttltm << " s";
        }
        EXPECT_EQ(cardio, path.cardioMoves);
        EXPECT_EQ(kvtest::LogInvariants::broken(*app->kv()), std::vector<std::string>{});
        home();
        ASSERT_TRUE(app->kv()->log().exlogELDayDelete(key));
    }
}

// The session editor of History's "+" sat open an hour and a half before two runs of 41 s were
// timed from it: each stopwatch started from now runs, and the session stored is the one the
// editor showed before Save (its start, end, length and calories).
TEST_P(SessionFiguresDisplayTest, TheSessionStoredIsTheOneTheEditorShowed) {
    const double key = addRunFromHistory();
    ASSERT_NE(key, 0);
    loop.advance(5400);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        if (i == 1) {
            editor()->addExIdn(kRunningIdn);
            loop.advance(1);
        }
        editor()->exSetsAction(i);
        loop.advance(1);
        answerBasicStats();
        ASSERT_TRUE(dynamic_cast<ExLogMoveController*>(presented()));
        start();
        if (HasFatalFailure()) return;
        run(41);
        stop();
        tapNamed("btnDone");
        loop.advance(1);
        ASSERT_TRUE(editor());
    }
    const json tree = client->tree();
    const auto textOf = [&](const char* name) {
        const auto found = shown(tree, name);
        return found.empty() ? std::string("?") : found[0].node->value("text", std::string());
    };
    const std::vector<std::string> shownFigures{textOf("edtWkTimeFrom"), textOf("edtWkTimeTo"),
                                                textOf("edtWkTimeTtlMin"), textOf("lblCalVal1")};
    doneAndSave();
    char dt[32];
    std::snprintf(dt, sizeof dt, "%.0f", key);
    const auto day = app->kv()->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(day && day->moves && day->moves->size() == 2u);
    const WkLogDayEditLogic logic(app->screenContext(), key);
    const std::vector<std::string> stored{
        logic.timeText(day->tmStart), logic.timeText(day->tmEnd),
        WsUtils::strHMOfSeconds(day->ttltm, false, false),
        std::to_string(std::lround(day->ttlcal)) + " " + fnd::localized("Cal")};
    EXPECT_EQ(stored, shownFigures);
    for (const auto& m : *day->moves) EXPECT_EQ(m->ttltm, 41);
}

// The editor's figures before Save are those Save stores: reopened with Edit, the session shows
// what it showed, after each run added and saved without its log opened.
TEST_P(SessionFiguresDisplayTest, WhatTheEditorShowsIsWhatSaveStores) {
    const char* const figures[] = {"edtWkTimeFrom", "edtWkTimeTo", "edtWkTimeTtlMin", "lblCalVal1",
                                   "lblCalTime2",   "lblCalVal2",  "lblCalTime3",     "lblCalVal3"};
    const auto shownFigures = [&] {
        const json tree = client->tree();
        std::vector<std::string> out;
        for (const char* name : figures) {
            const auto nodes = shown(tree, name);
            out.push_back(nodes.empty() ? std::string("(none)")
                                        : nodes[0].node->value("text", std::string()));
        }
        return out;
    };
    const double key = addRunFromHistory();
    ASSERT_NE(key, 0);
    for (int runs = 1; runs <= 3; ++runs) {
        SCOPED_TRACE(std::to_string(runs) + " runs");
        const auto before = shownFigures();
        doneAndSave();
        tapNamed("btnEditDay");
        loop.advance(1);
        ASSERT_TRUE(editor());
        EXPECT_EQ(shownFigures(), before);
        addInEditor(kRunningIdn);
    }
    EXPECT_EQ(kvtest::LogInvariants::broken(*app->kv()), std::vector<std::string>{});
}

// A run from History's "+" left timing, and another run from "+" seven months later: the new
// run's log is its own, its time counted from its own START, not from the older run's start
// ("5039:59:55" cut in its box).
TEST_P(SessionFiguresDisplayTest, ARunLeftTimingLongAgoIsNotTheNextRunsTime) {
    const struct {
        const char* name;
        // The earlier session is saved (with the time its run had then); else left as it is.
        bool saved;
    } ways[] = {{"saved with the stopwatch going", true},
                {"the editor left with the stopwatch going", false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const double earlier = openRunFromHistory();
        ASSERT_NE(earlier, 0);
        start();
        if (HasFatalFailure()) return;
        run(60);
        if (way.saved) {
            doneAndSave();
        } else {
            tapNamed("btnDone");
            loop.advance(1);
        }
        home();
        clock.set(clock.now() + 213 * 86400.0);
        loop.advance(1);
        const double key = openRunFromHistory();
        ASSERT_NE(key, 0);
        auto* log = dynamic_cast<ExLogMoveController*>(presented());
        ASSERT_TRUE(log);
        EXPECT_LT(log->session().cardio.ttlTm, 3600) << "a default length, not months";
        const double started = std::round(fnd::clock().now());
        start();
        if (HasFatalFailure()) return;
        run(5);
        stop();
        doneAndSave();
        const auto day = app->kv()->log().exlogELDay(key, nullptr);
        ASSERT_TRUE(day && day->moves && day->moves->size() == 1u);
        const auto& m = *day->moves->front();
        EXPECT_EQ(m.ttltm, 5);
        EXPECT_NEAR(m.tmStart, started, 2);
        if (way.saved) {
            const auto before = app->kv()->log().exlogELDay(earlier, nullptr);
            ASSERT_TRUE(before && before->moves && before->moves->size() == 1u);
            EXPECT_NEAR(before->moves->front()->ttltm, 60, 1) << "the earlier run as saved";
        }
        home();
        for (double k : {earlier, key}) app->kv()->log().exlogELDayDelete(k);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SessionFiguresDisplayTest,
                         ::testing::Values("phone375", "tablet"));

}  // namespace
