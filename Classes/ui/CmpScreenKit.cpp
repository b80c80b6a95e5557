/*
 * Runs the shared steps of a comparison screen: loading, showing and rebuilding its page, and the
 * dialog for the user's own data. load() either opens stored statistics after a short wait or
 * starts a download, and the indicator raised on both paths goes when showPage() is called. A flag
 * remembers a started download until willDisappear(), and the dialog and popover are held here
 * between openMyData() and myDataClosedWithOK().
 */
#include "Classes/ui/CmpScreenKit.h"

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/HistoryChartFrames.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr double kCmpKitDelay = 0.1;
constexpr gfx::Size kCmpKitPopover{320, 640};

}  // namespace

CmpScreenKit::CmpScreenKit(const KVScreenContext& context, ui::ViewController& screen)
    : ctx_(context), screen_(screen) {}

// The popover hangs on the screen's view, so it is taken down at once, without an animation that
// would outlast the kit.
CmpScreenKit::~CmpScreenKit() {
    if (popover_) popover_->dismissPopoverAnimated(false);
}

void CmpScreenKit::load(bool needDownload, const std::function<void()>& download,
                        std::function<void()> open) {
    if (!needDownload) {
        later(1, std::move(open));
        return;
    }
    if (!net::NetworkStatus::isReachable()) {
        ctx_.ui.showConnectionError();
        return;
    }
    ctx_.ui.showActIndWithOptions(1);
    // Set before the call, so the download already counts as started while download() runs.
    startedDownload_ = true;
    download();
}

void CmpScreenKit::later(int indicator, std::function<void()> work) {
    ctx_.ui.showActIndWithOptions(indicator);
    // The wait lets the indicator appear before the work occupies the main loop; the token ties
    // the work to this kit's lifetime.
    fnd::mainLoop().performAfter(kCmpKitDelay, std::move(work), lifetime_.token());
}

void CmpScreenKit::showPage(ui::WebView* web, const std::string& html) {
    if (web)
        web->loadHTMLString(
            html, "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
    ctx_.ui.hideActIndMsg();
}

bool CmpScreenKit::shouldFollow(const std::string& url, const std::function<void()>& more,
                                std::function<void()> rebuild) {
    // Compares what stands before the first colon; a URL without a colon is compared whole.
    if (url.substr(0, url.find(':')) != "cmpmore") return true;
    // The detail level changes first, so the delayed rebuild works with the new one.
    more();
    later(0, std::move(rebuild));
    return false;
}

void CmpScreenKit::arrange(TblGrpHdrView* header, ui::WebView* web) {
    if (!header || !web) return;
    header->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
    header->setNeedsDisplay();
    HistoryChartFrames::place(ctx_, screen_.view(), *header, *web);
}

void CmpScreenKit::willAppear() {
    if (auto* nav = screen_.navigationController();
        nav && !HistoryChartFrames::phoneLandscape(ctx_))
        nav->setNavigationBarHidden(false);
}

void CmpScreenKit::willDisappear() {
    // Leaving (Back) while the statistics still come in stops their download.
    if (startedDownload_) ctx_.open.history.cmpStopDownload();
    startedDownload_ = false;
}

void CmpScreenKit::openMyData(ui::View* anchor, KVMessageDelegate* delegate) {
    dialog_ = ctx_.open.history.makeBasicStatsDialog(0, true);
    if (!dialog_) return;
    dialog_->setMessageDelegate(delegate);
    if (!ctx_.ui.devPad()) {
        screen_.presentViewController(dialog_, true);
        return;
    }
    // A visible popover keeps its place and gets the new dialog; otherwise a new one is made for
    // the current anchor.
    if (popover_ && popover_->isPopoverVisible()) {
        popover_->setContentViewController(dialog_);
        return;
    }
    if (popover_) popover_->dismissPopoverAnimated(false);
    popover_ = std::make_unique<ui::PopoverController>(dialog_);
    popover_->setPopoverContentSize(kCmpKitPopover);
    // The anchor's bounds are in its own coordinates and the popover needs the screen view's;
    // without an anchor the rectangle is empty.
    const gfx::Rect from =
        anchor ? anchor->convertRectTo(anchor->bounds(), &screen_.view()) : gfx::Rect{};
    popover_->presentPopoverFromRect(from, screen_.view(), ui::PopoverView::ArrowUp, true);
}

bool CmpScreenKit::myDataClosedWithOK(KVMessageController& dialog) {
    // Compared before the reset, since afterwards dialog_ could no longer match.
    const bool mine = dialog_ && &dialog == dialog_.get();
    if (mine) dialog_.reset();
    if (popover_) popover_->dismissPopoverAnimated(true);
    return mine && dialog.messageResult() == 0;
}

KVPickerSessionBar CmpScreenKit::pickerBar() {
    KVPickerSessionBar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {250, 215, 65, 37};
    // These three buttons are not in the bar; their frames end at -170 + 165 = -5, left of the
    // visible area.
    bar.frmCancel = bar.frmNow = bar.frmType = {-170, 215, 165, 37};
    return bar;
}
