#include "Platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace fnd {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::observe(const std::string& name, const void* sender,
                                                      const void* observer, Handler fn) {
    std::lock_guard lock(mutex_);
    const Token token = nextToken_++;
    observations_.push_back(Observation{token, name, sender, observer, std::move(fn)});
    return token;
}

void NotificationCenter::remove(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(observations_, [&](const Observation& o) { return o.token == token; });
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(observations_, [&](const Observation& o) { return o.observer == observer; });
}

bool NotificationCenter::isRegistered(Token token) const {
    std::lock_guard lock(mutex_);
    return std::any_of(observations_.begin(), observations_.end(),
                       [&](const Observation& o) { return o.token == token; });
}

void NotificationCenter::post(const std::string& name, const void* sender, UserInfo userInfo) {
    // Handlers run unlocked so that they may observe, remove and post themselves; copies keep
    // a handler alive even when it removes its own observation.
    std::vector<std::pair<Token, Handler>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& o : observations_) {
            if (o.name == name && (!o.sender || o.sender == sender)) {
                targets.emplace_back(o.token, o.fn);
            }
        }
    }
    const Notification notification{name, sender, std::move(userInfo)};
    for (const auto& [token, fn] : targets) {
        // An observer removed by an earlier handler of this post hears nothing more.
        if (isRegistered(token)) fn(notification);
    }
}

}  // namespace fnd
