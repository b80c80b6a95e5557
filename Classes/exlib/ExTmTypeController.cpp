/*
 * Lets the user choose between two time displays and shows the format that goes with the choice.
 * loadValue sets the control from the exercise, typeAction refreshes the format line at each
 * change, and writeValue alone puts the choice into the exercise. ExOptionValues translates
 * between type and segment in both directions.
 */
#include "Classes/exlib/ExTmTypeController.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExOptionValues.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"

ExTmTypeController::ExTmTypeController(const KVScreenContext& context)
    : ExOptionController("ExTmType", context, "exTmTypeS") {}

std::vector<ui::Outlet> ExTmTypeController::controlOutlets() {
    // Both labels are optional, so each use of them is checked; the segmented control is required
    // and used unchecked.
    return {ui::optionalOutlet("lblCap", lblCap), ui::optionalOutlet("lblFormat", lblFormat),
            ui::outlet("sgmTmType", sgmTmType)};
}

void ExTmTypeController::loadValue(const Exercise& ex) {
    // Keeps typeAction quiet while the control is being set up; the direct call at the end then
    // fills the format line.
    updatingGUI_ = true;
    if (lblCap) lblCap->setText(text("exTmType"));
    sgmTmType->setTitle(text("exTmTypeHMSs"), 0);
    sgmTmType->setTitle(text("exTmTypeMS1s"), 1);
    sgmTmType->setSelectedSegmentIndex(ExOptionValues::tmTypeSegment(ex.tmType));
    sgmTmType->addTarget(this, ui::ValueChanged, [this](ui::Control&) { typeAction(); });
    updatingGUI_ = false;
    typeAction();
}

void ExTmTypeController::typeAction() {
    if (updatingGUI_) return;
    if (lblFormat)
        lblFormat->setText(
            text(ExOptionValues::tmTypeFormatKey(sgmTmType->selectedSegmentIndex())));
}

void ExTmTypeController::writeValue(Exercise& ex) {
    ex.tmType = ExOptionValues::tmTypeOfSegment(sgmTmType->selectedSegmentIndex());
}

void ExTmTypeController::schemeDidChange() {
    ExOptionController::schemeDidChange();
    const auto& ui = context().ui;
    if (lblCap) ui.controlFactory().initHdrLbl(*lblCap);
    sgmTmType->setTintColor(ui.theme().clrSegmentTint);
}
