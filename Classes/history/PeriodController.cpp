/*
 * Runs a dialog for choosing a period, either by a preset segment or by setting its two dates with
 * one shared date picker. The model holds the dates and decides which preset they match and
 * whether they are acceptable; the controls are refreshed from it after each change. One flag,
 * updatingGUI_, tells changes made by code from the user's, and pickedEdit_ says which of the two
 * dates the picker is setting.
 */
#include "Classes/history/PeriodController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

PeriodController::PeriodController(const KVScreenContext& context, fnd::AbsTime from,
                                   fnd::AbsTime to)
    : PeriodController("Period", context, from, to) {}

// Takes the layout's name so that another layout can be used with the same logic; it has to supply
// the outlets listed below, of which only vTtlBgnd is optional.
PeriodController::PeriodController(std::string layoutName, const KVScreenContext& context,
                                   fnd::AbsTime from, fnd::AbsTime to)
    : KVMessageController(std::move(layoutName), context),
      model_(from, to, WsUtils::kvStandardPeriods()),
      dateFormat_(context.data.dateFormats().fmtDtWdMed) {}

std::vector<ui::Outlet> PeriodController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::outlet("sgmPeriod", sgmPeriod),
            ui::outlet("lblPeriod", lblPeriod),
            ui::outlet("edtFrom", edtFrom),
            ui::outlet("edtTo", edtTo),
            ui::outlet("lblDash", lblDash),
            ui::outlet("lblHint", lblHint),
            ui::outlet("dtp", dtp)};
}

std::vector<ui::View*> PeriodController::periodViews() const {
    return {sgmPeriod.get(), lblPeriod.get(), edtFrom.get(), edtTo.get(),
            lblHint.get(),   lblDash.get(),   dtp.get()};
}

void PeriodController::viewDidLoad() {
    if (layoutFailed()) return;
    // Held until the end of the setup, so that a change event raised by filling the controls is
    // not taken for the user's choice.
    updatingGUI_ = true;
    KVScreenUtils::addStatusBarBgndToView(
        view(), scrl.get(), {vTtlBgnd.get(), lblName.get(), btnCancel.get(), btnSave.get()},
        ui::Device::profile().isNotched);
    dtp->setBackgroundColor(gfx::Color::white().withAlpha(0.9));
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    lblName->setText(fnd::localized("Period"));
    for (int i = 0; i < PeriodModel::kPresets; ++i)
        sgmPeriod->setTitle(fnd::localized(PeriodModel::titleKey(i)), i);

    // Cancelling closes with the fixed result 1 and does not consult the model, whereas OK closes
    // with the result the model gives.
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { onSave(); });
    sgmPeriod->addTarget(this, ui::ValueChanged, [this](ui::Control&) { onPeriodChange(); });
    dtp->addTarget(this, ui::ValueChanged, [this](ui::Control&) { onDateChange(); });
    edtFrom->setDelegate(this);
    edtTo->setDelegate(this);

    // The start date is picked first, which also gives the picker its date; the fields, hint and
    // preset then follow from the model.
    pickEdit(edtFrom.get());
    showDates();
    selectCurrentPeriod();
    updatingGUI_ = false;
}

void PeriodController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // schemeDidChange ends by restoring the scroll frame, so colours and frame are both set again
    // when keepScrollFrame reports true.
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void PeriodController::viewWillTransitionToSize(gfx::Size) {
    view().setBackgroundColor(context().ui.clrBgnd());
}

void PeriodController::schemeDidChange() {
    const auto& theme = context().ui.theme();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    sgmPeriod->setTintColor(theme.clrSegmentTint);
    lblPeriod->setTextColor(theme.clrOnBgnd(theme.clrGreyText));
    // Between two white fields the grey of the captions fades into the screen's grey.
    lblDash->setTextColor(theme.clrText);
    lblHint->setTextColor(theme.clrRedText);
    restoreScrollFrame(scrl.get());
}

// ---------------------------------------------------------------- dates and presets

void PeriodController::showDates() {
    const auto formatter = fnd::DateFormatter::withPattern(dateFormat_);
    edtFrom->setText(formatter.format(model_.dtFrom()));
    edtTo->setText(formatter.format(model_.dtTo()));
    // The hint doubles as the validity check: OK is enabled only while the model has nothing to
    // object to, and it comes back once the dates are corrected.
    const std::string hint = model_.hint();
    lblHint->setText(hint);
    btnSave->setEnabled(hint.empty());
}

void PeriodController::selectCurrentPeriod() {
    // The flag's earlier value is restored rather than cleared, because viewDidLoad calls this
    // with the flag already raised and still needs it afterwards.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    sgmPeriod->setSelectedSegmentIndex(model_.currentPeriod());
    updatingGUI_ = was;
    showPeriodInfo();
}

void PeriodController::showPeriodInfo() {
    // The caption follows the selected segment, not the model, so the selection has to be set
    // before this is called.
    lblPeriod->setText(PeriodModel::info(sgmPeriod->selectedSegmentIndex()));
}

void PeriodController::onPeriodChange() {
    if (updatingGUI_) return;
    const int preset = sgmPeriod->selectedSegmentIndex();
    // Only when the model accepts the preset are the fields and the picker refreshed; the caption
    // below is updated either way.
    if (model_.choosePeriod(preset)) {
        updatingGUI_ = true;
        showDates();
        // The picker would otherwise keep the date from before the preset was applied.
        pickEdit(edtFrom.get());
        updatingGUI_ = false;
    }
    showPeriodInfo();
}

void PeriodController::pickEdit(ui::TextField* field) {
    // From here on the picker's changes go to this field's date. The flag is raised while the
    // picker is loaded, so that showing a date does not write it back to the model.
    pickedEdit_ = field;
    setFieldColor(*field, context().ui.theme().clrBlueOnWhite);
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    dtp->setDate(field == edtFrom.get() ? model_.dtFrom() : model_.dtTo());
    updatingGUI_ = was;
}

void PeriodController::setFieldColor(ui::TextField& field, const gfx::Color& color) {
    field.setTextColor(color);
    // The text is set again so that the new colour shows at once.
    const std::string text = field.text();
    field.setText(text);
}

bool PeriodController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Fields other than the two dates are edited in the usual way.
    if (&field != edtFrom.get() && &field != edtTo.get()) return true;
    const auto black = gfx::Color::black();
    // Both fields go black first because pickEdit colours only the one it is given.
    setFieldColor(*edtFrom, black);
    setFieldColor(*edtTo, black);
    pickEdit(&field);
    // Refusing the edit keeps the keyboard away: a tap merely chooses which date the picker sets.
    return false;
}

void PeriodController::onDateChange() {
    if (updatingGUI_) return;
    // The model has to take the date first, since the fields, the hint and the matching preset are
    // all read back from it.
    if (pickedEdit_ == edtFrom.get())
        model_.setDtFrom(dtp->date());
    else
        model_.setDtTo(dtp->date());
    showDates();
    selectCurrentPeriod();
}

void PeriodController::onSave() {
    // Reached from the OK button, which showDates disables while there is a hint.
    closeWithResult(model_.okResult());
}
