/*
 * Shows two segmented controls filled from the stored accuracy limits and writes them back only on
 * OK. viewDidLoad turns the limits into segments, and closeWithResult turns the segments back into
 * metres before the base class closes the dialog. Nothing is stored while the user changes a
 * selection, so Cancel has nothing to undo.
 */
#include "Classes/sensors/GpsSettingsController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/sensors/GpsSettingsLogic.h"
#include "Classes/sensors/SensorsPrefs.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"

GpsSettingsController::GpsSettingsController(const KVScreenContext& context)
    : KVMessageController("GpsSettings", context) {}

std::vector<ui::Outlet> GpsSettingsController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::outlet("lblText", lblText),
            ui::outlet("sgmH", sgmH),
            ui::outlet("lblH", lblH),
            ui::outlet("sgmV", sgmV),
            ui::outlet("lblV", lblV)};
}

void GpsSettingsController::viewDidLoad() {
    // The outlets below are used without null tests, so a failed layout must stop here.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(
        view(), scrl.get(), {vTtlBgnd.get(), lblName.get(), btnCancel.get(), btnSave.get()},
        ui::Device::profile().isNotched);
    KVControlFactory::button(*btnCancel, fnd::localized("tbCancel"));
    KVControlFactory::button(*btnSave, fnd::localized("OK"));
    lblName->setText(fnd::localized("optGPS"));
    lblText->setText(fnd::localized("gpsAccuracyTxt"));
    lblH->setText(fnd::localized("gpsAccuracyH"));
    lblV->setText(fnd::localized("gpsAccuracyV"));
    const std::string metres = fnd::localized("m");
    const auto& prefs = context().data.prefsRef();
    // Both controls offer the same choices, with the unit's text fetched once for all the titles.
    for (auto* control : {sgmH.get(), sgmV.get()})
        for (int s = 0; s < GpsSettingsLogic::kSegments; ++s)
            control->setTitle(GpsSettingsLogic::segmentTitle(s, metres), s);
    // A stored 15 selects segment 2; 0, or a value that is not offered, gives -1 and leaves the
    // control without a selection.
    sgmH->setSelectedSegmentIndex(GpsSettingsLogic::segmentFor(prefs.gpsAcH));
    sgmV->setSelectedSegmentIndex(GpsSettingsLogic::segmentFor(prefs.gpsAcV));
    btnCancel->setIdentifier("btnGpsCancel");
    btnSave->setIdentifier("btnGpsOK");
    sgmH->setIdentifier("sgmGpsH");
    sgmV->setIdentifier("sgmGpsV");
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
}

void GpsSettingsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // Colours are applied from the layout pass when keepScrollFrame asks for it, and
    // schemeDidChange ends by restoring the scroll view's frame.
    if (keepScrollFrame(scrl.get())) schemeDidChange();
}

void GpsSettingsController::viewWillTransitionToSize(gfx::Size /*size*/) {
    // Tested first so that a size change does not touch a view that is not loaded yet.
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

void GpsSettingsController::schemeDidChange() {
    if (layoutFailed()) return;
    const auto& ui = context().ui;
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    for (auto* label : {lblText.get(), lblH.get(), lblV.get()})
        ui.controlFactory().initHdrLbl(*label);
    for (auto* control : {sgmH.get(), sgmV.get()}) control->setTintColor(ui.theme().clrSegmentTint);
    restoreScrollFrame(scrl.get());
}

void GpsSettingsController::closeWithResult(std::int32_t result) {
    // Closing must still work after a failed layout, when the controls may be null, so only the
    // storing is skipped and the base class is called in either case.
    if (result == 0 && !layoutFailed()) {
        auto& prefs = sensorsPrefs(context().data);
        // Segment 3 stores 25; no selection stores 0, which means no limit.
        prefs.gpsAcH = GpsSettingsLogic::metresFor(sgmH->selectedSegmentIndex());
        prefs.gpsAcV = GpsSettingsLogic::metresFor(sgmV->selectedSegmentIndex());
    }
    KVMessageController::closeWithResult(result);
}
