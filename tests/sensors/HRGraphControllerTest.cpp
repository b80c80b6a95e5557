/*
 * Shows the heart rate graph of one made-up hour on a phone and on a tablet and works its range
 * field and picker as a user would. A choice in the picker travels through the controller to the
 * field's text and to the band, hrFrom and hrTo, of the graph view, and the tests compare both.
 * Layout findings are collected from the whole window, and a snapshot is written for some states.
 */
#include "Classes/sensors/HRGraphController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/sensors/HrGraphView.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr double kFrom = 800000000;

// The graph of an hour pushed for a user file with a maximum of 190 and a rest of 70.
class HRGraphControllerTest : public ::testing::TestWithParam<ui::DeviceProfile> {
  protected:
    // The comma expression sets the device before the context is constructed, so the window is
    // made for the right screen. ctx is the first member, so nothing is built earlier.
    HRGraphControllerTest() : ctx((ui::Device::setProfile(GetParam()), KV_BUNDLE_DIR)) {
        KVLayoutTypes::registerAll();
        ctx.model().dbProp("hrmaxtype", "0");
        ctx.model().dbProp("hrmax", "190");
        ctx.model().dbProp("hrresttype", "0");
        ctx.model().dbProp("hrrest", "70");
        // 720 readings, one every 5 s. The value rises by one a minute from 120 to 159 and starts
        // again at 120 after 40 minutes.
        for (int s = 0; s < 3600; s += 5) data.emplace_back(kFrom + s, 120 + (s / 60) % 40);
        screen =
            std::make_shared<HRGraphController>(ctx.context(), data, kFrom, kFrom + 3600, false);
        ctx.show(screen);
    }
    ~HRGraphControllerTest() override { screen.reset(); }

    ui::testing::Driver& d() { return ctx.driver(); }
    ui::TextField& field() { return *d().find<ui::TextField>("edtRange"); }
    KVPickers& pickers() { return ctx.pickers(); }
    // A failed ASSERT leaves only this helper, not the test that called it; the next step would
    // then run with the picker closed.
    void openPicker() { ASSERT_TRUE(d().tapAt(field(), {20, 15})) << d().lastError(); }
    // What the layout check finds on the window, one finding a line.
    std::string layoutFindings() {
        std::string out;
        for (const auto& f : ui::testing::LayoutCheck().run(ctx.window()))
            out += ui::testing::describe(f) + "\n";
        return out;
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        // The name holds the device and the state, so the runs for phone and tablet do not
        // overwrite each other's pictures.
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(), (out / ("HRGraph-" + GetParam().name + "-" + state + ".png")).string()));
    }
    // The band as the graph view has it, not as the logic reckons it; 0 and 0 mean that there is
    // none.
    std::pair<int, int> band() const {
        return {screen->graphView()->hrFrom, screen->graphView()->hrTo};
    }

    kvtest::TestScreenContext ctx;
    std::vector<HrValue> data;
    std::shared_ptr<HRGraphController> screen;
};

TEST_P(HRGraphControllerTest, ZonesAndRangesChosenInThePicker) {
    EXPECT_EQ(field().text(), "-");
    EXPECT_EQ(band(), std::make_pair(0, 0));
    EXPECT_EQ(layoutFindings(), "");
    snapshot("opened");

    openPicker();
    EXPECT_FALSE(pickers().pcr().isHidden());
    ASSERT_TRUE(d().pickRow(pickers().pcr(), 3, 0)) << d().lastError();
    // Zone 3 is 70 to 80 percent of the way from rest to maximum: 70 + 0.7 * 120 = 154 and 70 +
    // 0.8 * 120 = 166.
    EXPECT_EQ(band(), std::make_pair(154, 166));
    EXPECT_EQ(field().text(), fnd::localized("hrZone3"));
    snapshot("zone3");

    // A custom range from 150: back in zone mode it is zone 3, 4 beats from its start.
    ASSERT_TRUE(d().tapSegment(pickers().sgmPickerType(), 1)) << d().lastError();
    ASSERT_EQ(pickers().pcr().numberOfComponents(), 3);
    // In the two number columns the value is the row plus 50: row 110 of the last column is 160,
    // and row 100 of the first is 150.
    ASSERT_TRUE(d().pickRow(pickers().pcr(), 110, 2));
    ASSERT_TRUE(d().pickRow(pickers().pcr(), 100, 0));
    EXPECT_EQ(band(), std::make_pair(150, 160));
    EXPECT_EQ(field().text(), "150 - 160");
    ASSERT_TRUE(d().tapSegment(pickers().sgmPickerType(), 0));
    EXPECT_EQ(screen->logic().hrZone, 3);
    // Going back to the zones also moves the band to the zone's own limits; the custom 150 to 160
    // is not kept.
    EXPECT_EQ(band(), std::make_pair(154, 166));

    // From 100 no zone fits: none.
    ASSERT_TRUE(d().tapSegment(pickers().sgmPickerType(), 1));
    ASSERT_TRUE(d().pickRow(pickers().pcr(), 50, 0));
    ASSERT_TRUE(d().tapSegment(pickers().sgmPickerType(), 0));
    EXPECT_EQ(screen->logic().hrZone, -1);
    EXPECT_EQ(field().text(), "-");

    // "×" removes the band and the control is back on the zones.
    ASSERT_TRUE(d().pickRow(pickers().pcr(), 2, 0));
    // A zone is chosen again first, since the step before left none and there would be no band to
    // remove.
    EXPECT_EQ(screen->logic().hrZone, 2);
    ASSERT_TRUE(d().tapSegment(pickers().sgmPickerType(), 2));
    EXPECT_EQ(band(), std::make_pair(0, 0));
    // The cross acts as a button: segment 2 does not stay selected, and the control shows the
    // zones again.
    EXPECT_EQ(pickers().sgmPickerType().selectedSegmentIndex(), 0);
    EXPECT_EQ(layoutFindings(), "");
}

// Opened from the log, with its close button beside the field: every zone's name shows whole,
// and the picker's "×" is a narrow segment beside the two names.
TEST_P(HRGraphControllerTest, OpenedFromTheLogEveryZoneFitsTheFieldAndTheCrossIsNarrow) {
    // Lets go of the fixture's screen and shows one built with true as its last argument, the
    // variant with the close button.
    screen.reset();
    screen = std::make_shared<HRGraphController>(ctx.context(), data, kFrom, kFrom + 3600, true);
    ctx.show(screen);
    openPicker();
    const auto& type = pickers().sgmPickerType();
    ASSERT_EQ(type.numberOfSegments(), 3);
    EXPECT_EQ(type.width(2), 40);
    // Rows 1 to 5 are the zones. The layout is checked after each, because the names differ in
    // length and one alone might not fit.
    for (int zone = 1; zone <= 5; ++zone) {
        ASSERT_TRUE(d().pickRow(pickers().pcr(), zone, 0)) << d().lastError();
        EXPECT_EQ(field().text(), fnd::localized("hrZone" + std::to_string(zone)));
        EXPECT_EQ(layoutFindings(), "") << zone;
    }
}

TEST_P(HRGraphControllerTest, TheGraphFillsTheScreenUnderTheZoneStrip) {
    const auto* graph = screen->graphView();
    ASSERT_TRUE(graph);
    // The strip takes the top 44 points, and the graph begins directly below it at the full width
    // of the window.
    EXPECT_EQ(graph->frame().y, 44);
    EXPECT_EQ(graph->frame().width, ctx.window().frame().width);
    // Both ends count: 0, 15, 30, 45 and 60 minutes make five ticks.
    EXPECT_EQ(graph->timeTicks().major.size(), 5u);  // every 15 minutes of the hour
    // The fixture builds the screen with false as its last argument, so the close button is there
    // but hidden.
    EXPECT_TRUE(d().find<ui::Button>("btnModalClose")->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Devices, HRGraphControllerTest,
                         ::testing::Values(ui::DeviceProfile::phone375x667(),
                                           ui::DeviceProfile::tablet768x1024()),
                         [](const auto& info) {
                             // The names go by position, so they have to follow the order of the
                             // two profiles above.
                             return info.index == 0 ? std::string("Phone") : std::string("Tablet");
                         });

}  // namespace
