/*
 * Moves one per-side weight flag between an exercise and a switch on an option page, through
 * overrides of ExOptionController.
 */
#include "Classes/exlib/ExWgtX2Controller.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/Exercise.h"
#include "Classes/ui/KVControlFactory.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"

ExWgtX2Controller::ExWgtX2Controller(const KVScreenContext& context)
    : ExOptionController("ExWgtX2", context, "exWgtX2") {}

std::vector<ui::Outlet> ExWgtX2Controller::controlOutlets() {
    return {ui::optionalOutlet("lblX2", lblX2), ui::outlet("swX2", swX2)};
}

void ExWgtX2Controller::loadValue(const Exercise& ex) {
    // The label is an optional outlet, so a layout may lack it; the switch is a required one and
    // is used without a check.
    if (lblX2) lblX2->setText(text("exWgtX2Opt"));
    swX2->setOn(ex.wgtx2);
}

void ExWgtX2Controller::writeValue(Exercise& ex) {
    ex.wgtx2 = swX2->isOn();
}

void ExWgtX2Controller::schemeDidChange() {
    ExOptionController::schemeDidChange();
    if (lblX2) context().ui.controlFactory().initHdrLbl(*lblX2);
}
