/*
 * Handles sign-in and the account, and builds the requests and errors that the transfers use. A
 * sign-in goes from the authorize page through the redirect, whose code is traded for the access
 * token. Before a first transfer the user and then the profile are fetched, and the transfer
 * parked in pending_ resumes afterwards. pending_ and authorizing_ both count as busy, so each
 * path that ends a wait has to clear them.
 */
#include "Classes/services/KVRunKeeper.h"

#include <array>
#include <utility>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpQueue.h"
#include "Platform/net/HttpRequest.h"

namespace {

// By the "op" a queued request carries.
constexpr std::array kRkOpNames = {"ListCardio", "ListStrength", "GetCardio",  "GetStrength",
                                   "DelCardio",  "DelStrength",  "SaveCardio", "SaveStrength"};

}  // namespace

const KVOAuthClient::Service kRkService{KVRunKeeper::kErrorDomain, "rkEr_",
                                        KVServiceSettings::Key::RunKeeperClientId,
                                        KVServiceSettings::Key::RunKeeperClientSecret};

KVRunKeeper::KVRunKeeper(net::HttpClient& http, fnd::RunLoop& loop,
                         const KVServiceSettings& settings, std::string accessToken,
                         std::string authRedirectURI, Presenter presenter)
    : KVOAuthClient(kRkService, loop, settings, std::move(authRedirectURI), std::move(presenter)),
      accessToken_(std::move(accessToken)),
      requests_(http) {
    // Without configuration the addresses are not loaded, and the methods that would send requests
    // check the same flag first.
    if (!configured_) return;
    webURL_ = KVServiceSettings::value(KVServiceSettings::Key::RunKeeperWebUrl);
    apiURL_ = KVServiceSettings::value(KVServiceSettings::Key::RunKeeperApiUrl);
}

void KVRunKeeper::tryToAuthorize() {
    openSignIn(webURL_ + "/apps/authorize");
}

// Takes the redirect that ends the sign-in page. An address that finish classes as Nothing is
// passed over silently, a refusal is reported with its text, and otherwise that text is the code
// to trade for a token.
void KVRunKeeper::handleOpenURL(const std::string& url) {
    // A second redirect during the token request is refused, so two exchanges never run side by
    // side.
    if (authorizing_) {
        failConnection(errorWithCode(101));
        return;
    }
    if (!configured_) return;
    const auto redirect = signIn_.finish(url);
    if (redirect.kind == KVOAuthSignIn::Redirect::Kind::Nothing) return;
    if (redirect.kind == KVOAuthSignIn::Redirect::Kind::Refused) {
        failConnection(errorWithCode(100, redirect.text));
        return;
    }
    auto request =
        std::make_shared<net::HttpRequest>(net::HttpMethod::Post, webURL_ + "/apps/token");
    request->timeout = 30;
    request->addFormField("grant_type", "authorization_code");
    request->addFormField("code", redirect.text);
    request->addFormField("client_id", clientID_);
    request->addFormField("client_secret", clientSecret_);
    // OAuth requires the same redirect address here as in the authorize request, or the server
    // rejects the code.
    request->addFormField("redirect_uri", authRedirectURI_);
    // Set before sending and cleared by both callbacks; left set, it would make every later
    // transfer fail with 101.
    authorizing_ = true;
    requests_.send(
        request,
        [this](const nlohmann::json& reply, net::HttpRequest& done) { tokenArrived(reply, done); },
        [this](net::HttpRequest& failed) {
            authorizing_ = false;
            pending_ = nullptr;
            failConnection(rkWebAppError(failed));
        });
}

void KVRunKeeper::tokenArrived(const nlohmann::json& reply, const net::HttpRequest& request) {
    // Cleared first, so that a handler of rkConnected can start a transfer at once.
    authorizing_ = false;
    const auto token = reply.find("access_token");
    // A successful reply can still lack a usable token. A missing, non-string or empty one is
    // reported as unreadable, with the status and body received, and the previous token stays.
    if (token == reply.end() || !token->is_string() || token->get<std::string>().empty()) {
        KVServiceError error{kErrorDomain,      request.response()->status, "rkErOp_ListCardio",
                             "svcErUnreadable", request.response()->body,   {}};
        failConnection(error);
        return;
    }
    accessToken_ = token->get<std::string>();
    if (delegate.rkConnected) delegate.rkConnected();
}

// The local token is gone at once, whatever becomes of the request. The copy is kept only to name
// the token to the server, and the reply is not read.
void KVRunKeeper::disconnect() {
    const std::string token = std::exchange(accessToken_, std::string());
    if (!configured_) return;
    auto request =
        std::make_shared<net::HttpRequest>(net::HttpMethod::Post, webURL_ + "/apps/de-authorize");
    request->timeout = 30;
    request->addFormField("access_token", token);
    requests_.sendUnread(request);
}

void KVRunKeeper::getUserId() {
    if (!configured_) return;
    requests_.send(
        apiRequest(net::HttpMethod::Get, "/user/", "application/vnd.com.runkeeper.User+json"),
        [this](const nlohmann::json& reply, net::HttpRequest&) {
            profile_.takeUser(reply);
            // A waiting transfer also needs the feed paths from the profile request chain, so the
            // delegate is told only when the id was asked for by itself.
            if (pending_)
                getProfile();
            else if (delegate.rkGotUserId)
                delegate.rkGotUserId();
        },
        [this](net::HttpRequest& failed) { failUserCheck(failed); });
}

void KVRunKeeper::getProfile() {
    if (!configured_) return;
    requests_.send(
        apiRequest(net::HttpMethod::Get, KVRunKeeperProfile::path(profile_.uriProfile),
                   "application/vnd.com.runkeeper.Profile+json"),
        [this](const nlohmann::json& reply, net::HttpRequest&) {
            profile_.takeProfile(reply);
            if (!pending_) {
                if (delegate.rkGotProfile) delegate.rkGotProfile();
                return;
            }
            // Taken out before it runs, because the step passes through mayRun again and would be
            // refused with 101 while pending_ is set.
            auto step = std::exchange(pending_, nullptr);
            pendingFailed_ = nullptr;
            // With the id still 0 the step is not run, as mayRun would park it and fetch the
            // account again, round and round. The token keeps the delayed step from running after
            // this object is destroyed.
            if (profile_.userID != 0) loop_.performAfter(0.1, std::move(step), lifetime_.token());
        },
        [this](net::HttpRequest& failed) { failUserCheck(failed); });
}

void KVRunKeeper::failUserCheck(const net::HttpRequest& request) {
    KVServiceError error = rkWebAppError(request);
    // These requests carry no op, so rkWebAppError would describe the failure as listing cardio
    // activities.
    error.descriptionKey = "rkErOp_Account";
    // Both members are emptied before a handler is called. The waiting transfer's own handler gets
    // the error if there is one, otherwise the general connection handler does.
    const bool waiting = static_cast<bool>(std::exchange(pending_, nullptr));
    const auto failTransfer = std::exchange(pendingFailed_, nullptr);
    if (waiting && failTransfer)
        failTransfer(error);
    else
        failConnection(error);
}

// Op 6 gives "rkErOp_SaveCardio"; a missing, non-integer or out-of-range op falls back to
// "rkErOp_ListCardio". A refusal reason found in the response becomes error 100 with that text,
// and other failures are described from the request.
KVServiceError KVRunKeeper::rkWebAppError(const net::HttpRequest& request) const {
    int op = 0;
    if (const auto found = request.userInfo.find("op"); request.userInfo.is_object() &&
                                                        found != request.userInfo.end() &&
                                                        found->is_number_integer())
        op = found->get<int>();
    const std::string description =
        std::string("rkErOp_") +
        (op >= 0 && op < static_cast<int>(kRkOpNames.size()) ? kRkOpNames[op] : kRkOpNames[0]);
    if (const auto& response = request.response())
        if (const auto reason = KVServiceError::refusalReason(*response)) {
            auto error = errorWithCode(100, *reason);
            error.descriptionKey = description;
            return error;
        }
    return KVServiceError::ofFailedRequest(kErrorDomain, description, request);
}

// The path is joined to apiURL_ as it is, so it has to bring its own leading slash, as in
// "/user/". The token is written in when the request is built, so a request made earlier keeps the
// older one.
std::shared_ptr<net::HttpRequest> KVRunKeeper::apiRequest(net::HttpMethod method,
                                                          const std::string& path,
                                                          const std::string& accept) const {
    auto request = std::make_shared<net::HttpRequest>(method, apiURL_ + path);
    request->timeout = 30;
    request->setHeader("Authorization", "Bearer " + accessToken_);
    request->setHeader("Accept", accept);
    return request;
}

void KVRunKeeper::failConnection(const KVServiceError& error) {
    if (delegate.rkConnectionFailed) delegate.rkConnectionFailed(error);
}
