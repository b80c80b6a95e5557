/*
 * Drives libcurl transfers on one background thread. Other threads only queue work under the mutex
 * and wake the poll; the worker swaps the queues out, so the multi handle's transfers and active_
 * are changed without the lock. Each pass of the loop takes commands, lets libcurl move data,
 * reports what ended, then sleeps.
 */
#include "Platform/net/HttpWorker.h"

#include "Platform/net/CurlLibrary.h"

namespace net {

HttpWorker::HttpWorker(Done done)
    : done_(std::move(done)), multi_(CurlLibrary::get().multi_init()) {
    // Started in the body, once the multi handle and the other members exist, since run() uses
    // them at once.
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    CurlLibrary::get().multi_wakeup(multi_);
    thread_.join();
    // With the thread joined, active_ can be touched here without the lock. Handles leave the
    // multi handle before their transfers are destroyed, and the multi handle goes last.
    for (auto& [id, transfer] : active_)
        CurlLibrary::get().multi_remove_handle(multi_, transfer->easy());
    active_.clear();
    CurlLibrary::get().multi_cleanup(multi_);
}

void HttpWorker::add(std::unique_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        toAdd_.push_back(std::move(transfer));
    }
    CurlLibrary::get().multi_wakeup(multi_);
}

void HttpWorker::abort(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        toAbort_.push_back(id);
    }
    CurlLibrary::get().multi_wakeup(multi_);
}

void HttpWorker::run() {
    while (takeCommands()) {
        int running = 0;
        CurlLibrary::get().multi_perform(multi_, &running);
        reportFinished();
        // Sleeps until traffic, libcurl's next time-out or a wake-up from another thread.
        CurlLibrary::get().multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

bool HttpWorker::takeCommands() {
    std::vector<std::unique_ptr<HttpTransfer>> adds;
    std::vector<std::uint64_t> aborts;
    {
        std::lock_guard lock(mutex_);
        // Stopping wins over queued work: transfers still in toAdd_ are never started.
        if (stopping_) return false;
        adds.swap(toAdd_);
        aborts.swap(toAbort_);
    }
    // Adds go before aborts, so an abort queued in the same pass as its add still finds the
    // transfer. An id that has already ended is skipped.
    for (auto& transfer : adds) {
        CurlLibrary::get().multi_add_handle(multi_, transfer->easy());
        const auto id = transfer->id();
        active_.emplace(id, std::move(transfer));
    }
    for (const auto id : aborts) {
        const auto found = active_.find(id);
        if (found == active_.end()) continue;
        CurlLibrary::get().multi_remove_handle(multi_, found->second->easy());
        active_.erase(found);
    }
    return true;
}

void HttpWorker::reportFinished() {
    int left = 0;
    while (CURLMsg* message = CurlLibrary::get().multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        CurlLibrary::get().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        // Copied out now because removing the handle below invalidates the message.
        const CURLcode result = message->data.result;
        auto& transfer = *static_cast<HttpTransfer*>(owner);
        CurlLibrary::get().multi_remove_handle(multi_, transfer.easy());
        auto outcome = transfer.finish(result);
        // Cancelled before the abort was taken in: ends without a report, as aborted ones do.
        if (!transfer.isCancelled()) done_(transfer, std::move(outcome));
        // Destroys the transfer, so the reference given to done_ is good only during that call.
        active_.erase(transfer.id());
    }
}

}  // namespace net
