#include "Platform/ui/display/DisplayServer.h"

#include <httplib.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>

#include "Platform/foundation/JsonInput.h"
#include "Platform/ui/display/DisplayAnswer.h"
#include "Platform/ui/display/DisplayGate.h"
#include "Platform/ui/display/DisplayInput.h"
#include "Platform/ui/display/DisplayOrigin.h"
#include "Platform/ui/display/DisplayPublication.h"
#include "Platform/ui/display/DisplayToken.h"

namespace ui {
namespace {

// The longest the gate holds one tree poll; after it a worker answers with the version alone, and
// the page can ask again.
constexpr auto kLongPoll = std::chrono::seconds(20);
// The Devices panel sends a device file as a JSON text: the largest the feeds take (a 16 MB GPX
// track) fits with the escapes of its quotes and line ends.
constexpr size_t kMaxInput = 24 * 1024 * 1024;

struct PageFile {
    const char* name;
    const char* type;
};
// The route looks a name up here and reads the file under the table's own name, so a page file
// missing from this list is answered 404 even when the folder has it.
constexpr PageFile kPageFiles[] = {
    {"index.html", "text/html; charset=utf-8"},
    {"display.js", "text/javascript; charset=utf-8"},
    {"display.css", "text/css; charset=utf-8"},
};

// The whole file in memory, unchanged by line-end conversion. A file that cannot be opened gives
// nullopt, while an empty one gives an empty string, so callers can tell the two apart.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Goes by the extension alone, in any case: "Photo.JPG" becomes ".jpg" and gives image/jpeg. Since
// responses carry "nosniff", a browser does not guess a better type for what falls through to
// octet-stream.
std::string fileType(const std::filesystem::path& file) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".txt", "text/plain; charset=utf-8"},
    };
    std::string ext = file.extension().string();
    // The cast to unsigned char comes first because tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [e, type] : kTypes) {
        if (ext == e) return type;
    }
    return "application/octet-stream";
}

}  // namespace

// The publication is kept by reference and must outlive the server. The gate is built from the
// member `token_`, as the parameter has been moved from by then; so `token_` has to be declared
// before `server_` in the class.
DisplayServer::DisplayServer(const DisplayPublication& publication,
                             std::filesystem::path pageFolder, std::string token,
                             InputHandler onInput, DisplayFiles files)
    : publication_(publication),
      pageFolder_(std::move(pageFolder)),
      token_(std::move(token)),
      onInput_(std::move(onInput)),
      files_(std::move(files)),
      server_(std::make_unique<DisplayGate>(token_)) {
    route();
    server_->holdWhile([this](const std::string& target) { return waitsForTree(target); },
                       kLongPoll);
}

// Joins the listening thread while the members its handlers use still exist; destroying a joinable
// std::thread would also terminate the program.
DisplayServer::~DisplayServer() {
    stop();
}

void DisplayServer::route() {
    auto& s = *server_;
    s.set_payload_max_length(kMaxInput);
    // Only a 413 without a body gets a text here; other errors keep the status and body their
    // handler gave them.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.status != 413 || !res.body.empty()) return;
        res.set_content("The file is larger than the display takes (" +
                            std::to_string(kMaxInput / (1024 * 1024)) + " MB with its encoding)\n",
                        "text/plain; charset=utf-8");
    });
    s.set_keep_alive_timeout(1);
    // The address carries the token: keep it out of caches and of other sites' referrers.
    s.set_default_headers({{"Cache-Control", "no-store"},
                           {"Referrer-Policy", "no-referrer"},
                           {"X-Content-Type-Options", "nosniff"}});
    // Runs before every route, so the handlers below need not check the token or the origin
    // themselves.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string& path = req.path;
        // The token is the path's first segment: in "/ab12/tree" the next slash is at 5, so four
        // characters from index 1 are taken. "/ab12" has no second slash and gives all that
        // follows the first; "/" gives an empty token.
        const size_t end = path.find('/', 1);
        const std::string_view given =
            path.size() > 1 ? std::string_view(path).substr(
                                  1, end == std::string::npos ? std::string::npos : end - 1)
                            : std::string_view{};
        if (!DisplayToken::matches(given, token_)) {
            res.status = 403;
            res.set_content("Forbidden\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Comes after the token check, since the redirect repeats the token. The routes need the
        // slash, and relative addresses in the page then resolve beneath the token.
        if (end == std::string::npos) {
            res.set_redirect("/" + token_ + "/");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Reading requests skip the origin check; a new route that changes state must therefore
        // not be a GET.
        if (req.method != "GET" && req.method != "HEAD" &&
            !DisplayOrigin::isOwn(req.get_header_value("Origin"),
                                  req.get_header_value("Sec-Fetch-Site"), port_)) {
            res.status = 403;
            res.set_content("Forbidden: not the display's own page\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // The pattern accepts any lower-case hex segment because the token was compared already. The
    // file name is optional: "/ab12/" leaves the group empty and means index.html.
    s.Get("/[0-9a-f]+/(index\\.html|display\\.js|display\\.css)?",
          [this](const httplib::Request& req, httplib::Response& res) {
              const std::string name =
                  req.matches[1].length() ? req.matches[1].str() : "index.html";
              for (const auto& f : kPageFiles) {
                  if (name != f.name) continue;
                  if (auto bytes = readFile(pageFolder_ / f.name)) {
                      DisplayAnswer::setText(req, res, std::move(*bytes), f.type);
                  } else {
                      res.status = 404;
                  }
                  return;
              }
              res.status = 404;
          });

    s.Get("/[0-9a-f]+/tree", [this](const httplib::Request& req, httplib::Response& res) {
        // Published versions start at 1, so 0 stands for a page that has no tree yet and gets the
        // whole of it.
        std::uint64_t since = 0;
        if (req.has_param("since")) {
            try {
                since = std::stoull(req.get_param_value("since"));
            } catch (const std::exception&) {
                // Reached when the value has no leading number or is too large for stoull, both of
                // which throw.
                res.status = 400;
                return;
            }
        }
        // A copy taken under the publication's lock, so the body can be replaced and moved below
        // while the main thread publishes.
        auto snapshot = publication_.latest();
        if (snapshot.body.empty()) {
            res.status = 503;
            return;
        }
        // A poll that waited in vain is told only that the version is still the page's.
        if (snapshot.version == since)
            snapshot.body = "{\"version\":" + std::to_string(snapshot.version) + "}";
        DisplayAnswer::setText(req, res, std::move(snapshot.body), "application/json");
    });

    s.Get("/[0-9a-f]+/img/([0-9a-f]+)\\.png",
          [this](const httplib::Request& req, httplib::Response& res) {
              // The first request for a picture may encode it here, on the worker. The shared
              // pointer keeps the bytes alive while they are copied into the response.
              auto png = publication_.image(req.matches[1].str());
              if (!png) {
                  res.status = 404;
                  return;
              }
              // A key names its picture's bytes for good. In place of the default header: the
              // browser would honour a "no-store" beside it.
              res.headers.erase("Cache-Control");
              res.set_header("Cache-Control", "private, max-age=86400, immutable");
              res.set_content(*png, "image/png");
          });

    // Events are checked for shape before the handler sees them. `onInput_` runs on a worker, so
    // calls may overlap; a returned text is the reason for a refusal, and no value means the event
    // was taken, answered 204 without a body.
    s.Post("/[0-9a-f]+/input", [this](const httplib::Request& req, httplib::Response& res) {
        auto event = fnd::JsonInput::parse(req.body);
        if (event.is_discarded() || !DisplayInput::isWellFormed(event)) {
            res.status = 400;
            res.set_content("Malformed input\n", "text/plain");
            return;
        }
        if (auto refused = onInput_(event)) {
            res.status = 400;
            res.set_content(*refused + "\n", "text/plain; charset=utf-8");
            return;
        }
        res.status = 204;
    });
    routeFiles();
}

// The files of web views' pages, in their sandboxed frames. A file opened on its own runs no
// scripts either: pages may not, and anything else is sandboxed.
void DisplayServer::routeFiles() {
    server_->Get("/[0-9a-f]+/files/([a-z]+)/(.+)", [this](const httplib::Request& req,
                                                          httplib::Response& res) {
        // The second group may contain slashes and arrives percent-decoded; `resolve` decides
        // which file the folder name and path stand for. An unresolved name and an unreadable file
        // both end in 404.
        const auto file = files_.resolve(req.matches[1].str(), req.matches[2].str());
        const auto bytes = file ? readFile(*file) : std::nullopt;
        if (!bytes) {
            res.status = 404;
            return;
        }
        const std::string type = fileType(*file);
        res.set_header("Content-Security-Policy",
                       type.starts_with("text/html") ? "script-src 'none'" : "sandbox");
        res.set_content(*bytes, type);
    });
}

// A poll for the tree whose version the page has already (or for the first tree): the gate
// holds it until a newer one is published.
bool DisplayServer::waitsForTree(const std::string& target) const {
    // Called under the gate's lock, with the raw target. Anything but this exact form, such as
    // "since=7&x=1", is not held and goes to a worker at once.
    const std::string prefix = "/" + token_ + "/tree?since=";
    if (!target.starts_with(prefix)) return false;
    const std::string_view digits = std::string_view(target).substr(prefix.size());
    std::uint64_t since = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), since);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    // With version 7 published, a poll with since=7 waits; publishing 8 makes 7 >= 8 false and
    // releases it. Before the first tree, since=0 waits as 0 >= 0.
    return since >= publication_.version();
}

// Call it after `publish` has returned: the gate asks for the version under its own lock, which
// takes the publication's. Without this call, held polls would not learn of the new tree at once.
void DisplayServer::published() {
    server_->newsCame();
}

// Binds on the caller's thread, so a port already in use is reported as false before any thread
// exists. Port 0 lets the system choose a free one.
bool DisplayServer::start(int port) {
    if (thread_.joinable() || token_.empty()) return false;
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            port_ = 0;
            return false;
        }
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) return false;
        // Set before the thread starts, as the origin check on the workers compares against it.
        port_ = port;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() before the thread is listening would be lost; wait until it is.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Bounded by the deadline, so a listen that ends at once cannot hang the caller.
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Does nothing when not started or already stopped, so the destructor can follow an explicit stop.
// Stopping the server makes the listening call return, which lets the join finish.
void DisplayServer::stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

}  // namespace ui
