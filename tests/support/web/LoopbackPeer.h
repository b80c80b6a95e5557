#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/web/TestCa.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace kvtest {

// One scripted answer of a loopback peer.
struct PeerReply {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers{};
    // Seconds of silence before the reply starts.
    double delay = 0;
    // The body goes out in ten pieces spread over this many seconds.
    double spreadOver = 0;
    // Nothing is ever sent: the connection is held until the peer stops.
    bool stall = false;
    // The status line and headers go out, then the connection closes before the body.
    bool drop = false;

    static PeerReply json(const nlohmann::json& body, int status = 200);
    // The hostile answers a peer can give: an HTML page where JSON is due (a proxy's, a login
    // wall's), a body of `bytes` blanks, a reply that never comes.
    static PeerReply garbage(int status = 200);
    static PeerReply huge(std::size_t bytes);
    static PeerReply stalled();
};

// One request as the peer received it, decoded.
struct PeerRequest {
    struct Part {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string bytes;
    };

    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The fields of a URL-encoded body, in order.
    std::vector<std::pair<std::string, std::string>> form;
    // The parts of a multipart body, by name.
    std::vector<Part> parts;

    // Names compared without case.
    std::optional<std::string> header(const std::string& name) const;
    std::optional<std::string> formField(const std::string& name) const;
    const Part* part(const std::string& name) const;
};

// An HTTPS server on 127.0.0.1 at a free port, for tests of web clients. Routes are set per
// method and path (a path ending in "*" is a prefix; the longest match wins): scripted replies
// used in turn, the last one repeating, or a function that answers. An unrouted request gets
// 404. Every request is recorded.
class LoopbackPeer {
  public:
    using Handler = std::function<PeerReply(const PeerRequest&)>;

    // Serves the leaf of the shared test CA for 127.0.0.1.
    LoopbackPeer();
    explicit LoopbackPeer(const TestCa::Leaf& leaf);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by `pathAndQuery`.
    std::string url(const std::string& pathAndQuery = "") const;

    void route(const std::string& method, const std::string& path, std::vector<PeerReply> replies);
    void route(const std::string& method, const std::string& path, Handler handler);

    std::vector<PeerRequest> requests() const;
    std::size_t requestCount() const;
    // The most requests that were being answered at the same time.
    int maxOpen() const;

  private:
    struct Route {
        std::vector<PeerReply> replies;
        std::size_t next = 0;
        Handler handler;
    };

    void serve(const httplib::Request& request, httplib::Response& response);
    PeerReply answer(const PeerRequest& request);
    // Waits up to `seconds` (forever when negative); false once the peer stops.
    bool pause(double seconds);

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;

    // Answering functions run one at a time.
    std::mutex handlerMutex_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::pair<std::string, std::string>, Route> routes_;
    std::vector<PeerRequest> requests_;
    int open_ = 0;
    int maxOpen_ = 0;
};

}  // namespace kvtest
