#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/foundation/Time.h"

namespace fnd {

class Clock;
class Timer;

// A queue of work for one thread: posted work, timers and delayed performs.
// Thread rule: only post() (and SystemRunLoop::stop()) may be called from other threads;
// everything else belongs to the loop's own thread.
class RunLoop {
  public:
    virtual ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // A timer firing after `interval` seconds (and every `interval` after, when it repeats),
    // until invalidated or until `owner` expires. The loop keeps the timer while it is valid.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats,
                                         std::function<void(Timer&)> fn,
                                         std::weak_ptr<void> owner = {});
    // Runs `fn` once after `delay` seconds unless `owner` has expired by then.
    void performAfter(double delay, std::function<void()> fn, std::weak_ptr<void> owner = {});
    // Drops the pending performAfter work of `owner`.
    void cancelPerforms(const std::weak_ptr<void>& owner);
    // Thread-safe: runs `fn` on the loop's thread at its next turn, before timed work.
    void post(std::function<void()> fn);
    // The loop's clock.
    AbsTime now() const;
    // Whether the caller runs on the loop's thread: the one that made it, or the one that last
    // ran it.
    bool isCurrent() const { return thread_.load() == std::this_thread::get_id(); }
    // Debug builds stop the program unless the caller runs on the loop's thread: for code that
    // other threads' work must hand over to the loop first.
    void assertCurrent() const;
    // Runs `fn` each time the loop has run work and has nothing more due, before it waits,
    // until `owner` expires: where an observer shows what the work changed. What `fn` does
    // counts as no work of its own.
    void observeIdle(std::function<void()> fn, std::weak_ptr<void> owner);
    // Runs `fn` once, at the loop's next idle turn, before the idle observers (which show what
    // it changed). Work that asks again from there waits for the turn after.
    void performWhenIdle(std::function<void()> fn);

  protected:
    explicit RunLoop(const Clock& clock);

    // Runs the work posted so far; returns whether there was any.
    bool runPosted();
    bool hasPosted() const;
    // The due time of the earliest timed work, if any.
    std::optional<AbsTime> nextDue() const;
    // Runs the earliest timed work if it is due at or before `limit`; returns whether it did.
    bool runNextDue(AbsTime limit);
    // Called after post() queued work, on the posting thread.
    virtual void wake() {}
    // Tells the idle observers, when work ran since they were last told.
    void idle();
    // The calling thread becomes the loop's thread.
    void adoptCurrentThread() { thread_.store(std::this_thread::get_id()); }

  private:
    struct Entry {
        std::function<void()> perform;
        std::shared_ptr<Timer> timer;
        std::weak_ptr<void> owner;
    };
    // Ordered by due time, then by scheduling order.
    using Key = std::pair<AbsTime, std::uint64_t>;

    void enqueue(AbsTime due, Entry entry);

    const Clock& clock_;
    std::atomic<std::thread::id> thread_{std::this_thread::get_id()};
    std::map<Key, Entry> timed_;
    std::uint64_t sequence_ = 0;

    bool worked_ = false;
    std::vector<std::pair<std::function<void()>, std::weak_ptr<void>>> idleObservers_;
    std::vector<std::function<void()>> idleOnce_;

    mutable std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
};

// The loop of the main thread: a SystemRunLoop unless a test installed another one.
RunLoop& mainLoop();
// Installs `loop` (not owned); nullptr restores the application's loop.
void setMainLoop(RunLoop* loop);

}  // namespace fnd
