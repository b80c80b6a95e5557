/*
 * Drives the heart-rate feed the way the display's web page does: a JSON event is posted over
 * HTTP, the display passes it to the registered feed, and the feed changes a simulated radio. The
 * tests then compare the HTTP answer, the radio's devices and the tree that the page would show.
 * The fixture joins these parts before each test and separates them afterwards.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/bluetooth/StrapFeed.h"
#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/foundation/DeviceFile.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "tests/support/FixtureText.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/ui/UiTest.h"

namespace {

using nlohmann::json;

// The display of a running window with the heart-rate feed registered, as the program has it.
class StrapFeedDisplayTest : public UiTest {
  protected:
    // The feed is registered before the display starts. Port 0 lets the system choose a free port,
    // which send() later asks the display for.
    void SetUp() override {
        fnd::DeviceFeeds::shared().add(bt::StrapFeed::kName, feed);
        window->setRootViewController(std::make_shared<ui::ViewController>());
        driver->settle();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    // Runs in the reverse order: the client goes before the display it was made from. The feed
    // registry is shared by the process, so this test's feed must be taken out of it.
    void TearDown() override {
        client.reset();
        display.stop();
        fnd::DeviceFeeds::shared().remove(bt::StrapFeed::kName);
    }

    // Builds the event for choosing a strap file; the file's text travels inside the JSON, not as
    // a path.
    json load(const std::string& name, const std::string& text) {
        return {{"type", "device"},
                {"feed", "heart-rate"},
                {"action", "load"},
                {"name", name},
                {"text", text}};
    }
    // The answer's status and text, as the page reads them.
    std::pair<int, std::string> send(const json& event) {
        httplib::Client http("127.0.0.1", display.port());
        auto res =
            http.Post(("/" + display.token() + "/input").c_str(), event.dump(), "application/json");
        // Runs what the request left on the loop, so that the checks after send() see its effect.
        loop.runUntilIdle();
        // Without any HTTP response the result is status 0 and an empty body, which matches none
        // of the expected codes.
        return res ? std::pair(res->status, res->body) : std::pair(0, std::string());
    }

    // The feed is constructed from the radio, so the radio has to be declared first; it is then
    // also destroyed last.
    bt::SimulatedRadio radio;
    std::shared_ptr<bt::StrapFeed> feed = std::make_shared<bt::StrapFeed>(radio, loop);
    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(StrapFeedDisplayTest, AStrapFilePostedThroughTheDisplayAdvertisesInTheRadio) {
    EXPECT_EQ(
        send(load("intervals-20min.strap", kvtest::fixtureText("sensors/intervals-20min.strap")))
            .first,
        204);
    const auto devices = radio.devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].device.name, "Polar H10 7A1C2E90");
    // 180D is the Bluetooth service number for heart rate.
    EXPECT_TRUE(devices[0].device.services.count("180D"));
    // The page's Devices panel lists it with its button.
    const json tree = client->tree();
    ASSERT_EQ(tree["devices"].size(), 1u) << tree["devices"].dump();
    const json& hr = tree["devices"][0];
    EXPECT_EQ(hr["feed"], "heart-rate");
    ASSERT_EQ(hr["items"].size(), 1u);
    EXPECT_NE(hr["items"][0]["text"].get<std::string>().find("advertising"), std::string::npos);

    // Its "Out of range" button takes it away; the radio's button turns the radio off.
    json out = hr["items"][0]["buttons"][0]["request"];
    out["type"] = "device";
    out["feed"] = "heart-rate";
    EXPECT_EQ(send(out).first, 204);
    EXPECT_TRUE(radio.devices().empty());
    json power = hr["buttons"][0]["request"];
    power["type"] = "device";
    power["feed"] = "heart-rate";
    EXPECT_EQ(send(power).first, 204);
    EXPECT_EQ(radio.state(), bt::ManagerState::PoweredOff);
}

TEST_F(StrapFeedDisplayTest, ABadFileIsAnsweredWith400AndItsLineAndChangesNothing) {
    const std::string text =
        "name: Strap\nidentifier: 0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41\n0 00 48\n1 00 ZZ\n";
    const auto [status, body] = send(load("bad.strap", text));
    EXPECT_EQ(status, 400);
    EXPECT_NE(body.find("bad.strap: line 4"), std::string::npos) << body;
    EXPECT_TRUE(radio.devices().empty());
    // This fixture registers no "gps" feed, and the event has no name or text either.
    EXPECT_EQ(send({{"type", "device"}, {"feed", "gps"}, {"action", "load"}}).first, 400);

    // A file past the bound is refused from its size, before its lines are read.
    EXPECT_EQ(fnd::DeviceFeeds::shared().apply(
                  load("big.strap", text + std::string(fnd::DeviceFile::kMaxBytes, ' '))),
              "big.strap: the file is larger than 16 MB");
    EXPECT_TRUE(radio.devices().empty());
}

}  // namespace
