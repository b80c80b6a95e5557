/*
 * Checks that JSON commands given to the location feed reach a location manager and its delegate:
 * permission answers, loaded tracks and the services switch. Each command is first prepared, which
 * can refuse it, and only then applied to the simulated service that the manager listens to. The
 * clock and the run loop are manual, so tests decide when time passes and can count deliveries
 * second by second.
 */
#include "Platform/location/LocationFeed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/location/LocationManager.h"
#include "Platform/location/LocationManagerDelegate.h"
#include "Platform/location/SimulatedLocationService.h"
#include "Platform/location/TrackReplay.h"

namespace {

// Records what each callback brings, in order. Locations are kept in the batches they came in, so
// a test can tell one call with two points from two calls with one.
class RecordingLocationDelegate : public loc::LocationManagerDelegate {
  public:
    void didUpdateLocations(loc::LocationManager&, const std::vector<loc::Location>& l) override {
        deliveries.push_back(l);
    }
    void didChangeAuthorizationStatus(loc::LocationManager&, loc::AuthorizationStatus s) override {
        statuses.push_back(s);
    }
    void didFailWithError(loc::LocationManager&, const std::string& e) override {
        errors.push_back(e);
    }
    std::vector<std::vector<loc::Location>> deliveries;
    std::vector<loc::AuthorizationStatus> statuses;
    std::vector<std::string> errors;
};

// Three points a second apart, then one 2.5 s later.
const char* kShortGpx =
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>Short</name><trkseg>"
    "<trkpt lat=\"48\" lon=\"11\"><time>2026-03-01T07:00:00Z</time></trkpt>"
    "<trkpt lat=\"48.00001\" lon=\"11\"><time>2026-03-01T07:00:01Z</time></trkpt>"
    "<trkpt lat=\"48.00002\" lon=\"11\"><time>2026-03-01T07:00:02Z</time></trkpt>"
    "<trkpt lat=\"48.00003\" lon=\"11\"><time>2026-03-01T07:00:04.5Z</time></trkpt>"
    "</trkseg></trk></gpx>";

class LocationFeedTest : public ::testing::Test {
  protected:
    LocationFeedTest() : clock(1000), loop(clock), feed(service) { fnd::setMainLoop(&loop); }
    // The manager goes first, then work still queued runs while the service and the feed exist.
    // The main loop is cleared last, or it would point to a destroyed loop.
    ~LocationFeedTest() override {
        manager.reset();
        loop.runUntilIdle();
        fnd::setMainLoop(nullptr);
    }
    // Returns the error of a refused command, which is not applied, or nothing once an accepted
    // one has been applied and the loop has run idle. So ASSERT_FALSE around a call means that the
    // command was accepted.
    std::optional<std::string> send(nlohmann::json request) {
        auto answer = feed.prepare(request);
        if (!answer.accepted()) return answer.error;
        answer.apply();
        loop.runUntilIdle();
        return std::nullopt;
    }
    // Not done in the constructor, so that a test can send commands while there is no manager yet.
    void makeManager() {
        manager = std::make_unique<loc::LocationManager>(service);
        manager->setDelegate(&delegate);
    }

    // Declared in order of need: the loop takes the clock, and the feed takes the service.
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    loc::SimulatedLocationService service;
    loc::LocationFeed feed;
    RecordingLocationDelegate delegate;
    std::unique_ptr<loc::LocationManager> manager;
};

}  // namespace

TEST_F(LocationFeedTest, AskingForPermissionAnswersOnTheLoopWithTheSetAnswer) {
    // The answer is set in advance; it is given only when the manager asks.
    ASSERT_FALSE(send({{"action", "permission"}, {"answer", "denied"}}));
    makeManager();
    manager->requestAlwaysAuthorization();
    EXPECT_TRUE(delegate.statuses.empty());  // never from within the call
    loop.runUntilIdle();
    EXPECT_EQ(delegate.statuses, std::vector{loc::AuthorizationStatus::Denied});
    // Once answered, the person changes it in the settings: the manager hears at once.
    ASSERT_FALSE(send({{"action", "permission"}, {"answer", "always"}}));
    EXPECT_EQ(delegate.statuses.back(), loc::AuthorizationStatus::AuthorizedAlways);
    // True here means an error came back: the answer is not one of the known ones.
    EXPECT_TRUE(send({{"action", "permission"}, {"answer", "sometimes"}}));
}

TEST_F(LocationFeedTest, TrackWalksFromTheStartOfUpdatesOnceASecond) {
    service.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    ASSERT_FALSE(send({{"action", "load"}, {"name", "short.gpx"}, {"text", kShortGpx}}));
    ASSERT_NE(feed.replay(), nullptr);
    loop.advance(30);  // nobody listens yet: the track waits
    EXPECT_FALSE(feed.replay()->started());
    makeManager();
    manager->startUpdatingLocation();
    // The dates in the file do not matter, only the distances between them. Counted from here, the
    // points fall due at 0, 1, 2 and 4.5 seconds.
    const double start = loop.now();
    loop.advance(1);
    ASSERT_EQ(delegate.deliveries.size(), 1u);
    EXPECT_EQ(delegate.deliveries[0].size(), 2u);  // offsets 0 and 1
    EXPECT_DOUBLE_EQ(delegate.deliveries[0][1].timestamp, start + 1);
    // Of the seconds 2, 3 and 4 only the first has a point due, which makes one more delivery.
    loop.advance(3);
    EXPECT_EQ(delegate.deliveries.size(), 2u);  // seconds with nothing due send nothing
    loop.advance(1);
    ASSERT_EQ(delegate.deliveries.size(), 3u);
    // The point due at 4.5 goes out with the tick at 5 but keeps its own time.
    EXPECT_DOUBLE_EQ(delegate.deliveries[2][0].timestamp, start + 4.5);
    EXPECT_GT(delegate.deliveries[2][0].speed, 0);
    EXPECT_EQ(feed.replay(), nullptr);  // played to its end
    EXPECT_TRUE(feed.describe()["items"].empty());
}

TEST_F(LocationFeedTest, RefusedFileChangesNothingAndServicesOffEndUpdates) {
    service.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    ASSERT_FALSE(send({{"action", "load"}, {"name", "short.gpx"}, {"text", kShortGpx}}));
    // Kept only to compare addresses: the refused file must leave the very same replay in place.
    const auto* walking = feed.replay();
    const auto refused = send({{"action", "load"}, {"name", "bad.gpx"}, {"text", "<kml/>"}});
    ASSERT_TRUE(refused);
    // The message starts with the name sent along with the file, followed by the parser's own
    // fault.
    EXPECT_EQ(*refused, "bad.gpx: line 1: not a GPX file");
    EXPECT_EQ(feed.replay(), walking);
    makeManager();
    manager->startUpdatingLocation();
    EXPECT_TRUE(manager->updating());
    ASSERT_FALSE(send({{"action", "services"}, {"on", false}}));
    EXPECT_FALSE(manager->updating());
    manager->startUpdatingLocation();  // asks in vain
    loop.advance(5);
    // A track is loaded and 5 seconds are longer than its 4.5, so it is the switched-off services
    // that keep the points back.
    EXPECT_TRUE(delegate.deliveries.empty());
}
