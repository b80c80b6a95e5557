// The GPS line of the single-timer screen counts what was recorded since its timer started, as
// the timer's live map and the timed move's stored map do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/TimerController.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(TimerGpsLine, CountsTheTrackSinceTheTimerStarted) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    ctx.gps = true;
    ctx.prefs.gpsOn = true;
    ctx.gpsRecordingNow = true;
    // Ten minutes recorded, a fix every 10 s, of which the stopwatch timed the last two.
    auto track = std::make_shared<GpsCombo>();
    const double now = ctx.loop().now();
    for (int i = 0; i <= 60; ++i) track->addTime(now - 600 + i * 10, 48.2 + i * 0.0003, 16.37, 180);
    ctx.setGpsComboToGraph(track);
    auto root = std::make_shared<ui::ViewController>("");
    ctx.show(root);
    ctx.prefs.timerInfo[0]->seconds = WsTimerInfo::kCountUp;
    ctx.startTimer(0, now - 120);
    auto screen = ctx.presentTimer(*root, 0, true, false, 1, nullptr);
    screen->gpsValueChanged();
    auto* line = ctx.driver().find<ui::Label>("lblGps1");
    ASSERT_TRUE(line);
    const std::string text = line->attributedText().plainText();
    EXPECT_NE(text.find("2'00\""), std::string::npos) << text;
    screen.reset();
    ctx.loop().advance(1);
}

}  // namespace
