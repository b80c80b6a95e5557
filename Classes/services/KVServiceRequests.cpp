/*
 * Sends requests and turns the way each one ends into a single call of its success or failure
 * handler. send() hangs the handlers on the request, start() passes it to the HTTP client or a
 * queue, and finished() judges the reply: success, another try through start(), or final failure.
 * Requests sent without a queue are held in inFlight_ for the destructor to cancel; the others
 * belong to their queue.
 */
#include "Classes/services/KVServiceRequests.h"

#include <algorithm>
#include <utility>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpQueue.h"
#include "Platform/net/HttpRequest.h"

KVServiceRequests::KVServiceRequests(net::HttpClient& http) : http_(http) {}

KVServiceRequests::~KVServiceRequests() {
    // The handlers hold a plain `this`, so none may run after this point. The list can still
    // contain ended requests, as they are removed only at the next start().
    for (auto& request : inFlight_) request->cancel();
}

bool KVServiceRequests::succeeded(const net::HttpRequest& request) {
    const auto& response = request.response();
    return response && response->status >= 200 && response->status <= 299;
}

void KVServiceRequests::send(std::shared_ptr<net::HttpRequest> request, Success onSuccess,
                             Failure onFailure) {
    request->onFinished = [this, onSuccess, onFailure](net::HttpRequest& done) {
        finished(done, onSuccess, onFailure, nullptr);
    };
    request->onFailed = [onFailure](net::HttpRequest& failed) { onFailure(failed); };
    start(std::move(request), nullptr);
}

void KVServiceRequests::send(std::shared_ptr<net::HttpRequest> request, Success onSuccess,
                             Failure onFailure, net::HttpQueue& queue) {
    // The queue outlives every handler of its requests: it cancels them when it goes.
    request->onFinished = [this, onSuccess, onFailure, q = &queue](net::HttpRequest& done) {
        finished(done, onSuccess, onFailure, q);
    };
    request->onFailed = [onFailure](net::HttpRequest& failed) { onFailure(failed); };
    start(std::move(request), &queue);
}

void KVServiceRequests::sendUnread(std::shared_ptr<net::HttpRequest> request) {
    // The request still goes into inFlight_, so it is cancelled if the owner goes before the reply
    // comes.
    request->onFinished = request->onFailed = [](net::HttpRequest&) {};
    start(std::move(request), nullptr);
}

bool KVServiceRequests::isApiPath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    // Bytes are compared unsigned: as signed values those from 0x80 up, as in UTF-8 text, would be
    // negative and count as below the blank. "/user/5" passes, "user/5" and "/a b" do not.
    return std::none_of(path.begin(), path.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7F || c == '\\'; });
}

void KVServiceRequests::finished(net::HttpRequest& request, const Success& onSuccess,
                                 const Failure& onFailure, net::HttpQueue* queue) {
    if (succeeded(request)) {
        auto reply = KVUtils::jsonResultDic(request.response()->body);
        // A resource that cannot be read must not pass for an empty one: an import would take it
        // for "nothing in the period" and drop what it brought in before.
        if (!reply && request.method() == net::HttpMethod::Get) {
            onFailure(request);
            return;
        }
        // For methods other than GET a 2xx status is enough: a body that cannot be read as an
        // object arrives as an empty one.
        onSuccess(reply.value_or(nlohmann::json::object()), request);
        return;
    }
    const int status = request.response()->status;
    // The tag counts the repeats: starting from 0, tries with tags 0 to 3 are repeated and the
    // fifth, with tag 4, fails for good. start() sets no handlers, so the copy must bring them
    // along.
    if (status >= 500 && status <= 599 && request.tag < kMaxRepeats) {
        start(request.copyForRepeat(), queue);
        return;
    }
    onFailure(request);
}

void KVServiceRequests::start(std::shared_ptr<net::HttpRequest> request, net::HttpQueue* queue) {
    // Set here because first tries and repeats both pass through, so the cap holds for each try.
    request->maxReplyBytes = kMaxReplyBytes;
    if (queue) {
        queue->add(std::move(request));
        return;
    }
    // Ended requests are done with (the one whose handler runs now is kept alive by its caller).
    std::erase_if(inFlight_, [](const auto& r) { return !r->isRunning(); });
    inFlight_.push_back(request);
    http_.start(request);
}

void KVServiceRequests::dropQueue(fnd::RunLoop& loop, std::shared_ptr<net::HttpQueue>& queue) {
    if (!queue) return;
    queue->cancelAll();
    // The empty task takes over this reference to the queue and frees it on a later turn of the
    // loop. Freed here, the queue could vanish beneath its own handler that led to this call.
    loop.post([gone = std::move(queue)] {});
    queue.reset();
}
