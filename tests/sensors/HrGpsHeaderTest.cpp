#include "Classes/sensors/HrGpsHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(HrGpsHeaderHalves, WidthsAndPlacesOfTheHalves) {
    const struct {
        int width;
        bool hr, gps;
        int c, hrX, gpsX;
    } cases[] = {
        {320, true, true, 152, 5, 165},
        {1024, true, false, 250, 387, 0},
        {375, false, true, 250, 0, 62},
        {768, true, true, 250, 131, 389},
    };
    for (const auto& c : cases) {
        const auto h = HrGpsHeader::halves(c.width, c.hr, c.gps);
        EXPECT_EQ(h.c, c.c) << c.width;
        if (c.hr) EXPECT_EQ(h.hrX, c.hrX) << c.width;
        if (c.gps) EXPECT_EQ(h.gpsX, c.gpsX) << c.width;
    }
}

class HrGpsHeaderTest : public ::testing::Test {
  protected:
    HrGpsHeaderTest()
        : ctx((ui::Device::setProfile(ui::DeviceProfile::phone375x667()), KV_BUNDLE_DIR)) {
        ctx.prefs.hrMonitorOn = true;
        strip->setFrame({0, 0, 320, 48});
    }
    ui::Label& state() {
        return *dynamic_cast<ui::Label*>(strip->viewWithTag(HrGpsHeader::HrState));
    }
    bool shown(int tag) { return !strip->viewWithTag(tag)->isHidden(); }
    std::string stateText() {
        std::string out;
        for (const auto& run : state().attributedText().runs) out += run.text;
        return out;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<ui::View> strip = std::make_shared<ui::View>();
};

TEST_F(HrGpsHeaderTest, TheStateTextFollowsTheRadioAndTheWatch) {
    ctx.radio().setState(bt::ManagerState::PoweredOff);
    ctx.probeBluetooth();
    HrGpsHeader header(ctx.context());
    header.init(*strip);
    ctx.settleHr();
    header.showHrState(*strip);
    const std::string base = fnd::localized("hrNotMonitored");
    EXPECT_EQ(stateText(), base + "\n" + fnd::localized("hrPoweredOff"));
    EXPECT_EQ(state().numberOfLines(), 2);
    EXPECT_EQ(state().frame().height, 40);
    EXPECT_FALSE(shown(HrGpsHeader::HrConnect));
    EXPECT_TRUE(shown(HrGpsHeader::HrHelp));
    EXPECT_FALSE(shown(HrGpsHeader::HrDisconnect));

    ctx.radio().setState(bt::ManagerState::PoweredOn);
    ctx.settleHr();
    header.showHrState(*strip);
    EXPECT_EQ(stateText(), base);
    EXPECT_EQ(state().numberOfLines(), 1);
    EXPECT_EQ(state().frame().height, 20);
    EXPECT_TRUE(shown(HrGpsHeader::HrConnect));

    ctx.hrRecorder().hrAWLastStart = ctx.clock().now();
    ctx.clock().advance(6);
    header.showHrState(*strip);
    EXPECT_EQ(stateText(), fnd::localized("hrAWOpen"));
    ctx.clock().advance(2);
    header.showHrState(*strip);
    EXPECT_EQ(stateText(), base);
}

TEST_F(HrGpsHeaderTest, ARateShowsTheValueGraphAndDisconnect) {
    ctx.probeBluetooth();
    HrGpsHeader header(ctx.context());
    header.init(*strip);
    ctx.hrAddValues({HrValue(ctx.clock().now(), 130)});
    ctx.settleHr();
    header.showHrState(*strip);
    EXPECT_FALSE(shown(HrGpsHeader::HrState));
    EXPECT_FALSE(shown(HrGpsHeader::HrConnect));
    EXPECT_TRUE(shown(HrGpsHeader::HrValue));
    EXPECT_TRUE(shown(HrGpsHeader::HrGraphButton));
    EXPECT_TRUE(shown(HrGpsHeader::HrDisconnect));
    // Heart rate alone on 320 points: the half is 250 wide, centred.
    EXPECT_EQ(strip->viewWithTag(HrGpsHeader::HrBgnd)->frame(), gfx::Rect(35, 4, 250, 40));
    EXPECT_EQ(strip->viewWithTag(HrGpsHeader::HrDisconnect)->frame(), gfx::Rect(233, 6, 50, 36));
    EXPECT_TRUE(strip->viewWithTag(HrGpsHeader::GpsBgnd)->isHidden());

    // The monitor option off: the heart-rate half goes.
    ctx.prefs.hrMonitorOn = false;
    header.layout(*strip);
    EXPECT_FALSE(shown(HrGpsHeader::HrBgnd));
    EXPECT_FALSE(shown(HrGpsHeader::HrValue));
}

}  // namespace
