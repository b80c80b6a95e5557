/*
 * Ties the report screen to its model: the dialog starts from the model's period and session
 * switches, and on OK its choices go back into the model, whose page the base class then rebuilds.
 */
#include "Classes/history/WkLogProController.h"

#include "Classes/history/PeriodWksController.h"

WkLogProController::WkLogProController(const KVScreenContext& context, fnd::AbsTime /*date*/)
    : WkLogReportController(context, std::make_unique<WkLogProModel>(context), "exlogPro") {}

std::shared_ptr<PeriodController> WkLogProController::makeDialog() {
    auto dialog = std::make_shared<PeriodWksController>(ctx_, model().tmFrom(), model().tmTo());
    dialog->setSessions(model().sessions());
    return dialog;
}

void WkLogProController::takeDialog(PeriodController& dialog) {
    auto* wks = dynamic_cast<PeriodWksController*>(&dialog);
    // A dialog of another type leaves the model's period and filters as they were.
    if (wks == nullptr) return;
    model().takeDialog(wks->dtFrom(), wks->dtTo(), wks->maxdays(), wks->selectedUids(),
                       wks->sessions());
}
