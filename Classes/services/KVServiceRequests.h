#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fnd {
class RunLoop;
}
namespace net {
class HttpClient;
class HttpQueue;
class HttpRequest;
}  // namespace net

// The requests of a fitness-service client. Each reply is capped; a reply with a status from 500
// to 599 is sent again as a copy (its tag one higher), at most four times, five tries in all;
// any other status outside 200 to 299, or no reply at all, is final. A GET reads a resource: its
// 2xx reply that is not one JSON object fails too, finally (`unreadable` tells it apart). Requests
// still running when their owner goes are cancelled, so none of their handlers runs. Main thread
// only.
class KVServiceRequests {
  public:
    // Longer replies fail as a transport failure: no answer of these services needs more, and
    // a hostile peer must not fill the memory.
    static constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;
    static constexpr int kMaxRepeats = 4;

    // The reply's body as a JSON object (an empty object when a POST or DELETE got none), and the
    // request.
    using Success = std::function<void(const nlohmann::json& reply, net::HttpRequest& request)>;
    using Failure = std::function<void(net::HttpRequest& request)>;

    explicit KVServiceRequests(net::HttpClient& http);
    ~KVServiceRequests();
    KVServiceRequests(const KVServiceRequests&) = delete;
    KVServiceRequests& operator=(const KVServiceRequests&) = delete;

    net::HttpClient& http() { return http_; }
    void send(std::shared_ptr<net::HttpRequest> request, Success succeeded, Failure failed);
    // The same through a queue: the request and its repeats run in it, and go with it.
    void send(std::shared_ptr<net::HttpRequest> request, Success succeeded, Failure failed,
              net::HttpQueue& queue);
    // A request whose reply nobody reads.
    void sendUnread(std::shared_ptr<net::HttpRequest> request);

    static bool succeeded(const net::HttpRequest& request);
    // A request that got a 2xx reply and still failed: the resource it read is no JSON object.
    static bool unreadable(const net::HttpRequest& request) { return succeeded(request); }
    // Cancels a queue's requests and lets it go once the report running now (perhaps its own)
    // has returned; the pointer is empty at once.
    static void dropQueue(fnd::RunLoop& loop, std::shared_ptr<net::HttpQueue>& queue);
    // Whether a path a reply names may be appended to the API's address: it must begin with "/"
    // and hold no backslash, blank or control character, so that the request, which carries the
    // token, stays on the API's host.
    static bool isApiPath(const std::string& path);

  private:
    void finished(net::HttpRequest& request, const Success& succeeded, const Failure& failed,
                  net::HttpQueue* queue);
    void start(std::shared_ptr<net::HttpRequest> request, net::HttpQueue* queue);

    net::HttpClient& http_;
    std::vector<std::shared_ptr<net::HttpRequest>> inFlight_;
};
