#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace fnd {

// Work run one piece at a time, in the order it was queued, on a worker thread of its own.
// Every member may be called from any thread. The destructor runs what is still queued, then
// ends the thread; it must not be called on the queue itself.
class SerialQueue {
  public:
    // `label` names the queue in diagnostics (reverse-DNS form, "org.example.app.worker").
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    // Whether the caller is running on this queue's thread.
    bool isCurrent() const;

    // Queues `fn` and returns at once.
    void async(std::function<void()> fn);
    // Runs `fn` on the queue and returns when it has run. Called on the queue itself it runs
    // `fn` at once: waiting for itself would never end.
    void sync(const std::function<void()>& fn);
    // Returns once the queue has nothing left to run, including the work that its own work
    // queued meanwhile; for tests, which wait here instead of sleeping. Not on the queue.
    void barrier();

  private:
    void run();

    std::string label_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> work_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace fnd
