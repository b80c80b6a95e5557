#include "Platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/SystemRunLoop.h"
#include "Platform/foundation/Timer.h"

namespace fnd {

namespace {

// Shortest timer interval, so that a zero interval cannot spin the loop.
constexpr double kMinimumInterval = 0.0001;

bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

std::atomic<RunLoop*> installedLoop{nullptr};

}  // namespace

RunLoop::RunLoop(const Clock& clock) : clock_(clock) {}

RunLoop::~RunLoop() {
    for (auto& [key, entry] : timed_) {
        if (entry.timer) entry.timer->invalidate();
    }
}

AbsTime RunLoop::now() const {
    return clock_.now();
}

void RunLoop::assertCurrent() const {
    assert(isCurrent() && "called off the run loop's thread");
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats,
                                              std::function<void(Timer&)> fn,
                                              std::weak_ptr<void> owner) {
    interval = std::max(interval, kMinimumInterval);
    auto timer = std::make_shared<Timer>(interval, repeats, now() + interval, std::move(fn), owner);
    enqueue(timer->fireDate(), Entry{nullptr, timer, std::move(owner)});
    return timer;
}

void RunLoop::performAfter(double delay, std::function<void()> fn, std::weak_ptr<void> owner) {
    enqueue(now() + std::max(delay, 0.0), Entry{std::move(fn), nullptr, std::move(owner)});
}

void RunLoop::cancelPerforms(const std::weak_ptr<void>& owner) {
    if (!hasOwner(owner)) return;
    std::erase_if(timed_, [&](const auto& item) {
        return !item.second.timer && sameOwner(item.second.owner, owner);
    });
}

void RunLoop::post(std::function<void()> fn) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(fn));
    }
    wake();
}

void RunLoop::enqueue(AbsTime due, Entry entry) {
    timed_.emplace(Key{due, sequence_++}, std::move(entry));
}

bool RunLoop::hasPosted() const {
    std::lock_guard lock(postedMutex_);
    return !posted_.empty();
}

bool RunLoop::runPosted() {
    std::unique_lock lock(postedMutex_);
    // An empty turn (the loop's bounded wait ran out) makes no batch: a deque allocates when made.
    if (posted_.empty()) return false;
    std::deque<std::function<void()>> batch;
    batch.swap(posted_);
    lock.unlock();
    worked_ = true;
    for (auto& fn : batch) {
        if (fn) fn();
    }
    return true;
}

std::optional<AbsTime> RunLoop::nextDue() const {
    if (timed_.empty()) return std::nullopt;
    return timed_.begin()->first.first;
}

bool RunLoop::runNextDue(AbsTime limit) {
    if (timed_.empty() || timed_.begin()->first.first > limit) return false;
    auto node = timed_.extract(timed_.begin());
    Entry& entry = node.mapped();
    if (ownerGone(entry.owner)) {
        if (entry.timer) entry.timer->invalidate();
        return true;
    }
    if (!entry.timer) {
        worked_ = true;
        if (entry.perform) entry.perform();
        return true;
    }
    std::shared_ptr<Timer> timer = std::move(entry.timer);
    if (!timer->isValid()) return true;
    if (!timer->isQuiet()) worked_ = true;
    timer->fire();
    if (timer->repeats() && timer->isValid()) {
        // A late loop skips the missed turns instead of firing them in a burst.
        const AbsTime at = now();
        const double turns =
            std::max(1.0, std::floor((at - timer->fireDate_) / timer->interval()) + 1);
        AbsTime next = timer->fireDate_ + turns * timer->interval();
        if (next <= at) next += timer->interval();
        timer->fireDate_ = next;
        enqueue(next, Entry{nullptr, timer, timer->owner_});
    }
    return true;
}

void RunLoop::observeIdle(std::function<void()> fn, std::weak_ptr<void> owner) {
    idleObservers_.emplace_back(std::move(fn), std::move(owner));
}

void RunLoop::idle() {
    if (!worked_) return;
    worked_ = false;
    // Idle work runs first, so that the observers show what it changed (a window turned once
    // its first screen shows) in this turn rather than at the next input.
    std::vector<std::function<void()>> once;
    once.swap(idleOnce_);
    for (auto& fn : once) fn();
    std::erase_if(idleObservers_, [](const auto& o) { return ownerGone(o.second); });
    // An observer may add another; those added now wait for the next idle turn.
    const size_t count = idleObservers_.size();
    for (size_t i = 0; i < count; ++i) {
        auto [fn, owner] = idleObservers_[i];
        if (!ownerGone(owner)) fn();
    }
}

void RunLoop::performWhenIdle(std::function<void()> fn) {
    idleOnce_.push_back(std::move(fn));
    // Asked for outside a turn of work, it still waits for one idle turn.
    worked_ = true;
}

RunLoop& mainLoop() {
    if (RunLoop* loop = installedLoop.load(std::memory_order_acquire)) return *loop;
    return SystemRunLoop::shared();
}

void setMainLoop(RunLoop* loop) {
    installedLoop.store(loop, std::memory_order_release);
}

}  // namespace fnd
