/*
 * Runs the cycle of a period report: show the activity indicator, wait briefly, let the model read
 * its sessions, load the page it renders. The cycle starts when the screen appears with the
 * model's refresh flag set and again after the dialog's OK. Links tapped on the page go to the
 * model, which decides whether the web view may load them and raises that flag when another screen
 * was opened.
 */
#include "Classes/history/WkLogReportController.h"

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/history/PeriodController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPopovers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr double kWkLogReportDelay = 0.1;
constexpr int kWkLogReportActInd = 4;
constexpr gfx::Size kWkLogReportPopover{320, 640};

}  // namespace

WkLogReportController::WkLogReportController(const KVScreenContext& context,
                                             std::unique_ptr<WkLogReportModel> model,
                                             const std::string& titleKey)
    : WkLogPageScreen(context), model_(std::move(model)) {
    buildNavigationBar(titleKey);
}

WkLogReportController::~WkLogReportController() {
    // The dialog inside reports to this screen, so the popover is taken down before the screen is
    // gone.
    if (popover_) popover_->dismissPopoverAnimated(false);
}

// With a text such as "Log %@" the empty argument leaves "Log ", and the loop cuts the blank to
// give "Log". Only trailing blanks go; a gap inside the text stays.
std::string WkLogReportController::title(const std::string& titleKey) {
    // The log list fills the title with the year shown there; a period has no one year, so
    // the number is left out rather than shown as a placeholder.
    std::string text = formatText(fnd::localized(titleKey), {""});
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void WkLogReportController::buildNavigationBar(const std::string& titleKey) {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    const double w = ctx_.ui.devPad() ? 60 : 45;
    // The bar view is as wide as both buttons and the gap of 5 between them: 45 + 5 + 115 = 165 on
    // a phone, 60 + 5 + 115 = 180 on a tablet.
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, w + 5 + 115, 40});
    btnEmail_ =
        factory.buttonBarRegWithTitle("", 0, w, this, [this](ui::Control&) { emailAction(); });
    const auto picture = KVImages::named(ctx_.ui.theme().themedImName("NPicEmail.png"));
    KVControlFactory::buttonSetIm(*btnEmail_, picture, picture, picture);
    btnEmail_->setIdentifier("btnEmail");
    // The title stays empty until doRefresh() puts the period's name on the button.
    btnSettings_ = factory.buttonBarRegWithTitle("", w + 5, 115, this,
                                                 [this](ui::Control&) { settingsAction(); });
    btnSettings_->setIdentifier("btnSettings");
    // Two dates name a period of no preset; they shrink rather than being cut.
    btnSettings_->titleLabel().setAdjustsFontSizeToFitWidth(true);
    btnSettings_->titleLabel().setMinimumScaleFactor(0.5);
    right->addSubview(btnEmail_);
    right->addSubview(btnSettings_);
    ctx_.nav.navigationItem(navigationItem(), title(titleKey), 0, 2, right);
}

// ---------------------------------------------------------------- life cycle

void WkLogReportController::viewDidLoad() {
    // Raising the flag here is what makes the first viewWillAppear() build the page.
    if (preparePage()) model_->setNeedsRefresh(true);
}

void WkLogReportController::viewWillAppear(bool /*animated*/) {
    // Without the flag the page already loaded is kept, so coming back does not read the log
    // again. A link that opened another screen has set it.
    if (!model_->needsRefresh()) return;
    model_->setNeedsRefresh(false);
    scheduleRefresh();
}

void WkLogReportController::viewDidAppear(bool animated) {
    ctx_.ui.hideActIndMsg();
    WkLogPageScreen::viewDidAppear(animated);
}

// ---------------------------------------------------------------- the page

void WkLogReportController::scheduleRefresh() {
    ctx_.ui.showActIndWithOptions(kWkLogReportActInd);
    // Reading the log and rendering hold up the main loop, so the work waits for a later turn and
    // the indicator can be drawn first. The block captures a bare pointer to the screen, hence the
    // lifetime token passed with it.
    fnd::mainLoop().performAfter(
        kWkLogReportDelay, [this] { doRefresh(); }, lifetimeToken());
}

void WkLogReportController::doRefresh() {
    btnSettings_->setTitle(model_->periodTitle(), ui::StateNormal);
    // load() has to precede showHtml(), because html() renders only what was read last.
    model_->load();
    showHtml();
    ctx_.ui.hideActIndMsg();
}

void WkLogReportController::showHtml() {
    if (webView()) loadPage(model_->html(true));
}

bool WkLogReportController::shouldStartLoad(ui::WebView& webView, const std::string& url,
                                            ui::NavigationType /*type*/) {
    // The offset is read at the moment of the tap; the model keeps it for its own links, and
    // pageScrollY() gives it back when the page is restored.
    return model_->link(url, webView.scrollView().contentOffset().y);
}

// ---------------------------------------------------------------- e-mail and the dialog

void WkLogReportController::emailAction() {
    ctx_.open.server.showEmailTheLog(*this, {}, this, this, btnEmail_.get());
}

bool WkLogReportController::kvExportFile(KVExportRequest& request) {
    return model_->exportFile(request);
}

void WkLogReportController::settingsAction() {
    auto dialog = makeDialog();
    dialog->setMessageDelegate(this);
    showFrom(*btnSettings_, std::move(dialog));
}

void WkLogReportController::showFrom(ui::View& anchor,
                                     std::shared_ptr<ui::ViewController> content) {
    // A phone presents the dialog as a screen of its own and never creates popover_, which is why
    // other methods test it for null.
    if (!ctx_.ui.devPad()) {
        presentViewController(std::move(content), true);
        return;
    }
    createPopoverIfNeededWithContent(std::move(content));
    popover_->setPopoverContentSize(kWkLogReportPopover);
    // A popover that is already up keeps its place and is not presented a second time.
    if (!popover_->isPopoverVisible())
        popover_->presentPopoverFromRect(anchor.convertRectTo(anchor.bounds(), &view()), view(),
                                         ui::PopoverView::ArrowUp, true);
}

void WkLogReportController::createPopoverIfNeededWithContent(
    std::shared_ptr<ui::ViewController> content) {
    KVPopovers::createIfNeeded(popover_, std::move(content));
}

void WkLogReportController::kvMessageDidClose(KVMessageController& dialog) {
    auto* period = dynamic_cast<PeriodController*>(&dialog);
    // Result 0 is the OK. Any other result leaves the model and the page alone, but the popover is
    // dismissed in both cases.
    if (period != nullptr && dialog.messageResult() == 0) {
        takeDialog(*period);
        scheduleRefresh();
    }
    if (popover_) popover_->dismissPopoverAnimated(true);
}
