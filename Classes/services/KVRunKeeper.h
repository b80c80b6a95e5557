#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/services/KVOAuthSignIn.h"
#include "Classes/services/KVRunKeeperConnectionDelegate.h"
#include "Classes/services/KVRunKeeperProfile.h"
#include "Classes/services/KVServiceError.h"
#include "Classes/services/KVServicePresenter.h"
#include "Classes/services/KVServiceRequests.h"

class KVServiceSettings;

namespace net {
class HttpClient;
class HttpRequest;
}  // namespace net

// The client of the RunKeeper web service: OAuth 2.0 sign-in (authorisation code), the access
// token in memory, and the user's resource paths and profile. It writes nothing to disk and
// logs neither the token nor the client secret; the delegate stores the token.
class KVRunKeeper {
  public:
    static constexpr const char* kErrorDomain = "RunKeeperErrorDomain";
    using Presenter = KVServicePresenter;

    // Without valid settings the client stays unconfigured: never connected, and it sends
    // nothing.
    KVRunKeeper(net::HttpClient& http, const KVServiceSettings& settings, std::string accessToken,
                std::string authRedirectURI, Presenter presenter);
    // Cancels every request in flight; none of their handlers runs.
    ~KVRunKeeper() = default;
    KVRunKeeper(const KVRunKeeper&) = delete;
    KVRunKeeper& operator=(const KVRunKeeper&) = delete;

    KVRunKeeperConnectionDelegate delegate;

    bool isConfigured() const { return configured_; }
    const std::string& notConfiguredMessage() const { return notConfiguredMessage_; }
    bool connected() const { return configured_ && !accessToken_.empty(); }
    const std::string& accessToken() const { return accessToken_; }
    const std::string& authRedirectURI() const { return authRedirectURI_; }
    // The redirect URI's scheme in lower case; empty when it has no "://".
    const std::string& authRedirectScheme() const { return authRedirectScheme_; }
    const KVRunKeeperProfile& profile() const { return profile_; }
    bool isAuthorizing() const { return authorizing_; }

    // Opens the authorisation page (with a fresh state) through the presenter.
    void tryToAuthorize();
    // The authorisation page's address of the sign-in under way; empty when none.
    const std::string& authorizationURL() const { return signIn_.authorizationURL(); }
    // Finishes sign-in with the redirect the service sent the browser to.
    void handleOpenURL(const std::string& url);
    // De-authorises the token (the reply is not read) and forgets it at once.
    void disconnect();
    void getUserId();
    void getProfile();

    KVServiceError errorWithCode(int code) const;
    KVServiceError errorWithCode(int code, const std::string& rkMsg) const;
    // The error of a request that failed finally.
    KVServiceError rkWebAppError(const net::HttpRequest& request) const;

  private:
    // An API request: bearer header, the media type, 30 s, try counter 0.
    std::shared_ptr<net::HttpRequest> apiRequest(const std::string& path,
                                                 const std::string& accept) const;
    void tokenArrived(const nlohmann::json& reply, const net::HttpRequest& request);
    void failConnection(const KVServiceError& error);

    bool configured_ = false;
    std::string notConfiguredMessage_;
    std::string clientID_;
    std::string clientSecret_;
    std::string webURL_;
    std::string apiURL_;
    std::string accessToken_;
    std::string authRedirectURI_;
    std::string authRedirectScheme_;
    Presenter presenter_;
    KVRunKeeperProfile profile_;
    KVOAuthSignIn signIn_;
    // While the token request runs.
    bool authorizing_ = false;
    // Last: its requests go before anything their handlers use.
    KVServiceRequests requests_;
};
