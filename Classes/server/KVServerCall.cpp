/*
 * Runs one HTTP request at a time: start drops the running one, wires both endings and hands the
 * new one to the client, and request_ stays set until an ending, a refused start or release clears
 * it.
 */
#include "Classes/server/KVServerCall.h"

#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"

bool KVServerCall::start(std::shared_ptr<net::HttpRequest> request, Handler finished,
                         Handler failed) {
    release();
    if (!request) return false;
    // The call is idle before the handler runs, so that the handler may start the next request.
    auto ending = [this](Handler handler) {
        return [this, handler = std::move(handler)](net::HttpRequest& done) {
            // Held in a local, the request outlives the handler, which still reads it through
            // done.
            const auto held = std::move(request_);
            if (handler) handler(done);
        };
    };
    request->onFinished = ending(std::move(finished));
    request->onFailed = ending(std::move(failed));
    request_ = request;
    if (client_.start(request)) return true;
    request_.reset();
    return false;
}

void KVServerCall::release() {
    if (!request_) return;
    const auto request = std::move(request_);
    // Cleared before cancel, so that a cancel that reports an ending finds nothing to call.
    request->onFinished = nullptr;
    request->onFailed = nullptr;
    request->onUploadProgress = nullptr;
    request->onDownloadProgress = nullptr;
    request->cancel();
}
