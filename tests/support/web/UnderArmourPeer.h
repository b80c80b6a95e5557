#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/web/LoopbackPeer.h"

namespace kvtest {

// Under Armour on the loopback interface, under "/v7.1/"; one peer serves both the API and the
// authorisation page base address. The authorisation page ("oauth2/uacf/authorize/") sends the
// browser (a 302) to the redirect URI with a code and the given "state", or with "error" when a
// refusal is scripted. Every other request must carry "Api-Key" with the client id. The token
// endpoint takes the grants "authorization_code" and "refresh_token" (each grant hands
// out a new pair); the API asks for "Authorization: Bearer <token>" and answers "user/self/",
// connection deletion, workout lists of a user and period ("total_count", "_embedded",
// "_links" with "next" while more follow), deletions and new workouts. Other answers are
// scripted on peer() (a scripted route replaces the peer's own).
class UnderArmourPeer {
  public:
    UnderArmourPeer(std::string clientId, std::string clientSecret);

    LoopbackPeer& peer() { return peer_; }
    // The values of "underArmourApiUrl" and "underArmourAuthUrl".
    std::string apiUrl() const { return peer_.url(); }
    std::string authUrl() const { return peer_.url(); }
    // The tokens handed out last; empty before the first grant and after the connection's
    // deletion.
    std::string accessToken() const;
    std::string refreshToken() const;

    // A workout of the user; it gets its id, which is returned. "start_datetime"
    // ("2016-03-01T07:00:00Z", UTC) places it in the lists' periods; `activityType` becomes
    // its "_links" → "activity_type".
    std::string addWorkout(nlohmann::json workout, int activityType);
    std::vector<nlohmann::json> workouts() const;
    // Workouts per list page.
    void setPageSize(std::size_t size);

    // "id", "first_name", "last_initial", "last_name".
    nlohmann::json user;
    int expiresIn = 5184000;
    // When set, the authorisation page answers with this "error" instead of a code.
    std::string refusal;

  private:
    PeerReply authorize(const PeerRequest& request);
    PeerReply token(const PeerRequest& request);
    PeerReply api(const PeerRequest& request);
    PeerReply list(const PeerRequest& request) const;
    std::string store(nlohmann::json workout, const std::string& activityType);

    std::string clientId_;
    std::string clientSecret_;
    mutable std::mutex mutex_;
    std::string access_;
    std::string refresh_;
    int issued_ = 0;
    int codes_ = 0;
    int nextId_ = 1;
    std::size_t pageSize_ = 20;
    // By id.
    std::map<std::string, nlohmann::json> workouts_;
    LoopbackPeer peer_;
};

}  // namespace kvtest
