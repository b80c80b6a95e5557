#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/SupsetUnitsController.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/TimerCircuitController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TableView.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// The built-in routine "Push, pull, legs": its day "Push" holds three single moves and a
// superset of two.
constexpr int kPushPullLegs = 2;

class ExLogWorkoutDisplayTest : public MyAppDisplayTest {
  protected:
    // Taps the middle of where the named control is drawn (the row-th from the top), as a
    // person does: whatever is drawn on top there takes the tap.
    void tapAt(const std::string& name, std::size_t row = 0, double fx = 0.5) {
        const json tree = client->tree();
        const auto nodes = shown(tree, name);
        ASSERT_GT(nodes.size(), row) << name << "\n" << tree.dump(1);
        const auto& n = nodes[row];
        post({{"type", "tap"}, {"x", n.x + n.width * fx}, {"y", n.y + n.height / 2}});
    }
    // The shown control of that name, the row-th from the top.
    Placed placed(const std::string& name, std::size_t row = 0) {
        tree_ = client->tree();
        const auto nodes = shown(tree_, name);
        return nodes.size() > row ? nodes[row] : Placed{};
    }
    std::string text(const std::string& name) {
        const Placed p = placed(name);
        return p.node ? p.node->value("text", p.node->value("title", std::string())) : "<none>";
    }
    ExLogMoveController* log() {
        return dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    }
    // The day of the routine in the log at its first move, as the start options' Log button
    // opens it.
    ExLogMoveController* startRoutineDay(int dayInd) {
        routinesSelection(app->routinesOpeners()).workout =
            app->kv()->routines().wkByIdn(kPushPullLegs);
        app->screenContext().open.exlog.wkListExsForDayInd(dayInd);
        exlibSelection(app->exlibOpeners()).exHeaderInd = 0;
        app->screenContext().open.exlog.addExLogMoveForDate(session(), 0);
        loop.advance(1);
        return log();
    }
    double session() { return ELDay::dateTimeForDate(app->kv()->tdDate(), 1); }
    std::string key() { return std::to_string(session()); }
    // Types into the shown field after tapping where it is drawn.
    void typeAt(const std::string& name, std::size_t row, const std::string& typed) {
        tapAt(name, row);
        const Placed p = placed(name, row);
        ASSERT_TRUE(p.node && p.node->value("editing", false)) << name << " is not edited";
        post({{"type", "text"},
              {"view", (*p.node)["id"]},
              {"start", 0},
              {"length", p.node->value("text", std::string()).size()},
              {"text", typed}});
        post({{"type", "endEditing"}});
    }

    // Answers the shown alert with the button of that title, tapped where it is drawn.
    void answerAlert(const std::string& title) {
        const json tree = client->tree();
        const json* alert = shownAlert(tree);
        ASSERT_TRUE(alert) << tree.dump(1);
        const auto& actions = (*alert)["alert"]["actions"];
        std::size_t index = actions.size();
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i]["title"] == title) index = i;
        ASSERT_LT(index, actions.size()) << title;
        const auto& f = (*alert)["frame"];
        const double w = f[2].get<double>(), h = f[3].get<double>();
        // The box is centred, its buttons' rows 44 high under 90 points of title and message.
        const double boxH = 90 + actions.size() * 44.0;
        post({{"type", "tap"},
              {"x", f[0].get<double>() + w / 2},
              {"y", f[1].get<double>() + (h - boxH) / 2 + 90 + index * 44.0 + 22}});
    }

    json tree_;
};

TEST_F(ExLogWorkoutDisplayTest, ARoutineWorkoutIsLoggedThroughItsNameBarAndSetsBar) {
    auto* screen = startRoutineDay(0);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->session().inWorkout());
    EXPECT_EQ(text("lblExName").rfind("1. ", 0), 0u) << text("lblExName");
    EXPECT_EQ(text("lblNextCount"), "3");

    // Switched on, the sets bar stands between the name bar and the first row.
    tapAt("swPerformed");
    ASSERT_NE(screen->session().wmove()->num, 0);
    // A superset of two after it makes no circuit.
    EXPECT_FALSE(placed("btnCircuit").node);
    const Placed bar = placed("vExNameBgnd");
    const Placed sets = placed("sgmSets");
    const Placed firstWeight = placed("edtWeight");
    ASSERT_TRUE(sets.node && firstWeight.node);
    EXPECT_EQ(bar.height, 74);
    EXPECT_GE(sets.y, bar.y + bar.height);
    EXPECT_LE(sets.y + sets.height, firstWeight.y);
    // The rows start 131 points below the name bar's top: 74 of it and 57 of the sets bar,
    // after the 50 of the heart-rate and GPS banner between them.
    const Placed table = placed("tbl");
    const double banner = placed("vHrGps").node ? 50 : 0;
    EXPECT_EQ(table.y, bar.y + 74 + banner);
    EXPECT_LE(placed("lblSetsCaption").y + placed("lblSetsCaption").height, table.y + 57);

    // "+" adds a set, "kg" turns the move to kilograms.
    const size_t before = screen->session().wmove()->setCount();
    tapAt("sgmSets", 0, 5.0 / 6);
    EXPECT_EQ(screen->session().wmove()->setCount(), before + 1);
    tapAt("sgmWgtUnits", 0, 0.75);
    answerAlert(fnd::Bundle::main().localizedString("Yes"));
    EXPECT_EQ(screen->session().wmove()->wgtunit, 1);
    typeAt("edtWeight", 0, "60");
    typeAt("edtReps", 0, "10");
    EXPECT_EQ(rows("SELECT wgtunit FROM exlog WHERE dt = " + key() + " AND movenum = 1"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(rows("SELECT weight, reps FROM exlogset WHERE dt = " + key() +
                   " AND movenum = 1 AND setnum = 1"),
              (std::vector<std::vector<std::string>>{{"60.0", "10.0"}}));

    // On to the superset, the last entry: its name bar finishes the workout.
    for (int i = 0; i < 3; ++i) tapAt("btnNextEx");
    ASSERT_TRUE(screen->session().isSupset());
    EXPECT_EQ(text("lblExName"), "4. " + fnd::Bundle::main().localizedString("Supersets"));
    EXPECT_EQ(text("lblPrevCount"), "3");
    // "Finish the workout", or "Finish the circuit" on a circuit.
    EXPECT_EQ(text("btnNextEx").rfind("Finish", 0), 0u) << text("btnNextEx");
    tapAt("swPerformed");
    ASSERT_NE(screen->session().wmove()->num, 0);
    // The units button opens the superset's units, not the rest field under it.
    tapAt("btnWgtUnits");
    EXPECT_TRUE(
        dynamic_cast<SupsetUnitsController*>(app->navController()->presentedViewController()));
}

TEST_F(ExLogWorkoutDisplayTest, TheRowBeingTypedInIsMarkedSelected) {
    ASSERT_TRUE(startRoutineDay(0));
    tapAt("swPerformed");
    // Pixels of the row's blue fill in the window's picture, across the row of the number.
    const auto blueAcross = [&](const json& number) {
        const auto picture = client->picture(tree_);
        const auto frame = DisplayClient::windowFrame(tree_, number);
        if (!picture || !frame) return -1;
        const double s = picture->scale();
        int blue = 0;
        for (int x = 0; x < picture->pixelWidth(); ++x) {
            const auto c = picture->pixel(x, static_cast<int>((frame->y + 2) * s));
            blue += std::abs(c.red * 255 - 9) < 2 && std::abs(c.green * 255 - 115) < 2 &&
                    std::abs(c.blue * 255 - 238) < 2;
        }
        return blue;
    };
    for (const std::size_t row : {std::size_t{1}, std::size_t{0}}) {
        SCOPED_TRACE(row);
        tapAt("edtWeight", row);
        tree_ = client->tree();
        const auto numbers = shown(tree_, "btnPaste");
        ASSERT_GE(numbers.size(), 2u);
        for (std::size_t r = 0; r < 2; ++r) {
            EXPECT_EQ(numbers[r].node->value("selected", false), r == row) << r;
            // Its row is filled blue behind the fields, the other is not.
            EXPECT_EQ(blueAcross(*numbers[r].node) > 20, r == row) << r;
        }
        post({{"type", "endEditing"}});
    }
}

// The day "Push" with its second and third moves joined to the superset after them: a single
// move, then a superset of four, a circuit.
TEST_F(ExLogWorkoutDisplayTest, ACircuitPageShowsItsButtonBesideTheSwitch) {
    auto wk = app->kv()->routines().wkByIdn(kPushPullLegs);
    ASSERT_TRUE(wk && !wk->days.empty() && wk->days[0]->moves);
    auto& moves = *wk->days[0]->moves;
    ASSERT_EQ(moves.size(), 5u);
    const int32_t supset = moves[3]->supset;
    ASSERT_GT(supset, 0);
    for (std::size_t i = 1; i < 3; ++i) moves[i]->supset = supset;
    routinesSelection(app->routinesOpeners()).workout = wk;
    app->screenContext().open.exlog.wkListExsForDayInd(0);
    exlibSelection(app->exlibOpeners()).exHeaderInd = 0;
    app->screenContext().open.exlog.addExLogMoveForDate(session(), 0);
    loop.advance(1);
    auto* screen = log();
    ASSERT_TRUE(screen);

    // Shown once the move is performed, right of the switch.
    EXPECT_FALSE(placed("btnCircuit").node);
    tapAt("swPerformed");
    const Placed sw = placed("swPerformed");
    const Placed circuit = placed("btnCircuit");
    ASSERT_TRUE(circuit.node);
    EXPECT_EQ(circuit.x, sw.x + sw.width);
    // It opens the circuit timer's set-up with the single move and the superset of four.
    tapAt("btnCircuit");
    auto* setUp =
        dynamic_cast<TimerCircuitController*>(app->navController()->presentedViewController());
    ASSERT_NE(setUp, nullptr);
    EXPECT_EQ(setUp->moves().size(), 5u);
    EXPECT_TRUE(setUp->logic().warmUp());
    tapAt("btnCancel");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);

    // The superset, the last entry: the finish button takes the bar right of the circuit.
    tapAt("btnNextEx");
    ASSERT_TRUE(screen->session().isSupset());
    tapAt("swPerformed");
    const Placed bar = placed("vExNameBgnd");
    const Placed finish = placed("btnNextEx");
    const Placed button = placed("btnCircuit");
    ASSERT_TRUE(button.node && finish.node);
    EXPECT_GE(finish.x, button.x + button.width);
    EXPECT_LE(finish.x + finish.width, bar.x + bar.width);
    EXPECT_EQ(text("btnNextEx"), fnd::Bundle::main().localizedString("wkFinishS"));
}

std::shared_ptr<Exercise> cardioWithDistanceAndHeartRate(KVModel& kv) {
    for (int idn = 1; idn < 500; ++idn) {
        auto ex = kv.exercises().exByIdn(idn, true);
        if (!ex || ex->getExType() != 4) continue;
        WMove m(0, 0, ex);
        m.collectActLogVals();
        if ((m.actLogVals & (16 | 256)) == (16 | 256)) return ex;
    }
    return nullptr;
}

TEST_F(ExLogWorkoutDisplayTest, ACardioPageKeepsItsGridAndTheEndPageAfterItWorks) {
    auto ex = cardioWithDistanceAndHeartRate(*app->kv());
    ASSERT_TRUE(ex);
    auto* screen = openTodaysLog(ex);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->session().inWorkout());

    // End page, back, and again: the cardio page is built again over its moved fields.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapAt("btnNextEx");
        ASSERT_TRUE(screen->session().atEndPosition());
        for (const char* button : {"btnCal", "btnInsert", "btnWkUpdate", "btnBackup"})
            EXPECT_NE(text(button), "") << button;
        tapAt("btnPrevEx");
        ASSERT_EQ(screen->session().moveInd(), 0);
    }
    const Placed dist = placed("edtDist");
    const Placed hr = placed("edtHRAvg");
    ASSERT_TRUE(dist.node && hr.node);
    EXPECT_FALSE(dist.x == hr.x && dist.y == hr.y);
    typeAt("edtDist", 0, "5");
    const auto stored = rows("SELECT ttldst, hravg FROM exlog WHERE dt = " + key());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_DOUBLE_EQ(std::stod(stored[0][0]), 5);
    EXPECT_EQ(std::stod(stored[0][1]), 0);

    // The end page's calories button asks how they are counted.
    tapAt("btnNextEx");
    tapAt("btnCal");
    EXPECT_TRUE(shownAlert(client->tree()));
}

TEST_F(ExLogWorkoutDisplayTest, FinishingStoresTheWorkoutsTimeAndShowsTypedCalories) {
    auto* screen = startRoutineDay(0);
    ASSERT_TRUE(screen);
    loop.advance(60);
    tapAt("swPerformed");
    typeAt("edtWeight", 0, "100");
    typeAt("edtReps", 0, "5");
    loop.advance(1800);
    for (int i = 0; i < 3; ++i) tapAt("btnNextEx");
    tapAt("btnNextEx");  // Finish
    ASSERT_TRUE(screen->session().atEndPosition());
    const auto stored =
        rows("SELECT ttltm, CAST(tmend - tmstart AS INTEGER) FROM wklog WHERE dt = " + key());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_GE(std::stoi(stored[0][0]), 1800);
    EXPECT_EQ(stored[0][0], stored[0][1]);

    // Calories typed for the workout's other part show as typed.
    tapAt("btnCal");
    const json tree = client->tree();
    const json* sheet = shownAlert(tree);
    ASSERT_TRUE(sheet);
    post(sheetButton(*sheet, 0));
    ASSERT_TRUE(
        dynamic_cast<WkCaloriesController*>(app->navController()->presentedViewController()));
    typeAt("edtCal", 0, "250");
    tapAt("btnSave");
    EXPECT_EQ(rows("SELECT metcode FROM wklog WHERE dt = " + key()),
              (std::vector<std::vector<std::string>>{{"-250"}}));
    EXPECT_EQ(text("lblCalVal3"), "250 " + fnd::Bundle::main().localizedString("Cal"));
}

TEST_F(ExLogWorkoutDisplayTest, AnEnglishUserWithKilogramsLogsKilograms) {
    ASSERT_EQ(app->lang(), 0);
    auto msr = Msr::msrWithIdn(0);
    msr->date = MsrProfile::kProfileDate;
    msr->val = 80;
    msr->units = 1;
    ASSERT_TRUE(app->kv()->measurements().msrSave(*msr));
    auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    ASSERT_TRUE(openTodaysLog(ex));
    typeAt("edtWeight", 0, "60");
    typeAt("edtReps", 0, "10");
    EXPECT_EQ(rows("SELECT e.wgtunit, s.weight, s.reps FROM exlog e JOIN exlogset s ON "
                   "s.dt = e.dt AND s.movenum = e.movenum WHERE e.dt = " +
                   key() + " AND s.setnum = 1"),
              (std::vector<std::vector<std::string>>{{"1", "60.0", "10.0"}}));
}

// What a kill -9 leaves: the documents folder as it is while the program runs.
TEST_F(ExLogWorkoutDisplayTest, AWorkoutKilledAfterTypingReopensOnItsLoggedMove) {
    auto* screen = startRoutineDay(0);
    ASSERT_TRUE(screen);
    loop.advance(60);
    tapAt("swPerformed");
    typeAt("edtWeight", 0, "100");
    typeAt("edtReps", 0, "5");
    tapAt("btnNextEx");
    tapAt("swPerformed");
    typeAt("edtWeight", 0, "30");
    const auto second = screen->session().wmove()->ex->getIdn();
    // A weight typed per side is stored as the total.
    const std::string stored = screen->session().wmove()->ex->getWgtx2() ? "60.0" : "30.0";

    client.reset();
    display.stop();
    quitAsKilled();

    ASSERT_TRUE(launch());
    loop.advance(1);
    // The program reopens the workout where it was left, else the home screen resumes it.
    if (!log()) {
        const std::string resume = app->routinesOpeners().state().lastWkNavData;
        ASSERT_FALSE(resume.empty());
        app->screenContext().open.exlog.editExLog(session(), 0, false,
                                                  resume.substr(resume.rfind(';') + 1), false);
        loop.advance(1);
    }
    screen = log();
    ASSERT_TRUE(screen);
    int64_t at = -1;
    for (int64_t i = 0; i < screen->session().moveCount(); ++i)
        if ((*screen->session().cday()->moves)[static_cast<size_t>(i)]->ex->getIdn() == second)
            at = i;
    ASSERT_GE(at, 0);
    const auto& move = (*screen->session().cday()->moves)[static_cast<size_t>(at)];
    EXPECT_EQ(move->num, 2);
    EXPECT_EQ(rows("SELECT count(*) FROM exlog WHERE dt = " + key() +
                   " AND ex = " + std::to_string(second)),
              (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(
        rows("SELECT weight FROM exlogset WHERE dt = " + key() + " AND movenum = 2 AND setnum = 1"),
        (std::vector<std::vector<std::string>>{{stored}}));
}

}  // namespace
