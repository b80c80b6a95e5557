/*
 * Tells the user things, through short alerts, message pages and dialogs. Plain notices go through
 * one helper that builds an alert with a single button, while longer texts become message screens
 * that are pushed, presented over the current screen or put in a popover, depending on the device.
 * Server replies are parsed, then validated, and a bad one raises its own alert, so a caller needs
 * only the returned bool. Work put off to the main loop is tied to the app object's lifetime token
 * and checks its conditions again when it runs, where they may have changed.
 */
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/ShellScreenOpeners.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TextEditController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"

namespace {

// An alert with one "OK" button and no one to tell when it closes.
void okAlert(const std::string& title, const std::string& message) {
    QZAlertManage::alert(title, message, nullptr, fnd::localized("OK"), {})->show();
}

// A reply's "rc" as the server writes it, a number or its text; missing reads as 0.
long replyCode(const nlohmann::json& reply) {
    const auto rc = reply.find("rc");
    if (rc == reply.end()) return 0;
    if (rc->is_number()) return rc->get<long>();
    // Text is read up to its first non-digit: "12" gives 12, and text that does not start with a
    // number gives 0. A value that is neither number nor text also ends up as 0.
    if (rc->is_string()) return std::strtol(rc->get<std::string>().c_str(), nullptr, 10);
    return 0;
}

// The width a pop-up page is laid out for: the popover's on a tablet, the device's on a phone.
std::string popupViewportWidth(bool pad) {
    if (!pad) return "device-width";
    char width[16];
    // Prints 320.0 as "320", the same width popupHtmlInfo gives the popover's content, so the page
    // fills it without scaling.
    std::snprintf(width, sizeof width, "%.0f", 320.0);
    return width;
}

// Applies to the dialog showMsgReview asks for; askCompleteFileInfo looks again after the wait
// whether another screen is up.
constexpr double kAskFileInfoDelay = 0.4;

}  // namespace

void MyApp::diskFull() {
    // While this pointer is set, a full disk is only recorded in the flag it points to, and no
    // alert appears.
    if (unpackLackedRoom_) {
        *unpackLackedRoom_ = true;
        return;
    }
    // Many writes can fail in a row, yet one alert is enough: noRoomDue_ covers the time until the
    // alert is built, noRoomShown_ the time it exists.
    if (noRoomDue_ || !noRoomShown_.expired()) return;
    noRoomDue_ = true;
    // Said once the failed step is over: a write may fail in the middle of building a screen.
    fnd::mainLoop().performAfter(
        0,
        [this] {
            noRoomDue_ = false;
            auto alert =
                QZAlertManage::alert(fnd::localized("noRoomTitle"), fnd::localized("noRoomSave"),
                                     nullptr, fnd::localized("OK"), {});
            // Held weakly, so once the alert is released the pointer expires and a later failure
            // can be told again.
            noRoomShown_ = alert;
            alert->show();
        },
        lifetime_.token());
}

void MyApp::showConnectionError() {
    okAlert(fnd::localized("srvErCon"), fnd::localized("srvErConDtl"));
}

void MyApp::showKVConnectionError() {
    okAlert(fnd::localized("srvErCon"), fnd::localized("srvErKVConDtl"));
}

// Passes only a JSON object whose code is 0, which includes one with no "rc". With
// {"rc":"3","em":"Full"} the code is 3, so an alert titled "Error" says "Full" and the result is
// false. A null reply, or one without a text "em", gives the alert an empty message.
bool MyApp::jsonValidate(const nlohmann::json* reply) {
    if (reply != nullptr && reply->is_object() && replyCode(*reply) == 0) return true;
    std::string message;
    if (reply != nullptr && reply->is_object()) {
        const auto em = reply->find("em");
        if (em != reply->end() && em->is_string()) message = em->get<std::string>();
    }
    okAlert(fnd::localized("Error"), message);
    return false;
}

bool MyApp::jsonRequestFinished(const std::string& replyText,
                                const std::optional<std::string>& okMessage) {
    const auto reply = KVUtils::jsonResultDic(replyText);
    // A text that yields no result is handed on as null, which counts as a failure. The alert has
    // been shown by the time this returns.
    if (!jsonValidate(reply ? &*reply : nullptr)) return false;
    if (okMessage) okAlert(fnd::localized("Finished"), *okMessage);
    return true;
}

void MyApp::showMessage(const std::string& text, const std::string& title) {
    if (navController_)
        navController_->pushViewController(
            MessageController::initInNavWithTitleText(screenContext(), title, text), true);
}

void MyApp::popupTxtRes(const std::string& name, const std::string& title, int messageIdn,
                        bool onePage) {
    // Id 0 marks a message that is shown on every call and has no switch. Any other id is first
    // put to the data model; without a model the message is shown.
    if (messageIdn != 0 && kv_ && !kv_->shouldShowMsg(messageIdn)) return;
    auto message =
        MessageController::initWithTitleTxtResource(screenContext(), title, name, messageIdn);
    message->switchHidden = messageIdn == 0;
    if (devPad_) {
        message->btnDismissHidden = true;
        // In the popover the bottom border also goes when there is no switch; on a phone only
        // onePage decides.
        message->btmMsgBorderHidden = onePage || message->switchHidden;
        message->viewPortWidth = 320;
        presentInPopover(message);
        return;
    }
    message->btnDismissHidden = false;
    message->btmMsgBorderHidden = onePage;
    if (navController_) navController_->presentViewController(message, true);
}

void MyApp::popupHtmlInfo(const std::string& name, ui::ViewController& owner) {
    // The page lies on the message's white page in every scheme: it takes the pale pages' inks.
    std::string html = KVHtmlRes::hmtlInsertIFrameStyleOnPale(name);
    // The placeholder must be filled before the text is handed to the message below.
    KVHtmlRes::replaceAll(html, "%VIEWPORT_WIDTH", popupViewportWidth(devPad_));
    auto message = MessageController::initWithTitleHtmlText(screenContext(), "", html, 0);
    message->btnDismissHidden = false;
    message->switchHidden = true;
    message->btmMsgBorderHidden = false;
    if (!devPad_) {
        owner.presentViewController(message, true);
        return;
    }
    message->btnDismissHidden = true;
    message->btmMsgBorderHidden = true;
    // Has to come before the popover_ calls below, which use the pointer unchecked.
    createPopoverIfNeededWithContent(message);
    auto& view = owner.view();
    // The anchor is a strip of height 1 along the top of the owner's view, so the popover hangs
    // below it with its arrow pointing up.
    popover_->presentPopoverFromRect({0, 0, view.bounds().width, 1}, view, ui::PopoverView::ArrowUp,
                                     true);
    popover_->setPopoverContentSize({320, 640});
}

void MyApp::showTextEditor(ui::ViewController& owner, KVMessageDelegate* delegate,
                           const TextEditRequest& request) {
    TextEditController::present(screenContext(), owner, delegate, request);
}

bool MyApp::showMsgFirstRun() {
    const std::string version = fnd::Bundle::main().infoValue("CFBundleVersion");
    // The new version is stored before the help opens, so true comes back once per version change,
    // even when a presented screen keeps the help from showing.
    if (version == prefs_.version) return false;
    prefs_.version = version;
    prefsSave();
    if (navController_ && navController_->presentedViewController() == nullptr)
        shellOpeners_->showHelpTopic(1);
    return true;
}

// True means that the file-info dialog has been scheduled; asking for a review returns false.
bool MyApp::showMsgReview() {
    const bool reachable = net::NetworkStatus::isReachable();
    const auto& prefs = prefs_.prefs;
    const int custom = kv_ ? kv_->routines().wkCountCustom() : 0;
    const int sessions = kv_ ? kv_->log().exlogSessionCount() : 0;
    // One custom routine and two logged sessions, with the network reachable, lead to the review
    // request. Two backups but a single session do not, and the profile check follows instead.
    const bool usedEnough = custom > 0 || prefs.emailDoneCount >= 2 || prefs.backupDoneCount >= 2;
    if (usedEnough && reachable && sessions >= 2) {
        ui::Application::shared().requestReview();
        return false;
    }
    if (profileComplete()) return false;
    fnd::mainLoop().performAfter(
        kAskFileInfoDelay, [this] { askCompleteFileInfo(); }, lifetime_.token());
    return true;
}

void MyApp::askCompleteFileInfo() {
    // Another screen may have come up during the delay, and this dialog must not be presented over
    // it.
    if (!navController_ || navController_->presentedViewController() != nullptr) return;
    auto dialog = std::make_shared<UserBasicStatsController>(screenContext());
    dialog->setMessageDelegate(this);
    if (devPad_)
        presentInPopover(dialog);
    else
        navController_->presentViewController(dialog, true);
}

void MyApp::showMsgSrvDidBackup() {
    okAlert(fnd::localized("Finished"), fnd::localized("srvDidBackup"));
}

void MyApp::showMsgSrvWrongBackup() {
    okAlert(fnd::localized("Error"), fnd::localized("srvWrongBackup"));
}
