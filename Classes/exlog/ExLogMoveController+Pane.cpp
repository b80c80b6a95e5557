// The pane under the set rows, the end page's buttons and the performed or planned look of the
// shown move.
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"

// Creates the history, the pane and the end page's buttons on first use and keeps them for later
// calls. The pane is built on the history, so asking for the pane creates both. The callbacks
// given to the helpers capture this controller and read its members when called, so a label or
// switch may be made after the pane. showPane brings the pane and buttons up to date, and
// showPerformed does so after changing the header.
ExLogHistory& ExLogMoveController::moveHistory() {
    if (!moveHistory_)
        moveHistory_ = std::make_unique<ExLogHistory>(ctx_.data.kv(), ctx_.data.state());
    return *moveHistory_;
}

ExLogMovePane& ExLogMoveController::pane() {
    if (!pane_)
        pane_ = std::make_unique<ExLogMovePane>(
            ctx_, *session_, moveHistory(), updatingGUI_,
            ExLogMovePane::Screen{
                .owner = this,
                .answers = this,
                .dialogs = this,
                .ormLine = [this] { return lblPerformed.get(); },
                .switchShown = [this] { return swPerformed && !swPerformed->isHidden(); },
                .exInfo = [this](int32_t exIdn) { infoForExIdn(exIdn); },
                .copyFromHistory =
                    [this](std::int64_t index) { performing_->copyFromHistory(index); }});
    return *pane_;
}

// header_ is dereferenced here, so the header must exist before the first call.
ExLogEndPageButtons& ExLogMoveController::endPageButtons() {
    if (!endButtons_)
        endButtons_ = std::make_unique<ExLogEndPageButtons>(
            ctx_, *session_, *header_,
            ExLogEndPageButtons::Screen{
                .owner = this, .answers = this, .dialogs = this, .insert = [this] {
                    picking_->insert();
                }});
    return *endButtons_;
}

void ExLogMoveController::showPane() {
    if (!tbl) return;
    pane().show(*tbl);
    endPageButtons().wire();
}

void ExLogMoveController::showPerformed(bool performed) {
    // The old value is put back at the end, so a call made during another update does not clear
    // the flag too early.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    header_->setBelowDateHidden(!performed);
    if (swPerformed && swPerformed->isOn() != performed) swPerformed->setOn(performed);
    // Measured after the part below the date is hidden or shown, since that changes the height.
    // The table is reloaded only if the header's frame differs from it.
    const double h = std::trunc(header_->height());
    pane().dropPages();
    showPane();
    if (header_->view() && header_->view()->frame().height != h) {
        header_->setHeight(h);
        if (tbl) tbl->reloadData();
    }
    updatingGUI_ = was;
}

// Leaves the screen the way it was opened: a presented screen is dismissed, a pushed one goes
// back.
void ExLogMoveController::doneAction() {
    if (picker_->field) session_->updateDbIfDirty();
    saveOrCancelAndUnscroll();
    if (presentingViewController()) {
        ctx_.ui.dismissPresentedViewController(*this, true, nullptr);
        return;
    }
    ctx_.nav.viewBackAction();
}
