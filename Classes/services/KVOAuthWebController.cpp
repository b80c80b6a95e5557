/*
 * Shows a sign-in page in a web view and catches the navigation that ends it. viewDidLoad() fills
 * the controls, becomes the web view's delegate and starts the load. From then on
 * shouldStartLoad() lets addresses through until one has the redirect scheme, which goes to the
 * application instead. cancelAction() reports to onCancel and ends in close(), which dismisses the
 * screen once.
 */
#include "Classes/services/KVOAuthWebController.h"

#include <algorithm>
#include <cctype>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr int kOAuthTitleHdrType = 7;

std::string oauthScheme(const std::string& url) {
    // The text before the first colon, in lower case: "MyApp:done" gives "myapp". Without a colon
    // the result is empty, which cannot equal the non-empty scheme it is compared with.
    const auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

KVOAuthWebController::KVOAuthWebController(const KVScreenContext& context, std::string url,
                                           std::string redirectScheme)
    : KVScreen("OAuthWeb", context),
      url_(std::move(url)),
      redirectScheme_(std::move(redirectScheme)) {}

std::vector<ui::Outlet> KVOAuthWebController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd),   ui::outlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel), ui::outlet("vContent", vContent),
            ui::outlet("lblInfo", lblInfo),     ui::outlet("webView", webView)};
}

void KVOAuthWebController::viewDidLoad() {
    KVScreenUtils::addStatusBarBgndToView(view(), vContent.get(),
                                          {vTtlBgnd.get(), lblName.get(), btnCancel.get()},
                                          ui::Device::profile().isNotched);
    lblName->setText(fnd::localized("oauthSignIn"));
    lblInfo->setText(fnd::localized("oauthSignInInfo"));
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    // The delegate is set before the load so that shouldStartLoad() can judge the first address
    // too.
    webView->setDelegate(this);
    webView->loadRequest(url_);
}

void KVOAuthWebController::viewDidLayoutSubviews() {
    // Layout can run many times, but the colours need setting here just once; later changes come
    // through schemeDidChange() directly.
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
}

void KVOAuthWebController::schemeDidChange() {
    const auto& factory = ctx_.ui.controlFactory();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    vTtlBgnd->setHdrtype(kOAuthTitleHdrType);
    factory.initBtnBarReg(*btnCancel);
    factory.initHdrLbl(*lblInfo);
}

bool KVOAuthWebController::shouldStartLoad(ui::WebView&, const std::string& url,
                                           ui::NavigationType) {
    if (redirectScheme_.empty() || oauthScheme(url) != redirectScheme_) return true;
    // The redirect leaves the page as the phone hands it over: to the application.
    ui::Application::shared().handleURL(url);
    return false;
}

void KVOAuthWebController::cancelAction() {
    // onCancel may call close() itself, since closing_ turns the second call into nothing. It must
    // not destroy this object, which close() still uses.
    if (onCancel) onCancel();
    close();
}

void KVOAuthWebController::close() {
    if (closing_) return;
    closing_ = true;
    ctx_.ui.dismissPresentedViewController(*this, true, {});
}
