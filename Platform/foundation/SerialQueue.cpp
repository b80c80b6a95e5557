/*
 * Runs queued functions one at a time on a single worker thread. Callers append to work_ under
 * mutex_ and signal wake_; the worker takes the front item, lets go of the lock while it runs, and
 * signals idle_ once nothing is left, which is what barrier() waits for.
 */
#include "Platform/foundation/SerialQueue.h"

#include <future>

namespace fnd {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
    thread_ = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == thread_.get_id();
}

void SerialQueue::async(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(fn));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& fn) {
    if (isCurrent()) {
        fn();
        return;
    }
    std::promise<void> done;
    // The work refers to done and fn by reference, so this call stays blocked until the promise is
    // set; get() then rethrows here what fn threw.
    async([&] {
        // An exception would end the worker thread; it belongs to the caller.
        try {
            fn();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    done.get_future().get();
}

void SerialQueue::barrier() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return work_.empty() && !running_; });
}

void SerialQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (work_.empty()) return;  // stopping, and everything queued has run
        auto fn = std::move(work_.front());
        work_.pop_front();
        // Set before the lock is released: otherwise barrier() would take the emptied work_ for an
        // idle queue while the last piece still runs.
        running_ = true;
        lock.unlock();
        fn();
        fn = nullptr;  // what it captured goes before the queue counts as idle
        lock.lock();
        running_ = false;
        if (work_.empty()) idle_.notify_all();
    }
}

}  // namespace fnd
