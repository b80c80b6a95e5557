#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/services/KVRunKeeperConnectionDelegate.h"
#include "Classes/services/KVRunKeeperProfile.h"
#include "Classes/services/KVServiceError.h"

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
    // Longer replies fail as a transport failure: no answer of this service needs more, and a
    // hostile peer must not fill the memory.
    static constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

    // How the client shows itself: the sign-in page and a message to the user.
    struct Presenter {
        std::function<void(const std::string& url)> showSignIn;
        std::function<void(const std::string& text)> showMessage;
    };

    // Without valid settings the client stays unconfigured: never connected, and it sends
    // nothing.
    KVRunKeeper(net::HttpClient& http, const KVServiceSettings& settings, std::string accessToken,
                std::string authRedirectURI, Presenter presenter);
    // Cancels every request in flight; none of their handlers runs.
    ~KVRunKeeper();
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
    bool isAuthorizing() const { return authRequest_ != nullptr; }

    // Opens the authorisation page (with a fresh state) through the presenter.
    void tryToAuthorize();
    // The authorisation page's address of the sign-in under way; empty when none.
    const std::string& authorizationURL() const { return authorizationURL_; }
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

    // The text form of a user's exercise map: "key◇value" pieces joined by "◆".
    static std::string encodeUsrExMaps(const std::map<std::string, std::string>& map);
    static std::map<std::string, std::string> decodeUsrExMaps(const std::string& text);

  private:
    using Success = std::function<void(const nlohmann::json& reply)>;

    // An API request: bearer header, the media type, 30 s, try counter 0.
    std::shared_ptr<net::HttpRequest> apiRequest(const std::string& path,
                                                 const std::string& accept) const;
    // Starts the request; a 5xx is sent again as a copy up to 4 times; a final failure goes to
    // `failed`.
    void send(std::shared_ptr<net::HttpRequest> request, Success succeeded,
              std::function<void(net::HttpRequest&)> failed);
    void finished(net::HttpRequest& request, const Success& succeeded,
                  const std::function<void(net::HttpRequest&)>& failed);
    void start(std::shared_ptr<net::HttpRequest> request);
    void tokenArrived(const nlohmann::json& reply, const std::string& body);
    void failConnection(const KVServiceError& error);

    net::HttpClient& http_;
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
    // The state the authorisation page was opened with; a redirect must bring it back.
    std::string state_;
    std::string authorizationURL_;
    std::shared_ptr<net::HttpRequest> authRequest_;
    std::vector<std::shared_ptr<net::HttpRequest>> inFlight_;
};
