/*
 * Keeps two lists, waiting and running, and moves requests from the first to the second while
 * fewer than the limit run. Each queued request carries a callback into ended(), which frees its
 * slot, calls the queue's handler and starts the next. Handlers may change the queue meanwhile, so
 * ended() checks its state again after calling one.
 */
#include "Platform/net/HttpQueue.h"

#include <algorithm>

#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"

namespace net {

HttpQueue::HttpQueue(HttpClient& client, std::size_t limit)
    : client_(client), limit_(std::max<std::size_t>(limit, 1)) {}

HttpQueue::~HttpQueue() {
    cancelAll();
}

bool HttpQueue::add(std::shared_ptr<HttpRequest> request) {
    if (!request || request->isStarted()) return false;
    // Holds a bare pointer to the queue, so cancelAll(), which the destructor calls, must clear
    // it.
    request->queued_ = [this](HttpRequest& done, bool failed) { ended(done, failed); };
    waiting_.push_back(std::move(request));
    startWaiting();
    return true;
}

void HttpQueue::cancelAll() {
    auto running = std::move(running_);
    auto waiting = std::move(waiting_);
    running_.clear();
    waiting_.clear();
    ++generation_;
    auto cancel = [](HttpRequest& request) {
        request.queued_ = nullptr;
        request.cancel();
    };
    for (auto& request : running) cancel(*request);
    for (auto& request : waiting) cancel(*request);
}

void HttpQueue::startWaiting() {
    while (running_.size() < limit_ && !waiting_.empty()) {
        auto request = std::move(waiting_.front());
        waiting_.pop_front();
        // Listed before the start, because ended() ignores a request it cannot find here.
        running_.push_back(request);
        client_.start(request);
    }
}

void HttpQueue::ended(HttpRequest& request, bool failed) {
    const auto found = std::find_if(running_.begin(), running_.end(),
                                    [&request](const auto& r) { return r.get() == &request; });
    // Gone when its own handler cancelled the queue.
    if (found == running_.end()) return;
    // Held until the handlers are through: they may drop their own reference.
    const auto held = *found;
    // The slot is freed before the handler runs, so an add() from there can start the oldest
    // waiting request at once.
    running_.erase(found);
    held->queued_ = nullptr;
    const auto generation = generation_;
    if (const auto& handler = failed ? onRequestFailed : onRequestFinished) handler(request);
    // The handler may have cancelled the queue, or added to it.
    if (generation != generation_) return;
    startWaiting();
    if (isEmpty() && onEmpty) onEmpty();
}

}  // namespace net
