/*
 * Holds what a fitness service's client needs to sign in. The constructor reads the client's id
 * and secret only when the settings are configured, and otherwise keeps the message to show
 * instead. openSignIn refuses without settings; else it lets signIn_ build the page's address and
 * hands that to the presenter.
 */
#include "Classes/services/KVOAuthClient.h"

#include <utility>

#include "Classes/context/KVServiceSettings.h"

KVOAuthClient::KVOAuthClient(const Service& service, fnd::RunLoop& loop,
                             const KVServiceSettings& settings, std::string authRedirectURI,
                             Presenter presenter)
    : loop_(loop),
      configured_(settings.isConfigured()),
      authRedirectURI_(std::move(authRedirectURI)),
      presenter_(std::move(presenter)),
      service_(service) {
    if (configured_) {
        clientID_ = KVServiceSettings::value(service.idSetting);
        clientSecret_ = KVServiceSettings::value(service.secretSetting);
    } else {
        notConfiguredMessage_ = settings.notConfiguredMessage();
    }
    if (const auto at = authRedirectURI_.find("://"); at != std::string::npos)
        authRedirectScheme_ = KVOAuthSignIn::lower(authRedirectURI_.substr(0, at));
}

KVServiceError KVOAuthClient::errorWithCode(int code) const {
    return errorWithCode(code, std::to_string(code));
}

KVServiceError KVOAuthClient::errorWithCode(int code, const std::string& msg) const {
    // With the prefix "rkEr_", code 401 gives the reason "rkEr_401".
    return {service_.errorDomain, code, {}, service_.errorPrefix + msg, {}, {}};
}

bool KVOAuthClient::refuseUnconfigured() const {
    if (configured_) return false;
    if (presenter_.showMessage) presenter_.showMessage(notConfiguredMessage_);
    return true;
}

void KVOAuthClient::openSignIn(const std::string& page) {
    if (refuseUnconfigured()) return;
    const auto& url = signIn_.begin(
        page,
        {{"response_type", "code"}, {"client_id", clientID_}, {"redirect_uri", authRedirectURI_}});
    // An empty address shows no page.
    if (!url.empty() && presenter_.showSignIn) presenter_.showSignIn(url);
}
