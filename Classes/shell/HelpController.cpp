/*
 * Shows one help topic in a web view and turns taps on its links into actions. Loading the view
 * wires the buttons and starts the bundled page, while colours are applied in the layout pass.
 * Each navigation of the web view then comes to shouldStartLoad, where HelpLogic sorts the address
 * and this controller carries out the result. Questions to the support go through the system's
 * mail composer, with this object as its delegate.
 */
#include "Classes/shell/HelpController.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/shell/HelpLogic.h"
#include "Classes/shell/VideoHelpController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr int kHelpTitleBarType = 7;

}  // namespace

HelpController::HelpController(const KVScreenContext& context, int helpTopic)
    : KVScreen("Help", context), helpTopic_(helpTopic) {}

std::vector<ui::Outlet> HelpController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd_), ui::outlet("lblName", lblName_),
            ui::outlet("btnClose", btnClose_), ui::outlet("btnEmail", btnEmail_),
            ui::outlet("webView", webView_)};
}

void HelpController::viewDidLoad() {
    // When the layout failed the outlets can't be relied on, and everything below dereferences
    // them.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(
        view(), webView_.get(), {vTtlBgnd_.get(), lblName_.get(), btnClose_.get(), btnEmail_.get()},
        ui::Device::profile().isNotched);
    lblName_->setText(fnd::localized("Help"));
    KVControlFactory::button(*btnClose_, fnd::localized("Close"));
    KVControlFactory::button(*btnEmail_, fnd::localized("AskSupport"));
    btnClose_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    btnEmail_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { emailAction(); });
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    // The delegate is set before the first request, so the topic's own page passes through
    // shouldStartLoad too; its "file" address counts as Load and is let through.
    webView_->setDelegate(this);
    // A topic without a page leaves the page empty.
    if (const auto url = HelpLogic::pageUrl(helpTopic_)) webView_->loadRequest(*url);
}

void HelpController::viewDidLayoutSubviews() {
    // Styling waits for the layout pass and runs when the kept frame reports true; schemeDidChange
    // then hands the same web view back to restore.
    if (keptFrame_.keep(webView_.get())) schemeDidChange();
    fixNavItemSize();
}

void HelpController::schemeDidChange() {
    // This one test stands for all the outlets: the lines below use the title bar and the buttons
    // unchecked, so a call before they are bound has to end here.
    if (!webView_) return;
    vTtlBgnd_->setHdrtype(kHelpTitleBarType);
    vTtlBgnd_->setNeedsDisplay();
    ctx_.ui.controlFactory().initBtnBarDone(*btnClose_);
    ctx_.ui.controlFactory().initBtnBarReg(*btnEmail_);
    keptFrame_.restore(webView_.get());
}

void HelpController::viewDidAppear(bool) {
    screenWillDisappear();
    screenDidAppear(false);
}

void HelpController::closeAction() {
    ctx_.ui.dismissPresentedViewController(*this, true, nullptr);
}

void HelpController::emailAction() {
    // When mail can't be sent the call has already told the user, so nothing more is shown here.
    if (!ctx_.ui.canSendMail_showError()) return;
    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    // The list may be empty when the setting is missing; the composer still opens, without a
    // recipient.
    composer->setToRecipients(HelpLogic::supportRecipients());
    composer->setSubject(HelpLogic::supportSubject());
    composer->setMessageBody("", false);
    presentViewController(composer, true);
}

void HelpController::mailComposeController(ui::MailComposeViewController& controller,
                                           ui::MailComposeResult, const std::string&) {
    // The composer is closed whatever the outcome, whether sent, saved, cancelled or failed.
    ctx_.ui.dismissPresentedViewController(controller, true, nullptr);
}

// Returning true lets the web view go to the address. The program's own link words return false,
// so the help page stays in place under whatever the link opens.
bool HelpController::shouldStartLoad(ui::WebView&, const std::string& url, ui::NavigationType) {
    const HelpLogic::Link link = HelpLogic::link(url);
    switch (link.kind) {
        case HelpLogic::Link::Kind::Load:
            return true;
        case HelpLogic::Link::Kind::AppStore:
            if (!net::NetworkStatus::isReachable()) ctx_.ui.showConnectionError();
            return false;
        case HelpLogic::Link::Kind::Videos:
            presentViewController(std::make_shared<VideoHelpController>(ctx_), true);
            return false;
        case HelpLogic::Link::Kind::IntroMovie:
            ctx_.open.exlib.playIntroMovie(link.movie);
            return false;
        case HelpLogic::Link::Kind::Manual:
            ctx_.open.exlib.getManual();
            return false;
    }
    // Satisfies the compiler, as each kind returns inside the switch.
    return false;
}
