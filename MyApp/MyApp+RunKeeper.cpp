/*
 * Makes the RunKeeper client with the stored token and shows its sign-in page over the present
 * screen. A successful connection saves the new token and refreshes the service's row; a failure
 * ends in an alert. The open page is remembered through a weak pointer only, so whoever presents
 * it keeps it alive.
 */
#include "Classes/services/KVOAuthWebController.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/shell/KVServiceSettings.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"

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
                                   // rkClient_ is read when the page is asked for, not when this
                                   // function is made; at that earlier moment the client is still
                                   // being constructed.
                                   showServiceSignIn(url, rkClient_->authRedirectScheme());
                               },
                               alertText});
    // The token is kept in the protected store with the preferences, never in the clear.
    rkClient_->delegate.rkConnected = [this] {
        prefs_.rkAccessToken = rkClient_->accessToken();
        // Written at once, so that the new token is not lost if the application ends soon after.
        prefsSave();
        refreshServiceRow(true);
    };
    rkClient_->delegate.rkConnectionFailed = [](const KVServiceError& error) {
        alertText(error.localizedFailureReason());
    };
}

void MyApp::showServiceSignIn(const std::string& url, const std::string& redirectScheme) {
    // An earlier page is closed first, so that two sign-ins are not open side by side.
    closeServiceSignIn();
    auto page = std::make_shared<KVOAuthWebController>(screenContext(), url, redirectScheme);
    serviceSignIn_ = page;
    if (!navController_) return;
    // A controller that is already presented has to present the page itself, since the navigation
    // controller can present only one at a time.
    std::shared_ptr<ui::ViewController> from = navController_->presentedViewControllerPtr();
    if (!from) from = navController_;
    from->presentViewController(page, true);
}

void MyApp::closeServiceSignIn() {
    // The lock fails when the page has already gone, and then there is nothing to close.
    if (const auto page = serviceSignIn_.lock()) page->close();
    serviceSignIn_.reset();
}
