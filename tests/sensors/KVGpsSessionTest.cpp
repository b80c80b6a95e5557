#include "Classes/sensors/KVGpsSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "Classes/entities/GpsCombo.h"
#include "Classes/sensors/KVGpsHeader.h"
#include "Classes/ui/KVImages.h"
#include "Platform/graphics/Image.h"
#include "Platform/location/GpxTrack.h"
#include "Platform/location/LocationFeed.h"
#include "Platform/location/LocationManager.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "tests/support/FixtureText.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A header's GPS half as the header builds it: the seven parts by tag, the signal picture
// narrower than 120 points.
std::shared_ptr<ui::View> gpsHeaderView() {
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 48});
    auto add = [&](std::shared_ptr<ui::View> v, int tag) {
        v->setTag(tag);
        view->addSubview(v);
    };
    add(std::make_shared<ui::ImageView>(gfx::Rect{165, 4, 152, 40}), KVGpsHeader::kBgnd);
    add(std::make_shared<ui::Label>(gfx::Rect{165, 4, 40, 40}), KVGpsHeader::kCaption);
    add(std::make_shared<ui::Label>(gfx::Rect{203, 4, 80, 40}), KVGpsHeader::kState);
    add(std::make_shared<ui::Button>(gfx::Rect{215, 4, 52, 40}), KVGpsHeader::kConnect);
    add(std::make_shared<ui::Button>(gfx::Rect{205, 6, 57, 36}), KVGpsHeader::kSignal);
    add(std::make_shared<ui::Button>(gfx::Rect{265, 6, 50, 36}), KVGpsHeader::kDisconnect);
    add(std::make_shared<ui::Button>(gfx::Rect{274, 4, 45, 40}), KVGpsHeader::kInfo);
    return view;
}

class KVGpsSessionTest : public ::testing::Test {
  protected:
    KVGpsSessionTest() : ctx(KV_BUNDLE_DIR) {
        ctx.gps = true;
        ctx.prefs.gpsOn = true;
        header = gpsHeaderView();
    }
    ~KVGpsSessionTest() override {
        feed.reset();
        ctx.loop().runUntilIdle();
    }
    KVGpsSession& gps() { return ctx.gpsSession(); }
    ui::View* part(int tag) { return header->viewWithTag(tag); }
    std::string stateText() {
        return dynamic_cast<ui::Label*>(part(KVGpsHeader::kState))->attributedText().plainText();
    }
    std::string caption() {
        auto* l = dynamic_cast<ui::Label*>(part(KVGpsHeader::kCaption));
        return l->attributedText().empty() ? l->text() : l->attributedText().plainText();
    }
    // Walks the fixture through the feed while recording, to its end.
    void record(const std::string& fixture) {
        feed.reset();
        feed = std::make_unique<loc::LocationFeed>(ctx.locationService);
        auto answer = feed->prepare({{"action", "load"},
                                     {"name", fixture},
                                     {"text", kvtest::fixtureText("sensors/" + fixture)}});
        ASSERT_TRUE(answer.accepted()) << answer.error;
        answer.apply();
        ctx.gpsConnect();
        while (feed->replay()) ctx.loop().advance(1);
        ctx.gpsDisconnect();
        ctx.loop().runUntilIdle();
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<ui::View> header;
    std::unique_ptr<loc::LocationFeed> feed;
};

}  // namespace

TEST_F(KVGpsSessionTest, PermissionDecidesWhetherUpdatesStart) {
    // Allowed: updates start at once, and no screen is told.
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    ctx.loop().runUntilIdle();
    ctx.gpsConnect();
    ASSERT_TRUE(ctx.gpsActive());
    EXPECT_TRUE(gps().locationManager()->updating());
    EXPECT_EQ(gps().locationManager()->activityType, loc::LocationManager::ActivityType::Fitness);
    EXPECT_FALSE(gps().locationManager()->pausesLocationUpdatesAutomatically);
    ctx.loop().runUntilIdle();
    EXPECT_FALSE(ctx.called("gpsStateChanged"));
    ctx.gpsDisconnect();
    ctx.loop().runUntilIdle();
    EXPECT_FALSE(ctx.gpsActive());
    EXPECT_TRUE(ctx.called("gpsStateChanged"));

    // Refused: the manager goes and the header says why.
    ctx.locationService.setStatus(loc::AuthorizationStatus::Denied);
    ctx.gpsConnect();
    EXPECT_FALSE(ctx.gpsActive());
    ctx.gpsShowStateInView(*header);
    EXPECT_EQ(stateText(), "GPS is not recording\nLocation access is not allowed for this app");
    EXPECT_TRUE(part(KVGpsHeader::kConnect)->isHidden());
    EXPECT_EQ(part(KVGpsHeader::kState)->frame().height, 40);

    // Services off: no manager at all, and the powered-off text.
    ctx.locationService.setServicesEnabled(false);
    ctx.gpsConnect();
    EXPECT_FALSE(ctx.gpsActive());
    ctx.gpsShowStateInView(*header);
    EXPECT_EQ(stateText(), "GPS is not recording\nLocation services are turned off");
}

// Location services switched in the settings: a refused or a recording GPS shows that they are
// off, and back on it shows what the permission allows; nothing records by itself.
TEST_F(KVGpsSessionTest, TheShownStateFollowsLocationServicesSwitched) {
    const std::string off = "GPS is not recording\nLocation services are turned off";
    const struct {
        loc::AuthorizationStatus permission;
        std::string shownBack;
    } cases[] = {
        {loc::AuthorizationStatus::Denied,
         "GPS is not recording\nLocation access is not allowed for this app"},
        {loc::AuthorizationStatus::AuthorizedAlways, "GPS is not recording"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownBack);
        ctx.locationService.setStatus(c.permission);
        ctx.gpsConnect();
        ctx.loop().runUntilIdle();
        ctx.clearCalls();
        ctx.locationService.setServicesEnabled(false);
        ctx.loop().runUntilIdle();
        EXPECT_TRUE(ctx.called("gpsStateChanged"));
        EXPECT_FALSE(ctx.gpsActive());
        ctx.gpsShowStateInView(*header);
        EXPECT_EQ(stateText(), off);

        ctx.clearCalls();
        ctx.locationService.setServicesEnabled(true);
        ctx.loop().runUntilIdle();
        EXPECT_TRUE(ctx.called("gpsStateChanged"));
        EXPECT_FALSE(ctx.gpsActive());
        ctx.gpsShowStateInView(*header);
        EXPECT_EQ(stateText(), c.shownBack);
    }
}

TEST_F(KVGpsSessionTest, NotAskedYetAsksAndStartsOnTheAnswer) {
    ctx.gpsConnect();
    ASSERT_TRUE(ctx.gpsActive());  // connected while the question is open
    EXPECT_FALSE(gps().locationManager()->updating());
    ctx.loop().runUntilIdle();
    EXPECT_TRUE(gps().locationManager()->updating());
    EXPECT_TRUE(ctx.called("gpsStateChanged"));
    EXPECT_EQ(ctx.locationService.status(), loc::AuthorizationStatus::AuthorizedAlways);

    ctx.clearCalls();
    ctx.locationService.setStatus(loc::AuthorizationStatus::Denied);  // taken back in settings
    ctx.loop().runUntilIdle();
    EXPECT_FALSE(ctx.gpsActive());
    EXPECT_TRUE(ctx.called("gpsStateChanged"));
}

TEST_F(KVGpsSessionTest, FixturesRecordIntoTheStoreAndLoadBackWhole) {
    const struct {
        const char* file;
        double meters;
    } cases[] = {{"run-5km.gpx", 5000}, {"walk.gpx", 1680}};
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    for (const auto& c : cases) {
        auto live = std::make_shared<GpsCombo>();
        ctx.setGpsComboToGraph(live);
        ctx.loop().advance(30);  // the recording before ends earlier
        const double start = ctx.loop().now();
        record(c.file);
        GpsCombo stored;
        ctx.gpsCombo(&stored, start, ctx.loop().now() + 1);
        EXPECT_NEAR(stored.agr().ttlDist(), c.meters, c.meters * 0.04) << c.file;
        // Nothing of the recording before (its last fixes stay in the filter's window), and the
        // first leg from the first fix that passed the gates.
        EXPECT_GE(live->agr().firstTime(), start) << c.file;
        EXPECT_LE(live->agr().firstTime(), start + 1) << c.file;
        // The live track took every batch as it was stored.
        EXPECT_NEAR(live->agr().ttlDist(), stored.agr().ttlDist(), 1) << c.file;
        EXPECT_GT(ctx.callsNamed("gpsValueChanged").size(), 100u) << c.file;
    }
}

// The program started again after a kill: the track stored before reads back before (and
// without) any connection of the new run, as a log taken up again computes its distance from it.
TEST_F(KVGpsSessionTest, AStoredTrackReadsBackInARunThatNeverConnected) {
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    const double start = ctx.loop().now();
    record("walk.gpx");
    KVGpsSession restarted(ctx, ctx.locationService, ctx.pathDbRoot(), KV_BUNDLE_DIR);
    GpsCombo stored;
    restarted.gpsCombo(&stored, start, ctx.loop().now() + 1);
    EXPECT_NEAR(stored.agr().ttlDist(), 1680, 1680 * 0.04);
    EXPECT_FALSE(restarted.gpsActive());
}

// Sparse or fast fixes, as bike computers and watches record them: the stored track keeps the
// length of what was run from the first fix, over rows and segments.
TEST_F(KVGpsSessionTest, SparseFixesStoreTheLengthRun) {
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    for (const char* file : {"ride-10s.gpx", "ride-3s-two-segments.gpx"}) {
        SCOPED_TRACE(file);
        const auto parsed =
            loc::GpxTrack::parse(kvtest::fixtureText(std::string("sensors/") + file));
        const auto& points = std::get<loc::GpxTrack>(parsed).points;
        double run = 0;
        for (size_t i = 1; i < points.size(); ++i)
            run += GpsCombo::metersFromLat(points[i - 1].latitude, points[i - 1].longitude,
                                           points[i].latitude, points[i].longitude, 0);
        auto live = std::make_shared<GpsCombo>();
        ctx.setGpsComboToGraph(live);
        ctx.loop().advance(30);
        const double start = ctx.loop().now();
        record(file);
        GpsCombo stored;
        ctx.gpsCombo(&stored, start, ctx.loop().now() + 1);
        EXPECT_NEAR(stored.agr().ttlDist(), run, run * 0.02);
        EXPECT_NEAR(live->agr().ttlDist(), stored.agr().ttlDist(), 1);
    }
}

// A program killed mid-run (no disconnection, nothing stored at its end) keeps the track up to
// about ten seconds before the kill, whenever it comes.
TEST_F(KVGpsSessionTest, AKillMidRunLosesAtMostTenSecondsOfTrack) {
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    feed = std::make_unique<loc::LocationFeed>(ctx.locationService);
    auto answer = feed->prepare({{"action", "load"},
                                 {"name", "run-5km.gpx"},
                                 {"text", kvtest::fixtureText("sensors/run-5km.gpx")}});
    ASSERT_TRUE(answer.accepted()) << answer.error;
    answer.apply();
    ctx.gpsConnect();
    const double start = ctx.loop().now();
    double worst = 0;
    for (int s = 0; s < 240 && feed->replay(); ++s) {
        ctx.loop().advance(1);
        GpsCombo stored;
        ctx.gpsCombo(&stored, start - 1, ctx.loop().now() + 1);
        const double upTo = stored.agr().count() > 0 ? stored.agr().lastTime() : start;
        worst = std::max(worst, ctx.loop().now() - upTo);
    }
    EXPECT_LE(worst, 10);
    EXPECT_GT(worst, 0);
}

// A recording too short to fill the filter's window still stores each fix that arrived.
TEST_F(KVGpsSessionTest, AFewFixesAreStoredWhole) {
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    for (int count : {1, 3, 4}) {
        SCOPED_TRACE(count);
        ctx.gpsConnect();
        const double t0 = ctx.loop().now() + 10;
        std::vector<loc::Location> fixes;
        for (int i = 0; i < count; ++i)
            fixes.push_back({t0 + 10 * i, 48, 11 + i * 1e-3, 500, 5, 10, 7});
        ctx.locationService.deliver(fixes);
        ctx.loop().runUntilIdle();
        ctx.gpsDisconnect();
        GpsCombo stored;
        ctx.gpsCombo(&stored, t0, t0 + 100);
        EXPECT_EQ(stored.locationsFromTime(0, 0).size(), static_cast<size_t>(count));
        ctx.loop().advance(200);
    }
}

TEST_F(KVGpsSessionTest, DisconnectingStoresTheMeanOfWaitingMedoids) {
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    ctx.gpsConnect();
    const double t0 = ctx.loop().now() + 10;
    std::vector<loc::Location> fixes;
    for (int i = 0; i < 6; ++i) fixes.push_back({t0 + i, 48 + i * 1e-5, 11, 500, 5, 10, 1});
    ctx.locationService.deliver(fixes);
    ctx.loop().runUntilIdle();
    ASSERT_EQ(gps().filter().gpsValsToSaveNew().size(), 2u);  // medoids at t0 + 2 and t0 + 3
    ctx.gpsDisconnect();
    // Their mean, and the fixes before and after them: the track from its first fix to its last.
    GpsCombo stored;
    ctx.gpsCombo(&stored, t0, t0 + 10);
    EXPECT_DOUBLE_EQ(stored.agr().firstTime(), t0);
    EXPECT_DOUBLE_EQ(stored.agr().lastTime(), t0 + 5);
}

TEST_F(KVGpsSessionTest, HeaderShowsNothingWhenGpsIsNotOffered) {
    for (const auto& [devGps, on] : {std::pair{false, true}, {true, false}}) {
        ctx.gps = devGps;
        ctx.prefs.gpsOn = on;
        for (int tag : {201, 202, 204, 205, 206, 207, 208}) part(tag)->setHidden(false);
        ctx.gpsShowStateInView(*header);
        for (int tag : {201, 202, 204, 205, 206, 207, 208})
            EXPECT_TRUE(part(tag)->isHidden()) << tag;
    }
}

TEST_F(KVGpsSessionTest, HeaderShowsSpeedAndStepsTheSignalPicture) {
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    ctx.gpsConnect();
    ctx.gpsShowStateInView(*header);
    EXPECT_FALSE(part(KVGpsHeader::kDisconnect)->isHidden());
    EXPECT_TRUE(part(KVGpsHeader::kConnect)->isHidden());
    EXPECT_TRUE(part(KVGpsHeader::kSignal)->isHidden());  // no fix yet
    ctx.gpsShowValsInView(*header, 1);
    EXPECT_EQ(caption(), "GPS");

    const double t = ctx.loop().now() + 10;
    ctx.loop().advance(10);
    ctx.locationService.deliver({{t, 48, 11, 500, 5, 10, 10}});
    ctx.loop().runUntilIdle();
    ctx.gpsShowValsInView(*header, 1);
    EXPECT_EQ(caption(), "36.0\nkm/h");
    ctx.gpsShowValsInView(*header, 0);
    EXPECT_EQ(caption(), "22.4\nmph");
    auto* signal = part(KVGpsHeader::kSignal);
    EXPECT_FALSE(signal->isHidden());
    ctx.gpsShowStateInView(*header);
    EXPECT_FALSE(signal->isHidden());  // fresh: a fix less than 5 s old
    ctx.loop().advance(5);
    ctx.gpsShowStateInView(*header);
    EXPECT_TRUE(signal->isHidden());
}

TEST_F(KVGpsSessionTest, FreshFixesStepTheSignalPictureInItsWidthsForm) {
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    ctx.gpsConnect();
    ctx.loop().advance(10);
    ctx.locationService.deliver({{ctx.loop().now(), 48, 11, 500, 5, 10, 2}});
    ctx.loop().runUntilIdle();
    auto* signal = dynamic_cast<ui::Button*>(part(KVGpsHeader::kSignal));
    KVGpsHeader gpsHalf;
    std::vector<int> steps;
    for (int i = 0; i < 5; ++i) {
        gpsHalf.gpsShowValsInView(*header, gps(), nullptr, 1, ctx.loop().now());
        steps.push_back(gpsHalf.gpsPicNum());
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 1, 2}));
    const auto shown = signal->image(ui::StateNormal);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size().width, KVImages::named("BPicGPS2s.png")->size().width);
    signal->setFrame({165, 6, 130, 36});
    gpsHalf.gpsShowValsInView(*header, gps(), nullptr, 1, ctx.loop().now());
    EXPECT_EQ(signal->image(ui::StateNormal)->size().width,
              KVImages::named("BPicGPS3.png")->size().width);
    // No longer fresh: the picture stays.
    gpsHalf.gpsShowValsInView(*header, gps(), nullptr, 1, ctx.loop().now() + 5);
    EXPECT_EQ(gpsHalf.gpsPicNum(), 3);
}

// The program stopping while points wait loses none of them.
TEST_F(KVGpsSessionTest, TeardownStoresWhatWaits) {
    kvtest::TempDir docs;
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    {
        KVGpsSession session(ctx, ctx.locationService, docs.path(), KV_BUNDLE_DIR);
        session.gpsConnect();
        const double t0 = ctx.loop().now() + 10;
        std::vector<loc::Location> fixes;
        for (int i = 0; i < 8; ++i) fixes.push_back({t0 + i, 48 + i * 1e-5, 11, 500, 5, 10, 1});
        ctx.locationService.deliver(fixes);
        ctx.loop().runUntilIdle();
        ASSERT_FALSE(session.filter().gpsValsRaw().empty());
    }
    EXPECT_EQ(
        kvtest::storedRows((docs.path() / "gps.db3").string(), "SELECT dtstart FROM gps").size(),
        1u);
}
