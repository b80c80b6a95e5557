/*
 * Shows the basic stats dialog, in a popover where devPad() is true and presented over the screen
 * elsewhere. open makes a new dialog each time and gives it the caller's delegate; closedWithOK
 * then takes the closing dialog, lets go of it and tells whether it ended with OK.
 */
#include "Classes/measure/CmpMyDataDialog.h"

#include "Classes/shell/HistoryOpeners.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickerSession.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ViewController.h"

namespace {

constexpr gfx::Size kCmpMyDataPopover{320, 640};

}  // namespace

CmpMyDataDialog::CmpMyDataDialog(const KVScreenContext& context) : ctx_(context) {}

// Dismissed without animation, since popover_ itself is destroyed right after.
CmpMyDataDialog::~CmpMyDataDialog() {
    if (popover_) popover_->dismissPopoverAnimated(false);
}

void CmpMyDataDialog::open(ui::ViewController& screen, ui::View* anchor,
                           KVMessageDelegate* delegate) {
    dialog_ = ctx_.open.history.makeBasicStatsDialog(0, true);
    if (!dialog_) return;
    dialog_->setMessageDelegate(delegate);
    if (!ctx_.ui.devPad()) {
        screen.presentViewController(dialog_, true);
        return;
    }
    // A popover still on screen stays in place and only changes its content; one that was closed
    // is replaced below.
    if (popover_ && popover_->isPopoverVisible()) {
        popover_->setContentViewController(dialog_);
        return;
    }
    if (popover_) popover_->dismissPopoverAnimated(false);
    popover_ = std::make_unique<ui::PopoverController>(dialog_);
    popover_->setPopoverContentSize(kCmpMyDataPopover);
    // The anchor's bounds are converted to the screen view's coordinates, in which the popover is
    // placed. Without an anchor the rectangle is empty.
    const gfx::Rect from =
        anchor ? anchor->convertRectTo(anchor->bounds(), &screen.view()) : gfx::Rect{};
    popover_->presentPopoverFromRect(from, screen.view(), ui::PopoverView::ArrowUp, true);
}

bool CmpMyDataDialog::closedWithOK(KVMessageController& dialog) {
    // Worked out before the reset, as it needs dialog_. The popover is dismissed for a foreign
    // dialog too, but the result is then false.
    const bool mine = dialog_ && &dialog == dialog_.get();
    if (mine) dialog_.reset();
    if (popover_) popover_->dismissPopoverAnimated(true);
    return mine && dialog.messageResult() == 0;
}

KVPickerSessionBar CmpMyDataDialog::pickerBar() {
    KVPickerSessionBar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {250, 215, 65, 37};
    // Only OK is offered: the other frames run from x -170 to -5, outside the left edge.
    bar.frmCancel = bar.frmNow = bar.frmType = {-170, 215, 165, 37};
    return bar;
}
