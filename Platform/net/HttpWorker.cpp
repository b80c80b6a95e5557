#include "Platform/net/HttpWorker.h"

namespace net {

HttpWorker::HttpWorker(Done done) : done_(std::move(done)), multi_(curl_multi_init()) {
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& [id, transfer] : active_) curl_multi_remove_handle(multi_, transfer->easy());
    active_.clear();
    curl_multi_cleanup(multi_);
}

void HttpWorker::add(std::unique_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        toAdd_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
}

void HttpWorker::abort(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        toAbort_.push_back(id);
    }
    curl_multi_wakeup(multi_);
}

void HttpWorker::run() {
    while (takeCommands()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        reportFinished();
        // Sleeps until traffic, libcurl's next time-out or a wake-up from another thread.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

bool HttpWorker::takeCommands() {
    std::vector<std::unique_ptr<HttpTransfer>> adds;
    std::vector<std::uint64_t> aborts;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        adds.swap(toAdd_);
        aborts.swap(toAbort_);
    }
    for (auto& transfer : adds) {
        curl_multi_add_handle(multi_, transfer->easy());
        const auto id = transfer->id();
        active_.emplace(id, std::move(transfer));
    }
    for (const auto id : aborts) {
        const auto found = active_.find(id);
        if (found == active_.end()) continue;
        curl_multi_remove_handle(multi_, found->second->easy());
        active_.erase(found);
    }
    return true;
}

void HttpWorker::reportFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        const CURLcode result = message->data.result;
        auto& transfer = *static_cast<HttpTransfer*>(owner);
        curl_multi_remove_handle(multi_, transfer.easy());
        auto outcome = transfer.finish(result);
        done_(transfer, std::move(outcome));
        active_.erase(transfer.id());
    }
}

}  // namespace net
