/*
 * Edits the body weight percentage of an exercise in one text field. loadValue shows the stored
 * number and makes this object the field's delegate, so typed changes pass through
 * shouldChangeCharacters; writeValue reads the field back into the exercise. ExOptionValues does
 * the conversions both ways and decides which changes are accepted.
 */
#include "Classes/exlib/BdyPcntController.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExOptionValues.h"
#include "Classes/ui/KVControlFactory.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"

BdyPcntController::BdyPcntController(const KVScreenContext& context)
    : ExOptionController("BdyPcnt", context, "exBdyPcntS") {}

std::vector<ui::Outlet> BdyPcntController::controlOutlets() {
    return {ui::optionalOutlet("lblWeight", lblWeight), ui::optionalOutlet("lblPcnt", lblPcnt),
            ui::outlet("edtWeight", edtWeight)};
}

void BdyPcntController::loadValue(const Exercise& ex) {
    if (lblWeight) lblWeight->setText(text("exBdyPcnt"));
    edtWeight->setDelegate(this);
    edtWeight->setText(ExOptionValues::bdyPcntText(ex.bdyPcnt));
}

std::string BdyPcntController::helpResource(const Exercise& ex) const {
    return ExOptionValues::bdyPcntHelp(ex.logvals);
}

void BdyPcntController::writeValue(Exercise& ex) {
    ex.bdyPcnt = ExOptionValues::bdyPcntValue(edtWeight->text());
}

void BdyPcntController::schemeDidChange() {
    ExOptionController::schemeDidChange();
    if (lblWeight) context().ui.controlFactory().initHdrLbl(*lblWeight);
}

void BdyPcntController::hideKeyboard() {
    if (edtWeight) edtWeight->resignFirstResponder();
}

void BdyPcntController::viewWillDisappear(bool /*animated*/) {
    hideKeyboard();
}

bool BdyPcntController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                               const std::string& replacement) {
    // Only the length of the replaced range is handed on, not its position: typing over one
    // selected digit of "80" passes length 1.
    return ExOptionValues::bdyPcntAccepts(field.text(), range.length, replacement);
}

bool BdyPcntController::textFieldShouldReturn(ui::TextField& /*field*/) {
    hideKeyboard();
    // The return key only closes the keyboard; false keeps the field from handling it further.
    return false;
}
