/*
 * Runs the action button's dialogue as a chain of callbacks. The menu sheet leads to the e-mail
 * screen, a confirmation or a period sheet, and a period sheet starts a fixed period or opens the
 * date dialog. No member remembers the step reached: the tag put on each sheet, alert or dialog
 * tells the closing callback what it belongs to, so a tag has to be set before its view is shown.
 * The popover is the one view kept between calls.
 */
#include "Classes/history/WkLogDatesActions.h"

#include <utility>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVPeriodDialog.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/history/WkLogYearExport.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPopovers.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"

WkLogDatesActions::WkLogDatesActions(const KVScreenContext& context, ui::ViewController& host,
                                     std::function<std::int64_t()> year)
    : ctx_(context), host_(host), year_(std::move(year)), logic_(context) {}

WkLogDatesActions::~WkLogDatesActions() {
    // Closed without animation, as the popover should not still be on screen once its owner is
    // gone.
    if (popover_) popover_->dismissPopoverAnimated(false);
}

void WkLogDatesActions::moreAction() {
    showSheet(std::nullopt, logic_.menuTitles(), WkLogActions::kTagMenu);
}

void WkLogDatesActions::showSheet(const std::optional<std::string>& title,
                                  const std::vector<std::string>& titles, int tag) {
    std::optional<std::string> cancel;
    // On a tablet the sheet gets no cancel title.
    if (!ctx_.ui.devPad()) cancel = fnd::localized("Cancel");
    auto sheet = QZAlertManage::actionSheet(title, this, cancel, std::nullopt, titles);
    sheet->setTag(tag);
    sheet->showInView(&host_.view());
}

void WkLogDatesActions::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    // Neither a negative index nor the cancel button picks an entry.
    if (buttonIndex < 0 || buttonIndex == sheet.cancelButtonIndex()) return;
    const int tag = static_cast<int>(sheet.tag());
    // A tag other than the menu's marks a period sheet, where the index names a period and the tag
    // says which import it is for.
    if (tag != WkLogActions::kTagMenu) {
        if (buttonIndex == WkLogActions::kOtherPeriod)
            showPeriodDialog(tag);
        else
            logic_.startFixed(tag, buttonIndex);
        return;
    }
    const auto periodSheet = [this](int sheetTag) {
        showSheet(fnd::localized(WkLogActions::periodSheetTitle(sheetTag)),
                  WkLogActions::periodTitles(), sheetTag);
    };
    // The index counts the titles shown, so the logic that supplied them translates it into a
    // choice.
    switch (logic_.choiceAt(buttonIndex)) {
        case WkLogActions::Choice::Email:
            emailAction();
            break;
        case WkLogActions::Choice::RKSend:
            confirmExport(WkLogActions::kAlertRKSend);
            break;
        case WkLogActions::Choice::RKGet:
            periodSheet(WkLogActions::kTagRKGet);
            break;
        case WkLogActions::Choice::UASend:
            confirmExport(WkLogActions::kAlertUASend);
            break;
        case WkLogActions::Choice::UAGet:
            periodSheet(WkLogActions::kTagUAGet);
            break;
        case WkLogActions::Choice::None:
            break;
    }
}

void WkLogDatesActions::confirmExport(int alertTag) {
    if (!logic_.canSend()) return;
    auto alert = QZAlertManage::alert("", WkLogActions::confirmText(alertTag), this,
                                      fnd::localized("Cancel"), {fnd::localized("OK")});
    alert->setTag(alertTag);
    alert->show();
}

void WkLogDatesActions::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    // Index 0 is treated as Cancel, so OK goes on from index 1.
    if (buttonIndex <= 0) return;
    const int sheetTag = WkLogActions::sheetAfterConfirm(static_cast<int>(alert.tag()));
    // Zero means that no period sheet follows this confirmation.
    if (sheetTag == 0) return;
    showSheet(fnd::localized(WkLogActions::periodSheetTitle(sheetTag)),
              WkLogActions::periodTitles(), sheetTag);
}

void WkLogDatesActions::showPeriodDialog(int sheetTag) {
    const auto [from, to] = logic_.dialogRange();
    auto dialog = ctx_.open.history.newPeriodDialog(from, to);
    if (!dialog) return;
    // The tag travels with the dialog, and kvMessageDidClose hands it to the logic to tell which
    // import the dates are for.
    if (auto* period = dynamic_cast<KVPeriodDialog*>(dialog.get())) period->setTag(sheetTag);
    dialog->setMessageDelegate(this);
    if (!ctx_.ui.devPad()) {
        host_.presentViewController(std::move(dialog), true);
        return;
    }
    createPopoverIfNeededWithContent(std::move(dialog));
    // Relies on the call above having filled popover_.
    popover_->setPopoverContentSize({320, 640});
    if (!popover_->isPopoverVisible())
        popover_->presentPopoverFromRect(rectTopMid(), host_.view(), ui::PopoverView::ArrowUp,
                                         true);
}

void WkLogDatesActions::createPopoverIfNeededWithContent(
    std::shared_ptr<ui::ViewController> content) {
    KVPopovers::createIfNeeded(popover_, std::move(content));
}

gfx::Rect WkLogDatesActions::rectTopMid() const {
    // A one-point anchor at the middle of the host's top edge: a view 768 wide gives x = 384.
    return {host_.view().frame().width / 2, 0, 1, 1};
}

void WkLogDatesActions::kvMessageDidClose(KVMessageController& dialog) {
    auto* period = dynamic_cast<KVPeriodDialog*>(&dialog);
    // Result 0 is the one that starts the import; any other result just closes the dialog.
    if (period != nullptr && dialog.messageResult() == 0)
        logic_.startFromDialog(static_cast<int>(period->tag()), period->dtFrom(), period->dtTo(),
                               period->maxdays());
    // Reached for every result; where the dialog was presented without a popover, popover_ can be
    // empty.
    if (popover_) popover_->dismissPopoverAnimated(true);
}

void WkLogDatesActions::emailAction() {
    ctx_.open.server.showEmailTheLog(host_, logic_.emailSetup(), this, this, nullptr);
}

bool WkLogDatesActions::kvExportFile(KVExportRequest& request) {
    // The year is asked for at the moment of writing, so the file follows the list's selection at
    // that time, not the one when this object was made.
    return WkLogYearExport(ctx_).write(request, year_());
}
