#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace net {

class HttpClient;
class HttpRequest;

// Runs requests through a client, at most `limit` at a time, in the order added. A failure
// cancels nothing; requests may be added while it runs, also from its handlers. Main thread only.
class HttpQueue {
  public:
    using Handler = std::function<void(HttpRequest&)>;

    HttpQueue(HttpClient& client, std::size_t limit);
    // Cancels what is left.
    ~HttpQueue();
    HttpQueue(const HttpQueue&) = delete;
    HttpQueue& operator=(const HttpQueue&) = delete;

    // Called for each request after its own handler.
    Handler onRequestFinished;
    Handler onRequestFailed;
    // Called once when the last request has ended and none waits.
    std::function<void()> onEmpty;

    // Starts the request now when fewer than `limit` run, else when one ends. A request that
    // was started or cancelled before is refused (false).
    bool add(std::shared_ptr<HttpRequest> request);
    // Cancels every running and waiting request; no handler runs for them, nor onEmpty.
    void cancelAll();

    std::size_t runningCount() const { return running_.size(); }
    std::size_t waitingCount() const { return waiting_.size(); }
    bool isEmpty() const { return running_.empty() && waiting_.empty(); }

  private:
    void startWaiting();
    void ended(HttpRequest& request, bool failed);

    HttpClient& client_;
    std::size_t limit_;
    std::deque<std::shared_ptr<HttpRequest>> waiting_;
    std::vector<std::shared_ptr<HttpRequest>> running_;
    // Raised by cancelAll(), so that a handler's cancelAll() ends the run.
    std::uint64_t generation_ = 0;
};

}  // namespace net
