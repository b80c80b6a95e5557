#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/web/LoopbackPeer.h"

namespace kvtest {

// RunKeeper on the loopback interface; one peer serves both the web and the API base address.
// "/apps/authorize" sends the browser (a 302) to the redirect URI with a code and the given
// "state", or with "error" when a refusal is scripted; "/apps/token" trades a code for the access
// token when the client id and secret match;
// "/apps/de-authorize" revokes it. The API asks for "Authorization: Bearer <token>" and answers
// "/user/" with the resource paths, "/profile", feeds of the activities in a period ("items"
// and, while more follow, "next"), single items, deletions and new activities. Other answers
// are scripted on peer() (a scripted route replaces the peer's own).
class RunKeeperPeer {
  public:
    static constexpr const char* kFitness = "/fitnessActivities";
    static constexpr const char* kStrength = "/strengthTrainingActivities";

    RunKeeperPeer(std::string clientId, std::string clientSecret);

    LoopbackPeer& peer() { return peer_; }
    // The values of "runKeeperWebUrl" and "runKeeperApiUrl".
    std::string webUrl() const { return peer_.url(); }
    std::string apiUrl() const { return peer_.url(); }
    // The token handed out last; empty before the first and after de-authorisation.
    std::string accessToken() const;

    // An activity kept in the feed `kind` (kFitness or kStrength); it gets its "uri", which is
    // returned. "start_time" ("Tue, 1 Mar 2011 07:00:00") places it in the feed's periods.
    std::string addActivity(const std::string& kind, nlohmann::json item);
    std::vector<nlohmann::json> activities(const std::string& kind) const;
    // Items per feed page.
    void setPageSize(std::size_t size);

    nlohmann::json user;
    nlohmann::json profile;
    // When set, the authorisation page answers with this "error" instead of a code.
    std::string refusal;

  private:
    PeerReply authorize(const PeerRequest& request);
    PeerReply token(const PeerRequest& request);
    PeerReply api(const PeerRequest& request);
    PeerReply feed(const std::string& kind, std::size_t page, const PeerRequest& request) const;

    std::string clientId_;
    std::string clientSecret_;
    mutable std::mutex mutex_;
    std::string token_;
    int issued_ = 0;
    int codes_ = 0;
    int nextId_ = 1;
    std::size_t pageSize_ = 25;
    // By kind, then by uri.
    std::map<std::string, std::map<std::string, nlohmann::json>> activities_;
    LoopbackPeer peer_;
};

}  // namespace kvtest
