/*
 * Sends the log screen the requests a watch makes and checks what reaches the stored log, the
 * timers and the screens on show. The first two tests cover the parsing alone, where a field of
 * the wrong kind reads as absent. The fixture then logs a day with two moves; its tests call the
 * controller's handlers directly and read the day back from the log. Requests carry the watch's
 * own times, and durations are worked out from these, not from the moment of arrival. The last
 * test uses an in-memory writer to make two saves overlap.
 */
#include "Classes/exlog/ExLogWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WsWSet.h"
#include "Classes/exlog/ExLogMemoryWriter.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/screens/TestScreenContext.h"

using nlohmann::json;

namespace {

// A text counts as a number when the whole of it is one: "3" gives 3, "3x" gives nothing. A
// boolean is not taken as 0 or 1. Both number() and parse() are asked, as they must agree on what
// is absent.
TEST(ExLogWatchParse, NumbersAndNumericTextsServeAndAnythingElseIsAbsent) {
    struct Case {
        json value;
        std::optional<double> read;
    };
    const Case cases[] = {
        {3, 3.0}, {"3", 3.0}, {2.5, 2.5},          {"-1", -1.0},         {"x", {}},     {"3x", {}},
        {"", {}}, {true, {}}, {json::array(), {}}, {json::object(), {}}, {nullptr, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExLogWatch::number(json{{"im", c.value}}, "im"), c.read) << c.value.dump();
        EXPECT_EQ(ExLogWatch::parse(json{{"im", c.value}}).im.has_value(), c.read.has_value());
    }
    EXPECT_FALSE(ExLogWatch::number(json::array({1}), "im"));
}

TEST(ExLogWatchParse, TheWatchsTimeIsRoundedHalvesAwayFromZeroAndTheSetIsAnObjectOnly) {
    EXPECT_EQ(ExLogWatch::parse(json{{"tm", 700000000.5}}).tm, 700000001);
    // -11 tells rounding away from zero from rounding up or to even, which would both give -10.
    EXPECT_EQ(ExLogWatch::parse(json{{"tm", "-10.5"}}).tm, -11);
    EXPECT_EQ(ExLogWatch::parse(json{{"tm", 10.49}}).tm, 10);
    EXPECT_FALSE(ExLogWatch::parse(json::object()).tm);
    const auto r = ExLogWatch::parse(json{{"s", R"({"rp": 12, "w": 60})"}});
    ASSERT_TRUE(r.set);
    EXPECT_EQ(r.set->reps, 12);
    EXPECT_EQ(r.set->weight, 60);
    for (const char* text : {"[1]", "12", "{", "\"x\""})
        EXPECT_FALSE(ExLogWatch::parse(json{{"s", text}}).set) << text;
    EXPECT_FALSE(ExLogWatch::parse(json{{"s", 90}}).set);
    // The field s has two uses: a text with the form of a set when one is saved, and a number of
    // seconds when a timer starts.
    EXPECT_EQ(ExLogWatch::parse(json{{"s", 90}}).s, 90);
}

// Today's log of a weights move (three sets of 10 x 50, rests 60, 30 and 0 s) and a cardio move
// logged in its header, on the application's own timer driver; the log is pushed over a root
// screen as the workout log opens it.
class ExLogWatchTest : public ::testing::Test {
  protected:
    ExLogWatchTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        const ExLogTestExercises found(ctx.model(), 16 | 32);
        weights = found.weights;
        cardio = found.cardio;
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // Slot 3 is the workout clock, which the finishing test starts; like the others it is stopped
    // while the screen still exists.
    ~ExLogWatchTest() override {
        for (int slot : {0, 1, 3}) ctx.stopTimer(slot);
        screen.reset();
    }

    // With an exercise chosen in exlibState, move number 0 logs that exercise as a new move;
    // without one, the number picks a stored move, counted from 1.
    std::shared_ptr<ExLogMoveController> open(int64_t moveNum) {
        return std::make_shared<ExLogMoveController>(ctx.context(), today, moveNum, false,
                                                     ExlogScreenOpeners::followedNow(ctx.context()),
                                                     "");
    }
    // The order fixes the indices the tests send: weights is move 0, cardio move 1. The chosen
    // exercise is cleared before the log is opened again, so that opening it adds no third move.
    void logDay() {
        ASSERT_TRUE(weights && cardio);
        weights->tmType = 0;
        ctx.exlibState.exercise = weights;
        screen = open(0);
        ctx.show(screen);
        ASSERT_TRUE(typeThreeSets(d()));
        ctx.exlibState.exercise = cardio;
        screen = open(0);
        ctx.show(screen);
        ctx.exlibState.exercise = nullptr;
        // The root the log returns to.
        ctx.show(std::make_shared<ui::ViewController>("TableView"));
        screen = open(1);
        ctx.navController()->pushViewController(screen, false);
        ctx.loop().runUntilIdle();
        ASSERT_EQ(storedMoves().size(), 2u);
        ASSERT_EQ(screen->moveInd(), 0);
    }
    ui::testing::Driver& d() { return ctx.driver(); }
    ExLogWgtSetCell& cell(int row) {
        auto* tbl = d().find<ui::TableView>("tbl");
        return *dynamic_cast<ExLogWgtSetCell*>(d().cellAt(*tbl, {0, row}));
    }
    // Empty when the day or its moves do not exist, so that tests using at() fail with an
    // exception and not on a null pointer.
    std::vector<std::shared_ptr<WMove>> storedMoves() {
        auto day = ctx.model().log().exlogELDay(today, nullptr);
        return day && day->moves ? *day->moves : std::vector<std::shared_ptr<WMove>>{};
    }
    // A copy: the moves read back are gone once the line that read them ends.
    WSet storedSet(int i) { return *(*storedMoves().at(0)->sets).at(static_cast<size_t>(i)); }
    // Slot 0 times the exercise, 1 the rest and 3 the whole workout.
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }
    // The pairs in braces at the callers turn into a JSON object because each begins with a
    // string; the message's name is added to the copy.
    json msg(const std::string& name, json fields) {
        fields["msg"] = name;
        return fields;
    }
    double now() { return ctx.clock().now(); }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights, cardio;
    double today = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_F(ExLogWatchTest, ASavedSetReachesItsRowAndTheFileAndAFaultyOneChangesNothing) {
    logDay();
    const std::string set = R"({"rp": 12, "w": 62.5, "rs": 90, "tm": 40})";
    struct Case {
        const char* name;
        json request;
        bool stored;
    };
    const Case cases[] = {
        {"another exercise",
         {{"im", 0}, {"is", 1}, {"ie", weights->getIdn() + 1}, {"s", set}},
         false},
        {"no such set", {{"im", 0}, {"is", 3}, {"ie", weights->getIdn()}, {"s", set}}, false},
        {"no such move", {{"im", 2}, {"is", 1}, {"ie", weights->getIdn()}, {"s", set}}, false},
        {"move not a number",
         {{"im", "first"}, {"is", 1}, {"ie", weights->getIdn()}, {"s", set}},
         false},
        {"set form not an object",
         {{"im", 0}, {"is", 1}, {"ie", weights->getIdn()}, {"s", "[12]"}},
         false},
        {"no set form", {{"im", 0}, {"is", 1}, {"ie", weights->getIdn()}}, false},
        {"the set, indices as texts",
         {{"im", "0"}, {"is", "1"}, {"ie", std::to_string(weights->getIdn())}, {"s", set}},
         true},
    };
    // The faulty requests come first and the good one last, so each faulty one is checked against
    // the original 10 x 50 with 30 s of rest. With three sets and two moves, set 3 and move 2 are
    // the first indices out of range.
    for (const auto& c : cases) {
        screen->awSaveSet(msg("wssave", c.request));
        ctx.loop().runUntilIdle();
        EXPECT_EQ(storedSet(1).reps, c.stored ? 12 : 10) << c.name;
        EXPECT_EQ(storedSet(1).weight, c.stored ? 62.5 : 50) << c.name;
        EXPECT_EQ(storedSet(1).rest, c.stored ? 90 : 30) << c.name;
    }
    EXPECT_EQ(storedSet(1).tm, 40);
    EXPECT_EQ(cell(1).field(1)->text(), "62.5");
    EXPECT_EQ(cell(1).field(2)->text(), "12");
    EXPECT_FALSE(screen->silent());
}

// The watch's values no set can hold are skipped and counted in the log; the set keeps what it
// had and takes the watch's other values.
TEST_F(ExLogWatchTest, AWatchsValueOutsideItsRangeIsSkippedAndCounted) {
    logDay();
    const bool pounds = storedMoves().at(0)->wgtunit == 0;
    // The cases build on one another, as each starts from the set the one before left. So 100000
    // repetitions are skipped and the 12 of the first case stay, while the weight of 60 is taken.
    struct Case {
        const char* set;
        double weight, reps;
        int skipped;
    } cases[] = {
        {R"({"rp": 12, "w": 5000})", 50, 12, 1},
        {R"({"rp": 100000, "w": 60})", 60, 12, 1},
        {R"({"rp": -3, "w": -1})", 60, 12, 2},
        {R"({"rp": 8, "w": 1e308})", 60, 8, 1},
        {R"({"rp": 9, "w": 1400})", 1400, 9, 0},
        // The watch sends the move's unit: 2000 lb lie within 1500 kg.
        {R"({"rp": 9, "w": 2000})", pounds ? 2000.0 : 1400.0, 9, pounds ? 0 : 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        fnd::LogCapture log;
        screen->awSaveSet(
            msg("wssave", {{"im", 0}, {"is", 1}, {"ie", weights->getIdn()}, {"s", c.set}}));
        ctx.loop().runUntilIdle();
        EXPECT_EQ(storedSet(1).weight, c.weight);
        EXPECT_EQ(storedSet(1).reps, c.reps);
        EXPECT_EQ(log.contains("Watch: " + std::to_string(c.skipped) + " value(s) outside"),
                  c.skipped > 0);
    }
}

TEST_F(ExLogWatchTest, ASavedSetFillsTheCardioHeaderOfAMoveShownWithoutSets) {
    logDay();
    // Set 0 of the cardio move: its header. Weights from the watch in pounds are kept in kg.
    screen->awSaveSet(msg("wssave", {{"im", 1},
                                     {"is", 0},
                                     {"ie", cardio->getIdn()},
                                     {"s", R"({"d": 5.5, "tm": 1800, "ca": 321, "rp": 3})"}}));
    ctx.loop().runUntilIdle();
    // Saving to a move that is not on show brings it on show, which is why its header can be read
    // below.
    EXPECT_EQ(screen->moveInd(), 1);
    const auto m = storedMoves().at(1);
    EXPECT_DOUBLE_EQ(m->ttldst, 5.5);
    EXPECT_DOUBLE_EQ(m->ttltm, 1800);
    EXPECT_DOUBLE_EQ(m->tmEnd - m->tmStart, 1800);
    EXPECT_EQ(screen->tableHeader().hdr<ui::TextField>("edtDist")->text(), "5.5");
    // Set 1 of a move without sets is nowhere.
    screen->awSaveSet(
        msg("wssave", {{"im", 1}, {"is", 1}, {"ie", cardio->getIdn()}, {"s", R"({"d": 9})"}}));
    EXPECT_DOUBLE_EQ(storedMoves().at(1)->ttldst, 5.5);
}

TEST_F(ExLogWatchTest, StartRequestsTimeTheRowFromTheWatchsTime) {
    logDay();
    // Whole seconds: a stopwatch with tenths would start from the timer screen.
    auto* shown = dynamic_cast<Exercise*>(screen->session().wmove()->ex.get());
    ASSERT_TRUE(shown);
    shown->tmType = 0;
    // A stopwatch: the set's time becomes 0, counted from the watch's time.
    const double t = now() - 4;
    screen->awStartExSecs(
        msg("setstartsecs", {{"im", 0}, {"is", 0}, {"s", ExLogWatch::kStopwatch}, {"tm", t}}));
    // The start is the watch's, 4 s ago, and not the moment the request is handled, so the time
    // already gone is counted in.
    EXPECT_EQ(slot(0).tmStart, t);
    EXPECT_EQ(slot(0).seconds, WsTimerInfo::kCountUp);
    EXPECT_EQ(storedSet(0).tm, 0);
    EXPECT_EQ(slot(0).getVarAtInd(2), 0);
    // Its screen comes up over the log, and goes when the watch stops it at its time.
    ctx.loop().advance(0.2);
    ASSERT_NE(ctx.navController()->presentedViewController(), nullptr);
    // The stop is dated t + 10 although the loop stands at about t + 4.2; the set still gets 10 s,
    // since the length is taken between the watch's two times.
    screen->awStopEx(msg("setstop", {{"im", 0}, {"tm", t + 10}}));
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_EQ(ctx.navController()->presentedViewController(), nullptr);
    EXPECT_EQ(storedSet(0).tm, 10);
    // A countdown of 90 s: stored as the set's time.
    screen->awStartExSecs(msg("setstartsecs", {{"im", 0}, {"is", 1}, {"s", "90"}, {"tm", t}}));
    EXPECT_EQ(storedSet(1).tm, 90);
    EXPECT_EQ(slot(0).tmStart, t);
    EXPECT_EQ(slot(0).seconds, 90);
    EXPECT_EQ(slot(0).getVarAtInd(2), 1);

    // The rest of set 2 from the watch: stored, and the exercise timer gives way.
    screen->awStartRestSecs(msg("reststartsecs", {{"im", 0}, {"is", 2}, {"s", 45}, {"tm", t + 2}}));
    EXPECT_EQ(storedSet(2).rest, 45);
    // Exercise and rest do not run together here: starting the rest in slot 1 clears slot 0.
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_EQ(slot(1).tmStart, t + 2);
    EXPECT_EQ(slot(1).seconds, 45);
    // Stopped at the watch's time.
    screen->awStopRest(msg("reststop", {{"im", 0}, {"is", 2}, {"tm", t + 12.4}}));
    EXPECT_EQ(slot(1).tmStart, 0);
    EXPECT_EQ(slot(1).getVarAtInd(0), -1);
    // The rest ran from t + 2 to t + 12.4; its ten whole seconds replace the 45 stored at the
    // start.
    EXPECT_EQ(storedSet(2).rest, 10);
}

TEST_F(ExLogWatchTest, RefusedStartRequestsStoreAndStartNothing) {
    logDay();
    const double t = now();
    // Each request goes to both start handlers, so each row must be wrong for an exercise as well
    // as for a rest. A weights move needs the set's index, while the cardio move in the next test
    // starts without one.
    const json refused[] = {
        {{"im", 0}, {"is", 0}, {"s", 0}, {"tm", t}},         // shorter than a second
        {{"im", 0}, {"is", 5}, {"s", 90}, {"tm", t}},        // no such set
        {{"im", 0}, {"s", 90}, {"tm", t}},                   // no set
        {{"im", 0}, {"is", 0}, {"s", 90}},                   // no time
        {{"im", 7}, {"is", 0}, {"s", 90}, {"tm", t}},        // no such move
        {{"im", 0}, {"is", 0}, {"s", "ninety"}, {"tm", t}},  // no length
    };
    for (const auto& r : refused) {
        screen->awStartExSecs(msg("setstartsecs", r));
        screen->awStartRestSecs(msg("reststartsecs", r));
        EXPECT_EQ(slot(0).tmStart, 0) << r.dump();
        EXPECT_EQ(slot(1).tmStart, 0) << r.dump();
        EXPECT_EQ(storedSet(0).tm, 0) << r.dump();
        EXPECT_EQ(storedSet(0).rest, 60) << r.dump();
    }
}

TEST_F(ExLogWatchTest, ACardioStartStoresTheTimesAndRunsOnlyWhileItsEndIsAhead) {
    logDay();
    const double t = now();
    // Ended an hour ago: the times are stored, no timer starts.
    screen->awStartExSecs(msg("setstartsecs", {{"im", 1}, {"s", 600}, {"tm", t - 3600}}));
    // The request starts at t - 3600 and lasts 600 s, so it ends at t - 3000. That is past, which
    // is why the times are written but slot 0 stays empty. It also brings the cardio move on show.
    EXPECT_EQ(screen->moveInd(), 1);
    auto m = storedMoves().at(1);
    EXPECT_EQ(m->tmStart, t - 3600);
    EXPECT_EQ(m->tmEnd, t - 3000);
    EXPECT_EQ(slot(0).tmStart, 0);
    // A stopwatch runs from the watch's time.
    screen->awStartExSecs(
        msg("setstartsecs", {{"im", 1}, {"s", ExLogWatch::kStopwatch}, {"tm", t - 30}}));
    EXPECT_EQ(slot(0).tmStart, t - 30);
    // Paused and resumed at the watch's times.
    screen->awPauseEx(msg("setpause", {{"im", 1}, {"tm", t - 10}}));
    EXPECT_TRUE(slot(0).isPaused());
    // The clock now stands at t + 20. The resume is dated t + 15, so the pause lasted from t - 10
    // to t + 15 and the last stretch runs 5 s, up to the stop at t + 20.
    ctx.loop().advance(20);
    screen->awResumeEx(msg("setresume", {{"im", 1}, {"tm", now() - 5}}));
    EXPECT_FALSE(slot(0).isPaused());
    screen->awStopEx(msg("setstop", {{"im", 1}, {"tm", now()}}));
    EXPECT_EQ(slot(0).tmStart, 0);
    m = storedMoves().at(1);
    // 20 s before the pause, 5 s after it.
    EXPECT_NEAR(m->ttltm, 25, 1);
}

TEST_F(ExLogWatchTest, AnAddedSetIsStoredAndSelected) {
    logDay();
    // Sets 0 to 2 exist, so 3 is the index of the set to be added. The later request without an
    // index adds nothing.
    screen->awAddSet(msg("setadd", {{"im", 0}, {"is", 3}}));
    ctx.loop().runUntilIdle();
    EXPECT_EQ(storedMoves().at(0)->sets->size(), 4u);
    EXPECT_EQ(screen->setInd(), 3);
    EXPECT_FALSE(screen->silent());
    screen->awAddSet(msg("setadd", {{"im", 0}}));
    ctx.loop().runUntilIdle();
    EXPECT_EQ(storedMoves().at(0)->sets->size(), 4u);
}

TEST_F(ExLogWatchTest, FinishingStopsTheClockAndTimersAtTheWatchsTimeAndReturnsToTheRoot) {
    logDay();
    const double t = now();
    // Logged on this device.
    ctx.prefs.deviceUid = screen->session().elDay()->devuid;
    ctx.clearCalls();
    screen->navBar().wkTimeStartStopAction();
    ASSERT_NE(slot(3).tmStart, 0);
    // The session's times changed: its samples and track are read again.
    EXPECT_TRUE(ctx.called("hrLoadFromTime"));
    screen->awStartRestSecs(msg("reststartsecs", {{"im", 0}, {"is", 0}, {"s", 120}, {"tm", t}}));
    ASSERT_NE(slot(1).tmStart, 0);
    ctx.gpsConnect();
    // The loop is moved past the finish time of t + 40 sent below. The rest begun at t is
    // therefore stored as 40 s, neither the 100 s that have passed nor the 120 s planned.
    ctx.loop().advance(100);
    // Without a time nothing happens.
    screen->awFinishWk(msg("wkfinish", json::object()));
    EXPECT_NE(slot(3).tmStart, 0);
    screen->awFinishWk(msg("wkfinish", {{"tm", t + 40}}));
    ctx.loop().runUntilIdle();
    EXPECT_EQ(slot(3).tmStart, 0);
    EXPECT_EQ(slot(1).tmStart, 0);
    EXPECT_EQ(storedSet(0).rest, 40);
    EXPECT_FALSE(ctx.gpsActive());
    EXPECT_TRUE(ctx.called("hkSyncWorkouts"));
    EXPECT_EQ(ctx.navController()->viewControllers().size(), 1u);
}

// Lets a test act while the sets are written.
class ExLogWatchHookWriter final : public ExLogMemoryWriter {
  public:
    std::function<void()> duringSetsWrite;
    int setsWrites = 0;
    // Nothing is stored here, and true reports success. A change without typed sets is not
    // counted. The hook is taken out before it runs, so a write it causes cannot call it again.
    bool write(CDay&, const ExLogDayChange& change) override {
        if (change.typedSets.empty()) return true;
        ++setsWrites;
        if (auto hook = std::exchange(duringSetsWrite, nullptr)) hook();
        return true;
    }
};

TEST_F(ExLogWatchTest, ASetSavedWhileAWriteRunsIsSavedATenthOfASecondLater) {
    ASSERT_TRUE(weights);
    auto day = std::make_shared<ELDay>();
    day->date = today;
    day->moves.emplace();
    auto move = std::make_shared<WMove>(today, 1, weights);
    move->sets.emplace();
    for (int i = 0; i < 2; ++i) move->sets->push_back(std::make_shared<WSet>());
    day->moves->push_back(move);
    auto writer = std::make_unique<ExLogWatchHookWriter>();
    // The controller owns the writer from here on; w stays valid as long as screen holds that
    // controller.
    auto* w = writer.get();
    screen =
        std::make_shared<ExLogMoveController>(ctx.context(), day, 0, std::move(writer),
                                              ExlogScreenOpeners::followedRoutine(ctx.context()));
    ctx.show(screen);
    auto save = [this](int set, int reps) {
        screen->awSaveSet(msg(
            "wssave",
            {{"im", 0}, {"is", set}, {"ie", weights->getIdn()}, {"s", json{{"rp", reps}}.dump()}}));
    };
    // While set 0 is written, the hook asks to save set 1. That save must wait: after the call set
    // 0 has its 5 repetitions, set 1 still has 0, and one write is counted. A tenth of a second
    // later set 1 gets its 7 with the second write.
    w->duringSetsWrite = [&save] { save(1, 7); };
    save(0, 5);
    EXPECT_EQ((*move->sets)[0]->reps, 5);
    EXPECT_EQ((*move->sets)[1]->reps, 0);
    EXPECT_EQ(w->setsWrites, 1);
    ctx.loop().advance(0.1);
    EXPECT_EQ((*move->sets)[1]->reps, 7);
    EXPECT_EQ(w->setsWrites, 2);
}

}  // namespace
