#include "Classes/services/KVOAuthWebController.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/shell/KVServiceSettings.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"

// The two fitness services' clients, made at launch with the stored tokens, and their sign-in
// page. Their reports are answered in MyApp+ServiceCallbacks.cpp.

namespace {

void alertText(const std::string& text) {
    QZAlertManage::alert("", text, nullptr, fnd::Bundle::main().localizedString("OK"), {})->show();
}

}  // namespace

void MyApp::makeRunKeeper(const std::string& authRedirectURI) {
    if (!http_) http_ = std::make_unique<net::HttpClient>(fnd::mainLoop());
    rkClient_ = std::make_unique<KVRunKeeper>(
        *http_, KVServiceSettings(KVServiceSettings::Feature::RunKeeper), prefs_.rkAccessToken,
        authRedirectURI,
        KVRunKeeper::Presenter{[this](const std::string& url) {
                                   showServiceSignIn(url, rkClient_->authRedirectScheme());
                               },
                               alertText});
    rkClient_->delegate = {[this] { rkConnected(); },
                           [this](const KVServiceError& error) { rkConnectionFailed(error); },
                           [this] { rkGotUserId(); }, [this] { rkGotProfile(); }};
}

void MyApp::makeUnderArmour(const std::string& authRedirectURI) {
    if (!http_) http_ = std::make_unique<net::HttpClient>(fnd::mainLoop());
    uaClient_ = std::make_unique<KVUnderArmour>(
        *http_, fnd::mainLoop(), KVServiceSettings(KVServiceSettings::Feature::UnderArmour),
        prefs_.uaAccessToken, prefs_.uaRefreshToken, prefs_.prefs.uaRefreshTime, authRedirectURI,
        config_.pathRes,
        KVUnderArmour::Presenter{[this](const std::string& url) {
                                     showServiceSignIn(url, uaClient_->authRedirectScheme());
                                 },
                                 alertText});
    uaClient_->delegate = {[this] { uaConnected(); },
                           [this](const KVServiceError& error) { uaConnectionFailed(error); },
                           [this] { uaGotProfile(); }, [this] { uaAccessRenewed(); },
                           [this] { hideActIndMsg(); }};
}

void MyApp::showServiceSignIn(const std::string& url, const std::string& redirectScheme) {
    closeServiceSignIn();
    auto page = std::make_shared<KVOAuthWebController>(screenContext(), url, redirectScheme);
    serviceSignIn_ = page;
    if (!navController_) return;
    std::shared_ptr<ui::ViewController> from = navController_->presentedViewControllerPtr();
    if (!from) from = navController_;
    from->presentViewController(page, true);
}

void MyApp::closeServiceSignIn() {
    if (const auto page = serviceSignIn_.lock()) page->close();
    serviceSignIn_.reset();
}
