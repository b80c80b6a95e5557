/*
 * Shows one page in a web view, as a modal message with buttons or as a screen pushed on the
 * navigation stack. The static makers create the object and fill one content field; flags and
 * captions are then read when the view loads. viewDidLoad styles the controls and fits the
 * design's frames to the parts that show, with the sums done by MessageLayout. The first layout
 * pass records the web view's frame and loads the content. After that the page's links arrive in
 * shouldStartLoad, which may close the screen, ask the owner for new HTML or load another
 * resource.
 */
#include "Classes/ui/MessageController.h"

#include <cmath>
#include <cstdio>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/MessageLayout.h"
#include "Classes/ui/MessageLink.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr double kReloadDelay = 0.1;

// The text as HTML with its line breaks kept.
std::string escapedForHtml(const std::string& text) {
    std::string out;
    // Escaping comes first, so the line-break tags added in this loop stay markup instead of being
    // shown as text.
    for (char c : htmlEscaped(text)) {
        if (c == '\n')
            out += "<br>";
        else
            out += c;
    }
    return out;
}

// Common start of the modal makers. Each of them then fills just one content field, because
// loadContent shows a single one.
std::shared_ptr<MessageController> modal(const KVScreenContext& context, const std::string& title,
                                         std::int32_t messageIdn) {
    auto message = std::make_shared<MessageController>("Message", context);
    message->setTitle(title);
    message->setMessageIdn(messageIdn);
    message->btmMsgBorderHidden = messageIdn == 0;
    return message;
}

// Common start of the pushed makers. navBarWithTitle also sets inNav_, which viewDidLoad needs to
// know before it prepares a title bar.
std::shared_ptr<MessageController> pushed(const KVScreenContext& context,
                                          const std::string& title) {
    auto message = std::make_shared<MessageController>("Html", context);
    message->navBarWithTitle(title);
    return message;
}

}  // namespace

// The captions start with localized defaults; a caller can replace them until viewDidLoad puts
// them on the controls. baseURL is used later, by loadContent and forward.
MessageController::MessageController(std::string layoutName, const KVScreenContext& context)
    : KVMessageController(std::move(layoutName), context),
      btnYesTitle(fnd::localized("Yes")),
      btnNoTitle(fnd::localized("No")),
      btnDismissTitle(fnd::localized("Close")),
      lblErrorTitle(fnd::localized("Error")),
      baseURL(KVHtmlRes::localizedBaseURL()) {}

std::shared_ptr<MessageController> MessageController::initWithTitleText(
    const KVScreenContext& context, const std::string& title, const std::string& text,
    std::int32_t messageIdn) {
    auto message = modal(context, title, messageIdn);
    message->msgText = text;
    return message;
}

std::shared_ptr<MessageController> MessageController::initWithTitleHtmlText(
    const KVScreenContext& context, const std::string& title, const std::string& html,
    std::int32_t messageIdn) {
    auto message = modal(context, title, messageIdn);
    message->msgHtml = html;
    return message;
}

std::shared_ptr<MessageController> MessageController::initWithTitleTxtResource(
    const KVScreenContext& context, const std::string& title, const std::string& name,
    std::int32_t messageIdn) {
    auto message = modal(context, title, messageIdn);
    // The resource is read here, when the message is made, and not when it is shown.
    message->msgText = AppShared::trStrFromTxtRes(name);
    return message;
}

std::shared_ptr<MessageController> MessageController::initInNavWithTitleUrl(
    const KVScreenContext& context, const std::string& title, const std::string& url) {
    auto message = pushed(context, title);
    message->url = url;
    return message;
}

std::shared_ptr<MessageController> MessageController::initInNavWithTitleText(
    const KVScreenContext& context, const std::string& title, const std::string& text) {
    auto message = pushed(context, title);
    message->msgText = text;
    return message;
}

std::shared_ptr<MessageController> MessageController::initInNavWithTitleHtmlText(
    const KVScreenContext& context, const std::string& title, const std::string& html) {
    auto message = pushed(context, title);
    message->msgHtml = html;
    return message;
}

// Call it before the view loads: viewDidLoad and viewDidAppear choose between the modal and the
// pushed behaviour by inNav_.
void MessageController::navBarWithTitle(const std::string& title) {
    inNav_ = true;
    setTitle(title);
    context().nav.navigationItem(navigationItem(), title, 0, 2, nullptr);
}

void MessageController::closeWithResult(std::int32_t result) {
    // The switch stands for "show this message", so off means suppress. A hidden or absent switch
    // gives false, and the message is not turned off by a control the user could not see. This is
    // settled before the base class closes the screen.
    supressed = swcSupress_ && !switchHidden && !swcSupress_->isOn();
    KVMessageController::closeWithResult(result);
}

std::vector<ui::Outlet> MessageController::layoutOutlets() {
    // The outlets are optional because the "Message" and "Html" layouts share this class, so a
    // pointer may stay null after loading and has to be tested before use.
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd_),
            ui::optionalOutlet("lblTitle", lblTitle_),
            ui::optionalOutlet("lblSubtitle", lblSubtitle_),
            ui::optionalOutlet("btnClose", btnClose_),
            ui::optionalOutlet("webView", webView_),
            ui::optionalOutlet("lblError", lblError_),
            ui::optionalOutlet("btnNo", btnNo_),
            ui::optionalOutlet("btnDismiss", btnDismiss_),
            ui::optionalOutlet("btnYes", btnYes_),
            ui::optionalOutlet("swcSupress", swcSupress_),
            ui::optionalOutlet("lblSupress", lblSupress_),
            ui::optionalOutlet("imvBtmMsgBorder", imvBtmMsgBorder_)};
}

// The order matters: titleHidden gets its final value first, styleButtons then hides the buttons,
// and fitToShownParts reads both to place everything.
void MessageController::viewDidLoad() {
    const bool notched = ui::Device::profile().isNotched;
    if (!inNav_) {
        KVScreenUtils::addStatusBarBgndToView(
            view(), webView_.get(),
            {vTtlBgnd_.get(), lblTitle_.get(), lblSubtitle_.get(), btnClose_.get()}, notched);
        // A message without buttons can still be closed from its title bar.
        if (!context().ui.devPad() && btnYesHidden && btnNoHidden && btnDismissHidden)
            titleHidden = false;
    }
    // Set before the first layout pass loads the page, so that shouldStartLoad and didFinishLoad
    // are told about that page too.
    if (webView_) webView_->setDelegate(this);
    if (btnClose_) {
        // The title bar's button has the caption and the action of the lower Close button, so both
        // end the message in the same way.
        KVControlFactory::button(*btnClose_, btnDismissTitle);
        btnClose_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnDismissAction(); });
    }
    if (lblSupress_) lblSupress_->setText(fnd::localized("ShowThisMsg"));

    if (imvBtmMsgBorder_) {
        imvBtmMsgBorder_->setHidden(btmMsgBorderHidden);
        // In a dark theme the border's lower edge is put on the web view's lower edge: a web view
        // at 44 with height 300 and a border 10 high give y = 334. fitToShownParts later moves
        // both edges by the same amount.
        if (!btmMsgBorderHidden && webView_ && context().ui.theme().isDark()) {
            const auto web = webView_->frame();
            KVGeometry::setViewY(imvBtmMsgBorder_.get(),
                                 web.y + web.height - imvBtmMsgBorder_->frame().height);
        }
    }
    styleButtons();
    fitToShownParts();
    view().setBackgroundColor(context().ui.clrBgnd());
    if (webView_) {
        // A transparent page lets the screen's background show through a thin tint, dark in a dark
        // theme and light otherwise; an opaque page lies on white.
        webView_->setOpaque(!transparentHtml);
        if (!transparentHtml)
            webView_->setBackgroundColor(gfx::Color::white());
        else if (context().ui.theme().isDark())
            webView_->setBackgroundColor(gfx::Color::grey(0, 0.15));
        else
            webView_->setBackgroundColor(gfx::Color::grey(1, 0.3));
    }
}

void MessageController::styleButtons() {
    const auto& factory = context().ui.controlFactory();
    // Hides or shows one button and ties its tap to an action, skipping a button the layout lacks.
    // A hidden button keeps its frame, which fitToShownParts still uses as a slot.
    const auto wire = [this](const std::shared_ptr<ui::Button>& b, bool hidden,
                             void (KVMessageController::*action)()) {
        if (!b) return;
        b->setHidden(hidden);
        b->addTarget(this, ui::TouchUpInside, [this, action](ui::Control&) { (this->*action)(); });
    };
    if (btnYes_) factory.initBtnPgDef(*btnYes_);
    if (btnNo_) factory.initBtnPg(*btnNo_);
    if (btnDismiss_) factory.initBtnPg(*btnDismiss_);
    wire(btnYes_, btnYesHidden, &KVMessageController::btnYesAction);
    wire(btnNo_, btnNoHidden, &KVMessageController::btnNoAction);
    wire(btnDismiss_, btnDismissHidden, &KVMessageController::btnDismissAction);
    if (swcSupress_) swcSupress_->setHidden(switchHidden);
    if (lblSupress_) lblSupress_->setHidden(switchHidden);

    if (lblError_) lblError_->setHidden(lblErrorHidden);
    if (btnYes_) {
        // While the error line shows, Yes is disabled and paled; No and Close stay enabled, so the
        // user can still leave.
        btnYes_->setEnabled(lblErrorHidden);
        btnYes_->setAlpha(lblErrorHidden ? 1.0 : 0.75);
    }
    if (btnYes_) KVControlFactory::button(*btnYes_, btnYesTitle);
    if (btnNo_) KVControlFactory::button(*btnNo_, btnNoTitle);
    if (btnDismiss_) KVControlFactory::button(*btnDismiss_, btnDismissTitle);
    // A third of the phone holds "Продолжить" only a few points smaller.
    for (ui::Button* b : {btnYes_.get(), btnNo_.get(), btnDismiss_.get()}) {
        if (!b) continue;
        b->titleLabel().setAdjustsFontSizeToFitWidth(true);
        b->titleLabel().setMinimumScaleFactor(0.6);
    }
    if (lblError_) lblError_->setText(lblErrorTitle);
}

// Gives the room of hidden parts to the web view, shifts the controls below it and closes up the
// buttons. The frames are moved from where they stand, so a second run would add the shifts again;
// viewDidLoad calls it once.
void MessageController::fitToShownParts() {
    const bool notched = ui::Device::profile().isNotched;
    const bool hasButtons = btnYes_ || btnNo_ || btnDismiss_;
    // With the switch, the error line and all buttons hidden on a phone without a notch, this is
    // 50 + 55 = 105.
    std::int32_t gained = MessageLayout::gainedSpace(
        swcSupress_ || lblError_, switchHidden, lblErrorHidden, hasButtons,
        btnYesHidden && btnNoHidden && btnDismissHidden, notched);

    for (ui::View* v :
         {static_cast<ui::View*>(vTtlBgnd_.get()), static_cast<ui::View*>(lblTitle_.get()),
          static_cast<ui::View*>(lblSubtitle_.get()), static_cast<ui::View*>(btnClose_.get())})
        if (v != nullptr) v->setHidden(titleHidden);
    const std::int32_t top =
        MessageLayout::topShift(titleHidden, vTtlBgnd_ ? vTtlBgnd_->frame().height : 0);
    if (!titleHidden && lblTitle_) {
        lblTitle_->setText(title());
        if (!subtitle.empty() && lblSubtitle_) {
            lblSubtitle_->setText(subtitle);
        } else if (lblSubtitle_) {
            // Without a subtitle the title grows down to the subtitle's lower edge: a title at 5
            // and a subtitle at 25 with height 15 give the title a height of 35.
            const auto sub = lblSubtitle_->frame();
            KVGeometry::setViewHeight(lblTitle_.get(),
                                      std::trunc(sub.y + sub.height - lblTitle_->frame().y));
            lblSubtitle_->setHidden(true);
        }
    }

    if (gained != 0 || top != 0) {
        if (webView_) {
            auto frame = webView_->frame();
            frame.y += top;
            // top is negative when the title bar is hidden. With top -44 and gained 105, a web
            // view at 64 with height 300 goes to 20 with height 449, so its lower edge moves from
            // 364 to 469, by exactly gained.
            frame.height = frame.height - top + gained;
            webView_->setFrame(frame);
        }
        // The border follows the web view's lower edge and so takes the whole gain, while the
        // controls below take the separate distance from moveBelow.
        KVGeometry::viewMoveY(imvBtmMsgBorder_.get(), gained);
        const std::int32_t move = MessageLayout::moveBelow(gained, switchHidden, notched);
        for (ui::View* v :
             {static_cast<ui::View*>(lblError_.get()), static_cast<ui::View*>(swcSupress_.get()),
              static_cast<ui::View*>(lblSupress_.get()), static_cast<ui::View*>(btnNo_.get()),
              static_cast<ui::View*>(btnDismiss_.get()), static_cast<ui::View*>(btnYes_.get())})
            KVGeometry::viewMoveY(v, move);
    }

    // The design's frames of Yes, Close and No are the slots; shown buttons close up from the
    // left. An absent button uses up a slot; a button whose slot is an absent button's, which
    // has no frame, stays where it is.
    const std::array<ui::Button*, 3> buttons{btnYes_.get(), btnDismiss_.get(), btnNo_.get()};
    // The frames are copied after the shifts above and before any button is placed; otherwise a
    // button moved early would change the slot of a later one.
    std::array<gfx::Rect, 3> slots;
    std::array<bool, 3> shown{};
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] != nullptr) slots[i] = buttons[i]->frame();
        shown[i] = buttons[i] == nullptr || !buttons[i]->isHidden();
    }
    // With Yes hidden and the others shown, packed is {-1, 0, 1}: Close takes the frame of Yes,
    // and No takes that of Close.
    const auto packed = MessageLayout::packButtons(shown);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] != nullptr && packed[i] >= 0 && buttons[packed[i]] != nullptr)
            buttons[i]->setFrame(slots[packed[i]]);
}

void MessageController::viewDidLayoutSubviews() {
    // Layout passes can come many times; a recorded height marks the first as done, so the page is
    // not loaded again at each one. While the web view's height is still 0, the next pass starts
    // over.
    if (origH_ != 0) return;
    if (webView_) {
        origY_ = static_cast<std::int32_t>(std::trunc(webView_->frame().y));
        origH_ = static_cast<std::int32_t>(std::trunc(webView_->frame().height));
    }
    // Runs after the frame is recorded. As the record is in whole points, a web view at 64.5 is
    // set to 64 here.
    schemeDidChange();
    if (webView_) {
        loaded_ = false;
        loadContent();
    }
}

// An address wins over HTML, and HTML over plain text; with none of them set the page has an empty
// body text. The caller has to make sure that webView_ exists.
void MessageController::loadContent() {
    if (url) {
        webView_->loadRequest(*url);
    } else if (msgHtml) {
        webView_->loadHTMLString(*msgHtml, baseURL);
    } else {
        const int width = viewPortWidth != 0
                              ? viewPortWidth
                              : static_cast<int>(std::trunc(webView_->frame().width));
        webView_->loadHTMLString(pageForText(msgText.value_or(""), width), baseURL);
    }
}

std::string MessageController::pageForText(const std::string& text, int viewPortWidth) {
    std::string page;
    KVHtmlRes::addTextRes("HtmlMsgHead", "html", page);
    // The width goes in while the page holds just its head, so the same marker inside the
    // message's own text stays untouched.
    KVHtmlRes::replaceAll(page, "%VIEWPORT_WIDTH", std::to_string(viewPortWidth));
    KVHtmlRes::addTextRes("HtmlMsgStyles", "html", page);
    KVHtmlRes::addTextRes("HtmlMsgBody", "html", page);
    page += escapedForHtml(text);
    KVHtmlRes::addTextRes("HtmlMsgEnd", "html", page);
    return page;
}

// Called on a change of scheme and also from the first layout pass, so it must cope with absent
// controls and be fit to run repeatedly.
void MessageController::schemeDidChange() {
    const auto& factory = context().ui.controlFactory();
    if (vTtlBgnd_) vTtlBgnd_->setHdrtype(7);
    if (btnClose_) factory.initBtnBarReg(*btnClose_);
    if (lblSupress_) {
        factory.initHdrLbl(*lblSupress_);
        const auto& theme = context().ui.theme();
        lblSupress_->setTextColor(theme.clrOnBgnd(theme.clrHdrText));
    }
    // Undoes any change of the web view's frame since the first layout pass. Before that pass
    // origH_ is 0, and restoring it would flatten the view.
    if (webView_ && origH_ != 0) {
        auto frame = webView_->frame();
        if (frame.y != origY_ || frame.height != origH_) {
            frame.y = origY_;
            frame.height = origH_;
            webView_->setFrame(frame);
        }
    }
}

void MessageController::viewWillTransitionToSize(gfx::Size size) {
    // The background colour can differ after a turn, so it is fetched again. A view not loaded yet
    // gets it in viewDidLoad.
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

void MessageController::viewDidAppear(bool animated) {
    if (!inNav_) context().nav.hideFileNum();
    screenDidAppear(inNav_);
}

void MessageController::viewWillDisappear(bool animated) {
    screenWillDisappear();
}

// Handles the four special verbs itself and answers false for them, so the web view does not try
// to open them as addresses. Everything else gets true and loads normally.
bool MessageController::shouldStartLoad(ui::WebView& webView, const std::string& address,
                                        ui::NavigationType type) {
    const auto link = MessageLink::parse(address);
    if (link.verb == "out") {
        ui::Application::shared().openURL(MessageLink::outAddress(link.argument));
        return false;
    }
    if (link.verb == "reload") {
        // Stored before the owner is called, so that it can read from endLink() which link asked
        // for the HTML.
        endLink_ = address;
        fnd::mainLoop().performAfter(
            kReloadDelay,
            [this] {
                // The owner is looked up when the delay ends, not when the link is tapped, and
                // nothing happens if there is none by then.
                if (auto* owner = messageDelegate()) owner->kvMessageNeedHtml(*this);
            },
            lifetimeToken());
        return false;
    }
    if (link.verb == "end") {
        // Stored before closing, so the link is already readable when the result is handled. The
        // call below goes through this class's closeWithResult, so the switch counts here as well.
        endLink_ = address;
        closeWithResult(2);
        return false;
    }
    if (link.verb == "frwd") {
        forward(link.argument);
        // The forwarded page is already loading in place of the link's address.
        return false;
    }
    return true;
}

void MessageController::forward(const std::string& name) {
    std::string html;
    // An unknown name leaves the current page and msgHtml as they are; the link itself is still
    // refused by shouldStartLoad.
    if (!fnd::Bundle::main().path(name, "html")) return;
    KVHtmlRes::addTextRes(name, "html", html);
    char width[16];
    std::snprintf(width, sizeof width, "%.0f", 320.0);
    // A pad gets the fixed width "320", a phone the keyword "device-width", which lets the page
    // follow the screen.
    KVHtmlRes::replaceAll(html, "%VIEWPORT_WIDTH", context().ui.devPad() ? width : "device-width");
    msgHtml = html;
    if (webView_) webView_->loadHTMLString(html, baseURL);
}
