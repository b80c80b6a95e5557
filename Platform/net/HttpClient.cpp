/*
 * Takes requests, hands them to a worker as transfers and brings progress and results back to the
 * run loop. The map in running_ holds each request under way by its id. deliver() and a request's
 * abort function both erase the entry, and a report that comes later finds nothing and is dropped.
 * Work posted to the loop holds the map weakly, so it does nothing once the client is gone.
 */
#include "Platform/net/HttpClient.h"

#include <curl/curl.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/CurlLibrary.h"
#include "Platform/net/HttpReplyFile.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/net/HttpTransfer.h"
#include "Platform/net/HttpWorker.h"
#include "Platform/net/TrustedCas.h"

namespace net {

HttpClient::HttpClient(fnd::RunLoop& loop) : loop_(loop), running_(std::make_shared<Running>()) {}

HttpClient::~HttpClient() {
    for (auto& [id, request] : *running_) {
        request->state_ = HttpRequest::State::Cancelled;
        // A caller may hold the request for longer than the client lives, so its link back is cut
        // here.
        request->abort_ = nullptr;
    }
    running_->clear();
    worker_.reset();
}

bool HttpClient::start(const std::shared_ptr<HttpRequest>& request) {
    // Only an Idle request is taken. For a null one or one started before, the answer is false and
    // no handler is called.
    if (!request || request->state_ != HttpRequest::State::Idle) return false;
    const bool ready = startWorkerIfNeeded();
    const std::uint64_t id = nextId_++;
    request->state_ = HttpRequest::State::Running;
    // The map shares ownership, so the request lives until it is delivered or aborted even if the
    // caller lets go of it.
    running_->emplace(id, request);
    // Weak because the abort function is stored in a request that the map owns: a strong pointer
    // there would form a cycle and keep both alive.
    const std::weak_ptr<Running> running = running_;

    // The request is looked up by id when the posted work runs, not now, so progress still waiting
    // when the request ends or is aborted reaches no handler.
    auto progress = [running, &loop = loop_, id](bool upload, double fraction) {
        loop.post([running, id, upload, fraction] {
            const auto requests = running.lock();
            if (!requests) return;
            const auto found = requests->find(id);
            if (found == requests->end()) return;
            // Held: the handler may cancel its own request.
            const auto held = found->second;
            auto& handler = upload ? held->onUploadProgress : held->onDownloadProgress;
            if (handler) handler(fraction);
        });
    };

    // Stays empty when the transfer can go to the worker; once set, it is the failure the request
    // will report.
    std::optional<HttpFailure> refused;
    std::unique_ptr<HttpTransfer> transfer;
    if (!ready) {
        refused = HttpFailure{CURLE_FAILED_INIT,
                              "HTTPS exchanges are not available: " + CurlLibrary::loadFailure()};
        fnd::logMessage(std::string("HTTP ") + methodName(request->method()) +
                        " failed: " + refused->message);
    } else if (!HttpTransfer::httpsTarget(request->url())) {
        refused = HttpFailure{HttpFailure::kNotHttps, "only https addresses are allowed"};
        fnd::logMessage(std::string("HTTP ") + methodName(request->method()) +
                        " refused: not an https address");
    } else {
        transfer = std::make_unique<HttpTransfer>(*request, id, std::move(progress));
        refused = transfer->setupFailure();
        if (refused)
            fnd::logMessage("HTTP " + transfer->description() + " failed: " + refused->message);
    }
    request->abort_ = [running, worker = std::weak_ptr(worker_), id,
                       reply = transfer ? transfer->replyFile() : nullptr] {
        // At once, not when the worker takes the abort in: meanwhile it may be writing the
        // reply or putting it in place, and the caller may already be clearing up after it.
        if (reply) reply->cancel();
        // With the entry gone, a result already posted to the loop finds no request, and no
        // handler hears of it.
        if (const auto requests = running.lock()) requests->erase(id);
        // There is no worker to tell when libcurl could not be loaded.
        if (const auto w = worker.lock()) w->abort(id);
    };
    if (refused) {
        // Reported like any failure: later, on the loop, never from inside start().
        loop_.post([running, id, failure = *refused] { deliver(running, id, failure); });
        // True for a refused request as well: it was taken, and the failure reaches it through
        // deliver().
        return true;
    }
    worker_->add(std::move(transfer));
    return true;
}

// Makes the worker at the first start that finds libcurl loaded, and keeps it for later requests.
// Without libcurl worker_ stays empty, and start() turns that into a failure of the request.
bool HttpClient::startWorkerIfNeeded() {
    if (worker_) return true;
    if (CurlLibrary::shared() == nullptr) return false;
    // The callback holds the loop by reference, so the loop must outlive the worker.
    worker_ =
        std::make_shared<HttpWorker>([running = std::weak_ptr(running_), &loop = loop_](
                                         HttpTransfer& transfer, HttpTransfer::Outcome outcome) {
            if (const auto* failure = std::get_if<HttpFailure>(&outcome))
                fnd::logMessage("HTTP " + transfer.description() + " failed: " + failure->message);
            // The id is copied out now because the transfer comes only as a reference, which the
            // posted work must not rely on.
            loop.post([running, id = transfer.id(), outcome = std::move(outcome)]() mutable {
                deliver(running, id, std::move(outcome));
            });
        });
    return true;
}

void HttpClient::deliver(const std::weak_ptr<Running>& running, std::uint64_t id,
                         std::variant<HttpResponse, HttpFailure> outcome) {
    const auto requests = running.lock();
    if (!requests) return;
    const auto found = requests->find(id);
    if (found == requests->end()) return;
    // A reference of its own keeps the request alive after the erase and through its handlers.
    const auto request = found->second;
    requests->erase(found);
    request->abort_ = nullptr;
    // State and result are stored before the handler runs, since the handler is given only the
    // request and reads them from it.
    if (auto* response = std::get_if<HttpResponse>(&outcome)) {
        request->state_ = HttpRequest::State::Finished;
        request->response_ = std::move(*response);
        if (request->onFinished) request->onFinished(*request);
    } else {
        request->state_ = HttpRequest::State::Failed;
        request->failure_ = std::get<HttpFailure>(std::move(outcome));
        if (request->onFailed) request->onFailed(*request);
    }
    // Unless the handler cancelled it meanwhile (a queue's cancelAll()).
    if (request->queued_ && !request->isCancelled())
        request->queued_(*request, request->failure_.has_value());
}

bool HttpClient::addTrustedCaForTesting(const std::string& pem) {
    return TrustedCas::add(pem);
}

}  // namespace net
