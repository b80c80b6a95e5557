#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "Platform/net/HttpTransfer.h"

namespace net {

// One thread driving a libcurl multi handle: takes transfers in, runs them side by side and
// reports each one's outcome from that thread.
class HttpWorker {
  public:
    // Called on the worker thread when a transfer ends (not when it was aborted or cancelled).
    using Done = std::function<void(HttpTransfer& transfer, HttpTransfer::Outcome outcome)>;

    explicit HttpWorker(Done done);
    // Stops the thread; transfers still running end without a report.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Thread-safe.
    void add(std::unique_ptr<HttpTransfer> transfer);
    // Thread-safe: ends the transfer without a report, if it still runs.
    void abort(std::uint64_t id);

  private:
    void run();
    // Takes in what other threads handed over; false once the worker must stop.
    bool takeCommands();
    void reportFinished();

    Done done_;
    CURLM* multi_;

    std::mutex mutex_;
    std::vector<std::unique_ptr<HttpTransfer>> toAdd_;
    std::vector<std::uint64_t> toAbort_;
    bool stopping_ = false;

    // The worker thread's own.
    std::map<std::uint64_t, std::unique_ptr<HttpTransfer>> active_;

    std::thread thread_;
};

}  // namespace net
