#include "Classes/sensors/WkMapController.h"

#include <gtest/gtest.h>

#include <cctype>

#include <memory>
#include <string>

#include "Classes/entities/GpsCombo.h"
#include "Classes/sensors/KVGpsSession.h"
#include "Classes/sensors/MulticolorPolyline.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVRangeSlider.h"
#include "Platform/location/LocationFeed.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/FixtureText.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Metres north per degree of latitude, as the track's distance measures it.
const double kWkMapTestDegree = GpsCombo::metersFromLat(48, 11, 49, 11, 0);

// Eleven points 100 m apart going north, one every 15 s, a metre higher each: a kilometre at
// 24 km/h.
std::shared_ptr<GpsCombo> straightKilometre() {
    auto track = std::make_shared<GpsCombo>();
    std::vector<KVLocation> points;
    for (int i = 0; i <= 10; ++i)
        points.emplace_back(1000 + 15.0 * i, 48 + i * 100 / kWkMapTestDegree, 11, 500 + i);
    track->addLocations(points);
    return track;
}

class WkMapControllerTest : public ::testing::Test {
  protected:
    WkMapControllerTest() { ui::Device::setProfile(ui::DeviceProfile::phone375x667()); }
    ~WkMapControllerTest() override {
        map.reset();
        feed.reset();
        if (ctx) ctx->loop().runUntilIdle();
    }
    void makeContext(const ui::DeviceProfile& device) {
        map.reset();
        feed.reset();
        ctx.reset();
        ui::Device::setProfile(device);
        ctx = std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR);
        KVLayoutTypes::registerAll();
        host = std::make_shared<ui::ViewController>();
        ctx->show(host);
        ctx->gps = true;
        ctx->prefs.gpsOn = true;
        ctx->locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    }
    void present(std::shared_ptr<WkMapController> screen, int units) {
        map = std::move(screen);
        map->setUnits(units);
        host->presentViewController(map, false, nullptr);
        ctx->driver().settle();
    }
    void load(const std::string& fixture) {
        feed = std::make_unique<loc::LocationFeed>(ctx->locationService);
        auto answer = feed->prepare({{"action", "load"},
                                     {"name", fixture},
                                     {"text", kvtest::fixtureText("sensors/" + fixture)}});
        ASSERT_TRUE(answer.accepted()) << answer.error;
        answer.apply();
    }
    // The fixture walked through the recording into the store, loaded back as a day's track.
    std::shared_ptr<GpsCombo> recorded(const std::string& fixture) {
        const double start = ctx->loop().now();
        load(fixture);
        ctx->gpsConnect();
        while (feed->replay()) ctx->loop().advance(1);
        ctx->gpsDisconnect();
        ctx->loop().runUntilIdle();
        auto track = std::make_shared<GpsCombo>();
        ctx->gpsCombo(track.get(), start, ctx->loop().now());
        return track;
    }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx->driver().find<T>(name);
        if (v == nullptr) throw std::runtime_error("no view " + name);
        return *v;
    }
    bool tap(const std::string& name) {
        const bool tapped = ctx->driver().tap(find<ui::Button>(name));
        ctx->driver().settle();
        return tapped;
    }
    void expectCleanLayout(const std::string& state) {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        const auto findings = check.run(ctx->window());
        EXPECT_TRUE(findings.empty()) << state << "\n" << ui::testing::describe(findings);
    }
    // The segments, circles and other lines on the map.
    struct Drawn {
        size_t segments = 0, circles = 0, lines = 0;
    };
    Drawn drawn() const {
        Drawn d;
        for (const auto& o : map->mapView()->overlays()) {
            if (dynamic_cast<const MulticolorPolyline*>(o.get()))
                ++d.segments;
            else if (o->kind == ui::MapOverlay::Kind::Circle)
                ++d.circles;
            else
                ++d.lines;
        }
        return d;
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<WkMapController> map;
    std::unique_ptr<loc::LocationFeed> feed;
};

}  // namespace

// A recorded run on the phone and the tablet: the track coloured by speed between its start and
// end marks, the totals, then the splits and the graph through the toolbar, and back.
TEST_F(WkMapControllerTest, RecordedRunShowsTrackSplitsAndGraph) {
    const struct {
        const char* name;
        ui::DeviceProfile device;
    } devices[] = {{"phone", ui::DeviceProfile::phone375x667()},
                   {"tablet", ui::DeviceProfile::tablet768x1024()}};
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        makeContext(d.device);
        auto track = recorded("run-5km.gpx");
        ASSERT_GT(track->agr().ttlDist(), 4500);
        auto screen = std::make_shared<WkMapController>(ctx->context(), track);
        const double mid = (track->agr().firstTime() + track->agr().lastTime()) / 2;
        screen->setHrVals({{mid, 150}, {mid + 60, 160}});
        present(screen, 1);
        const size_t points = map->locations().size();
        ASSERT_GT(points, 100u);
        ctx->loop().advance(0.3);  // the first tick puts the track on the map
        const Drawn onMap = drawn();
        EXPECT_EQ(onMap.segments, points - 1);
        EXPECT_EQ(onMap.circles, 2u);  // start and end
        EXPECT_EQ(find<ui::Label>("lblTitle2").attributedText().plainText().rfind("Total", 0), 0u)
            << find<ui::Label>("lblTitle2").attributedText().plainText();
        EXPECT_NE(
            find<ui::Button>("btnMap").attributedTitle(ui::StateNormal)->plainText().find("km"),
            std::string::npos);
        expectCleanLayout("map");

        ASSERT_TRUE(tap("btnMore")) << ctx->driver().lastError();
        EXPECT_EQ(map->viewShown(), WkMapController::kTableMode);
        ui::TableView& table = *map->table();
        EXPECT_FALSE(table.isHidden());
        ASSERT_GE(map->intervals().size(), 5u);
        ASSERT_EQ(table.numberOfRows(0), static_cast<int>(map->intervals().size()));
        auto* first = ctx->driver().cellAt(table, {0, 0});
        ASSERT_NE(first, nullptr);
        auto* number = dynamic_cast<ui::Label*>(first->contentView().viewWithTag(1));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), "1");
        expectCleanLayout("table");
        // A layout pass keeps the table.
        ctx->window().setNeedsLayout();
        ctx->driver().settle();
        EXPECT_EQ(map->viewShown(), WkMapController::kTableMode);

        ASSERT_TRUE(tap("btnAltitude")) << ctx->driver().lastError();
        EXPECT_EQ(map->viewShown(), WkMapController::kGraphMode);
        GraphView& graph = *map->graph();
        EXPECT_EQ(graph.dataSize1(), static_cast<int>(points));
        EXPECT_EQ(graph.dataSize2(), static_cast<int>(points));
        EXPECT_EQ(graph.dataSize3(), 2);
        EXPECT_FALSE(find<ui::View>("vGraphLegend").isHidden());
        expectCleanLayout("graph");
        // The heart-rate switch takes its series off the graph.
        ASSERT_TRUE(tap("btnLegendHR")) << ctx->driver().lastError();
        EXPECT_EQ(graph.dataSize3(), 0);

        ASSERT_TRUE(tap("btnMap")) << ctx->driver().lastError();
        EXPECT_EQ(map->viewShown(), WkMapController::kMapMode);
        EXPECT_TRUE(table.isHidden());
        EXPECT_EQ(drawn().segments, points - 1);
        ASSERT_TRUE(tap("btnClose"));
        EXPECT_EQ(host->presentedViewController(), nullptr);
    }
}

// Dragging the slider's right handle picks a part: its segments drawn wide, the others faint, the
// end mark moved; the map is redrawn once the slider rested 0.4 s; both ends select the whole.
TEST_F(WkMapControllerTest, SliderPartIsHighlightedAndRedrawnAfterItRests) {
    makeContext(ui::DeviceProfile::phone375x667());
    present(std::make_shared<WkMapController>(ctx->context(), straightKilometre()), 1);
    ctx->loop().advance(0.3);
    EXPECT_FALSE(map->shouldRefreshMap());
    KVRangeSlider& slider = *map->slider();
    const gfx::Rect handle = slider.rightHandle().frame();
    const gfx::Point from{handle.x + handle.width / 2, handle.y + handle.height / 2};
    const double lineWidth = slider.sliderLine().frame().width;
    ASSERT_TRUE(ctx->driver().drag(slider, from, {from.x - lineWidth / 2, from.y}))
        << ctx->driver().lastError();
    const auto [partFrom, partTo] = map->partShown();
    EXPECT_EQ(partFrom, 0);
    EXPECT_GT(partTo, 3);
    EXPECT_LT(partTo, 8);
    EXPECT_FALSE(find<ui::View>("vPart").isHidden());
    EXPECT_NEAR(map->agrPart().ttlDist(), partTo * 100.0, 1);
    ASSERT_TRUE(map->shouldRefreshMap());
    ctx->loop().advance(0.2);
    EXPECT_TRUE(map->shouldRefreshMap());  // still within 0.4 s of the last move
    ctx->loop().advance(0.4);
    EXPECT_FALSE(map->shouldRefreshMap());

    for (const auto& o : map->trackOverlays()) {
        const auto* segment = dynamic_cast<const MulticolorPolyline*>(o.get());
        ASSERT_NE(segment, nullptr);
        const auto look = map->rendererForOverlay(*map->mapView(), *segment);
        ASSERT_TRUE(look);
        const bool inPart = segment->ind < partTo;
        EXPECT_EQ(look->lineWidth, inPart ? 5 : 3) << segment->ind;
        EXPECT_NEAR(look->strokeColor.alpha, inPart ? 1 : 0.4, 1e-9) << segment->ind;
    }
    // The splits and the graph follow the part.
    EXPECT_EQ(map->graph()->dataSize1(), partTo + 1);

    map->selectPart(10, 110);
    EXPECT_EQ(map->partShown(), (std::pair{-1, -1}));
    EXPECT_EQ(map->graph()->dataSize1(), 11);
    EXPECT_TRUE(find<ui::View>("vPart").isHidden());
}

// A point picked on the graph marks its place on the map; the distance 0 takes the mark away.
TEST_F(WkMapControllerTest, GraphSelectionMarksThePointOnTheMap) {
    makeContext(ui::DeviceProfile::phone375x667());
    present(std::make_shared<WkMapController>(ctx->context(), straightKilometre()), 1);
    ASSERT_TRUE(tap("btnAltitude"));
    map->onSelectTime(*map->graph(), 250);
    const ui::MapOverlay* marker = map->pointMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->kind, ui::MapOverlay::Kind::Circle);
    EXPECT_NEAR(marker->points[0].latitude, 48 + 250 / kWkMapTestDegree, 1e-6);
    const std::string speed =
        find<ui::Button>("btnLegendSpeed").title(ui::StateNormal).value_or("");
    EXPECT_EQ(speed.rfind("Pace\n", 0), 0u) << speed;
    EXPECT_NE(speed.find("\"/km"), std::string::npos) << speed;
    const std::string alt = find<ui::Button>("btnLegendAlt").title(ui::StateNormal).value_or("");
    EXPECT_NE(alt.find("502 m"), std::string::npos) << alt;
    map->onSelectTime(*map->graph(), 0);
    EXPECT_EQ(map->pointMarker(), nullptr);
}

// The live map follows the recording: nothing changes without a new point, new points add one
// blue line, and the map stays centred on the newest point with the chosen span. (A batch the
// recording straightened redraws the coloured track; rows of a few seconds seldom straighten
// a point already shown.)
TEST_F(WkMapControllerTest, LiveMapFollowsTheRecording) {
    makeContext(ui::DeviceProfile::phone375x667());
    load("walk.gpx");
    ctx->gpsConnect();
    for (int i = 0; i < 20; ++i) {
        feed->replay();
        ctx->loop().advance(1);
    }
    ctx->setGpsComboToGraph(nullptr);
    present(std::make_shared<WkMapController>(ctx->context(), 0.0), 1);
    ASSERT_NE(ctx->gpsComboToGraph(), nullptr);  // made for the recording to fill
    EXPECT_TRUE(map->locations().empty());
    EXPECT_TRUE(map->slider()->isHidden());
    EXPECT_FALSE(find<ui::Button>("btnZoom1").isHidden());
    expectCleanLayout("live, empty");

    // No new point: the ticks leave everything as it is.
    ctx->loop().advance(3.5);
    const size_t before = map->trackOverlays().size();
    const auto shownBefore = map->locations().size();

    bool addedTail = false;
    for (int s = 0; s < 240 && !addedTail; ++s) {
        feed->replay();
        ctx->loop().advance(1);
        const auto& overlays = map->trackOverlays();
        size_t tails = 0;
        for (const auto& o : overlays)
            if (!dynamic_cast<const MulticolorPolyline*>(o.get())) ++tails;
        if (tails > 0) addedTail = true;
    }
    EXPECT_TRUE(addedTail);
    EXPECT_GT(map->locations().size(), shownBefore);
    EXPECT_GT(map->trackOverlays().size(), before);
    ASSERT_FALSE(map->locations().empty());
    ctx->loop().advance(3.5);
    const KVLocation newest = map->locations().back();
    const ui::MapRegion region = map->mapView()->region();
    EXPECT_NEAR(region.center.latitude, newest.lat, 1e-9);
    EXPECT_NEAR(region.latitudeDelta, 0.003375, 1e-9);
    EXPECT_EQ(drawn().circles, 1u);  // the current position
    expectCleanLayout("live");

    ASSERT_TRUE(tap("btnZoom3"));
    EXPECT_NEAR(map->actDSpan(), 0.009375, 1e-12);
    EXPECT_NEAR(map->mapView()->region().longitudeDelta, 0.009375, 1e-12);
    EXPECT_EQ(find<ui::Button>("btnZoom3").titleColor(ui::StateNormal), gfx::Color::white());

    // Without new points the ticks change nothing.
    ctx->gpsDisconnect();
    ctx->loop().advance(4);
    const size_t shown = map->locations().size();
    const size_t lines = map->trackOverlays().size();
    ctx->loop().advance(10);
    EXPECT_EQ(map->locations().size(), shown);
    EXPECT_EQ(map->trackOverlays().size(), lines);
}

// A live map opened after the last fix (the run has ended, recording goes on): the speed and
// pace of what was recorded show at once, and the altitude button, of no use live, looks off.
TEST_F(WkMapControllerTest, ALiveMapAfterTheRunShowsItsSpeedAndAnAltitudeButtonThatLooksOff) {
    makeContext(ui::DeviceProfile::phone375x667());
    load("walk.gpx");
    ctx->gpsConnect();
    for (int i = 0; i < 60; ++i) {
        feed->replay();
        ctx->loop().advance(1);
    }
    present(std::make_shared<WkMapController>(ctx->context(), 0.0), 1);
    ctx->loop().advance(5);
    for (const char* name : {"lblSpd", "lblPace"}) {
        const std::string text = find<ui::Label>(name).text();
        EXPECT_TRUE(!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
            << name << ": " << text;
    }
    // The pace reads as the totals lines write it, per unit of distance: no "m's\"" key.
    const std::string paceUnit = find<ui::Label>("lblPaceUnit").text();
    EXPECT_TRUE(paceUnit == fnd::localized("kminS") || paceUnit == fnd::localized("miinS"))
        << paceUnit;
    const auto& altitude = find<ui::Button>("btnAltitude");
    EXPECT_FALSE(altitude.isEnabled());
    EXPECT_LT(altitude.alpha(), 0.5);
    expectCleanLayout("live, after the run");
}

// The information button shows the statistics' explanation in a popover pointing up at it.
TEST_F(WkMapControllerTest, InformationButtonShowsTheExplanation) {
    makeContext(ui::DeviceProfile::phone375x667());
    present(std::make_shared<WkMapController>(ctx->context(), straightKilometre()), 0);
    ASSERT_TRUE(tap("btnInfo")) << ctx->driver().lastError();
    const auto popovers = ctx->driver().findAll<ui::PopoverView>();
    ASSERT_EQ(popovers.size(), 1u);
    EXPECT_EQ(popovers[0]->arrowDirection(), ui::PopoverView::ArrowUp);
    ASSERT_TRUE(ctx->driver().tapAt(gfx::Point{20, 600}));
    ctx->driver().settle();
    EXPECT_TRUE(ctx->driver().findAll<ui::PopoverView>().empty());
}
