/*
 * Drives the screen with three timers through taps, picker rows and rotation on simulated time and
 * a simulated radio, then checks what is shown and what the timer slots hold. The base fixture
 * chooses the device, fills the slots with 60-second timers and shows a root controller; open()
 * then presents the screen. Timers started before open() decide which bodies are open, so the
 * order of those calls matters. The derived fixtures change the device or the language and reuse
 * the same helpers, and the parameterised ones repeat the layout check for several devices.
 */
#include "Classes/timers/TimersAllController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class TimersAllControllerTest : public testing::Test {
  protected:
    // The inner parentheses make the comma an operator: the profile is set first, and the bundle
    // folder is then the single argument for ctx. The context is thus built with the device
    // already chosen.
    explicit TimersAllControllerTest(
        const ui::DeviceProfile& device = ui::DeviceProfile::phone375x667())
        : ctx((ui::Device::setProfile(device), KV_BUNDLE_DIR)) {
        for (auto& t : ctx.prefs.timerInfo) {
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 60;
        }
        ctx.prefs.hrMonitorOn = true;
        // root is declared after ctx, but both members are initialised before this body runs, so
        // it can be shown here.
        ctx.show(root);
    }
    // The network override, the device profile and the shown screen would reach beyond one test,
    // so they are undone here. The screen is released before the loop runs on, which lets work
    // still queued finish while ctx exists. Later tests find the 320x480 phone as the profile.
    ~TimersAllControllerTest() override {
        // A test may have dropped or dismissed the screen itself, so the pointer and its presenter
        // are both checked.
        if (screen && screen->presentingViewController()) root->dismissViewController(false);
        screen.reset();
        ctx.loop().advance(1);
        net::NetworkStatus::setOverride(std::nullopt);
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }
    // Presents without animation, lays the window out and runs the loop briefly, so that a caller
    // can read heights and texts at once. Set the timers up before calling it if their bodies
    // should be open from the start.
    TimersAllController& open() {
        screen = std::make_shared<TimersAllController>(ctx.context());
        ctx.navController()->presentViewController(screen, false);
        ctx.window().layoutIfNeeded();
        advance(0.01);
        return *screen;
    }
    // Time moves first and the heart rate work is settled after it, so a test that reads the strip
    // next sees the outcome of this step.
    void advance(double seconds) {
        ctx.loop().advance(seconds);
        ctx.settleHr();
    }
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }
    // A missing view fails the test but does not end it: the caller gets a default-made T instead
    // of a null pointer. That stand-by object is static, one for each T, so changes made to it
    // last until the program ends.
    template <class T>
    T& find(const std::string& role, int i) {
        auto* v = ctx.driver().find<T>(role + std::to_string(i));
        EXPECT_NE(v, nullptr) << role << i;
        static T none;
        return v != nullptr ? *v : none;
    }
    // A view that does not exist counts as not shown. Only the view's own hidden flag and alpha
    // are asked, not those of its superviews.
    bool shown(const std::string& role, int i) {
        auto* v = ctx.driver().find(role + std::to_string(i));
        return v != nullptr && !v->isHidden() && v->alpha() > 0;
    }
    // The layout is brought up to date after the tap, because a tap may open or close a body and
    // the tests read row heights right after it.
    void tap(const std::string& role, int i) {
        EXPECT_TRUE(ctx.driver().tap(find<ui::Button>(role, i)))
            << role << i << ": " << ctx.driver().lastError();
        ctx.window().layoutIfNeeded();
    }
    // Header and body rows alternate in one section, so the body of timer i is row 2i + 1; for
    // timer 2 that is row 5.
    double bodyHeight(int i) { return screen->table()->rectForRow({0, 2 * i + 1}).height; }
    // Gives seconds from now instead of absolute times, in ascending order, so front() is the
    // notification due next.
    std::vector<double> fireDates() {
        std::vector<double> out;
        for (const auto& r : ui::UserNotificationCenter::current().pendingRequests())
            out.push_back(ui::UserNotificationCenter::fireDate(r) - ctx.clock().now());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Gives one line for each finding and an empty string for none. Tests compare it with "" so
    // that a failure prints the findings themselves.
    std::string layoutFindings() {
        std::string findings;
        for (const auto& f : ui::testing::LayoutCheck().run(ctx.window()))
            findings += ui::testing::describe(f) + "\n";
        return findings;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>("");
    std::shared_ptr<TimersAllController> screen;
};

TEST_F(TimersAllControllerTest, OpenBodiesShareTheHeightAndHeadersShowTheState) {
    // 667 points: (647 - 135 - 94) = 418 for the open bodies.
    auto& s = open();
    // With no timer running the first body opens alone and takes the whole 418 points. A closed
    // body keeps a height of 1 point, not 0.
    EXPECT_EQ(s.expanded(), (TimersAllLogic::Open{true, false, false}));
    EXPECT_EQ(bodyHeight(0), 418);
    EXPECT_EQ(bodyHeight(1), 1);
    EXPECT_TRUE(shown("tmField", 0));
    EXPECT_FALSE(shown("tmField", 1));
    // At rest a header shows its number and arrow; its length button has no title.
    EXPECT_TRUE(shown("tmNumber", 0));
    EXPECT_TRUE(shown("tmArrow", 0));
    EXPECT_EQ(find<ui::Button>("tmLength", 0).title(ui::StateNormal).value_or(""), "");
    for (const char* role : {"tmElapsed", "tmRemains", "tmMinus", "tmPlus", "tmStop"})
        EXPECT_FALSE(shown(role, 0)) << role;
    EXPECT_EQ(layoutFindings(), "");
    // The first screen has to go before the timers start, because the choice of open bodies under
    // test is the one made by a newly loaded screen.
    screen.reset();
    root->dismissViewController(false);
    advance(1);

    slot(2).repeat = 3;
    ctx.startTimer(1, 0);
    ctx.startTimer(2, 0);
    auto& two = open();
    advance(0.5);
    EXPECT_EQ(two.expanded(), (TimersAllLogic::Open{false, true, true}));
    // The running timers replace the first one as the open bodies, and each gets half of 418.
    EXPECT_EQ(bodyHeight(1), 209);
    EXPECT_EQ(bodyHeight(2), 209);
    // The font follows the height of the body, here 0.9 × 209 = 188.1 points.
    EXPECT_EQ(find<ui::Label>("tmTime", 1).font().size, 0.9 * 209);
    for (const char* role : {"tmElapsed", "tmRemains", "tmStop", "tmMinus", "tmPlus"})
        EXPECT_TRUE(shown(role, 1)) << role;
    EXPECT_EQ(find<ui::Button>("tmLength", 1).title(ui::StateNormal).value_or(""), "1:00");
    // Plus and minus never for several laps; laps show their number and skip.
    EXPECT_FALSE(shown("tmMinus", 2));
    EXPECT_FALSE(shown("tmPlus", 2));
    EXPECT_TRUE(shown("tmSkip", 2));
    EXPECT_EQ(find<ui::Label>("tmLap", 2).text(), "1");

    // Opening a third body: each takes a third and its big time's font follows.
    tap("tmLength", 0);
    // 418 / 3 is 139.33, and the fraction is cut.
    EXPECT_EQ(bodyHeight(0), 139);
    EXPECT_EQ(bodyHeight(1), 139);
    EXPECT_EQ(find<ui::Label>("tmTime", 1).font().size, 0.9 * 139);
    EXPECT_EQ(layoutFindings(), "");
    // Closing a body does not need its timer to stop: timer 2 runs on while its height goes back
    // to the other two.
    tap("tmLength", 2);
    EXPECT_EQ(bodyHeight(1), 209);
    EXPECT_EQ(bodyHeight(2), 1);
    EXPECT_FALSE(shown("tmTime", 2));
}

TEST_F(TimersAllControllerTest, ColoursFollowTheTimeLeftAndAPauseDimsTheBigTime) {
    ctx.startTimer(0, 0);
    open();
    // The limits belong to the later phase: 21 s left still has the first colours, exactly 20 the
    // second and exactly 10 the third.
    const struct {
        double left;
        gfx::Color remains, background, big;
    } phases[] = {
        {21, gfx::Color::white(), gfx::Color::black(), gfx::Color::white()},
        {20, gfx::Color::rgb(0, 0.3, 0), gfx::Color::rgb(0.85, 0.85, 0), gfx::Color::black()},
        {10, gfx::Color::rgb(0.5, 0, 0), gfx::Color::rgb(1, 0.5, 0), gfx::Color::black()},
    };
    // The phase colours the whole body, so the background is read from the view that holds the big
    // time.
    ui::View* body = find<ui::Label>("tmTime", 0).superview();
    for (const auto& p : phases) {
        SCOPED_TRACE(p.left);
        // The clock jumps to the moment when p.left seconds remain, for example 40 s after the
        // start for 20 left. The loop then runs half a second so that the screen can draw the new
        // phase.
        ctx.clock().set(slot(0).tmStart + 60 - p.left);
        advance(0.5);
        EXPECT_EQ(find<ui::Label>("tmRemains", 0).textColor(), p.remains);
        EXPECT_EQ(body->backgroundColor(), p.background);
        EXPECT_EQ(find<ui::Label>("tmTime", 0).textColor(), p.big);
    }
    EXPECT_EQ(find<ui::Label>("tmTime", 0).text(), "10");
    tap("tmPause", 0);
    advance(3);
    EXPECT_TRUE(slot(0).isPaused());
    // Three seconds into the pause the background is still that of the 10-second phase; only the
    // pause's own time has counted on.
    EXPECT_EQ(body->backgroundColor(), gfx::Color::rgb(1, 0.5, 0));
    EXPECT_EQ(find<ui::Label>("tmPauseTime", 0).text(), "03");
    EXPECT_TRUE(shown("tmPauseWord", 0));
    EXPECT_EQ(find<ui::Label>("tmPauseWord", 0).text(), fnd::localized("Pause"));
    EXPECT_EQ(find<ui::Label>("tmTime", 0).textColor(), gfx::Color::grey(1, 0.6));
    // The pause is not sent to the watch from here.
    EXPECT_FALSE(ctx.called("awSendAppContextWithExtras"));
}

TEST_F(TimersAllControllerTest, MinusKeepsSixteenSecondsSkipRequeuesAndStartAsksToNotify) {
    // Minus takes 15 s and needs more than that to be left. With 14 of 30 s gone there are 16
    // left, so the length becomes 15 and the timer runs on. With 15 gone nothing would remain, so
    // the timer stops and keeps its 30.
    const struct {
        double gone;
        bool runs;
        int seconds;
    } cases[] = {{14, true, 15}, {15, false, 30}};
    open();
    tap("tmLength", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        // The first case leaves a length of 15, so it is put back to 30 before the next start.
        slot(1).seconds = 30;
        ctx.startTimer(1, 0);
        ctx.clock().set(slot(1).tmStart + c.gone);
        advance(0.1);
        tap("tmMinus", 1);
        EXPECT_EQ(slot(1).tmStart != 0, c.runs);
        EXPECT_EQ(slot(1).seconds, c.seconds);
        ctx.stopTimer(1);
        advance(0.5);
    }

    // Start from the body asks leave to notify (a first start here must be heard at its end);
    // the lap's end is queued.
    slot(0).seconds = 40;
    slot(0).repeat = 3;
    // Earlier calls are forgotten so that the permission request found below can only come from
    // this tap.
    ctx.clearCalls();
    tap("tmStart", 0);
    EXPECT_NE(slot(0).tmStart, 0);
    EXPECT_TRUE(ctx.called("requestNotifPermissionsAndAlert"));
    advance(10);
    // Skipping lap 1 of 3 queues the lap ends from the new lap's start.
    tap("tmSkip", 0);
    EXPECT_EQ(slot(0).snapLap(), 2);
    const auto queued = fireDates();
    ASSERT_FALSE(queued.empty());
    // Ten seconds into lap 1 its end was 30 s away. The skip starts lap 2 afresh, so the next end
    // is a full 40 s off.
    EXPECT_NEAR(queued.front(), 40, 1);
    tap("tmSkip", 0);
    EXPECT_EQ(slot(0).snapLap(), 3);
    // On the last lap skip stops the timer.
    tap("tmSkip", 0);
    EXPECT_EQ(slot(0).tmStart, 0);
    advance(0.5);
    EXPECT_FALSE(shown("tmSkip", 0));
    EXPECT_TRUE(shown("tmStart", 0));
}

TEST_F(TimersAllControllerTest, LengthPickerStepsByFiveCancelPutsBackOkKeeps) {
    slot(0).seconds = 90;
    auto& s = open();
    auto& pickers = ctx.pickers();
    // Cancel goes first because it puts the 90 s back; the second pass can then expect the same
    // opening rows.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        EXPECT_TRUE(ctx.driver().tap(find<ui::TextField>("tmField", 0)))
            << ctx.driver().lastError();
        auto& pcr = pickers.pcr();
        ASSERT_FALSE(pcr.isHidden());
        EXPECT_EQ(pcr.numberOfRows(1), 12);
        // 90 s opens as minute row 1 and second row 6, since 6 × 5 = 30.
        EXPECT_EQ(pcr.selectedRow(0), 1);
        EXPECT_EQ(pcr.selectedRow(1), 6);
        EXPECT_EQ(find<ui::TextField>("tmField", 0).textColor(), gfx::Color::rgb(0, 0, 1));
        // pickRow takes the row first and the column second. After this call the wheels read 0 min
        // 30 s; the next call asks for 0 min 0 s.
        ASSERT_TRUE(ctx.driver().pickRow(pcr, 0, 0)) << ctx.driver().lastError();
        ASSERT_TRUE(ctx.driver().pickRow(pcr, 0, 1)) << ctx.driver().lastError();
        // 0 min 0 s is no length: the wheel turns back to the 5 s the timer keeps.
        EXPECT_EQ(pcr.selectedRow(1), 1);
        EXPECT_EQ(s.selectedSeconds(), 5);
        EXPECT_EQ(slot(0).seconds, 5);
        // Column 2 holds the laps, counted from 1, so row 2 means 3 laps.
        ASSERT_TRUE(ctx.driver().pickRow(pcr, 2, 2)) << ctx.driver().lastError();
        EXPECT_EQ(slot(0).repeat, 3);
        EXPECT_EQ(find<ui::TextField>("tmField", 0).text(), "0 m. 5 s. × 3");
        EXPECT_TRUE(ctx.driver().tap(ok ? pickers.btnPickerOK() : pickers.btnPickerCancel()))
            << ctx.driver().lastError();
        // The slot already changed while the wheels turned. Cancel must therefore restore the old
        // length and laps, and OK only has to keep the new ones.
        EXPECT_EQ(slot(0).seconds, ok ? 5 : 90);
        EXPECT_EQ(slot(0).repeat, ok ? 3 : 0);
        EXPECT_EQ(find<ui::TextField>("tmField", 0).textColor(), gfx::Color::black());
        // The picker gets a second to go away before it is checked, and the second pass starts
        // from a hidden one.
        advance(1);
        EXPECT_TRUE(pcr.isHidden());
    }
}

TEST_F(TimersAllControllerTest, StripShowsEachStateOfTheMonitor) {
    open();
    auto* graphButton = ctx.driver().find<ui::Button>("btnHrGraph");
    auto* info = ctx.driver().find<ui::Label>("lblHrInfo");
    auto* connect = ctx.driver().find<ui::Button>("btnHrConnect");
    auto* backing = ctx.driver().find<ui::ImageView>("imvHrBgnd");
    ASSERT_TRUE(graphButton && info && connect && backing);
    const std::string base = fnd::localized("hrNotMonitored");
    // Without the radio probed Bluetooth LE counts as missing.
    screen->hrStateChanged();
    EXPECT_EQ(info->text(), base + "\n" + fnd::localized("hrNotSupported"));
    EXPECT_TRUE(connect->isHidden());

    ctx.probeBluetooth();
    ctx.hrMonitor();
    ctx.settleHr();
    // Connecting is offered only with the radio powered on. Resetting shows the base text alone,
    // with no reason below it and no button.
    const struct {
        bt::ManagerState radio;
        std::string text;
        bool connect;
    } states[] = {
        {bt::ManagerState::PoweredOn, base, true},
        {bt::ManagerState::PoweredOff, base + "\n" + fnd::localized("hrPoweredOff"), false},
        {bt::ManagerState::Unauthorized, base + "\n" + fnd::localized("hrUnauthorized"), false},
        {bt::ManagerState::Resetting, base, false}};
    for (const auto& st : states) {
        SCOPED_TRACE(static_cast<int>(st.radio));
        ctx.radio().setState(st.radio);
        ctx.settleHr();
        screen->hrStateChanged();
        EXPECT_EQ(info->text(), st.text);
        EXPECT_EQ(!connect->isHidden(), st.connect);
        EXPECT_TRUE(graphButton->isHidden());
        EXPECT_FALSE(info->isHidden());
        // The log strip's look: its colours on its grey.
        EXPECT_FALSE(backing->isHidden());
        EXPECT_EQ(backing->image(), ctx.theme().imBtnSgmGrey);
        const auto& runs = info->attributedText().runs;
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().color, HrGpsHeader::stateColour());
        // The second line exists only when there is a reason to give, so its colour is checked
        // only if the text has more than one run.
        if (runs.size() > 1) EXPECT_EQ(runs.back().color, HrGpsHeader::alertColour());
        EXPECT_EQ(connect->titleColor(ui::StateNormal), HrGpsHeader::stateColour());
    }
    ctx.radio().setState(bt::ManagerState::PoweredOn);
    ctx.settleHr();
    // Of the two values the later one, 121, is the rate shown. With live values the graph button
    // takes the place of the text and its backing.
    ctx.hrAddValues({HrValue(ctx.loop().now() - 2, 118), HrValue(ctx.loop().now(), 121)});
    ctx.settleHr();
    screen->hrStateChanged();
    EXPECT_TRUE(info->isHidden());
    EXPECT_TRUE(backing->isHidden());
    EXPECT_FALSE(graphButton->isHidden());
    EXPECT_EQ(ctx.driver().find<ui::Label>("lblHrNow")->text(), "121");
    EXPECT_FALSE(ctx.driver().find<ui::Button>("btnHrDisconnect")->isHidden());
    EXPECT_EQ(layoutFindings(), "");
}

TEST_F(TimersAllControllerTest, ConnectNeverAsksTheWatchTwoStrapsOpenThePicker) {
    ctx.probeBluetooth();
    ctx.hrMonitor();
    ctx.settleHr();
    ctx.setWatchPaired(true);
    auto& s = open();
    screen->hrStateChanged();
    auto* connect = ctx.driver().find<ui::Button>("btnHrConnect");
    ASSERT_NE(connect, nullptr);
    // No strap is in reach on this first try, so even after 4 s there must be neither a message to
    // the paired watch nor a picker.
    ASSERT_TRUE(ctx.driver().tap(*connect)) << ctx.driver().lastError();
    advance(4);
    EXPECT_FALSE(ctx.called("awSendMsg"));
    EXPECT_EQ(s.presentedViewController(), nullptr);

    // Two straps with the same service leave a choice to make, which is what brings up the picker.
    for (int i = 0; i < 2; ++i) {
        bt::SimulatedDevice d;
        d.identifier = "7C1" + std::to_string(i);
        d.name = "Strap " + std::to_string(i);
        d.services = {{"180D", {"2A37"}}};
        ctx.radio().addDevice(d);
    }
    ASSERT_TRUE(ctx.driver().tap(*connect)) << ctx.driver().lastError();
    // The two checks bracket the wait: the picker is not there 3.4 s after the tap and is there by
    // 3.6 s.
    advance(3.4);
    EXPECT_EQ(s.presentedViewController(), nullptr);
    advance(0.2);
    EXPECT_NE(dynamic_cast<HrSelectController*>(s.presentedViewController()), nullptr);
    // The picker is taken off the screen first, because the fixture's destructor dismisses only
    // from root.
    s.dismissViewController(false);
}

TEST_F(TimersAllControllerTest, InformationWithoutNetworkShowsTheConnectionError) {
    open();
    auto* infoButton = ctx.driver().find<ui::Button>("btnHrInfo");
    ASSERT_NE(infoButton, nullptr);
    // The tap with a network comes first: it shows that the error belongs to the missing network
    // and not to the button.
    net::NetworkStatus::setOverride(true);
    ASSERT_TRUE(ctx.driver().tap(*infoButton)) << ctx.driver().lastError();
    EXPECT_FALSE(ctx.called("showConnectionError"));
    net::NetworkStatus::setOverride(false);
    ASSERT_TRUE(ctx.driver().tap(*infoButton)) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("showConnectionError"));
}

TEST_F(TimersAllControllerTest, TheDeviceStaysAwakeWhileShownAndDoneRestoresIt) {
    auto& app = ui::Application::shared();
    // The application object is shared, so the flag is set to a known value before the screen
    // changes it.
    app.setIdleTimerDisabled(false);
    open();
    EXPECT_TRUE(app.isIdleTimerDisabled());
    advance(6);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    auto* done = ctx.driver().find<ui::Button>("btnSave");
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(ctx.driver().tap(*done)) << ctx.driver().lastError();
    advance(1);
    EXPECT_EQ(ctx.navController()->presentedViewController(), nullptr);
    // The fixture still holds the screen here, so the flag was cleared by its going away and not
    // by its destruction.
    EXPECT_FALSE(app.isIdleTimerDisabled());
}

TEST_F(TimersAllControllerTest, GearOpensTheVolumeAndTheHeaderChoosesTheBigTime) {
    slot(0).volume = KVTimerControls::volumeOfStep(1);
    ctx.startTimer(0, 0);
    open();
    advance(5.2);
    EXPECT_FALSE(shown("tmVolume", 0));
    tap("tmGear", 0);
    ASSERT_TRUE(shown("tmVolume", 0));
    // The control opens on the timer's stored level, which was set to step 1 above.
    EXPECT_EQ(find<ui::SegmentedControl>("tmVolume", 0).selectedSegmentIndex(), 1);
    EXPECT_EQ(find<ui::Label>("tmTime", 0).alpha(), 0.5);
    ctx.clearCalls();
    EXPECT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("tmVolume", 0), 3))
        << ctx.driver().lastError();
    EXPECT_EQ(slot(0).soundLevel(), 3);
    EXPECT_TRUE(ctx.called("tmInvalidateSoundSavePrefs"));
    tap("tmGear", 0);
    EXPECT_FALSE(shown("tmVolume", 0));
    EXPECT_EQ(find<ui::Label>("tmTime", 0).alpha(), 1);

    // The header's elapsed button makes the big time count up, its remaining button down.
    EXPECT_EQ(find<ui::Label>("tmTime", 0).text(), "55");
    tap("tmElapsedBtn", 0);
    advance(0.5);
    EXPECT_TRUE(slot(0).showElapsed);
    // Below a minute the text is bare seconds, so stoi reads it whole. Elapsed time is still under
    // 10 here, where the time left would be above 50.
    EXPECT_LT(std::stoi(find<ui::Label>("tmTime", 0).text()), 10);
    tap("tmRemainsBtn", 0);
    advance(0.5);
    EXPECT_FALSE(slot(0).showElapsed);
}

class TimersAllTabletTest : public TimersAllControllerTest {
  protected:
    // The profile is handed to the base constructor because it must be set before ctx is built;
    // setting it in this body would be too late.
    TimersAllTabletTest() : TimersAllControllerTest(ui::DeviceProfile::tablet768x1024()) {}
};

TEST_F(TimersAllTabletTest, TurningTheDeviceSharesTheNewHeight) {
    ctx.startTimer(1, 0);
    ctx.startTimer(2, 0);
    open();
    // 1024 points high: (1004 - 135 - 94) / 2.
    const double portrait = bodyHeight(1);
    // 775 / 2 is 387.5, cut to 387; after the turn 519 / 2 = 259.5 gives 259 in the same way.
    EXPECT_EQ(portrait, 387);
    ASSERT_TRUE(ctx.driver().rotate(ui::InterfaceOrientation::LandscapeLeft))
        << ctx.driver().lastError();
    advance(0.5);
    // 768 points high: (748 - 135 - 94) / 2.
    EXPECT_EQ(bodyHeight(1), 259);
    EXPECT_EQ(bodyHeight(2), 259);
    EXPECT_EQ(layoutFindings(), "");
    ASSERT_TRUE(ctx.driver().rotate(ui::InterfaceOrientation::Portrait));
    advance(0.5);
    EXPECT_EQ(bodyHeight(1), portrait);
}

// The short phone: timer 2's length field is kept above the picker, and comes back after.
class TimersAllShortPhoneTest : public TimersAllControllerTest {
  protected:
    TimersAllShortPhoneTest() : TimersAllControllerTest(ui::DeviceProfile::phone320x480()) {}
};

TEST_F(TimersAllShortPhoneTest, TheViewMovesAboveThePickerAndBack) {
    auto& s = open();
    tap("tmLength", 2);
    // The starting position is kept so that the end of the test can ask for exactly the same one.
    const double y = s.view().frame().y;
    auto& field = find<ui::TextField>("tmField", 2);
    EXPECT_TRUE(ctx.driver().tap(field)) << ctx.driver().lastError();
    EXPECT_LT(s.view().frame().y, y);
    // The field moved with its view and the picker did not, so both are converted to window
    // coordinates before they are compared.
    const auto inWindow = field.convertRectTo(field.bounds(), nullptr);
    EXPECT_LT(inWindow.maxY(),
              ctx.pickers().pcr().convertRectTo(ctx.pickers().pcr().bounds(), nullptr).y);
    EXPECT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK())) << ctx.driver().lastError();
    EXPECT_EQ(s.view().frame().y, y);
    // All three open share the short screen without covering one another, one of them paused.
    tap("tmLength", 1);
    tap("tmStart", 0);
    advance(3);
    tap("tmPause", 0);
    advance(2);
    EXPECT_EQ(layoutFindings(), "");
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ui::writeSnapshotPng(ctx.window(), (out / "TimersAll-phone320x480.png").string()));
}

// The screen with two timers running and a live rate on each device, looked at.
class TimersAllDevices : public TimersAllControllerTest,
                         public testing::WithParamInterface<ui::DeviceProfile> {
  protected:
    // The test framework sets the parameter before it constructs the fixture, so GetParam() can be
    // used here.
    TimersAllDevices() : TimersAllControllerTest(GetParam()) {}
};

TEST_P(TimersAllDevices, RunningTimersAndTheStripFitTheScreen) {
    ctx.probeBluetooth();
    ctx.hrMonitor();
    ctx.settleHr();
    ctx.hrAddValues({HrValue(ctx.loop().now() - 2, 118), HrValue(ctx.loop().now(), 121)});
    // Three laps bring the lap number and the skip button into timer 2's body, which makes it the
    // fuller one to lay out.
    slot(2).repeat = 3;
    ctx.startTimer(0, 0);
    ctx.startTimer(2, 0);
    auto& s = open();
    s.hrStateChanged();
    advance(12);
    tap("tmPause", 2);
    advance(2);
    EXPECT_EQ(layoutFindings(), "");
    // The big times end left of the pause button, and of the pause's time and word once paused.
    auto endsLeftOf = [&](int i, const std::string& role) {
        // Frames are relative to the superview, so this comparison holds only for views with the
        // same one.
        const auto big = find<ui::Label>("tmTime", i).frame();
        EXPECT_LE(big.x + big.width, find<ui::View>(role, i).frame().x) << role << i;
    };
    endsLeftOf(0, "tmPause");
    endsLeftOf(2, "tmPause");
    endsLeftOf(2, "tmPauseTime");
    endsLeftOf(2, "tmPauseWord");
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ui::writeSnapshotPng(ctx.window(),
                                     (out / ("TimersAll-" + GetParam().name + ".png")).string()));
    // The second picture shows the same open bodies at rest; half a second lets them change from
    // the running look.
    ctx.stopTimer(0);
    ctx.stopTimer(2);
    advance(0.5);
    EXPECT_EQ(layoutFindings(), "");
    EXPECT_TRUE(ui::writeSnapshotPng(
        ctx.window(), (out / ("TimersAll-" + GetParam().name + "-rest.png")).string()));
}

INSTANTIATE_TEST_SUITE_P(Devices, TimersAllDevices,
                         testing::Values(ui::DeviceProfile::phone375x667(),
                                         ui::DeviceProfile::tablet768x1024()),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so a third device would
                             // need a name of its own here.
                             return info.index == 0 ? std::string("Phone") : std::string("Tablet");
                         });

// The headers' texts as the program draws them: a length with laps and the column titles are
// whole on each device, on the narrow phone in German.
struct TimersAllHeaderLook {
    // It becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A function and not a profile, so the profile is made when the fixture is built and not when
    // the tests are registered.
    ui::DeviceProfile (*device)();
    const char* language;
};

class TimersAllHeaders : public TimersAllControllerTest,
                         public testing::WithParamInterface<TimersAllHeaderLook> {
  protected:
    TimersAllHeaders() : TimersAllControllerTest(GetParam().device()) {
        // Measured as the program measures when it draws; it outlives the context.
        static gfx::CairoTextMeasurer cairo;
        gfx::setTextMeasurer(&cairo);
        // The bundle is shared by the whole program, so its language is saved before the change
        // and put back by the destructor. The screen is made later, in open(), and so is built
        // with the new language already set.
        language = fnd::Bundle::main().language();
        fnd::Bundle::main().setLanguage(GetParam().language);
    }
    ~TimersAllHeaders() override { fnd::Bundle::main().setLanguage(language); }
    std::string language;
};

TEST_P(TimersAllHeaders, ALengthWithLapsAndTheColumnTitlesAreDrawnWhole) {
    // A lap count of two digits makes the title longer than the single-digit ones, which is what
    // the column has to hold.
    slot(2).seconds = 55;
    slot(2).repeat = 12;
    ctx.startTimer(0, 0);
    ctx.startTimer(2, 0);
    open();
    advance(2);
    EXPECT_EQ(find<ui::Button>("tmLength", 2).title(ui::StateNormal).value_or(""), "0:55×12");
    EXPECT_EQ(layoutFindings(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TimersAllHeaders,
    testing::Values(TimersAllHeaderLook{"Phone", ui::DeviceProfile::phone375x667, "en"},
                    TimersAllHeaderLook{"Tablet", ui::DeviceProfile::tablet768x1024, "en"},
                    TimersAllHeaderLook{"Phone320German", ui::DeviceProfile::phone320x480, "de"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
