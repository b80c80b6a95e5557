#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"

extern char** environ;

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kDriver = "/usr/bin/chromedriver";
constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

// A port that was free a moment ago, for chromedriver to listen on.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}

// chromedriver for the length of a test; ended (and waited for) when the object goes.
class DriverProcess {
  public:
    DriverProcess(int port, const std::filesystem::path& log) {
        const std::string portArg = "--port=" + std::to_string(port);
        const std::string logArg = "--log-path=" + log.string();
        std::vector<char*> argv = {const_cast<char*>(kDriver), const_cast<char*>(portArg.c_str()),
                                   const_cast<char*>(logArg.c_str()), nullptr};
        if (posix_spawn(&pid_, kDriver, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    }
    ~DriverProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    bool started() const { return pid_ > 0; }

  private:
    pid_t pid_ = 0;
};

// The few W3C WebDriver commands the test needs.
class WebDriver {
  public:
    explicit WebDriver(int port) : http_("127.0.0.1", port) {
        http_.set_read_timeout(30, 0);
        http_.set_connection_timeout(1, 0);
    }

    bool waitReady(std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            auto res = http_.Get("/status");
            if (res && res->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool newSession(const std::filesystem::path& profile) {
        const json args = {"--headless",
                           "--no-sandbox",
                           "--disable-gpu",
                           "--disable-dev-shm-usage",
                           "--disable-quic",
                           "--no-first-run",
                           "--disable-background-networking",
                           "--disable-component-update",
                           "--disable-sync",
                           "--window-size=600,900",
                           "--user-data-dir=" + profile.string()};
        const json caps = {{"capabilities",
                            {{"alwaysMatch",
                              {{"browserName", "chrome"},
                               {"goog:chromeOptions", {{"binary", kChromium}, {"args", args}}}}}}}};
        auto reply = call("POST", "/session", caps);
        if (!reply || !(*reply)["value"].contains("sessionId")) return false;
        session_ = "/session/" + (*reply)["value"]["sessionId"].get<std::string>();
        return true;
    }
    ~WebDriver() {
        if (!session_.empty()) call("DELETE", session_, nullptr);
    }

    bool navigate(const std::string& url) {
        return call("POST", session_ + "/url", {{"url", url}}).has_value();
    }
    // The element's id, or empty when no element matches.
    std::string find(const std::string& css) {
        auto reply =
            call("POST", session_ + "/element", {{"using", "css selector"}, {"value", css}});
        if (!reply || !(*reply)["value"].contains(kElementKey)) return {};
        return (*reply)["value"][kElementKey].get<std::string>();
    }
    bool click(const std::string& element) {
        return call("POST", session_ + "/element/" + element + "/click", json::object())
            .has_value();
    }
    std::string screenshotPng() {
        auto reply = call("GET", session_ + "/screenshot", nullptr);
        if (!reply || !(*reply)["value"].is_string()) return {};
        const auto b64 = (*reply)["value"].get<std::string>();
        std::string png(b64.size() / 4 * 3, '\0');
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(png.data()),
                                      reinterpret_cast<const unsigned char*>(b64.data()),
                                      static_cast<int>(b64.size()));
        if (n < 0) return {};
        size_t pad = 0;
        while (pad < 2 && pad < b64.size() && b64[b64.size() - 1 - pad] == '=') ++pad;
        png.resize(static_cast<size_t>(n) - pad);
        return png;
    }

  private:
    // The reply of a successful command; nullopt on a transport error or a WebDriver error.
    std::optional<json> call(const std::string& method, const std::string& path, const json& body) {
        httplib::Result res = method == "GET" ? http_.Get(path.c_str())
                              : method == "DELETE"
                                  ? http_.Delete(path.c_str())
                                  : http_.Post(path.c_str(), body.dump(), "application/json");
        if (!res || res->status != 200) return std::nullopt;
        auto reply = json::parse(res->body, nullptr, false);
        if (reply.is_discarded() || !reply.contains("value")) return std::nullopt;
        return reply;
    }

    httplib::Client http_;
    std::string session_;
};

class DisplayBrowserTest : public MyAppTest {
  protected:
    // Runs the application's loop (deferred work, the display's timer) until `done` holds or
    // the time is up; the browser works meanwhile in its own processes.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            loop.advance(0.1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Pictures for a person to look at, in the build folder.
    static void save(const std::string& png, const std::string& name) {
        std::ofstream(std::filesystem::path(KV_BUILD_DIR) / name, std::ios::binary) << png;
    }
};

TEST_F(DisplayBrowserTest, ClickingTheCalculatorsButtonInTheBrowserShowsTheNextScreen) {
    if (!std::filesystem::exists(kChromium) || !std::filesystem::exists(kDriver))
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    ASSERT_TRUE(launch());
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));

    const int port = freePort();
    ASSERT_NE(port, 0);
    DriverProcess process(port, docs / "chromedriver.log");
    ASSERT_TRUE(process.started());
    WebDriver browser(port);
    ASSERT_TRUE(browser.waitReady(std::chrono::seconds(15)));
    ASSERT_TRUE(browser.newSession(docs / "profile"));
    ASSERT_TRUE(browser.navigate(display.address()));

    std::string button;
    ASSERT_TRUE(runUntil([&] { return !(button = browser.find("[data-name='btnXCalc']")).empty(); },
                         std::chrono::seconds(15)));
    save(browser.screenshotPng(), "display-browser-home.png");
    ASSERT_TRUE(browser.click(button));
    EXPECT_TRUE(runUntil(
        [&] {
            return app->navController()->topViewController() != app->homeController() &&
                   browser.find("[data-name='btnXCalc']").empty();
        },
        std::chrono::seconds(15)));

    const std::string png = browser.screenshotPng();
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
    save(png, "display-browser.png");
    display.stop();
}

}  // namespace
