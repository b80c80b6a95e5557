#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Headless Chromium driven through chromedriver for the length of a test: the few W3C WebDriver
// commands the display's browser tests need. The driver process is ended (and waited for) when
// the session goes.
class WebDriverSession {
  public:
    struct Options {
        // Device pixels per CSS pixel of the browser.
        double scale = 1;
        int windowWidth = 600;
        int windowHeight = 900;
    };

    // Whether chromium and chromedriver are installed.
    static bool available();

    // Starts chromedriver (its log and the browser's profile under `folder`) and a browser.
    WebDriverSession(const std::filesystem::path& folder, const Options& options);
    ~WebDriverSession();
    WebDriverSession(const WebDriverSession&) = delete;
    WebDriverSession& operator=(const WebDriverSession&) = delete;

    // Whether the browser came up.
    bool started() const { return !session_.empty(); }

    bool navigate(const std::string& url);
    // The element's id, or empty when no element matches.
    std::string find(const std::string& css);
    bool click(const std::string& element);
    // A mouse press and release at a point of the page's viewport (CSS pixels).
    bool tapAt(double x, double y);
    // The value the script returns (null on an error).
    nlohmann::json execute(const std::string& script);
    // A screenshot of the page's viewport, or of one element; empty on an error.
    std::string screenshotPng();
    std::string elementScreenshotPng(const std::string& element);

  private:
    // The reply of a successful command; nullopt on a transport error or a WebDriver error.
    std::optional<nlohmann::json> call(const std::string& method, const std::string& path,
                                       const nlohmann::json& body);
    bool waitReady(std::chrono::seconds limit);
    bool newSession(const std::filesystem::path& profile, const Options& options);

    pid_t pid_ = 0;
    std::unique_ptr<httplib::Client> http_;
    std::string session_;
};
