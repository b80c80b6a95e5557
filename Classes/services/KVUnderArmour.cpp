/*
 * Holds the Under Armour connection: sign-in, token renewal, the user's profile, and the checks
 * the export and import go through. requestToken asks for tokens after a sign-in redirect or for a
 * renewal, and tokenArrived stores them with the time they run out. An operation passes itself to
 * mayRun; if the token is stale or the user id unknown, it waits in pending_ while getProfile, and
 * refreshAccess if needed, do their work, and resumePending starts it again. A set queue or
 * pending_ marks the client as busy. uaWebAppError turns failed requests into errors for the
 * delegate.
 */
#include "Classes/services/KVUnderArmour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"

namespace {

constexpr const char* kUaTokenPath = "/v7.1/oauth2/uacf/access_token/";
// By the "op" a queued request carries.
constexpr std::array kUaOpNames = {"DicActivities", "ListWorkouts", "GetWorkout", "DelWorkout",
                                   "SaveWorkout"};

// "expires_in" as a text or a number, in whole seconds; anything else, or a lifetime that is not
// positive, gives the default.
double uaLifetime(const nlohmann::json& reply) {
    // A number loses its fraction, so 3599.9 gives 3599, and a huge value is held at 2147483647; 0
    // or -5 gives the default.
    const auto found = reply.find("expires_in");
    double seconds = 0;
    if (found != reply.end() && found->is_number())
        seconds = std::trunc(found->get<double>());
    else if (found != reply.end() && found->is_string())
        seconds = WsUtils::strToInt(found->get<std::string>(), 0);
    seconds = std::min<double>(seconds, std::numeric_limits<std::int32_t>::max());
    return seconds > 0 ? seconds : KVUnderArmour::kDefaultLifetime;
}

std::string uaText(const nlohmann::json& reply, const char* key) {
    const auto found = reply.find(key);
    return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

const KVOAuthClient::Service kUaService{KVUnderArmour::kErrorDomain, "uaEr_",
                                        KVServiceSettings::Key::UnderArmourClientId,
                                        KVServiceSettings::Key::UnderArmourClientSecret};

KVUnderArmour::KVUnderArmour(net::HttpClient& http, fnd::RunLoop& loop,
                             const KVServiceSettings& settings, std::string accessToken,
                             std::string refreshToken, fnd::AbsTime refreshTime,
                             std::string authRedirectURI, const std::filesystem::path& resourceDir,
                             Presenter presenter)
    : KVOAuthClient(kUaService, loop, settings, std::move(authRedirectURI), std::move(presenter)),
      accessToken_(std::move(accessToken)),
      refreshToken_(std::move(refreshToken)),
      refreshTime_(refreshTime),
      acts_(resourceDir),
      requests_(http) {
    if (!configured_) return;
    apiURL_ = KVServiceSettings::value(KVServiceSettings::Key::UnderArmourApiUrl);
    authURL_ = KVServiceSettings::value(KVServiceSettings::Key::UnderArmourAuthUrl);
}

bool KVUnderArmour::connected() const {
    return configured_ && !accessToken_.empty() && loop_.now() < refreshTime_;
}

bool KVUnderArmour::needRefreshProfile() const {
    // A user id of 0 stands for a profile not read yet, so an operation then fetches it even while
    // the token is valid.
    return loop_.now() > refreshTime_ || profile_.userID == 0;
}

void KVUnderArmour::tryToAuthorize() {
    openSignIn(authURL_ + "/v7.1/oauth2/uacf/authorize/");
}

void KVUnderArmour::handleOpenURL(const std::string& url) {
    if (authorizing_) {
        reportFailure(errorWithCode(101), false);
        return;
    }
    if (!configured_) return;
    const auto redirect = signIn_.finish(url);
    if (redirect.kind == KVOAuthSignIn::Redirect::Kind::Nothing) return;
    if (redirect.kind == KVOAuthSignIn::Redirect::Kind::Refused) {
        reportFailure(errorWithCode(100, redirect.text), false);
        return;
    }
    // Cleared before apiRequest builds the request, which would otherwise carry the old token in
    // its Authorization header. A refused redirect has returned above and leaves the tokens as
    // they were.
    accessToken_.clear();
    refreshToken_.clear();
    auto request = apiRequest(net::HttpMethod::Post, kUaTokenPath);
    request->addFormField("grant_type", "authorization_code");
    request->addFormField("code", redirect.text);
    request->addFormField("client_id", clientID_);
    request->addFormField("client_secret", clientSecret_);
    requestToken(std::move(request));
}

void KVUnderArmour::refreshAccess() {
    if (authorizing_) {
        reportFailure(errorWithCode(101), false);
        return;
    }
    if (!configured_) return;
    auto request = apiRequest(net::HttpMethod::Post, kUaTokenPath);
    request->addFormField("grant_type", "refresh_token");
    request->addFormField("client_id", clientID_);
    request->addFormField("client_secret", clientSecret_);
    request->addFormField("refresh_token", refreshToken_);
    requestToken(std::move(request));
}

void KVUnderArmour::requestToken(std::shared_ptr<net::HttpRequest> request) {
    // Held until the reply or the failure, so that a second sign-in or renewal meanwhile is
    // answered with error 101 instead of starting.
    authorizing_ = true;
    requests_.send(
        std::move(request),
        [this](const nlohmann::json& reply, net::HttpRequest& done) { tokenArrived(reply, done); },
        [this](net::HttpRequest& failed) {
            authorizing_ = false;
            // The waiting step is given up; left set, it would make errorIfBusy report 101 to
            // later operations.
            pending_ = nullptr;
            reportFailure(uaWebAppError(failed), true);
        });
}

void KVUnderArmour::tokenArrived(const nlohmann::json& reply, const net::HttpRequest& request) {
    authorizing_ = false;
    const std::string token = uaText(reply, "access_token");
    if (token.empty()) {
        // Not a token: a failure with the reply, and what the client held stays.
        pending_ = nullptr;
        KVServiceError error{kErrorDomain,      request.response()->status, {},
                             "svcErUnreadable", request.response()->body,   {}};
        reportFailure(error, true);
        return;
    }
    accessToken_ = token;
    refreshToken_ = uaText(reply, "refresh_token");
    refreshTime_ = loop_.now() + uaLifetime(reply);
    // No waiting step means a sign-in or a renewal asked for directly, which is reported as a
    // connection. With one, the renewal was part of an operation that has yet to run.
    if (!pending_) {
        reportConnected();
        return;
    }
    if (delegate.uaAccessRenewed) delegate.uaAccessRenewed();
    // The profile was never read (a start after the refresh time): it comes next, then the
    // pending operation.
    if (profile_.userID == 0)
        getProfile();
    else
        resumePending();
}

void KVUnderArmour::disconnect() {
    const std::int64_t userID = profile_.userID;
    if (configured_) {
        // Built while the token is still held, since apiRequest puts it in the header. The tokens
        // are then forgotten whatever the service answers, and a refreshTime_ of 0 makes
        // connected() false and needRefreshProfile() true.
        auto request = apiRequest(
            net::HttpMethod::Delete,
            KVUtils::urlWithString("/v7.1/oauth2/connection/", {{"user_id", std::to_string(userID)},
                                                                {"client_id", clientID_}}));
        requests_.sendUnread(std::move(request));
    }
    accessToken_.clear();
    refreshToken_.clear();
    refreshTime_ = 0;
}

void KVUnderArmour::getProfile() {
    if (!configured_) return;
    // An expired token is renewed before the profile is asked for; tokenArrived calls back here
    // when a step is pending and the user id is still 0.
    if (loop_.now() > refreshTime_) {
        refreshAccess();
        return;
    }
    requests_.send(
        apiRequest(net::HttpMethod::Get, "/v7.1/user/self/"),
        [this](const nlohmann::json& reply, net::HttpRequest&) {
            profile_.takeProfile(reply);
            if (pending_)
                resumePending();
            else if (delegate.uaGotProfile)
                delegate.uaGotProfile();
        },
        [this](net::HttpRequest& failed) {
            pending_ = nullptr;
            reportFailure(uaWebAppError(failed), false);
        });
}

// Returns true when the caller may go on at once. On false the caller must return: either a busy
// error has been reported, or the step is kept to run the same operation from its start once the
// token and profile are there. Callers ask before they create their queue, since a queue of their
// own would count as busy.
bool KVUnderArmour::mayRun(const std::function<void()>& step) {
    if (const auto busy = errorIfBusy(); busy && delegate.uaConnectionFailed) {
        delegate.uaConnectionFailed(*busy);
        return false;
    }
    if (!needRefreshProfile()) return true;
    pending_ = step;
    getProfile();
    return false;
}

void KVUnderArmour::resumePending() {
    // Taken out of pending_ before it runs, because the step goes through mayRun again and would
    // find itself counted as busy.
    auto step = std::exchange(pending_, nullptr);
    if (profile_.userID == 0) {
        // Without the user id the operation cannot run; it must not leave the indicator turning.
        hideActInd();
        return;
    }
    loop_.performAfter(0.1, std::move(step), lifetime_.token());
}

// The import's queue is looked at first: 103 stands for an import, 102 for either stage of an
// export, 101 for a step still waiting.
std::optional<KVServiceError> KVUnderArmour::errorIfBusy() const {
    if (queueGetWkHistory_) return errorWithCode(103);
    if (queueDelKVActivities_ || queueSaveELDay_) return errorWithCode(102);
    if (pending_) return errorWithCode(101);
    return std::nullopt;
}

KVServiceError KVUnderArmour::uaWebAppError(const net::HttpRequest& request) const {
    std::string description;
    std::string success;
    if (request.userInfo.is_object()) {
        success = uaText(request.userInfo, "success");
        const auto op = request.userInfo.find("op");
        // The range check keeps an unknown op from reading past kUaOpNames: 1 gives
        // "uaErOp_ListWorkouts", 5 leaves the description empty.
        if (op != request.userInfo.end() && op->is_number_integer() && op->get<int>() >= 0 &&
            op->get<int>() < static_cast<int>(kUaOpNames.size()))
            description = std::string("uaErOp_") + kUaOpNames[op->get<int>()];
    }
    KVServiceError error{kErrorDomain, 100, description, {}, {}, success};
    const auto& response = request.response();
    // A refusal reason found in the response wins; without one the error is built from the failed
    // request instead, and success has to be set on it again.
    if (const auto reason = response ? KVServiceError::refusalReason(*response) : std::nullopt) {
        error.reasonKey = "uaEr_" + *reason;
        return error;
    }
    error = KVServiceError::ofFailedRequest(kErrorDomain, description, request);
    error.success = success;
    return error;
}

std::shared_ptr<net::HttpRequest> KVUnderArmour::apiRequest(net::HttpMethod method,
                                                            const std::string& path) const {
    auto request = std::make_shared<net::HttpRequest>(method, apiURL_ + path);
    request->timeout = 30;
    request->setHeader("Api-Key", clientID_);
    if (!accessToken_.empty()) request->setHeader("Authorization", "Bearer " + accessToken_);
    return request;
}

void KVUnderArmour::reportConnected() {
    if (delegate.uaConnected)
        delegate.uaConnected();
    else
        hideActInd();
}

// Without an uaConnectionFailed callback, fallBack decides whether the indicator is at least
// hidden; when it is false, nothing happens.
void KVUnderArmour::reportFailure(const KVServiceError& error, bool fallBack) {
    if (delegate.uaConnectionFailed)
        delegate.uaConnectionFailed(error);
    else if (fallBack)
        hideActInd();
}

void KVUnderArmour::hideActInd() {
    if (delegate.hideActIndMsg) delegate.hideActIndMsg();
}
