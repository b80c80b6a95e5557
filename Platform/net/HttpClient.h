#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "Platform/net/HttpFailure.h"
#include "Platform/net/HttpResponse.h"

namespace fnd {
class RunLoop;
}

namespace net {

class HttpRequest;
class HttpWorker;

// Runs HTTPS exchanges on one worker thread and hands every outcome and progress report to a
// run loop (the main loop in the program). Only https addresses are accepted; the peer's
// certificate and host name are always verified against the system's trust store, and
// redirects are never followed. The log gets a failed request's method, host and path only.
// Everything but the worker belongs to the loop's thread. The HTTP library is loaded and the
// worker started by the first request, so that a program that sends none pays for neither.
class HttpClient {
  public:
    explicit HttpClient(fnd::RunLoop& loop);
    // Ends every exchange still running; none of their handlers runs afterwards.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the exchange; exactly one of the request's onFinished and onFailed follows on the
    // loop, unless it is cancelled first. A request runs once: a started or cancelled one is
    // refused (false); copyForRepeat() makes one to send again.
    bool start(const std::shared_ptr<HttpRequest>& request);

    // Tests only: trusts a certificate authority (PEM), for every client of the process from
    // now on, in place of the system's bundle file. False when the text holds no certificate.
    static bool addTrustedCaForTesting(const std::string& pem);

  private:
    // The requests whose exchange runs, by transfer id; shared so that late reports from the
    // worker find out that the client is gone.
    using Running = std::map<std::uint64_t, std::shared_ptr<HttpRequest>>;

    // Before the first exchange: loads the HTTP library (once a process) and starts the worker;
    // false when the library cannot be loaded.
    bool startWorkerIfNeeded();

    // On the loop: hands the outcome to the request unless it was cancelled or the client is gone.
    static void deliver(const std::weak_ptr<Running>& running, std::uint64_t id,
                        std::variant<HttpResponse, HttpFailure> outcome);

    fnd::RunLoop& loop_;
    std::shared_ptr<Running> running_;
    std::shared_ptr<HttpWorker> worker_;
    std::uint64_t nextId_ = 1;
};

}  // namespace net
