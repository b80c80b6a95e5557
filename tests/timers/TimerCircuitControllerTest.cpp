/*
 * Drives the circuit set-up screen and the timer it presents through their real controls, on a
 * simulated device whose time the tests advance. The fixture builds a screen context, presents the
 * set-up over a root screen and finds controls by name. Edits go through the shared picker into
 * the sets. Starting turns those sets into a plan of steps, which runs in the three shared timer
 * slots and schedules a notification for the end of each step. The owner collects the result codes
 * and moves that come back. The screens must be dismissed before the context is destroyed.
 */
#include "Classes/timers/TimerCircuitController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/timers/TimerController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/CircuitTestMoves.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Stands in for the screen that opened the set-up. It hears a message not only on closing but also
// at the start of a run and as steps end, so the results form a log: 3 for a start, 1 for a close.
// The moves are replaced at each message from the circuit screen and left alone for another
// dialog.
class CircuitOwner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
        if (auto* c = dynamic_cast<TimerCircuitController*>(&dialog)) moves = c->circuitMoves();
    }
    std::vector<int> results;
    TimerCircuitLogic::Moves moves;
};

// A warm-up "Jog" and the superset "Squat", "Press", each set 30 s resting 15 s.
TimerCircuitLogic::Moves circuitScreenMoves(int rounds, bool warmUp) {
    // The warm-up is a single set outside the superset; the other two moves get one set for each
    // round.
    std::vector<kvtest::CircuitTestMove> moves;
    if (warmUp) moves.push_back({.name = "Jog", .supset = 0, .sets = 1});
    for (const char* name : {"Squat", "Press"}) moves.push_back({.name = name, .sets = rounds});
    return kvtest::circuitTestMoves(moves);
}

class TimerCircuitControllerTest : public testing::Test {
  protected:
    TimerCircuitControllerTest() { make(ui::DeviceProfile::phone375x667()); }
    ~TimerCircuitControllerTest() override { drop(); }

    // Can be called again within a test, as the picture test does, because it first takes down
    // whatever is up. The device profile is set before the context is built on it.
    void make(const ui::DeviceProfile& device, int scheme = 0) {
        drop();
        ui::Device::setProfile(device);
        ctx = std::make_unique<kvtest::TestScreenContext>(
            KV_BUNDLE_DIR, kvtest::TestScreenContext::Options{.scheme = scheme});
        // Fresh slots of 60 s give each test a known start, so a value left behind by a run shows
        // up.
        for (auto& t : ctx->prefs.timerInfo) {
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 60;
        }
        ctx->prefs.hrMonitorOn = false;
        ctx->show(root);
    }
    // The screens go before the context, as they go before the application.
    void drop() {
        // The timer lies on top of the set-up, so it is dismissed first. Both checks allow for a
        // fixture with nothing presented, as on the very first call from make().
        if (screen && screen->presentedViewController()) screen->dismissViewController(false);
        if (ctx && ctx->navController()->presentedViewController())
            ctx->navController()->dismissViewController(false);
        screen.reset();
        // One second lets work still waiting on the loop finish while the context it may use is
        // alive.
        if (ctx) ctx->loop().advance(1);
        ctx.reset();
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    }
    TimerCircuitController& present(TimerCircuitLogic::Moves moves) {
        screen = ctx->presentCircuit(*root, std::move(moves), &owner);
        settle();
        return *screen;
    }
    // Layout, a small step of time and the driver's own settling, in that order, so that lookups
    // and checks see the finished screen.
    void settle() {
        ctx->window().layoutIfNeeded();
        ctx->loop().advance(0.01);
        ctx->driver().settle();
    }
    ui::testing::Driver& d() { return ctx->driver(); }
    template <class T>
    T& find(const std::string& name) {
        auto* v = d().find<T>(name);
        EXPECT_NE(v, nullptr) << name;
        return *v;
    }
    void tap(const std::string& name) {
        ASSERT_TRUE(d().tap(find<ui::Button>(name))) << name << ": " << d().lastError();
    }
    KVTimerInfo& slot(int i) { return *ctx->prefs.timerInfo[static_cast<std::size_t>(i)]; }
    // Gives null when there is no set-up screen, when it presents nothing, or when what it
    // presents is not a timer.
    TimerController* timerScreen() {
        return dynamic_cast<TimerController*>(screen ? screen->presentedViewController() : nullptr);
    }
    bool setUpShown() const {
        // The last test of screen matters: with no set-up and nothing presented, two null pointers
        // would compare equal and count as shown.
        return ctx->navController()->presentedViewController() == screen.get() && screen;
    }
    // Picks minutes and seconds on the shared wheels and taps OK.
    void pickTime(int minutes, int seconds) {
        // The wheels start at zero, so a row's index is its value: minutes in column 0 and seconds
        // in column 1.
        auto& pcr = ctx->pickers().pcr();
        ASSERT_TRUE(d().pickRow(pcr, minutes, 0)) << d().lastError();
        ASSERT_TRUE(d().pickRow(pcr, seconds, 1)) << d().lastError();
        ASSERT_TRUE(d().tap(ctx->pickers().btnPickerOK())) << d().lastError();
    }
    void expectCleanLayout() {
        ui::testing::LayoutCheck check;
        // A string key from the bundle that appears on screen means a text was not translated, and
        // counts as a finding.
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        const auto findings = check.run(ctx->window());
        EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
    }
    // Writes the picture into the build directory for a person to look at. It is not compared with
    // an earlier one, so this fails only when writing fails.
    void snapshot(const std::string& name) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(ctx->window(), (out / (name + ".png")).string()));
    }

    // The set-up screen keeps a pointer to owner, which is destroyed before screen as members go
    // in reverse order. The destructor therefore calls drop() to let the screen go first.
    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>("");
    std::shared_ptr<TimerCircuitController> screen;
    CircuitOwner owner;
};

TEST_F(TimerCircuitControllerTest, RoundsSwitchOffAndHeaderFieldsSetTheirSets) {
    auto& s = present(circuitScreenMoves(3, true));
    EXPECT_TRUE(ctx->timerMainUsedCount());
    auto& table = find<ui::TableView>("tbl");
    // One section for the warm-up and three for the rounds. Section numbers therefore match round
    // numbers, and a name such as edtTime2_0 means section 2, row 0.
    ASSERT_EQ(table.numberOfSections(), 4);
    EXPECT_EQ(find<ui::TextField>("edtHdrExTime").text(), "0:30");
    expectCleanLayout();

    // Round 2 off: its rows grey out and its fields cannot be edited.
    auto* sw = d().find<ui::Switch>("swSec2");
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(d().toggle(*sw)) << d().lastError();
    settle();
    auto& time = find<ui::TextField>("edtTime2_0");
    EXPECT_FALSE(time.isEnabled());
    EXPECT_DOUBLE_EQ(time.alpha(), 0.3);
    // A tag of 0 takes the set out of the circuit. Moves count from the warm-up, so move 1 is
    // Squat and its set 1 belongs to round 2.
    EXPECT_EQ((*s.moves()[1]->sets)[1]->tag, 0);

    // 1 min 30 s between circuits: the included sets of that list only.
    ASSERT_TRUE(d().tap(find<ui::TextField>("edtHdrRestTime2"))) << d().lastError();
    // Blue marks a row that the open header field is about to change; this one is the rest of
    // Press in round 1.
    EXPECT_EQ(find<ui::TextField>("edtRest1_1").textColor(), gfx::Color::rgb(0, 0, 1));
    pickTime(1, 30);
    settle();
    const auto& press = *s.moves()[2]->sets;
    EXPECT_EQ(press[0]->rest, 90);
    EXPECT_EQ(press[1]->rest, 15);  // round 2 is off
    EXPECT_EQ(press[2]->rest, 90);
    // Squat's rest lies between exercises, in the other list, so the pick must leave it at 15.
    EXPECT_EQ((*s.moves()[1]->sets)[0]->rest, 15);
    EXPECT_EQ(find<ui::TextField>("edtRest1_1").text(), "1:30");
    EXPECT_EQ(find<ui::TextField>("edtHdrRestTime2").text(), "1:30");

    // A row's time, then Cancel: every move as it was.
    ASSERT_TRUE(d().tap(find<ui::TextField>("edtTime1_0"))) << d().lastError();
    ASSERT_TRUE(d().pickRow(ctx->pickers().pcr(), 45, 1));
    // The pick reaches the set before OK is tapped. With one set at 45 s and the others at 30 s
    // there is no common value, so the header goes blank and shows its placeholder.
    EXPECT_EQ((*s.moves()[1]->sets)[0]->tm, 45);
    EXPECT_EQ(find<ui::TextField>("edtHdrExTime").text(), "");
    EXPECT_EQ(find<ui::TextField>("edtHdrExTime").placeholder(), fnd::localized("various"));
    ASSERT_TRUE(d().tap(ctx->pickers().btnPickerCancel())) << d().lastError();
    settle();
    EXPECT_EQ((*s.moves()[1]->sets)[0]->tm, 30);
    // Cancel undoes only the edit in progress; the 90 s confirmed earlier stays.
    EXPECT_EQ((*s.moves()[2]->sets)[0]->rest, 90);
    EXPECT_EQ(find<ui::TextField>("edtHdrExTime").text(), "0:30");
    ctx->loop().advance(0.5);
    expectCleanLayout();

    // Cancel closes with 1 and lets the tick go.
    tap("btnCancel");
    ctx->loop().advance(0.5);
    EXPECT_EQ(owner.results, std::vector<int>{1});
    // The tick is released when the screen is destroyed, so the test has to give up its own
    // reference before it checks.
    screen.reset();
    EXPECT_FALSE(ctx->timerMainUsedCount());
}

TEST_F(TimerCircuitControllerTest, StartRunsEveryStepAndTheEndClosesBothScreens) {
    ctx->prefs.timerCountdown = 10;
    present(circuitScreenMoves(2, false));
    EXPECT_EQ(find<ui::SegmentedControl>("sgmHdrCountdown").selectedSegmentIndex(), 1);
    tap("btnSave");
    settle();
    ASSERT_NE(timerScreen(), nullptr);
    EXPECT_TRUE(timerScreen()->isCircuit());
    // The count-down runs in slot 1, the exercise after it in slot 0.
    EXPECT_EQ(timerScreen()->timerInd(), 1);
    EXPECT_EQ(owner.results, std::vector<int>{3});
    EXPECT_EQ(find<ui::Button>("btnCancel").title(ui::StateNormal), fnd::localized("Close"));
    // One for the count-down and eight for the steps: two rounds of two moves, each with an
    // exercise and a rest.
    EXPECT_EQ(ui::UserNotificationCenter::current().pendingRequests().size(), 9u);
    EXPECT_EQ(find<ui::Label>("lblTask2").text(), fnd::localized("tmReadyGo"));

    // After the count-down the first exercise runs in slot 0.
    ctx->loop().advance(11);
    ASSERT_NE(timerScreen(), nullptr);
    EXPECT_EQ(timerScreen()->timerInd(), 0);
    EXPECT_EQ(slot(0).taskInfo1, "1.1.  Squat");
    EXPECT_NE(slot(0).tmStart, 0);
    EXPECT_EQ(ui::UserNotificationCenter::current().pendingRequests().size(), 8u);

    // Pausing 20 s moves every later step by 20 s (once the exercise's picture has gone).
    ctx->loop().advance(5);
    // Step 0 is the count-down and step 1 the first exercise, so step 2 is the first rest, which
    // has not begun yet.
    const double restStart = screen->plan().steps()[2]->tmStart;
    tap("btnPause");
    ctx->loop().advance(20);
    tap("btnPause");
    ctx->loop().advance(0.5);
    EXPECT_DOUBLE_EQ(screen->plan().steps()[2]->tmStart, restStart + 20);
    double last = 0;
    for (const auto& r : ui::UserNotificationCenter::current().pendingRequests())
        last = std::max(last, ui::UserNotificationCenter::fireDate(r));
    // The last step is the rest after Press, 15 s long, so the latest notification must fall at
    // its shifted end.
    EXPECT_DOUBLE_EQ(last, screen->plan().steps().back()->tmStart + 15);

    // The run goes to its end: both screens close and the owner hears 1.
    ctx->loop().advance(200);
    EXPECT_EQ(timerScreen(), nullptr);
    EXPECT_FALSE(setUpShown());
    ASSERT_GE(owner.results.size(), 2u);
    EXPECT_EQ(owner.results.front(), 3);
    EXPECT_EQ(owner.results.back(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot(i).tmStart, 0) << i;
    // The copies come back with the sets that were timed.
    ASSERT_EQ(owner.moves.size(), 2u);
    EXPECT_EQ((*owner.moves[0]->sets)[1]->tag, 1);
}

// Round 1 of Squat and Press (30 s, resting 15 s) runs whole, round 2 stops 12 s into its
// Squat: the log hears each step as it ends and the stopped one as far as it ran, and the user
// timers are as the person set them.
TEST_F(TimerCircuitControllerTest, AStoppedRunHandsBackWhatRanAndLeavesTheUserTimers) {
    // These differ from the fixture's 60 s, and the run borrows the same slots, so the checks at
    // the end show whether the person's own values came back.
    slot(0).seconds = 20;
    slot(0).repeat = 3;
    slot(1).seconds = 135;
    ctx->prefs.timerCountdown = 0;
    present(circuitScreenMoves(3, false));
    tap("btnSave");
    settle();
    EXPECT_EQ(owner.results, std::vector<int>{3});
    ASSERT_EQ(owner.moves.size(), 2u);
    EXPECT_EQ(owner.moves[0]->tag, 0);
    // 204 half seconds make 102 s. Round 1 takes 30 + 15 + 30 + 15 = 90 s, which leaves the run 12
    // s into Squat of round 2.
    for (int i = 0; i < 204; ++i) ctx->loop().advance(0.5);
    EXPECT_EQ(slot(0).taskInfo1, "2.1.  Squat");
    // One message for the start and one for each of the four steps that ended in round 1.
    EXPECT_EQ(owner.results.size(), 5u);
    tap("btnStop1");
    ctx->loop().advance(0.5);
    EXPECT_EQ(timerScreen(), nullptr);
    // A tag of 1 marks a set that ran, wholly or in part, and -1 a time or rest that never
    // happened. The stopped Squat thus has 12 s and no rest, and the sets after it have neither.
    const struct {
        int move, set, tag;
        double tm;
        int rest;
    } sets[] = {{0, 0, 1, 30, 15}, {1, 0, 1, 30, 15}, {0, 1, 1, 12, -1},
                {1, 1, 0, -1, -1}, {0, 2, 0, -1, -1}, {1, 2, 0, -1, -1}};
    ASSERT_EQ(owner.moves.size(), 2u);
    for (const auto& e : sets) {
        SCOPED_TRACE(std::to_string(e.move) + "." + std::to_string(e.set));
        const WSet& set = *(*owner.moves[static_cast<std::size_t>(e.move)]->sets)[e.set];
        EXPECT_EQ(set.tag, e.tag);
        EXPECT_EQ(set.tm, e.tm);
        EXPECT_EQ(set.rest, e.rest);
    }
    EXPECT_EQ(slot(0).seconds, 20);
    EXPECT_EQ(slot(0).repeat, 3);
    EXPECT_EQ(slot(1).seconds, 135);
    EXPECT_EQ(slot(2).seconds, 60);
    EXPECT_TRUE(slot(0).taskInfo1.empty());
}

TEST_F(TimerCircuitControllerTest, StoppingTheTimerLeavesTheSetUpOpen) {
    present(circuitScreenMoves(2, true));
    // Segment 0 means no count-down. The choice is written to the preferences, as checked below.
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmHdrCountdown"), 0));
    tap("btnSave");
    settle();
    ASSERT_NE(timerScreen(), nullptr);
    // Without a count-down the warm-up runs first.
    EXPECT_EQ(timerScreen()->timerInd(), 0);
    EXPECT_EQ(slot(0).taskInfo1, fnd::localized("tmCircWarmup") + ".  Jog");
    EXPECT_EQ(ctx->prefs.timerCountdown, 0);
    ctx->loop().advance(5);
    tap("btnStop1");
    ctx->loop().advance(0.5);
    EXPECT_EQ(timerScreen(), nullptr);
    EXPECT_TRUE(setUpShown());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot(i).tmStart, 0) << i;
    EXPECT_TRUE(ui::UserNotificationCenter::current().pendingRequests().empty());
    EXPECT_EQ(find<ui::Button>("btnCancel").title(ui::StateNormal), fnd::localized("Close"));
    // The warm-up and its rest had 40 s left when stopped. Waiting 60 s would show a run that was
    // still going on in the background, moving to its next step or closing the set-up.
    ctx->loop().advance(60);
    EXPECT_TRUE(setUpShown());
}

// A superset of four moves in two rounds, 5 s each, resting 3 s between exercises and 6 s
// between rounds: every step's end is heard once, also when the program runs late. The run
// starts a third of a second into a second, so that the tick ends each step just before its
// end is due, and the loop runs a little behind the clock.
TEST_F(TimerCircuitControllerTest, AWholeRunSoundsEveryStepEnd) {
    ctx->prefs.timerCountdown = 0;
    ctx->prefs.timerBeeps = 2;
    std::vector<kvtest::CircuitTestMove> moves;
    for (const char* name : {"Squat", "Press", "Row", "Curl"})
        moves.push_back({.name = name, .sets = 2, .tm = 5, .rest = 3});
    // The last move's rest is the one between rounds, so it alone differs.
    moves.back().rest = 6;
    present(kvtest::circuitTestMoves(moves));
    auto& center = ui::UserNotificationCenter::current();
    center.waitForAnswers();
    settle();
    // Rounding down and adding 1.35 puts the start 0.35 s into a second, whatever the clock read
    // before.
    ctx->clock().set(std::floor(ctx->clock().now()) + 1.35);
    tap("btnSave");
    settle();
    ASSERT_EQ(screen->plan().steps().size(), 16u);
    // The expected ends add up from the start in whole seconds: 5, 8, 13, 16, 21, 24, 29 and 35
    // for round 1, and the same 35 s later for round 2.
    auto end = static_cast<long long>(screen->plan().steps().front()->tmStart);
    std::vector<long long> ends;
    for (int round = 0; round < 2; ++round)
        for (int move = 0; move < 4; ++move)
            for (const int length : {5, move == 3 ? 6 : 3}) ends.push_back(end += length);
    // The clock jumps 0.2 s before the loop gets its own 0.05 s, so the program is always a little
    // late. The run lasts 70 s; the limit of 2000 turns only stops a run that never ends.
    for (int i = 0; i < 2000 && timerScreen() != nullptr; ++i) {
        ctx->clock().set(ctx->clock().now() + 0.2);
        ctx->loop().advance(0.05);
    }
    EXPECT_EQ(timerScreen(), nullptr);
    std::vector<long long> heard;
    // Beeps are delivered through the same center and are left out here. Comparing whole lists
    // then catches an end that is missing, doubled, out of order or a second off.
    for (const auto& d : center.delivered())
        if (d.request.userInfo.count("beep") == 0) heard.push_back(std::llround(d.time));
    EXPECT_EQ(heard, ends);
}

TEST_F(TimerCircuitControllerTest, PicturesOnThePhoneAndTheTablet) {
    const struct {
        ui::DeviceProfile device;
        const char* name;
    } devices[] = {{ui::DeviceProfile::phone375x667(), "phone375"},
                   {ui::DeviceProfile::tablet768x1024(), "tablet"}};
    for (const auto& dev : devices) {
        for (const int scheme : {0, KVTheme::kDarkScheme}) {
            SCOPED_TRACE(std::string(dev.name) + std::to_string(scheme));
            // Each pair of device and scheme starts from a new context, which also removes the
            // timer left running by the pair before.
            make(dev.device, scheme);
            present(circuitScreenMoves(3, true));
            expectCleanLayout();
            snapshot(std::string("TimerCircuit-") + dev.name + "-scheme" + std::to_string(scheme));
            ASSERT_TRUE(d().tap(find<ui::TextField>("edtHdrRestTime1"))) << d().lastError();
            settle();
            snapshot(std::string("TimerCircuit-") + dev.name + "-picker" + std::to_string(scheme));
            // Start is tapped with the picker still open, so the run must cope with an edit that
            // was not confirmed.
            tap("btnSave");
            ctx->loop().advance(11);
            settle();
            expectCleanLayout();
            snapshot(std::string("TimerCircuit-") + dev.name + "-run" + std::to_string(scheme));
        }
    }
}

}  // namespace
