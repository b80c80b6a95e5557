/*
 * Runs what the body-fat screens have in common, with the day's values held in logic_ and the
 * method's own rows reached through virtual calls. Values go from logic_ to the fields in
 * showAllData and come back in calcResults, which fills an Entry, calculates and loads the result
 * page. The date field is not typed in: it opens a picker that changes the day in logic_, after
 * which the day is reloaded or a copy or move menu follows. Menus and alerts answer later through
 * delegate calls, told apart by tag. The order in which picked_ changes decides which of these
 * paths an ending edit takes.
 */
#include "Classes/calc/KVFatScreen.h"

#include <utility>

#include "Classes/calc/CalcFormulas.h"
#include "Classes/context/CalcOpeners.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr std::size_t kFatAgeChars = 3, kFatWeightChars = 7;
// The copy and move menus wait for the picker to go.
constexpr double kMenuDelay = 0.5;
constexpr gfx::EdgeInsets kCalcInsetsWithNote{-7, 5, 7, 5};
constexpr int kFatHelpTopic = 52;
const gfx::Color kDatePicking = gfx::Color::rgb255(0, 0, 255);

}  // namespace

KVFatScreen::KVFatScreen(std::string layoutName, const KVScreenContext& context,
                         FatDayLogic::Opening opening, int unitsSegmentType)
    : KVCalcScreen(std::move(layoutName), context,
                   {.calcId = 0,
                    .helpTopic = kFatHelpTopic,
                    .chartMsrIdn = FatDayLogic::kTape,
                    .unitsSegmentType = unitsSegmentType}),
      logic_(context, opening) {
    // The day is read before any view exists, so loadForm finds its values ready to show.
    logic_.loadData();
}

KVFatScreen::~KVFatScreen() {
    // The picker actions capture `this`, so the session is ended before the members go.
    if (session_) session_->end();
}

std::vector<ui::Outlet> KVFatScreen::formOutlets() {
    std::vector<ui::Outlet> outlets{
        ui::outlet("lblType", lblType),    ui::outlet("sgmType", sgmType),
        ui::outlet("edtDate", edtDate),    ui::outlet("lblAgeCap", lblAgeCap),
        ui::outlet("edtAge", edtAge),      ui::outlet("lblWeightCap", lblWeightCap),
        ui::outlet("edtWeight", edtWeight)};
    // The method's outlets are moved in behind the shared ones, so one list covers both.
    for (auto& outlet : methodOutlets()) outlets.push_back(std::move(outlet));
    return outlets;
}

std::vector<ui::TextField*> KVFatScreen::inputFields() const {
    std::vector<ui::TextField*> fields;
    // Fields the layout has not bound are left out, so callers get no null pointers. edtDate is
    // not listed, as it takes no typed text.
    if (edtAge) fields.push_back(edtAge.get());
    if (edtWeight) fields.push_back(edtWeight.get());
    for (auto* field : methodFields()) fields.push_back(field);
    return fields;
}

KVCalcScreen::FieldRule KVFatScreen::ruleOf(const ui::TextField& field) const {
    // The markIdn given here is the one loadForm registers the caption under, and calcResults
    // marks a problem by the same kind of idn. Keep them in step.
    if (&field == edtAge.get())
        return {
            .maxChars = kFatAgeChars, .numberPad = true, .markIdn = CalcFormLogic::kBirthdayIdn};
    if (&field == edtWeight.get())
        return {
            .maxChars = kFatWeightChars, .decimalPad = true, .markIdn = CalcFormLogic::kWeightIdn};
    return methodRuleOf(field);
}

std::optional<NumberField> KVFatScreen::heldField(const ui::TextField& field) const {
    if (&field == edtAge.get()) return ageField();
    return std::nullopt;
}

void KVFatScreen::viewDidLoad() {
    KVCalcScreen::viewDidLoad();
    // The lines below use edtDate and sgmType without a null check, so a failed layout has to stop
    // here.
    if (layoutFailed()) return;
    if (webInfo) webInfo->setDelegate(this);
    // edtDate is not among inputFields(), so its delegate is set here; textFieldShouldBeginEditing
    // needs it to open the picker.
    edtDate->setDelegate(this);
    sgmType->addTarget(this, ui::ValueChanged, [this](ui::Control&) { switchType(); });
}

void KVFatScreen::loadForm() {
    ctx_.ui.headerFactory().initSgmFat(*sgmType);
    lblType->setText(AppShared::capitalizeFirstLetter(fnd::localized(logic_.methodNameKey())));
    lblAgeCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("Age")));
    lblWeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrWEIGHT")));
    // The method titles its rows before showAllData fills them through showMethodData.
    titleMethodRows();
    if (btnCalc && logic_.shouldLog()) btnCalc->setContentEdgeInsets(kCalcInsetsWithNote);
    registerCaption(CalcFormLogic::kBirthdayIdn, lblAgeCap.get());
    registerCaption(CalcFormLogic::kWeightIdn, lblWeightCap.get());
    sgmType->setSelectedSegmentIndex(FatDayLogic::segmentOfMethod(logic_.method()));
    // The fields are filled before the page is built, because showHtml reads the age from edtAge.
    showAllData();
    showHtml();
}

void KVFatScreen::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    const auto& theme = ctx_.ui.theme();
    factory.initClrLbl(*lblType, theme.clrOnBgnd(theme.clrGreyText));
    if (lblAndSave) lblAndSave->setTextColor(gfx::Color::white());
    // Restyling while the date picker is up keeps the date in its picking colour, since picked_ is
    // then the date field.
    setDateHighlighted(picked_ == edtDate.get());
    sgmType->setTintColor(theme.clrSegmentTint);
    // Grey units sink into the background picture beside the lower rows: body text instead.
    for (auto* label :
         {lblUnitsCap.get(), lblHeightMUnit.get(), lblHeightCmUnit.get(), lblWeightUnit.get()})
        if (label) factory.initTxtLbl(*label);
    styleMethod();
}

// ---------------------------------------------------------------- showing

void KVFatScreen::showAllData() {
    // calculate() does nothing while updatingGUI_ is set, so filling the controls starts no
    // calculation. The earlier value is put back rather than false, so a call made inside another
    // update does not end that one's guard.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    if (sgmGender) sgmGender->setSelectedSegmentIndex(logic_.gender());
    if (sgmUnits) sgmUnits->setSelectedSegmentIndex(logic_.units());
    showGender();
    showUnits();
    showDate();
    const auto age = logic_.age();
    // A day without an age leaves the field blank instead of showing 0.
    edtAge->setText(age ? std::to_string(*age) : "");
    KVNumberFields::showStored(
        unitText(logic_.value(CalcFormLogic::kWeightIdn), logic_.units(), true), *edtWeight, false);
    showMethodData();
    updatingGUI_ = was;
}

void KVFatScreen::showDate() {
    edtDate->setText(logic_.dateText());
    // Without logging the date has no use, so its field is hidden, though its text is kept up to
    // date.
    edtDate->setHidden(!logic_.shouldLog());
}

void KVFatScreen::showHtml() {
    if (!webInfo) return;
    // The page combines the result in logic_ with the age as it stands in the field, which may
    // differ from the stored one.
    webInfo->loadHTMLString(logic_.resultPage(pageName(), typedAge()),
                            KVHtmlRes::localizedBaseURL());
}

double KVFatScreen::typedAge() const {
    return CalcFormLogic::plainValue(edtAge->text());
}

void KVFatScreen::reloadDay() {
    // The order counts: the day is read, then shown, and the changed flags are cleared last so
    // that values just filled in do not pass for edits. What was typed and not stored is replaced.
    logic_.loadData();
    showAllData();
    resetChangedFlags();
    showHtml();
}

// ---------------------------------------------------------------- calculating

void KVFatScreen::calculate() {
    // A calculation can take two passes. The first may open the birthday question and stop here;
    // the alert's answer then calls calculate() again, and that pass goes through to the base
    // class.
    if (updatingGUI_ || askBirthdayFirst()) return;
    KVCalcScreen::calculate();
}

bool KVFatScreen::askBirthdayFirst() {
    // The answer is used up by the pass that follows it, so a later calculation can ask again.
    // storesBirthday_ is left alone on this path, as calcResults still has to read it.
    if (std::exchange(birthdayAnswered_, false)) return false;
    storesBirthday_ = false;
    // With a refused field there is no point in asking; the calculation goes on and the base class
    // deals with the field.
    if (refusedField()) return false;
    const auto question = logic_.birthdayQuestion(typedAge());
    if (!question) return false;
    askBirthday(*question, *this, kAlertBirthday);
    return true;
}

void KVFatScreen::calcResults() {
    // endPickers clears picked_ before the keyboard goes, so the edit that ends with it no longer
    // matches in textFieldDidEndEditing and does not run the OK action.
    endPickers();
    hideKeyboard();
    FatDayLogic::Entry entry;
    entry.age = typedAge();
    // Taken and reset in one step, so a "yes" to storing the birth date holds for this calculation
    // alone.
    entry.storesBirthday = std::exchange(storesBirthday_, false);
    // The weight is passed on as typed, in the units on screen; no conversion happens here.
    entry.weight = CalcFormLogic::decimalValue(edtWeight->text());
    readInputs(entry);
    logic_.calculate(entry);
    if (const auto& problem = logic_.problem()) markOutOfRange(problem->idn);
    showHtml();
}

bool KVFatScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) {
    // A fat percentage other than 0 means a result is on the page. It is dropped as soon as an
    // input is edited, so the page does not show a figure that belongs to other inputs.
    if (logic_.fatPcnt() != 0) {
        logic_.clearResult();
        showHtml();
    }
    return KVCalcScreen::shouldChangeCharacters(field, range, replacement);
}

// ---------------------------------------------------------------- switches and menus

void KVFatScreen::switchType() {
    const int method = FatDayLogic::methodOfSegment(sgmType->selectedSegmentIndex());
    // A segment that stands for no method gives a negative number and changes nothing.
    if (method < 0) return;
    // Another method is another screen: units, gender, date and the editing state are handed over,
    // so the user carries on with the same day.
    ctx_.open.calc.showFatCalc(method, logic_.units(), logic_.gender(), logic_.curDtPerformed(),
                               logic_.editing(), true);
}

void KVFatScreen::genderSwitched() {
    logic_.setGender(sgmGender->selectedSegmentIndex());
    // Another gender measures other sites: the day is read again for it.
    reloadDay();
}

void KVFatScreen::unitsSwitched() {
    // The old units are needed after the switch: reshowStoredValues recognises an untouched field
    // by comparing its text with the stored value written in those units.
    const int oldUnits = logic_.units();
    logic_.setUnits(sgmUnits->selectedSegmentIndex());
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    reshowStoredValues(oldUnits);
    updatingGUI_ = was;
    showUnits();
    showHtml();
}

void KVFatScreen::reshowStoredValues(int oldUnits) {
    const double kg = logic_.value(CalcFormLogic::kWeightIdn);
    // An untouched 80 kg becomes about 176.4 lb, while an 81 typed over it differs from the stored
    // text and stays 81. value_or("") lets an empty field match a stored value that has no text.
    if (edtWeight->text() == unitText(kg, oldUnits, true).value_or(""))
        KVNumberFields::showStored(unitText(kg, logic_.units(), true), *edtWeight, false);
}

std::optional<std::string> KVFatScreen::unitText(double value, int units, bool mass) {
    // Stored values are metric, so metric units need no change. For lengths the metres per inch
    // times 100 give centimetres per inch: 91.44 cm / 2.54 = 36 in.
    if (units == CalcFormulas::kImperial)
        value /= mass ? CalcFormulas::kKgPerLb : CalcFormulas::kMPerIn * 100;
    return CellNumber::typed(value, 3);
}

void KVFatScreen::graphAction() {
    // The sheet returns just an index, which actionSheetDidDismiss hands to chartMsrIdn, so that
    // lookup must follow the order of these titles.
    const auto titles = logic_.chartTitles();
    auto sheet = QZAlertManage::actionSheet(
        AppShared::capitalizeFirstLetter(fnd::localized("msrSwChart")), this,
        isPhone() ? std::optional<std::string>(fnd::localized("Cancel")) : std::nullopt,
        std::nullopt, titles);
    sheet->setTag(kSheetChart);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

void KVFatScreen::showDateChangeMenuForMove(bool move) {
    // The order of the two choices is fixed: actionSheetDidDismiss reads index 0 as this method's
    // values and index 1 as all of the day.
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized(move ? "msrFatMoveWhat" : "msrFatCopyWhat"), this,
        isPhone() ? std::optional<std::string>(fnd::localized("Cancel")) : std::nullopt,
        std::nullopt,
        {fnd::localized(move ? "msrFatMoveThis" : "msrFatCopyThis"),
         fnd::localized("msrFatCopyMoveAll")});
    sheet->setTag(move ? kSheetMove : kSheetCopy);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

void KVFatScreen::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) {
    // Off a phone the sheet has no Cancel button, so a negative index also counts as cancelling.
    const bool cancelled = index < 0 || index == sheet.cancelButtonIndex();
    if (sheet.tag() == kSheetChart) {
        if (cancelled) return;
        const int idn = logic_.chartMsrIdn(static_cast<int>(index));
        if (idn >= 0) ctx_.open.measure.showLogChartForMsr(idn, logic_.units(), 0);
        return;
    }
    if (sheet.tag() != kSheetCopy && sheet.tag() != kSheetMove) return;
    if (cancelled || index > 1) {
        // The picker has already moved logic_ to the new day; giving up the menu has to take that
        // back and show the former date again.
        logic_.restoreDate();
        showDate();
        return;
    }
    runDateChange(sheet.tag() == kSheetMove, index == 1);
}

void KVFatScreen::runDateChange(bool move, bool allOfDay) {
    // The change is kept in a member because the overwrite alert answers after this method has
    // returned. Without a clash it is applied at once.
    pendingChange_ = logic_.dateChangeLists(move, allOfDay);
    if (!logic_.overwrites(pendingChange_)) {
        applyDateChange();
        return;
    }
    // The day picked already holds some of these values: the user says whether they go.
    auto alert = QZAlertManage::alert(fnd::localized("msrFatOverwrite"),
                                      fnd::localized("msrFatOverwriteMsg"), this,
                                      fnd::localized("Cancel"), {fnd::localized("Continue")});
    alert->setTag(kAlertOverwrite);
    alert->show();
}

void KVFatScreen::alertViewDidDismiss(QZAlertManage& alert, std::int64_t index) {
    if (alert.tag() == kAlertBirthday) {
        // Set before calculate(), or askBirthdayFirst would put the same question again. Whatever
        // the answer, the calculation goes on; index 1 alone also stores the birth date.
        birthdayAnswered_ = true;
        storesBirthday_ = index == 1;
        calculate();
        return;
    }
    if (alert.tag() != kAlertOverwrite) return;
    if (index == 1) {
        applyDateChange();
        return;
    }
    // Refusing the overwrite drops the waiting change and returns to the day shown before the
    // picker was used.
    pendingChange_ = {};
    logic_.restoreDate();
    showDate();
}

void KVFatScreen::applyDateChange() {
    // No message means the change failed, and the date goes back. With a message the date stays on
    // the day picked.
    const auto message = logic_.applyDateChange(pendingChange_);
    pendingChange_ = {};
    if (!message) {
        logic_.restoreDate();
        showDate();
        showAlert(fnd::localized("Error"), fnd::localized("msrFatDateChangeFailed"));
        return;
    }
    showAlert(fnd::localized("Finished"), *message);
}

void KVFatScreen::showAlert(const std::string& title, const std::string& message) {
    // The null delegate keeps this alert's dismissal out of alertViewDidDismiss, as nothing waits
    // for it.
    QZAlertManage::alert(title, message, nullptr, std::nullopt, {fnd::localized("OK")})->show();
}

bool KVFatScreen::shouldStartLoad(ui::WebView&, const std::string& url, ui::NavigationType) {
    // Compares the part before the first colon, so "norms:x" opens the norms popup and the page
    // stays where it is. Without a colon find gives npos and the whole text is compared.
    if (url.substr(0, url.find(':')) == "norms") {
        ctx_.ui.popupHtmlInfo("infoFatNorms", *this);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the date and the pickers

void KVFatScreen::viewWillDisappear(bool animated) {
    endPickers();
    KVCalcScreen::viewWillDisappear(animated);
}

void KVFatScreen::endPickers() {
    // The session object is kept for the next picker. Clearing picked_ tells a late end of editing
    // that no field is waiting.
    if (session_) session_->end();
    picked_ = nullptr;
}

bool KVFatScreen::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field == edtDate.get()) {
        // Refusing the edit keeps the keyboard away from the date field; the picker takes its
        // place.
        beginDate();
        return false;
    }
    setDateHighlighted(false);
    // Set before the former field ends its editing, so that field no longer matches picked_ and
    // the move between fields does not count as OK.
    picked_ = &field;
    if (isPhone()) {
        if (scrl && scrl->contentOffset().y != scrollOffsetOf(field))
            scrl->setContentOffset({0, scrollOffsetOf(field)}, canAnimate_);
        beginTyping(field);
    } else if (session_) {
        // Off a phone there is no typing bar, so a picker still open is simply closed.
        session_->end();
    }
    return true;
}

void KVFatScreen::beginTyping(ui::TextField& field) {
    if (!session_) session_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    // Going from field to field keeps the bar that is up. Its OK action goes by picked_ and not by
    // a field of its own, so one bar serves them all.
    if (session_->isActive()) return;
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {200, 215, 115, 37};
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    session_->beginTyping(nullptr, std::move(actions), std::move(bar));
    (void)field;
}

void KVFatScreen::beginDate() {
    // The keyboard goes while picked_ is still the field being typed in, so that its end of
    // editing runs the OK action and closes the typing bar. With picked_ set to the date first,
    // the bar would stay.
    hideKeyboard();
    picked_ = edtDate.get();
    setDateHighlighted(true);
    if (!session_) session_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::DateSetup setup;
    setup.mode = ui::DatePicker::Mode::Date;
    setup.value = logic_.curDtPerformed();
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.changed = [this] {
        if (updatingGUI_) return;
        // Each turn of the wheel changes the day in logic_ at once; restoreDate is what undoes it
        // on Cancel.
        logic_.pickDate(ctx_.ui.pickers().dtp().date());
        showDate();
    };
    KVPickerSession::Bar bar;
    bar.defButtons = KVPickers::kOK;
    if (logic_.offersCopyAndMove()) {
        // Here OK serves as "move" and Now as "duplicate". The frames sit side by side with gaps
        // of 10: Cancel from 5 to 65, Now from 75 to 190, OK from 200 to 315.
        bar.buttons = KVPickers::kCancel | KVPickers::kOK | KVPickers::kNow;
        bar.frmCancel = {5, 215, 60, 37};
        bar.frmOK = {200, 215, 115, 37};
        bar.frmNow = {75, 215, 115, 37};
        bar.titleOK = "editMove";
        bar.titleNow = "editDuplicate";
        actions.cancel = [this] { btnPickerCancelAction(); };
        actions.now = [this] { btnPickerNowAction(); };
    } else {
        bar.buttons = KVPickers::kOK;
        bar.frmOK = {200, 215, 115, 37};
    }
    session_->beginDate(nullptr, std::move(setup), std::move(actions), std::move(bar));
}

void KVFatScreen::setDateHighlighted(bool on) {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    // The field is white in every scheme.
    edtDate->setTextColor(on ? kDatePicking : gfx::Color::black());
    showDate();
    updatingGUI_ = was;
}

void KVFatScreen::textFieldDidEndEditing(ui::TextField& field) {
    // Reached with picked_ still on this field when the keyboard is closed, not when another field
    // takes over.
    if (picked_ == &field) btnPickerOKAction();
}

void KVFatScreen::btnPickerOKAction() {
    // Hiding the keyboard ends the editing, which lands here again.
    if (endingEdit_) return;
    endingEdit_ = true;
    // Remembered first, because endPickers clears picked_ and the date needs more work below.
    ui::TextField* picked = picked_;
    endPickers();
    hideKeyboard();
    if (picked == edtDate.get()) {
        setDateHighlighted(false);
        if (logic_.offersCopyAndMove()) {
            // The date stays as picked while the menu is up, being the target of the move. The
            // lifetime token ties the delayed call to this screen, which it captures.
            fnd::mainLoop().performAfter(
                kMenuDelay, [this] { showDateChangeMenuForMove(true); }, lifetimeToken());
        } else {
            // With nothing to copy or move, picking a date just means showing that day.
            reloadDay();
        }
    }
    endingEdit_ = false;
}

void KVFatScreen::btnPickerCancelAction() {
    // Read before endPickers clears picked_; for a typed field Cancel ends here without touching
    // the date.
    const bool date = picked_ == edtDate.get();
    endPickers();
    hideKeyboard();
    if (!date) return;
    setDateHighlighted(false);
    logic_.restoreDate();
    showDate();
}

void KVFatScreen::btnPickerNowAction() {
    endPickers();
    hideKeyboard();
    setDateHighlighted(false);
    // As with a move, the picked date is kept as the target; the menu restores it if the user
    // backs out.
    fnd::mainLoop().performAfter(
        kMenuDelay, [this] { showDateChangeMenuForMove(false); }, lifetimeToken());
}
