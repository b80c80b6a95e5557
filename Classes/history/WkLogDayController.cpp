/*
 * Shows one logged session as a web page and routes taps on the page, the bar and the menus.
 * WkLogDayLogic decides what a link or a menu row means and renders the HTML; the controller shows
 * the result and opens the screens. Sheets and alerts answer later through the dismissal
 * callbacks, which tell them apart by the tag set before showing.
 */
#include "Classes/history/WkLogDayController.h"

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/entities/AppShared.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/WebView.h"

// The bar is built last because it asks logic_ for the title and whether the log is read-only.
WkLogDayController::WkLogDayController(const KVScreenContext& context, fnd::AbsTime date)
    : WkLogPageScreen(context), logic_(context, date) {
    buildNavigationBar();
}

void WkLogDayController::buildNavigationBar() {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    // Looks up the picture's name for the current theme when the bar is built.
    const auto picture = [this](const std::string& name) {
        return KVImages::named(ctx_.ui.theme().themedImName(name));
    };
    const auto imageButton = [&](double x, const std::string& pic, const char* id, auto action) {
        auto b = factory.buttonBarRegWithTitle("", x, 50, this, action);
        // The same picture serves all three button states.
        KVControlFactory::buttonSetIm(*b, picture(pic), picture(pic), picture(pic));
        b->setIdentifier(id);
        return b;
    };
    std::shared_ptr<ui::View> right;
    // A read-only log offers e-mail as its single button; editing and the action menu are left
    // out.
    if (logic_.readOnly()) {
        right = std::make_shared<ui::View>(gfx::Rect{0, 0, 50, 40});
        right->addSubview(
            imageButton(0, "NPicEmail.png", "btnEmail", [this](ui::Control&) { emailAction(); }));
    } else {
        // Two buttons 50 wide with a gap of 5 between them make the 105.
        right = std::make_shared<ui::View>(gfx::Rect{0, 0, 105, 40});
        auto edit = factory.buttonBarRegWithTitle(fnd::localized("tbEdit"), 0, 50, this,
                                                  [this](ui::Control&) { editDayAction(); });
        edit->setIdentifier("btnEditDay");
        right->addSubview(edit);
        right->addSubview(imageButton(55, "NPicActions.png", "btnActions",
                                      [this](ui::Control&) { moreAction(); }));
    }
    ctx_.nav.navigationItem(navigationItem(), logic_.title(), 16, 2, right);
}

// ---------------------------------------------------------------- life cycle

void WkLogDayController::viewDidLoad() {
    // Nothing is rendered when the page could not be prepared.
    if (preparePage()) showHtml();
}

// Renders again only when the logic reports that its session was refreshed, so coming back from a
// screen that changed nothing leaves the page as it is.
void WkLogDayController::viewWillAppear(bool /*animated*/) {
    if (logic_.refreshIfNeeded()) showHtml();
}

// ---------------------------------------------------------------- the page

void WkLogDayController::showHtml() {
    // Without a web view the HTML is not even built.
    if (webView()) loadPage(logic_.html());
}

// The logic gets the scroll offset together with the link, and its yScrl() is what pageScrollY
// hands to the base class. An answer may ask for a new rendering, for the link to be loaded, for
// both or for neither.
bool WkLogDayController::shouldStartLoad(ui::WebView& webView, const std::string& url,
                                         ui::NavigationType /*type*/) {
    const auto answer = logic_.link(url, webView.scrollView().contentOffset().y);
    if (answer.render) showHtml();
    return answer.load;
}

// ---------------------------------------------------------------- the bar and its menus

void WkLogDayController::editDayAction() {
    ctx_.open.history.switchToWkLogEdit(logic_.date());
}

void WkLogDayController::moreAction() {
    showSheet(logic_.menuTitles(), kTagMenu);
}

// Shared by the action menu and the list of routines. On a pad there is no cancel button; the
// sheet is closed without one.
void WkLogDayController::showSheet(const std::vector<std::string>& titles, std::int64_t tag) {
    const bool phone = !ctx_.ui.devPad();
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        phone ? std::optional<std::string>(fnd::localized("Cancel")) : std::nullopt, std::nullopt,
        titles);
    sheet->setTag(tag);
    sheet->showInView(&view());
}

// Handles both sheets. A negative index or the cancel button means that nothing was chosen.
void WkLogDayController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) {
    if (index < 0 || index == sheet.cancelButtonIndex()) return;
    // The row index goes on unchanged, so the sheet must list the routines in the order
    // routinesForAdding gave them.
    if (sheet.tag() == kTagRoutines) {
        logic_.routine().addToRoutine(static_cast<std::size_t>(index));
        return;
    }
    auto& routine = logic_.routine();
    // Which rows the menu has is the logic's matter, so the index is translated there and not
    // compared with fixed numbers.
    switch (logic_.menuItemAt(static_cast<long>(index))) {
        case WkLogDayLogic::MenuItem::Email:
            emailAction();
            break;
        case WkLogDayLogic::MenuItem::SaveAsWk:
            routine.saveAsWk();
            break;
        // Choosing the routine takes a second sheet, which comes back to this same method under
        // kTagRoutines. With no routine to add to, a plain alert without a delegate says so.
        case WkLogDayLogic::MenuItem::AddToWk: {
            const auto names = routine.routinesForAdding();
            if (names.empty())
                QZAlertManage::alert(fnd::localized("wkAddToWk"), fnd::localized("wkAddToWkNone"),
                                     nullptr, std::nullopt, {fnd::localized("OK")})
                    ->show();
            else
                showSheet(names, kTagRoutines);
            break;
        }
        case WkLogDayLogic::MenuItem::Update:
            // The update screen compares a routine's day with the session, so it opens only when
            // both are there.
            if (routine.cdBase() && routine.elDay())
                ctx_.open.routines.presentWkUpdate(*this, routine.cdBase(), routine.elDay(),
                                                   routine.wkupdItems(), {});
            break;
        case WkLogDayLogic::MenuItem::RunKeeper:
            runKeeperAction();
            break;
        case WkLogDayLogic::MenuItem::None:
            break;
    }
}

// The connection is checked before asking, so nobody confirms an export that cannot start.
void WkLogDayController::runKeeperAction() {
    if (!net::NetworkStatus::isReachable()) {
        ctx_.ui.showConnectionError();
        return;
    }
    auto alert = QZAlertManage::alert("", AppShared::trStrFromTxtRes("msgRKExport").value_or(""),
                                      this, fnd::localized("Cancel"), {fnd::localized("OK")});
    alert->setTag(kTagRunKeeper);
    alert->show();
}

// kTagRunKeeper has the same value as kTagMenu; they don't clash because alerts and sheets arrive
// through different callbacks. An index above 0 is taken as the OK.
void WkLogDayController::alertViewDidDismiss(QZAlertManage& alert, std::int64_t index) {
    if (alert.tag() == kTagRunKeeper && index > 0) logic_.startRunKeeperExport();
}

// ---------------------------------------------------------------- e-mail

void WkLogDayController::emailAction() {
    // The controller passes itself for both delegate roles: kvExportFile answers the dialog's
    // request for a file, kvMessageDidClose hears that it closed.
    ctx_.open.server.showEmailTheLog(*this, logic_.emailSetup(), this, this, nullptr);
}

bool WkLogDayController::kvExportFile(KVExportRequest& request) {
    return logic_.exportFile(request);
}

// Nothing here depends on how the e-mail dialog ended.
void WkLogDayController::kvMessageDidClose(KVMessageController& /*dialog*/) {}
