/*
 * Ties the cardio report's dialog to its model: the dialog opens with the model's current period,
 * and the dates chosen there go back into the model.
 */
#include "Classes/history/WkLogCardioController.h"

#include "Classes/history/PeriodController.h"

WkLogCardioController::WkLogCardioController(const KVScreenContext& context, fnd::AbsTime /*date*/)
    : WkLogReportController(context, std::make_unique<WkLogCardioModel>(context), "exlogCardio") {}

std::shared_ptr<PeriodController> WkLogCardioController::makeDialog() {
    auto dialog = std::make_shared<PeriodController>(ctx_, model().tmFrom(), model().tmTo());
    // Zero is also the day limit the model's takeDialog hands to setPeriod.
    dialog->setMaxdays(0);
    return dialog;
}

void WkLogCardioController::takeDialog(PeriodController& dialog) {
    model().takeDialog(dialog.dtFrom(), dialog.dtTo());
}
