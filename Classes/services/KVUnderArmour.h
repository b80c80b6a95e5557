#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/entities/KVTimeBounds.h"
#include "Classes/services/KVOAuthClient.h"
#include "Classes/services/KVServiceError.h"
#include "Classes/services/KVServiceLog.h"
#include "Classes/services/KVServiceRequests.h"
#include "Classes/services/KVUaActDb.h"
#include "Classes/services/KVUnderArmourConnectionDelegate.h"
#include "Classes/services/KVUnderArmourProfile.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"

class KVServiceSettings;
class WMove;

namespace fnd {
class RunLoop;
}
namespace net {
class HttpClient;
class HttpQueue;
class HttpRequest;
enum class HttpMethod;
}  // namespace net

// The client of the Under Armour web service: OAuth 2.0 sign-in (authorisation code) with an
// access token that expires and a refresh token that renews it, the user's id and name, and the
// service's activity types. It writes nothing to disk and logs neither token nor the client
// secret; the delegate stores the tokens and the refresh time.
class KVUnderArmour : public KVOAuthClient {
  public:
    static constexpr const char* kErrorDomain = "UnderArmourErrorDomain";
    // An access token's lifetime when the token reply gives none: 60 days.
    static constexpr double kDefaultLifetime = 5184000;

    // Without valid settings the client stays unconfigured: never connected, and it sends
    // nothing. `loop` gives the time and runs the delayed work.
    KVUnderArmour(net::HttpClient& http, fnd::RunLoop& loop, const KVServiceSettings& settings,
                  std::string accessToken, std::string refreshToken, fnd::AbsTime refreshTime,
                  std::string authRedirectURI, const std::filesystem::path& resourceDir,
                  Presenter presenter);
    KVUnderArmour(const KVUnderArmour&) = delete;
    KVUnderArmour& operator=(const KVUnderArmour&) = delete;

    KVUnderArmourConnectionDelegate delegate;
    KVServiceLog log;

    // A token is held and its refresh time has not come.
    bool connected() const;
    // The refresh time has passed or the profile was not read.
    bool needRefreshProfile() const;
    const std::string& accessToken() const { return accessToken_; }
    const std::string& refreshToken() const { return refreshToken_; }
    fnd::AbsTime refreshTime() const { return refreshTime_; }
    const KVUnderArmourProfile& profile() const { return profile_; }
    KVUaActDb& activityTypes() { return acts_; }

    // Opens the authorisation page (with a fresh state) through the presenter.
    void tryToAuthorize();
    // Finishes sign-in with the redirect the service sent the browser to.
    void handleOpenURL(const std::string& url);
    // Renews the access token with the refresh token.
    void refreshAccess();
    // Deletes the service's connection (the reply is not read) and forgets both tokens at once.
    void disconnect();
    // The profile request, or a token refresh instead once the refresh time has passed.
    void getProfile();

    // Posts every logged move of the period (`min` inclusive, `max` exclusive) as a workout of
    // its own, after deleting the workouts earlier exports posted in the period.
    void saveWorkoutsForPeriod(const KVTimeBounds& period);
    // Reads the period's workouts other applications posted, as moves.
    void getWorkoutsForPeriod(const KVTimeBounds& period);
    // The period of the last export or import asked for.
    const KVTimeBounds& period() const { return period_; }

    // 103 while an import runs, 102 while an export does, 101 while an operation is pending.
    std::optional<KVServiceError> errorIfBusy() const;

    // The error of a request that failed finally.
    KVServiceError uaWebAppError(const net::HttpRequest& request) const;

  private:
    // ---- the export's and the import's steps (KVUnderArmour+Export.cpp, +Import.cpp)
    // Keeps the period; false (the message shown) without the client's settings.
    bool takePeriod(const KVTimeBounds& period);
    void delKVWksBeforeExporting();
    void doSaveWorkouts();
    // A request of the deletion step: a list page or a deletion.
    void sendDeletionStep(std::shared_ptr<net::HttpRequest> request);
    void deletionListed(const nlohmann::json& reply, net::HttpRequest& request);
    void exportEnded();
    void sendImportPage(std::shared_ptr<net::HttpRequest> request);
    void importListed(const nlohmann::json& reply);
    void importEnded();
    // The list of the period, widened by a day on each side, or a next page; nullptr for a
    // path already asked for.
    std::shared_ptr<net::HttpRequest> listRequest(const std::string& nextPage);
    // Before a step: false when it must not run now (busy and refused, or waiting for the
    // token and the user id as the pending operation).
    bool mayRun(const std::function<void()>& step);
    void dropQueue(std::shared_ptr<net::HttpQueue>& queue);
    void dropQueues();

    // A request in the API's form: "Api-Key", the bearer token when one is held, 30 s.
    std::shared_ptr<net::HttpRequest> apiRequest(net::HttpMethod method,
                                                 const std::string& path) const;
    void requestToken(std::shared_ptr<net::HttpRequest> request);
    void tokenArrived(const nlohmann::json& reply, const net::HttpRequest& request);
    // Clears the pending operation; runs it 0.1 s later when the user id is known.
    void resumePending();
    void reportConnected();
    // `fallBack`: a delegate without uaConnectionFailed gets hideActIndMsg.
    void reportFailure(const KVServiceError& error, bool fallBack);
    void hideActInd();

    std::string apiURL_;
    std::string authURL_;
    std::string accessToken_;
    std::string refreshToken_;
    fnd::AbsTime refreshTime_ = 0;
    KVUnderArmourProfile profile_;
    KVUaActDb acts_;
    std::shared_ptr<net::HttpQueue> queueDelKVActivities_;
    std::shared_ptr<net::HttpQueue> queueSaveELDay_;
    std::shared_ptr<net::HttpQueue> queueGetWkHistory_;
    std::vector<std::shared_ptr<WMove>> imported_;
    fnd::Lifetime lifetime_;
    // Last: its requests go before anything their handlers use.
    KVServiceRequests requests_;
};
