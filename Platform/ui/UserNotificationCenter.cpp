/*
 * Keeps local notification requests until they are due, then records them and may play their
 * sound. Pending requests and their timers sit in two lists with matching indexes, so each change
 * must touch both. Permission questions are answered on separate threads, and the mutex guards the
 * settings and the authorized flag they share with delivery.
 */
#include "Platform/ui/UserNotificationCenter.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/UserNotificationCenterDelegate.h"

namespace ui {

bool UserNotificationCenter::available() {
    // The conversion stops at the first dot, so "10.3" gives 10 and "9.3" gives 9.
    return std::atoi(Device::profile().systemVersion.c_str()) >= 10;
}

UserNotificationCenter& UserNotificationCenter::current() {
    static UserNotificationCenter center;
    return center;
}

bool UserNotificationCenter::answerOf() const {
    // An answer recorded for the user takes precedence over the device profile.
    return userAnswer_.value_or(Device::profile().notificationsAllowed);
}

void UserNotificationCenter::answer(std::function<void()> work) {
    // The work starts at once on its own thread, so completions run off the caller's thread. The
    // thread stays listed until waitForAnswers joins it.
    answering_.emplace_back(std::move(work));
}

void UserNotificationCenter::requestAuthorization(unsigned options,
                                                  std::function<void(bool)> completion) {
    // Read before the thread starts, so a later change of the user's answer does not affect this
    // request.
    const bool granted = answerOf();
    answer([this, options, granted, completion = std::move(completion)] {
        {
            const auto allowed = [&](unsigned option) {
                // A granted request for Sound and Badge leaves Alert disabled; a refusal disables
                // all three.
                return granted && (options & option) ? Setting::Enabled : Setting::Disabled;
            };
            std::lock_guard lock(mutex_);
            settings_ = {allowed(Sound), allowed(Alert), allowed(Badge)};
            authorized_ = granted;
        }
        // Called after the lock is released, so the completion does not hold up other users of the
        // settings.
        if (completion) completion(granted);
    });
}

void UserNotificationCenter::getNotificationSettings(
    std::function<void(const Settings&)> completion) {
    answer([this, completion = std::move(completion)] {
        Settings settings;
        {
            std::lock_guard lock(mutex_);
            settings = settings_;
        }
        if (completion) completion(settings);
    });
}

void UserNotificationCenter::waitForAnswers() {
    // Blocks until the completions have returned, so it must not be called from one of them or
    // with the mutex held.
    for (auto& thread : answering_) thread.join();
    answering_.clear();
}

fnd::AbsTime UserNotificationCenter::fireDate(const NotificationRequest& request) {
    return fnd::Calendar::current().date(request.trigger);
}

void UserNotificationCenter::add(NotificationRequest request) {
    const auto same = std::find_if(pending_.begin(), pending_.end(), [&](const auto& r) {
        return r.identifier == request.identifier;
    });
    // A request with a known identifier replaces the pending one. Its timer is invalidated first,
    // so the old request cannot come due.
    if (same != pending_.end()) {
        const auto index = same - pending_.begin();
        dueTimers_[static_cast<size_t>(index)]->invalidate();
        dueTimers_.erase(dueTimers_.begin() + index);
        pending_.erase(same);
    }
    auto& loop = fnd::mainLoop();
    // A date already past gives a delay of zero instead of a negative one.
    const double delay = std::max(0.0, fireDate(request) - loop.now());
    pending_.push_back(std::move(request));
    // The timer finds its request by identity: earlier ones may have left the list.
    dueTimers_.push_back(loop.scheduleTimer(delay, false, [this](fnd::Timer& timer) {
        // A stored index would go stale: of three requests, the third moves from index 2 to 1 once
        // the first is delivered.
        const auto it = std::find_if(dueTimers_.begin(), dueTimers_.end(),
                                     [&timer](const auto& t) { return t.get() == &timer; });
        if (it != dueTimers_.end()) deliver(static_cast<size_t>(it - dueTimers_.begin()));
    }));
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
    for (const auto& timer : dueTimers_) timer->invalidate();
    dueTimers_.clear();
    pending_.clear();
}

void UserNotificationCenter::deliver(size_t index) {
    // Copied before the erase, as the rest of the method still needs it. Both lists are updated
    // before the delegate is called, so it may add or remove requests.
    const NotificationRequest due = pending_[index];
    pending_.erase(pending_.begin() + static_cast<long>(index));
    dueTimers_.erase(dueTimers_.begin() + static_cast<long>(index));
    {
        // Without the user's leave the system drops what comes due.
        std::lock_guard lock(mutex_);
        // A dropped request has already left the pending list and is not recorded as delivered.
        if (!authorized_) return;
    }
    const bool inFront = Application::shared().state() == Application::State::Active;
    unsigned presentation = 0;
    // Unless the application is active and has a delegate, the options stay 0: the delivery is
    // recorded, but no sound is played here.
    if (inFront && delegate_) presentation = delegate_->willPresentNotification(*this, due);
    delivered_.push_back({due, fnd::mainLoop().now(), inFront, presentation});
    if ((presentation & PresentSound) && due.soundName) {
        if (const auto file = fnd::Bundle::main().path(*due.soundName, ""))
            fnd::SystemSounds::shared().playFile(*file);
    }
}

void UserNotificationCenter::reset() {
    // Comes first and without the lock: the threads need the mutex to finish, and a late one would
    // overwrite the cleared settings.
    waitForAnswers();
    removeAllPendingNotificationRequests();
    delivered_.clear();
    delegate_ = nullptr;
    userAnswer_.reset();
    std::lock_guard lock(mutex_);
    settings_ = {};
    authorized_ = false;
}

}  // namespace ui
