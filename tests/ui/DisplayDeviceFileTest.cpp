/*
 * Posts files to a running display over HTTP and checks what reaches the device feed they are
 * meant for. The feed is registered under a name before the display starts, and each post names it
 * together with its action. One test sends a large track through to the feed; the other speaks raw
 * HTTP to see a request refused by its declared length alone.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "Platform/foundation/DeviceFeed.h"
#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/display/DisplayClient.h"

namespace {

using nlohmann::json;

// Takes any file and keeps its size.
class FileFeed : public fnd::DeviceFeed {
  public:
    fnd::DeviceFeedAnswer prepare(const json& request) override {
        // A request without text counts as an empty file, size 0.
        const size_t size = request.value("text", std::string()).size();
        // Preparing stores nothing: the size reaches the feed only when the returned closure is
        // called. The closure holds a plain pointer to the feed, which the fixture keeps alive.
        return {{}, [this, size] { loaded = size; }};
    }
    json describe() const override {
        return {{"title", "Files"}, {"file", {{"label", "Load"}, {"action", "load"}}}};
    }
    size_t loaded = 0;
};

class DisplayDeviceFileTest : public UiTest {
  protected:
    void SetUp() override {
        fnd::DeviceFeeds::shared().add("files", feed);
        window->setRootViewController(std::make_shared<ui::ViewController>());
        driver->settle();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    }
    void TearDown() override {
        // The display stops first, so the feed stays registered for as long as requests can come
        // in.
        display.stop();
        fnd::DeviceFeeds::shared().remove("files");
    }
    // The answer's status and text, as the page reads them.
    std::pair<int, std::string> load(const std::string& text) {
        const json event = {{"type", "device"},
                            {"feed", "files"},
                            {"action", "load"},
                            {"name", "f"},
                            {"text", text}};
        httplib::Client http("127.0.0.1", display.port());
        http.set_write_timeout(60, 0);
        http.set_read_timeout(60, 0);
        auto res =
            http.Post(("/" + display.token() + "/input").c_str(), event.dump(), "application/json");
        // The post has already been answered here; whatever it left for the main loop is done
        // before the caller looks at the feed.
        loop.runUntilIdle();
        // Status 0 stands for no answer at all, with the client's error as the text.
        return res ? std::pair(res->status, res->body)
                   : std::pair(0, "no answer: " + httplib::to_string(res.error()));
    }

    std::shared_ptr<FileFeed> feed = std::make_shared<FileFeed>();
    ui::Display display;
};

// A two-hour track at a fix a second is over a megabyte; the panel takes what the command line
// takes (16 MB, its quotes and line ends escaped).
TEST_F(DisplayDeviceFileTest, ATwoHourTrackGoesThrough) {
    std::string gpx;
    // Each line has 45 bytes, so 46,604 of them give 2,097,180. Escaping four quotes and a line
    // end in each makes 2,330,200 in the request.
    while (gpx.size() < 2 * 1024 * 1024)
        gpx += "<trkpt lat=\"52.5\" lon=\"13.4\"><time/></trkpt>\n";
    const auto [status, body] = load(gpx);
    EXPECT_EQ(status, 204) << body;
    EXPECT_EQ(feed->loaded, gpx.size());
}

// The server answers from the request's length, before its body: the page shows why.
TEST_F(DisplayDeviceFileTest, ARequestOverTheLimitIsRefusedWithItsReason) {
    const int fd = kvtest::connectToLoopback(display.port());
    ASSERT_GE(fd, 0);
    // The header announces 30 MB (31,457,280 bytes) but a single byte of body follows, so an
    // answer can only rest on the length.
    const std::string request = "POST /" + display.token() +
                                "/input HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/json\r\n"
                                "Content-Length: 31457280\r\n\r\n{";
    ASSERT_EQ(send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buf[4096];
    // Reading ends when the server closes the connection (0) or on an error (-1).
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;)
        answer.append(buf, static_cast<size_t>(n));
    close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    EXPECT_NE(answer.find("larger than the display takes"), std::string::npos) << answer;
    EXPECT_EQ(feed->loaded, 0u);
}

}  // namespace
