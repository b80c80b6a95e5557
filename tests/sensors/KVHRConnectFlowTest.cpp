/*
 * Runs the connect flow against a simulated radio and checks where it ends once the scan is over:
 * a connected monitor, the picker, a message to the watch, or a notice that no monitor was found.
 * The fixture counts the flow's callbacks, while the test context records the calls that reach the
 * screen. Time moves only when a test advances it, and settleHr follows each step so that pending
 * radio work is done before anything is checked.
 */
#include "Classes/sensors/KVHRConnectFlow.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr const char* kConnectA = "0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41";
constexpr const char* kConnectB = "5C2D8E11-94A7-4F0B-8C3E-2A6D7B9E1F04";

class KVHRConnectFlowTest : public ::testing::Test {
  protected:
    KVHRConnectFlowTest()
        : ctx((ui::Device::setProfile(ui::DeviceProfile::phone375x667()), KV_BUNDLE_DIR)) {
        ctx.probeBluetooth();
    }
    void makeMonitor() {
        ctx.hrMonitor();
        ctx.settleHr();
    }
    void strap(const std::string& id) {
        bt::SimulatedDevice d;
        d.identifier = id;
        d.name = "Strap";
        d.services = {{"180D", {"2A37"}}};
        ctx.radio().addDevice(d);
    }
    // Connects and lets the scan run its 3.5 s.
    void connect(KVHRConnectFlow& flow) {
        flow.connect();
        ctx.settleHr();
        // The picker must not open at 3.4 s; the next 0.2 s carries the loop past the end of the
        // scan at 3.5 s. Callers reset pickers beforehand, as the check between expects 0.
        ctx.loop().advance(3.4);
        ctx.settleHr();
        EXPECT_EQ(pickers, 0);
        ctx.loop().advance(0.2);
        ctx.settleHr();
        EXPECT_EQ(ctx.callsNamed("showActIndWithOptions").size(),
                  ctx.callsNamed("hideActIndMsg").size());
    }
    KVHRConnectFlow flow(bool mayAskWatch, bool ownNoMonitors = false) {
        std::function<void()> none;
        // Left empty unless asked for, since an empty function makes the flow show its standard
        // message.
        if (ownNoMonitors) none = [this] { ++ownNone; };
        return KVHRConnectFlow(ctx.context(), {[this] { ++pickers; }, mayAskWatch, none, {}});
    }

    kvtest::TestScreenContext ctx;
    int pickers = 0;
    int ownNone = 0;
};

TEST_F(KVHRConnectFlowTest, AfterTheScanThePickerTheWatchOrTheMessage) {
    const struct {
        int straps;
        bool mayAskWatch, watchActive;
        const char* outcome;
        bool ownNoMonitors = false;
    } cases[] = {
        {2, true, true, "picker"},
        {0, true, true, R"({"msg":"hrstart"})"},
        {0, false, true, "message"},
        {0, true, false, "message"},
        {0, false, false, "the screen's own", true},
    };
    makeMonitor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        kvtest::TestScreenContext& x = ctx;
        x.clearCalls();
        pickers = 0;
        ownNone = 0;
        if (c.straps > 0) {
            strap(kConnectA);
            strap(kConnectB);
        }
        x.setWatchPaired(c.watchActive);
        auto f = flow(c.mayAskWatch, c.ownNoMonitors);
        f.connect();
        ctx.settleHr();
        ctx.loop().advance(3.5);
        ctx.settleHr();
        // The first match wins, so a picker hides any later outcome from the comparison.
        const std::string outcome = pickers > 0               ? "picker"
                                    : ownNone > 0             ? "the screen's own"
                                    : x.called("awSendMsg")   ? x.callsNamed("awSendMsg")[0].args[0]
                                    : x.called("showMessage") ? "message"
                                                              : "nothing";
        EXPECT_EQ(outcome, c.outcome);
        if (outcome == "message")
            EXPECT_EQ(x.callsNamed("showMessage")[0].args[0], fnd::localized("hrNoMonitors"));
        EXPECT_TRUE(x.called("hideActIndMsg"));
        // The straps leave the radio, or the next case's scan would find them and open the picker.
        ctx.radio().removeDevice(kConnectA);
        ctx.radio().removeDevice(kConnectB);
        ctx.settleHr();
    }
}

TEST_F(KVHRConnectFlowTest, TheRememberedMonitorIsForgottenWithinAMinuteOfTheUsersDisconnect) {
    strap(kConnectA);
    // Set before the monitor is made, so that it starts out knowing this strap and connects
    // without the picker.
    ctx.prefsAll.hrDevices = kConnectA;
    makeMonitor();
    auto f = flow(false);
    connect(f);
    KVHRMonitor* monitor = ctx.hrMonitor();
    ASSERT_EQ(monitor->state(), KVHRMonitor::Connected) << "found by itself";

    f.disconnect();
    ctx.settleHr();
    EXPECT_EQ(monitor->state(), KVHRMonitor::Ready);
    EXPECT_TRUE(ctx.hrUserDisconnect());
    // Still inside the minute: the same strap is in range, but the scan ends in the picker and the
    // monitor stays Ready.
    ctx.clock().advance(30);
    connect(f);
    EXPECT_EQ(monitor->state(), KVHRMonitor::Ready);
    EXPECT_EQ(pickers, 1) << "picked by the user";

    // Made known again, so that only the time passed decides; another 61 s puts the disconnect
    // more than a minute back and the strap connects by itself.
    monitor->setKnownDevices({kConnectA});
    ctx.clock().advance(61);
    pickers = 0;
    connect(f);
    EXPECT_EQ(monitor->state(), KVHRMonitor::Connected);
    EXPECT_EQ(pickers, 0);
}

}  // namespace
