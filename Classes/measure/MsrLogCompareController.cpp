/*
 * Supplies the measurement's part of a comparison screen whose general course lies in the base
 * class: the header controls, the download check, the page and the enabling of controls. Units and
 * side live in the logic; the switches only show them and pass changes on. The page is put
 * together from the logic's current state whenever pageHtml is called, so a change must reach the
 * logic before the page is built again.
 */
#include "Classes/measure/MsrLogCompareController.h"

#include <utility>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/SegmentedControl.h"

MsrLogCompareController::MsrLogCompareController(const KVScreenContext& context, int msrIdn,
                                                 int side)
    : KVCompareScreen(context, {kTagGndrAge, kTagGndrAgeDescr, kTagMyData, kTagMyDataCaption,
                                kTagMyGender, kTagMyAge}),
      logic_(context, msrIdn, side),
      nav_(context, logic_, *this, 2, {}) {
    nav_.buildNavigationBar(nullptr);
}

MsrLogCompareController::~MsrLogCompareController() {
    // The teardown runs here, while logic_ and this class's overrides still exist; the statistics
    // are closed after it.
    tearDown();
    logic_.closeFile();
}

void MsrLogCompareController::setSelectedUnits(int units) {
    logic_.setSelectedUnits(units);
    auto* sgm = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
    // The logic has the new units by now, so without a switch in the header there is nothing more
    // to do.
    if (!sgm) return;
    const KVUpdatingGUI updating(updatingGUI_);
    sgm->setSelectedSegmentIndex(logic_.selectedUnits());
}

void MsrLogCompareController::buildHeaderControls() {
    // This comes first, because the code below finds the controls by their tags and skips those
    // that are absent.
    ctx_.ui.initMsrCmpHdrView(*headerView_, logic_.hasSides(), logic_.showUnits());
    for (auto [tag, name] : {std::pair{kTagGndrAge, "edtGndrAge"}, std::pair{kTagUnits, "sgmUnit"},
                             std::pair{kTagSides, "sgmSides"}, std::pair{kTagMyData, "btnMyData"}})
        if (ui::View* v = control(tag)) v->setIdentifier(name);
    setLabel(kTagName, logic_.name());
    if (auto* units = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
        units && logic_.showUnits()) {
        const bool weight = logic_.msrType() == 0;
        // Segment 0 is imperial and 1 metric, the same numbers the logic uses for units, so the
        // index passes between them unchanged.
        units->setTitle(fnd::localized(weight ? "lb" : "in"), 0);
        units->setTitle(fnd::localized(weight ? "kg" : "cm"), 1);
        units->setSelectedSegmentIndex(logic_.selectedUnits());
        units->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchUnitAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
    if (auto* sides = dynamic_cast<ui::SegmentedControl*>(control(kTagSides))) {
        sides->setSelectedSegmentIndex(logic_.selectedSide());
        sides->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchSideAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
}

bool MsrLogCompareController::needDownload() {
    return ctx_.open.history.cmpNeedDownloadMsr();
}

void MsrLogCompareController::download() {
    ctx_.open.history.cmpDownloadMsr();
}

std::string MsrLogCompareController::pageHtml() {
    // Gender and age range come from the choice, while the distributions and the user's own values
    // come already converted to the selected units.
    const CmpChoice& choice = logic_.choice();
    return ctx_.open.history.cmpHtmlForVals(logic_.valueSet(), logic_.name(), logic_.msrType(),
                                            logic_.selectedUnits(), choice.cmpGender(),
                                            choice.cmpAge(), logic_.ownValues(), logic_.defAgr());
}

void MsrLogCompareController::enableControls(bool enabled) {
    // The units switch needs a second condition: for a measurement without units it stays disabled
    // even when the others are enabled.
    for (int tag : {kTagGndrAge, kTagUnits, kTagMyData})
        if (auto* c = dynamic_cast<ui::Control*>(control(tag)))
            c->setEnabled(enabled && (tag != kTagUnits || logic_.showUnits()));
}

void MsrLogCompareController::switchSideAction(int segment) {
    if (updatingGUI_) return;
    // An active picker is finished before the side changes, so that it doesn't stay open over a
    // comparison rebuilt for another side.
    if (pickerActive()) pickerOK();
    logic_.switchSide(segment);
    initChart();
}
