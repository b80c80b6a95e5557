#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/KVTimeBounds.h"
#include "Classes/services/KVOAuthSignIn.h"
#include "Classes/services/KVServiceError.h"
#include "Classes/services/KVServicePresenter.h"

namespace fnd {
class RunLoop;
}

// What both fitness services' clients share: the client's settings, the sign-in between the
// service's page and its redirect, the errors of the service's domain and the state of a
// transfer under way. Each client keeps its requests itself, as its last member, so that they go
// before anything their handlers use.
class KVOAuthClient {
  public:
    using Presenter = KVServicePresenter;

    KVOAuthClient(const KVOAuthClient&) = delete;
    KVOAuthClient& operator=(const KVOAuthClient&) = delete;

    bool isConfigured() const { return configured_; }
    const std::string& notConfiguredMessage() const { return notConfiguredMessage_; }
    const std::string& authRedirectURI() const { return authRedirectURI_; }
    // The redirect URI's scheme in lower case; empty when it has no "://".
    const std::string& authRedirectScheme() const { return authRedirectScheme_; }
    bool isAuthorizing() const { return authorizing_; }
    // The authorisation page's address of the sign-in under way; empty when none.
    const std::string& authorizationURL() const { return signIn_.authorizationURL(); }
    // The person left the sign-in page: its redirect, should it still come, connects nothing.
    void cancelSignIn() { signIn_.cancel(); }

    // An error of the service's domain whose reason is the service's text for the code, or for
    // the message (a refusal's error, "state").
    KVServiceError errorWithCode(int code) const;
    KVServiceError errorWithCode(int code, const std::string& msg) const;

    // The service: its error domain, the prefix of its error texts ("rkEr_"), and the keys of
    // its client id and secret among the settings.
    struct Service {
        const char* errorDomain;
        const char* errorPrefix;
        KVServiceSettings::Key idSetting;
        KVServiceSettings::Key secretSetting;
    };

  protected:
    // Without valid settings the client stays unconfigured: never connected, and it sends
    // nothing. `loop` gives the time and runs the delayed work.
    KVOAuthClient(const Service& service, fnd::RunLoop& loop, const KVServiceSettings& settings,
                  std::string authRedirectURI, Presenter presenter);
    ~KVOAuthClient() = default;

    // True, with the message shown, when the client has no settings.
    bool refuseUnconfigured() const;
    // Opens the service's authorisation page (with a fresh state) through the presenter.
    void openSignIn(const std::string& page);

    fnd::RunLoop& loop_;
    bool configured_ = false;
    std::string notConfiguredMessage_;
    std::string clientID_;
    std::string clientSecret_;
    std::string authRedirectURI_;
    std::string authRedirectScheme_;
    Presenter presenter_;
    KVOAuthSignIn signIn_;
    // While a token request runs.
    bool authorizing_ = false;
    std::function<void()> pending_;
    KVTimeBounds period_;
    // The pages a transfer's queue asked for.
    std::vector<std::string> pagesAsked_;
    bool exportSucceeded_ = false;
    std::optional<KVServiceError> exportError_;

  private:
    const Service& service_;
};
