#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fnd {

// Broadcasts named notifications to observers. Observers run synchronously on the posting
// thread, in the order they registered. The centre's tables are guarded, so observe, remove
// and post may be called from any thread.
class NotificationCenter {
  public:
    using UserInfo = std::map<std::string, std::string>;
    struct Notification {
        std::string name;
        const void* sender;
        UserInfo userInfo;
    };
    using Token = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Calls `fn` for each notification named `name` from `sender` (nullptr: from any sender)
    // until the returned token or `observer` is removed.
    Token observe(const std::string& name, const void* sender, const void* observer, Handler fn);
    void remove(Token token);
    void removeObserver(const void* observer);
    void post(const std::string& name, const void* sender = nullptr, UserInfo userInfo = {});

  private:
    struct Observation {
        Token token;
        std::string name;
        const void* sender;
        const void* observer;
        Handler fn;
    };

    bool isRegistered(Token token) const;

    mutable std::mutex mutex_;
    std::vector<Observation> observations_;
    Token nextToken_ = 1;
};

}  // namespace fnd
