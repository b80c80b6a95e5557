/*
 * Starts a chromedriver process on a free loopback port, opens one headless browser session
 * through it and turns each method into an HTTP request with a JSON reply. The constructor spawns
 * the driver, polls it until it answers and then asks for the session; if a step fails, the
 * session id stays empty and started() is false. The commands put that id into their paths and go
 * through call(), which reduces each kind of failure to nullopt. The destructor closes the session
 * before it ends the processes.
 */
#include "tests/myapp/WebDriverSession.h"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; posix_spawn gets it so that the driver inherits
// the test's environment.
extern char** environ;

using nlohmann::json;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kDriver = "/usr/bin/chromedriver";
constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

// A port that was free a moment ago, for chromedriver to listen on.
int freePort() {
    // The port in the zeroed address is 0, which makes the kernel choose a free one at bind;
    // getsockname then reads the choice back. A failure at any step gives 0, which the constructor
    // takes as no port.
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

std::string decodeBase64(const std::string& b64) {
    std::string out(b64.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(b64.data()),
                                  static_cast<int>(b64.size()));
    if (n < 0) return {};
    // EVP_DecodeBlock counts the padding as decoded zero bytes, so they are cut off here: "TQ=="
    // decodes to n = 3, pad is 2, and the one byte "M" remains.
    size_t pad = 0;
    while (pad < 2 && pad < b64.size() && b64[b64.size() - 1 - pad] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

}  // namespace

bool WebDriverSession::available() {
    return std::filesystem::exists(kChromium) && std::filesystem::exists(kDriver);
}

WebDriverSession::WebDriverSession(const std::filesystem::path& folder, const Options& options) {
    const int port = freePort();
    if (port == 0) return;
    // The argument strings are named locals because argv holds bare pointers into them, which must
    // stay valid until posix_spawn returns.
    const std::string portArg = "--port=" + std::to_string(port);
    const std::string logArg = "--log-path=" + (folder / "chromedriver.log").string();
    std::vector<char*> argv = {const_cast<char*>(kDriver), const_cast<char*>(portArg.c_str()),
                               const_cast<char*>(logArg.c_str()), nullptr};
    // chromedriver and the browser it starts share a process group of their own, so that a
    // browser whose session never came (a loaded machine) ends with the driver instead of
    // outliving the test and holding its output open.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid, which is what lets the destructor
    // signal the whole group as -pid_.
    posix_spawnattr_setpgroup(&attr, 0);
    const int spawned = posix_spawn(&pid_, kDriver, nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; 0 makes the destructor skip its signals and
        // its wait.
        pid_ = 0;
        return;
    }
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    http_->set_connection_timeout(1, 0);
    // A browser's first start on a loaded machine takes longer than any later command.
    http_->set_read_timeout(90, 0);
    if (waitReady(std::chrono::seconds(15))) newSession(folder / "profile", options);
    http_->set_read_timeout(30, 0);
}

WebDriverSession::~WebDriverSession() {
    // The session is closed while the driver still runs to carry out the request.
    if (!session_.empty()) call("DELETE", "/session/" + session_, nullptr);
    // Without this check a pid_ of 0 would make both kill calls signal the test's own process
    // group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The driver has been reaped by now; this ends whatever is left in its group, such as a
    // browser that outlived it.
    kill(-pid_, SIGKILL);
}

// Asks for the status every 50 ms until it answers 200. The limit is tested only between requests,
// so a slow request can run past it.
bool WebDriverSession::waitReady(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        auto res = http_->Get("/status");
        if (res && res->status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool WebDriverSession::newSession(const std::filesystem::path& profile, const Options& options) {
    const json args = {"--headless",
                       "--no-sandbox",
                       "--disable-gpu",
                       "--disable-dev-shm-usage",
                       "--disable-quic",
                       "--no-first-run",
                       "--disable-background-networking",
                       "--disable-component-update",
                       "--disable-sync",
                       "--hide-scrollbars",
                       "--force-color-profile=srgb",
                       "--force-device-scale-factor=" + std::to_string(options.scale),
                       "--window-size=" + std::to_string(options.windowWidth) + "," +
                           std::to_string(options.windowHeight),
                       "--user-data-dir=" + profile.string()};
    const json caps = {{"capabilities",
                        {{"alwaysMatch",
                          {{"browserName", "chrome"},
                           {"goog:chromeOptions", {{"binary", kChromium}, {"args", args}}}}}}}};
    auto reply = call("POST", "/session", caps);
    // A value that isn't an object contains no key, so an odd reply fails here and session_ stays
    // empty.
    if (!reply || !(*reply)["value"].contains("sessionId")) return false;
    session_ = (*reply)["value"]["sessionId"].get<std::string>();
    return true;
}

// True once the driver reports the navigation as done; the reply's value is null then, which
// call() accepts because it checks only that the key is there.
bool WebDriverSession::navigate(const std::string& url) {
    return call("POST", "/session/" + session_ + "/url", {{"url", url}}).has_value();
}

std::string WebDriverSession::find(const std::string& css) {
    auto reply = call("POST", "/session/" + session_ + "/element",
                      {{"using", "css selector"}, {"value", css}});
    // The driver answers a selector without a match with an error status, so that case arrives
    // here as nullopt; otherwise the id stands under the key the WebDriver standard fixes for
    // elements.
    if (!reply || !(*reply)["value"].contains(kElementKey)) return {};
    return (*reply)["value"][kElementKey].get<std::string>();
}

bool WebDriverSession::click(const std::string& element) {
    // The command has no parameters, but a WebDriver POST needs a JSON object as its body, hence
    // the empty one.
    return call("POST", "/session/" + session_ + "/element/" + element + "/click", json::object())
        .has_value();
}

// Sends one pointer sequence: move, press, hold for 60 ms, release. Coordinates count from the
// viewport's corner and are rounded to whole pixels, so 10.6 becomes 11.
bool WebDriverSession::tapAt(double x, double y) {
    const json actions = {{"type", "pointer"},
                          {"id", "finger"},
                          {"parameters", {{"pointerType", "mouse"}}},
                          {"actions",
                           {{{"type", "pointerMove"},
                             {"duration", 0},
                             {"origin", "viewport"},
                             {"x", static_cast<int>(std::lround(x))},
                             {"y", static_cast<int>(std::lround(y))}},
                            {{"type", "pointerDown"}, {"button", 0}},
                            {{"type", "pause"}, {"duration", 60}},
                            {{"type", "pointerUp"}, {"button", 0}}}}};
    const std::string path = "/session/" + session_ + "/actions";
    const bool done = call("POST", path, {{"actions", json::array({actions})}}).has_value();
    // Releases the driver's input state even when the sequence failed, which is why the call
    // stands before done; the tap counts only if both succeed.
    return call("DELETE", path, nullptr).has_value() && done;
}

json WebDriverSession::execute(const std::string& script) {
    auto reply = call("POST", "/session/" + session_ + "/execute/sync",
                      {{"script", script}, {"args", json::array()}});
    // A script that returns nothing gives null as well, so callers can't tell that from an error.
    return reply ? (*reply)["value"] : json();
}

std::string WebDriverSession::screenshotPng() {
    auto reply = call("GET", "/session/" + session_ + "/screenshot", nullptr);
    if (!reply || !(*reply)["value"].is_string()) return {};
    return decodeBase64((*reply)["value"].get<std::string>());
}

std::string WebDriverSession::elementScreenshotPng(const std::string& element) {
    auto reply =
        call("GET", "/session/" + session_ + "/element/" + element + "/screenshot", nullptr);
    if (!reply || !(*reply)["value"].is_string()) return {};
    return decodeBase64((*reply)["value"].get<std::string>());
}

std::optional<json> WebDriverSession::call(const std::string& method, const std::string& path,
                                           const json& body) {
    if (!http_) return std::nullopt;
    // The body is sent only with a POST; GET and DELETE callers pass nullptr for it.
    httplib::Result res = method == "GET" ? http_->Get(path.c_str())
                          : method == "DELETE"
                              ? http_->Delete(path.c_str())
                              : http_->Post(path.c_str(), body.dump(), "application/json");
    if (!res || res->status != 200) return std::nullopt;
    // Parsing without exceptions turns malformed text into a discarded value, which becomes
    // nullopt below. Callers can therefore read "value" from any reply they get.
    auto reply = json::parse(res->body, nullptr, false);
    if (reply.is_discarded() || !reply.contains("value")) return std::nullopt;
    return reply;
}
