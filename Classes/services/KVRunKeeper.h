#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/entities/KVTimeBounds.h"
#include "Classes/services/KVOAuthClient.h"
#include "Classes/services/KVRkWorkoutImport.h"
#include "Classes/services/KVRunKeeperConnectionDelegate.h"
#include "Classes/services/KVRunKeeperProfile.h"
#include "Classes/services/KVServiceError.h"
#include "Classes/services/KVServiceLog.h"
#include "Classes/services/KVServiceRequests.h"
#include "Platform/foundation/Lifetime.h"

class ELDay;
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

// The client of the RunKeeper web service: OAuth 2.0 sign-in (authorisation code), the access
// token in memory, and the user's resource paths and profile. It writes nothing to disk and
// logs neither the token nor the client secret; the delegate stores the token. It exports logged
// sessions and imports the service's activities.
class KVRunKeeper : public KVOAuthClient {
  public:
    static constexpr const char* kErrorDomain = "RunKeeperErrorDomain";

    // Without valid settings the client stays unconfigured: never connected, and it sends
    // nothing. `loop` runs the delayed work.
    KVRunKeeper(net::HttpClient& http, fnd::RunLoop& loop, const KVServiceSettings& settings,
                std::string accessToken, std::string authRedirectURI, Presenter presenter);
    // Cancels every request in flight; none of their handlers runs.
    ~KVRunKeeper() = default;
    KVRunKeeper(const KVRunKeeper&) = delete;
    KVRunKeeper& operator=(const KVRunKeeper&) = delete;

    KVRunKeeperConnectionDelegate delegate;
    KVServiceLog log;

    bool connected() const { return configured_ && !accessToken_.empty(); }
    const std::string& accessToken() const { return accessToken_; }
    const KVRunKeeperProfile& profile() const { return profile_; }

    // Opens the authorisation page (with a fresh state) through the presenter.
    void tryToAuthorize();
    // Finishes sign-in with the redirect the service sent the browser to.
    void handleOpenURL(const std::string& url);
    // De-authorises the token (the reply is not read) and forgets it at once.
    void disconnect();
    void getUserId();
    void getProfile();

    // Posts the logged sessions of the period (`min` inclusive, `max` exclusive): a fitness
    // activity per cardio move and a strength-training activity per session, after deleting the
    // activities earlier exports made in the period.
    void saveWorkoutsForPeriod(const KVTimeBounds& period);
    // Reads the period's activities other applications made, as sessions.
    void getWorkoutsForPeriod(const KVTimeBounds& period);
    // 103 while an import runs, 102 while an export does, 101 while an operation is pending.
    std::optional<KVServiceError> errorIfBusy() const;

    // The error of a request that failed finally.
    KVServiceError rkWebAppError(const net::HttpRequest& request) const;

  private:
    // ---- the export's and the import's steps (KVRunKeeper+Export.cpp, +Import.cpp)
    void delKVWksBeforeExporting(const KVTimeBounds& period);
    void doSaveWorkouts(const KVTimeBounds& period);
    void sendDeletionStep(std::shared_ptr<net::HttpRequest> request);
    void deletionRead(const nlohmann::json& reply, const net::HttpRequest& request);
    void queueSession(ELDay& day, const std::string& vendorWebUrl);
    void sendPost(std::shared_ptr<net::HttpRequest> request);
    void exportEnded();
    void sendImportStep(std::shared_ptr<net::HttpRequest> request);
    void importRead(const nlohmann::json& reply, const net::HttpRequest& request);
    void failImport(const KVServiceError& error);
    void importEnded();
    // The routine the session was logged from, or its subtitle.
    std::string routineName(const ELDay& day);
    // A feed page (op 0 cardio, 1 strength): the period's first page for an empty path; nullptr
    // for a page already asked for.
    std::shared_ptr<net::HttpRequest> feedRequest(int op, const std::string& page);
    std::shared_ptr<net::HttpRequest> opRequest(net::HttpMethod method, const std::string& path,
                                                int op);
    // Before a step: false when it must not run now (busy and refused, or waiting for the user
    // id as the pending operation; when that wait fails, `fail` ends the step's transfer).
    bool mayRun(const std::function<void()>& step, std::function<void(const KVServiceError&)> fail);
    // The user id or profile could not be read: the transfer waiting for it fails, else the
    // connection.
    void failUserCheck(const KVServiceError& error);
    void failTransfer(const KVServiceError& error);
    void dropQueue(std::shared_ptr<net::HttpQueue>& queue);
    void dropQueues();

    // An API request: bearer header, the media type, 30 s, try counter 0.
    std::shared_ptr<net::HttpRequest> apiRequest(net::HttpMethod method, const std::string& path,
                                                 const std::string& accept) const;
    void tokenArrived(const nlohmann::json& reply, const net::HttpRequest& request);
    void failConnection(const KVServiceError& error);

    std::string webURL_;
    std::string apiURL_;
    std::string accessToken_;
    KVRunKeeperProfile profile_;
    // How the transfer waiting for the user id fails.
    std::function<void(const KVServiceError&)> pendingFailed_;
    std::shared_ptr<net::HttpQueue> queueDelKVActivities_;
    std::shared_ptr<net::HttpQueue> queueSaveELDay_;
    std::shared_ptr<net::HttpQueue> queueGetWorkouts_;
    std::vector<KVRkWorkoutImport::Cardio> importCardio_;
    std::vector<std::shared_ptr<ELDay>> importStrength_;
    fnd::Lifetime lifetime_;
    // Last: its requests go before anything their handlers use.
    KVServiceRequests requests_;
};
