#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/CommitCounter.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Every row of the log's three tables, one line each, in key order.
std::string logRows(sqlite3* db) {
    std::string out;
    auto line = [](void* text, int n, char** vals, char**) {
        auto& s = *static_cast<std::string*>(text);
        for (int i = 0; i < n; ++i) s += std::string(i ? "|" : "") + (vals[i] ? vals[i] : "");
        s += "\n";
        return 0;
    };
    for (const char* sql :
         {"SELECT * FROM wklog ORDER BY dt", "SELECT * FROM exlog ORDER BY dt, movenum",
          "SELECT * FROM exlogset ORDER BY dt, movenum, setnum"}) {
        out += std::string("-- ") + sql + "\n";
        sqlite3_exec(db, sql, line, &out, nullptr);
    }
    return out;
}

class ExLogSaverTest;

// One action of the log that writes: how the log is brought to it (not counted), the action,
// and a statement late in its write that a trap makes fail.
struct LogAction {
    const char* name;
    std::function<void(ExLogSaverTest&)> prepare;
    std::function<void(ExLogSaverTest&)> act;
    const char* trapped;
};

// The log's writer, keeping what each write reported.
class ReportingWriter : public ExLogDbWriter {
  public:
    using ExLogDbWriter::ExLogDbWriter;
    std::vector<bool> reports;
    bool write(CDay& day, const ExLogDayChange& change) override {
        reports.push_back(ExLogDbWriter::write(day, change));
        return reports.back();
    }
};

void PrintTo(const LogAction& action, std::ostream* out) {
    *out << action.name;
}

// A workout of today following a routine day of a weights move and a cardio move.
class ExLogSaverTest : public ::testing::TestWithParam<LogAction> {
  public:
    ExLogSaverTest() : ctx(KV_BUNDLE_DIR), exs(ctx.model(), 0) {
        wk = std::make_shared<Workout>();
        wk->idn = -9;
        wk->name = "Weights and a run";
        auto wday = std::make_shared<CDay>(wk.get());
        wday->moves.emplace();
        for (const auto& ex : {exs.weights, exs.cardio})
            wday->moves->push_back(std::make_shared<WMove>(0, 0, ex));
        wk->days.push_back(wday);
        ctx.routinesState.workout = wk;
        ctx.exlibState.exerciseWkDayInd = 0;
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }

    // Opens the workout at its routine move `moveNum` (1-based).
    void open(int64_t moveNum) {
        auto reporting = std::make_unique<ReportingWriter>(ctx.model());
        writer = reporting.get();
        session = std::make_unique<ExLogSession>(ctx.context(), std::move(reporting));
        session->openLogDate(today, moveNum, true, ExlogScreenOpeners::followedNow(ctx.context()),
                             "");
    }
    // Logs the move at the index with its defaults.
    void perform(int64_t moveInd) {
        session->doGotoMove(moveInd);
        session->setPerformed(true);
    }

    // Compares with the golden file; KV_UPDATE_GOLDEN=1 rewrites it instead.
    void expectGolden(const std::string& text, const std::string& name) {
        const auto path = std::filesystem::path(KV_SOURCE_DIR) / "tests/exlog/golden" / name;
        if (std::getenv("KV_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
        std::ifstream in(path, std::ios::binary);
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << name;
    }

    kvtest::TestScreenContext ctx;
    ExLogTestExercises exs;
    std::shared_ptr<Workout> wk;
    double today = 0;
    std::unique_ptr<ExLogSession> session;
    // The writer of the session `open` made last.
    ReportingWriter* writer = nullptr;
};

const LogAction kActions[] = {
    {"FirstLogOfAWorkout", [](ExLogSaverTest& t) { t.ctx.prefs.autoPerform = true; },
     [](ExLogSaverTest& t) { t.open(1); }, "INSERT ON exlogset"},
    {"AMoveLoggedBeforeALoggedOne",
     [](ExLogSaverTest& t) {
         t.open(2);
         t.perform(1);
     },
     [](ExLogSaverTest& t) { t.perform(0); }, "INSERT ON exlogset"},
    {"AMoveDeletedInAWorkout",
     [](ExLogSaverTest& t) {
         t.open(1);
         t.perform(0);
         t.perform(1);
         t.session->doGotoMove(0);
     },
     [](ExLogSaverTest& t) { t.session->doDeleteIfNotSaving({}); }, "UPDATE ON exlog"},
    {"ASaveOfACardioHeaderTypedSetsAndTheDayHeader",
     [](ExLogSaverTest& t) {
         t.open(1);
         t.perform(0);
         t.perform(1);
         auto& s = *t.session;
         const auto& lifted = (*s.cday()->moves)[0];
         ASSERT_TRUE(s.drafts().draftFor(lifted, (*lifted->sets)[0]).setText(2, "12"));
         s.moveCardio().initTmpMoveData();
         s.cardio.ttlTm += 300;
         s.cardio.cardioDirty = true;
         s.wkHeader().title = "Evening run";
     },
     [](ExLogSaverTest& t) { t.session->writeTyped(); }, "UPDATE ON exlogset"},
    {"AnExerciseTimerStoppedWithTheDayHeaderChanged",
     [](ExLogSaverTest& t) {
         t.open(1);
         t.perform(0);
         t.session->wkHeader().title = "Evening lift";
         t.session->wkHeader().dirty = true;
     },
     [](ExLogSaverTest& t) {
         ExLogTimers timers(t.ctx.context(), *t.session);
         ExLogTimers::Change timed;
         timed.target = ExLogTimers::Target::Set;
         timed.pos = {0, 0};
         timed.written = true;
         timers.save(timed, ExLogTimers::kExSlot, *t.ctx.prefs.timerInfo[0]);
     },
     "UPDATE ON exlogset"},
};

// Each action is one store operation, made final by one COMMIT, and stores the rows it stored
// as a sequence of writes (the golden files). A save of a cardio header with typed sets stores
// the header with the times' range the same save reckons.
TEST_P(ExLogSaverTest, AnActionIsOneCommitAndStoresItsRows) {
    ASSERT_TRUE(exs.weights && exs.cardio);
    const LogAction& action = GetParam();
    action.prepare(*this);
    kvtest::CommitCounter commits(ctx.model().db());
    action.act(*this);
    EXPECT_EQ(commits.take(), 1) << action.name;
    expectGolden(logRows(ctx.model().db()), std::string(action.name) + ".txt");
}

// A write failing late inside the action keeps none of it, and the failure is reported.
TEST_P(ExLogSaverTest, AnActionFailingInsideKeepsTheDayAsItWas) {
    ASSERT_TRUE(exs.weights && exs.cardio);
    const LogAction& action = GetParam();
    action.prepare(*this);
    const std::string before = logRows(ctx.model().db());
    ASSERT_TRUE(ctx.model().sqlExecStatement(std::string("CREATE TEMP TRIGGER trap BEFORE ") +
                                             action.trapped +
                                             " BEGIN SELECT RAISE(ABORT, 'trapped'); END"));
    if (writer) writer->reports.clear();
    action.act(*this);
    EXPECT_EQ(logRows(ctx.model().db()), before) << action.name;
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->reports, std::vector<bool>{false}) << action.name;
}

INSTANTIATE_TEST_SUITE_P(Actions, ExLogSaverTest, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

std::string storedTitle(KVModel& model, double date) {
    std::string title;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(model.db(), "SELECT title FROM wklog WHERE dt=?", -1, &st, nullptr);
    sqlite3_bind_double(st, 1, date);
    if (sqlite3_step(st) == SQLITE_ROW)
        title = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return title;
}

// A day header whose write failed still differs from the stored one: the next save writes it.
TEST_F(ExLogSaverTest, ADayHeaderNotWrittenIsWrittenByTheNextSave) {
    ASSERT_TRUE(exs.weights && exs.cardio);
    open(1);
    perform(0);
    session->wkHeader().title = "Evening run";
    ASSERT_TRUE(
        ctx.model().sqlExecStatement("CREATE TEMP TRIGGER trap BEFORE INSERT ON wklog BEGIN SELECT "
                                     "RAISE(ABORT, 'trapped'); END"));
    session->writeTyped();
    ASSERT_NE(storedTitle(ctx.model(), today), "Evening run");
    ASSERT_TRUE(ctx.model().sqlExecStatement("DROP TRIGGER trap"));
    session->writeTyped();
    EXPECT_EQ(storedTitle(ctx.model(), today), "Evening run");
}

double storedCalories(KVModel& model, double date, int moveNum) {
    double cal = -1;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(model.db(), "SELECT ttlcal FROM exlog WHERE dt=? AND movenum=?", -1, &st,
                       nullptr);
    sqlite3_bind_double(st, 1, date);
    sqlite3_bind_int(st, 2, moveNum);
    if (sqlite3_step(st) == SQLITE_ROW) cal = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return cal;
}

// A cardio header saved with a longer time shows the calories the session stores for it, with
// and without a body weight on the session's date.
TEST_F(ExLogSaverTest, ACardioHeaderSavedShowsTheCaloriesStored) {
    ASSERT_TRUE(exs.weights && exs.cardio);
    for (const bool weighed : {true, false}) {
        SCOPED_TRACE(weighed ? "weighed" : "no body weight");
        if (!weighed) ASSERT_TRUE(ctx.model().sqlExecStatement("DELETE FROM msr"));
        open(1);
        perform(0);
        perform(1);
        auto& s = *session;
        s.moveCardio().initTmpMoveData();
        s.cardio.ttlTm += 300;
        s.cardio.cardioDirty = true;
        s.writeTyped();
        const double stored = storedCalories(ctx.model(), today, 2);
        EXPECT_EQ(weighed, stored > 0);
        EXPECT_EQ(s.cardio.ttlCal, stored);
        EXPECT_EQ(s.wmove()->ttlcal, stored);
        ASSERT_TRUE(ctx.model().sqlExecStatement("DELETE FROM exlog"));
        ASSERT_TRUE(ctx.model().sqlExecStatement("DELETE FROM exlogset"));
        ASSERT_TRUE(ctx.model().sqlExecStatement("DELETE FROM wklog"));
    }
}

}  // namespace
