/*
 * Runs the entry screen for one measurement: it shows the fields, date and source mark, and leaves
 * values, validation and storage to `MsrEntryLogic`. Field texts and the picked date go into the
 * logic through `parseCurData`, which has to run before the logic is asked whether the entry
 * changed, deletes or is valid. Saving goes from `save` through an optional delete question and
 * `startSave` to `runSave`, which either marks fields or leaves the screen. Moving a logged value
 * to another date starts at the date picker's OK and joins at `runSave`. `pickedField_` tells the
 * picker buttons whether they act on the date or on a value, and `updatingGUI_` silences callbacks
 * while the code itself fills controls.
 */
#include "Classes/measure/MsrController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Msr.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

namespace {

// The shared activity indicator over the whole screen.
constexpr int kActIndOptions = 4;
constexpr double kWeightSaveDelay = 0.1;
constexpr int kWeightIdn = 0;
// The alert's tag carries the choice between save and move across the question, because
// `alertView` gets just the alert and the button index.
constexpr std::int64_t kTagDeleteOnSave = 1;
constexpr std::int64_t kTagDeleteOnMove = 2;

std::string capitalised(const char* key) {
    return AppShared::capitalizeFirstLetter(fnd::localized(key));
}

}  // namespace

// The base class is constructed before `logic_`, so the layout name comes from a static function
// of the id and not from the logic object.
MsrController::MsrController(const KVScreenContext& context, int idn, int msrSys,
                             double dtPerformed)
    : KVScreen(MsrEntryLogic::layoutName(idn), context), logic_(context, idn, msrSys, dtPerformed) {
    auto saveButton = ctx_.ui.controlFactory().buttonBarDoneWithTitle(
        fnd::localized("tbSave"), 0, 50, this, [this](ui::Control&) { save(); });
    saveButton->setIdentifier("btnSave");
    // "Sichern" and the like are wider than the usual 50 points.
    const double title =
        gfx::textMeasurer().width(fnd::localized("tbSave"), saveButton->titleLabel().font()) + 16;
    // The widest of three measures wins, rounded up to whole points so the title is not cut. A
    // title of 61.2 points gives 61.2 + 16 = 77.2, hence 78 unless the button itself asks for
    // more; a short title keeps 50.
    const double width =
        std::max({50.0, std::ceil(saveButton->sizeThatFits({}).width), std::ceil(title)});
    saveButton->setFrame({0, 0, width, saveButton->frame().height});
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, width, 40});
    right->addSubview(saveButton);
    ctx_.nav.navigationItem(navigationItem(), logic_.title(), 0, 3, right);
}

// Defined here because the header only forward-declares `KVPickerSession`, and destroying the
// `unique_ptr` needs the complete type.
MsrController::~MsrController() = default;

// Maps the first value to the field of the current layout, so the rest of the class needs no
// layout cases. The result is null if the loaded layout lacks that outlet, so callers check it.
ui::TextField* MsrController::textField1() const {
    switch (logic_.layout()) {
        case MsrEntryLogic::Layout::Weight:
            return edtWgt.get();
        case MsrEntryLogic::Layout::Height:
            return edtHeightM.get();
        case MsrEntryLogic::Layout::Double:
            return edtLeft.get();
        case MsrEntryLogic::Layout::Single:
            break;
    }
    return edtSize.get();
}

// Null for the weight and single layouts, which hold one value. The height layout uses it for the
// smaller part of the same value, the double layout for the other side's value.
ui::TextField* MsrController::textField2() const {
    switch (logic_.layout()) {
        case MsrEntryLogic::Layout::Height:
            return edtHeightCm.get();
        case MsrEntryLogic::Layout::Double:
            return edtRight.get();
        default:
            return nullptr;
    }
}

// One list serves the four layouts. Fields outside the common scroll view, date label and date
// field are optional, so code using them has to check for null.
std::vector<ui::Outlet> MsrController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("lblDate", lblDate),
            ui::outlet("edtDate", edtDate),
            ui::optionalOutlet("imvSrc", imvSrc),
            ui::optionalOutlet("btnCloseKbd", btnCloseKbd),
            ui::optionalOutlet("vTipBgnd", vTipBgnd),
            ui::optionalOutlet("webView", webView),
            ui::optionalOutlet("lblWeightCap", lblWeightCap),
            ui::optionalOutlet("lblWeightUnit", lblWeightUnit),
            ui::optionalOutlet("edtWgt", edtWgt),
            ui::optionalOutlet("lblHeightCap", lblHeightCap),
            ui::optionalOutlet("lblHeightMUnit", lblHeightMUnit),
            ui::optionalOutlet("lblHeightCmUnit", lblHeightCmUnit),
            ui::optionalOutlet("edtHeightM", edtHeightM),
            ui::optionalOutlet("edtHeightCm", edtHeightCm),
            ui::optionalOutlet("lblLeftCap", lblLeftCap),
            ui::optionalOutlet("lblLeftUnit", lblLeftUnit),
            ui::optionalOutlet("edtLeft", edtLeft),
            ui::optionalOutlet("lblRightCap", lblRightCap),
            ui::optionalOutlet("lblRightUnit", lblRightUnit),
            ui::optionalOutlet("edtRight", edtRight),
            ui::optionalOutlet("lblSizeCap", lblSizeCap),
            ui::optionalOutlet("lblSizeUnit", lblSizeUnit),
            ui::optionalOutlet("edtSize", edtSize)};
}

void MsrController::viewDidLoad() {
    if (!scrl || !edtDate) return;
    // While this is set, `editDidChange` ignores changes and `textFieldShouldBeginEditing` refuses
    // focus, so filling the fields is not taken for typing. It must be cleared again at the end,
    // or the fields would stay locked.
    updatingGUI_ = true;
    const bool tablet = ui::Device::isTablet();
    // Inches and centimetres beside feet and metres may hold a decimal; feet and metres not.
    // The tablet's keyboard has letters: the fields still take only their numbers.
    for (auto* f :
         {edtWgt.get(), edtSize.get(), edtLeft.get(), edtRight.get(), edtHeightCm.get()}) {
        if (f && !tablet) f->setKeyboardType(ui::KeyboardType::DecimalPad);
        if (f) f->setNumberEntry(logic_.numberEntry());
    }
    if (edtHeightM) edtHeightM->setKeyboardType(ui::KeyboardType::NumberPad);
    if (btnCloseKbd) {
        ctx_.ui.controlFactory().initBtnPg(*btnCloseKbd);
        btnCloseKbd->setTitle(fnd::localized("CloseKbd"), ui::StateNormal);
        btnCloseKbd->setHidden(true);
        btnCloseKbd->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeKeyboard(); });
    }
    view().setBackgroundColor(gfx::Color::clear());
    if (webView) webView->setBackgroundColor(gfx::Color::clear());

    lblDate->setText(fnd::localized("msrDoneDate"));
    if (lblWeightCap) lblWeightCap->setText(capitalised("msrWEIGHT"));
    if (lblHeightCap) lblHeightCap->setText(capitalised("msrHEIGHT"));
    if (lblLeftCap) lblLeftCap->setText(capitalised("msrLeft"));
    if (lblRightCap) lblRightCap->setText(capitalised("msrRight"));
    if (lblSizeCap)
        lblSizeCap->setText(logic_.msrSys() == 0 || logic_.msrSys() == 1 ? capitalised("msrSize")
                                                                         : fnd::localized("Value"));
    // Looks up the unit for the value's first or second part. A value without a unit gets an empty
    // label, since its empty key is not passed to the string lookup.
    const auto unit = [this](const std::shared_ptr<ui::Label>& label, int field) {
        if (!label) return;
        const std::string key = logic_.unitKey(field);
        label->setText(key.empty() ? std::string() : fnd::localized(key));
    };
    unit(lblWeightUnit, 0);
    unit(lblHeightMUnit, 0);
    unit(lblHeightCmUnit, 1);
    unit(lblLeftUnit, 0);
    unit(lblRightUnit, 1);
    unit(lblSizeUnit, 0);

    const auto texts = logic_.prefill();
    edtDate->setDelegate(this);
    // A long date ("Tue, Dec 15, 2026") shrinks to the field rather than being cut.
    edtDate->setAdjustsFontSizeToFitWidth(true);
    edtDate->setMinimumFontSize(10);
    // Wires whichever one or two fields the layout has. The text is set before the change handler
    // is attached, so the prefill does not reach the handler.
    for (int i = 0; i < 2; ++i) {
        ui::TextField* field = i == 0 ? textField1() : textField2();
        if (!field) continue;
        field->setText(texts[static_cast<size_t>(i)]);
        field->setDelegate(this);
        field->addTarget(this, ui::EditingChanged, [this](ui::Control&) { editDidChange(); });
    }

    // The tip needs its page and both views. If one of them is missing, whichever views exist are
    // hidden so that no empty tip box remains.
    if (const auto tip = logic_.tipPage(); tip && webView && vTipBgnd) {
        webView->loadHTMLString(KVHtmlRes::hmtlInsertIFrameStyleOnPale(*tip),
                                KVHtmlRes::localizedBaseURL());
        vTipBgnd->setHdrtype(1);
    } else {
        if (vTipBgnd) vTipBgnd->setHidden(true);
        if (webView) webView->setHidden(true);
    }
    // Puts the prefilled texts and the date into the logic before the source mark is drawn.
    // Without it a new entry's current value would still carry the date 0 it was copied with.
    parseCurData();
    showDate();
    showSrc();
    updatingGUI_ = false;
}

void MsrController::viewDidLayoutSubviews() {
    // Colours are applied when `keep` reports true, not on each layout pass. `schemeDidChange` in
    // turn ends by restoring the kept frame.
    if (keptFrame_.keep(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void MsrController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    showDate();
    showSrc();
    screenDidAppear();
}

// Closing the keyboard ends a running value edit while the picker session still exists. Then the
// session and the shared pickers are closed, so they do not stay open over the next screen.
void MsrController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    closeKeyboard();
    if (picker_) picker_->end();
    ctx_.ui.pickers().hidePickersAnimated(false);
    screenWillDisappear();
}

void MsrController::schemeDidChange() {
    // A scheme change may arrive before the layout is loaded, when there are no outlets to colour
    // yet.
    if (!isViewLoaded() || !scrl) return;
    const auto& factory = ctx_.ui.controlFactory();
    for (auto* l :
         {lblDate.get(), lblWeightCap.get(), lblWeightUnit.get(), lblHeightCap.get(),
          lblHeightMUnit.get(), lblHeightCmUnit.get(), lblLeftCap.get(), lblLeftUnit.get(),
          lblRightCap.get(), lblRightUnit.get(), lblSizeCap.get(), lblSizeUnit.get()})
        if (l) factory.initTxtLbl(*l);
    if (vTipBgnd) {
        const auto& theme = ctx_.ui.theme();
        vTipBgnd->setBgndImage(theme.isDark() ? theme.imGrpTips : theme.imGrpBoxSemiWhite);
        vTipBgnd->setNeedsDisplay();
    }
    keptFrame_.restore(scrl.get());
}

// ---------------------------------------------------------------- fields

void MsrController::parseCurData() {
    // A field the layout lacks is read as empty text, so the logic gets two texts whatever the
    // layout.
    const auto textOf = [](const ui::TextField* f) { return f ? f->text() : std::string(); };
    logic_.parse(textOf(textField1()), textOf(textField2()));
}

void MsrController::editDidChange() {
    if (updatingGUI_) return;
    parseCurData();
    showSrc();
}

std::string MsrController::dateText(double date) const {
    return fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtWdMed).format(date);
}

void MsrController::showDate() {
    if (edtDate) edtDate->setText(dateText(logic_.curDtPerformed()));
}

// An empty name clears the image, so the mark disappears as soon as an edit makes the entry differ
// from the stored one.
void MsrController::showSrc() {
    if (!imvSrc) return;
    const std::string name = logic_.srcImageName();
    imvSrc->setImage(name.empty() ? nullptr : KVImages::named(name));
}

// Passing empty marks removes earlier error marks. The border style doubles as the record of the
// present state: a field that already has the wanted border is skipped, and its background is left
// alone.
void MsrController::markFields(const MsrEntryLogic::Marks& marks) {
    const auto& theme = ctx_.ui.theme();
    const auto look = [&](ui::TextField* field, bool bad) {
        if (!field) return;
        const auto border =
            bad ? ui::TextField::BorderStyle::Bezel : ui::TextField::BorderStyle::RoundedRect;
        if (field->borderStyle() == border) return;
        field->setBorderStyle(border);
        field->setBackgroundColor(bad ? theme.clrEdtError : theme.clrEdtNotChanged);
    };
    look(textField1(), marks.field1);
    look(textField2(), marks.field2);
}

bool MsrController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) {
    // The date field takes its text from the picker, so the number rules do not apply to it.
    if (&field == edtDate.get()) return true;
    const int index = &field == textField2() ? 1 : 0;
    return logic_.shouldChange(index, field.text(), range.location, range.length, replacement);
}

bool MsrController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Clears old error marks and records the field, then splits: the date field opens the picker and
// returns false, so it gets no keyboard, while a value field becomes editable. The field is
// recorded before the split because `textFieldDidEndEditing` compares against it.
bool MsrController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (updatingGUI_) return false;
    markFields({});
    pickedField_ = &field;
    if (&field == edtDate.get()) {
        pickDate();
        return false;
    }
    for (auto* f : {textField1(), textField2()})
        if (f) f->setTextColor(gfx::Color::black());
    if (btnCloseKbd) btnCloseKbd->setHidden(false);
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    // The tablet types without the OK bar, so a picker session left from the date is simply ended.
    if (ui::Device::isTablet()) {
        picker_->end();
        return true;
    }
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    // An x of -170 with a width of 165 ends at -5, left of the visible area. Now and Type share
    // that frame, which leaves OK as the visible button.
    bar.frmCancel = {-170, 215, 165, 37};
    bar.frmOK = {200, 215, 115, 37};
    bar.frmNow = bar.frmCancel;
    bar.frmType = bar.frmCancel;
    picker_->beginTyping(nullptr, std::move(actions), std::move(bar));
    return true;
}

void MsrController::textFieldDidEndEditing(ui::TextField& field) {
    // When the person goes straight from one field to another, `pickedField_` already names the
    // new one. The end of the old field is then ignored, or it would hide the close button and end
    // the session the new field has just started.
    if (pickedField_ != nullptr && pickedField_ != &field) return;
    pickedField_ = nullptr;
    if (btnCloseKbd) btnCloseKbd->setHidden(true);
    if (picker_) picker_->end();
}

void MsrController::closeKeyboard() {
    for (auto* f : {textField1(), textField2()})
        if (f && f->isEditing()) f->resignFirstResponder();
    if (btnCloseKbd) btnCloseKbd->setHidden(true);
}

// ---------------------------------------------------------------- the date

void MsrController::pickDate() {
    // Ends value typing first, so the keyboard is gone before the date picker comes up.
    closeKeyboard();
    pickedField_ = edtDate.get();
    edtDate->setTextColor(ctx_.ui.theme().clrBlueText);
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::DateSetup setup;
    setup.mode = ui::DatePicker::Mode::Date;
    setup.value = logic_.curDtPerformed();
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    actions.changed = [this] { dtpDateChangedAction(); };
    KVPickerSession::Bar bar;
    bar.defButtons = KVPickers::kOK;
    bar.frmType = {-170, 215, 165, 37};
    bar.frmOK = {200, 215, 115, 37};
    // A logged value can be moved (OK), duplicated (Now) or left alone (Cancel), and the three
    // frames sit side by side: 5 to 65, 75 to 190 and 200 to 315. A new value has no earlier date
    // to move from, so it gets OK alone and the other frames lie off to the left.
    if (logic_.isLogged()) {
        bar.buttons = KVPickers::kCancel | KVPickers::kOK | KVPickers::kNow;
        bar.frmCancel = {5, 215, 60, 37};
        bar.titleOK = "editMove";
        bar.frmNow = {75, 215, 115, 37};
        bar.titleNow = "editDuplicate";
        actions.now = [this] { btnPickerDuplicateAction(); };
    } else {
        bar.buttons = KVPickers::kOK;
        bar.frmCancel = bar.frmType;
        bar.frmNow = bar.frmType;
    }
    // Setting up the picker may report a date change. `dtpDateChangedAction` ignores it while this
    // flag is set, so opening the picker does not count as picking.
    updatingGUI_ = true;
    picker_->beginDate(nullptr, std::move(setup), std::move(actions), std::move(bar));
    updatingGUI_ = false;
}

// The logic must have the new date before parsing, because `parse` copies that date into the
// current values, and the source mark is then judged on them.
void MsrController::dtpDateChangedAction() {
    if (updatingGUI_) return;
    logic_.pickDate(ctx_.ui.pickers().dtp().date());
    parseCurData();
    showDate();
    showSrc();
}

// Common end of the picker buttons. Closing the keyboard can clear `pickedField_` through
// `textFieldDidEndEditing`, so the callers read it before they come here.
void MsrController::endPicking() {
    for (auto* f : {edtDate.get(), textField1(), textField2()})
        if (f) f->setTextColor(gfx::Color::black());
    if (picker_) picker_->end();
    closeKeyboard();
}

void MsrController::btnPickerOKAction() {
    const bool date = pickedField_ == edtDate.get();
    endPicking();
    parseCurData();
    // OK on a new value's date just keeps the date until Save, and OK on a value field just ends
    // typing. For a logged value it moves the entry at once, unless the move would delete
    // something; then the alert is up and `alertView` continues.
    if (date && logic_.isLogged() && !askBeforeDeleting(true)) runSave(true);
    showSrc();
    pickedField_ = nullptr;
}

// Duplicating is an ordinary save at the picked date. `save` does not remove the row at the
// original date, which is what sets it apart from a move.
void MsrController::btnPickerDuplicateAction() {
    const bool date = pickedField_ == edtDate.get();
    endPicking();
    if (date) save();
    showSrc();
    pickedField_ = nullptr;
}

void MsrController::btnPickerCancelAction() {
    const bool date = pickedField_ == edtDate.get();
    endPicking();
    // The picker has been changing the logic's date as it turned, so Cancel puts the opening date
    // back and parses again to bring the current values in line with it.
    if (date) {
        logic_.resetDate();
        parseCurData();
        showDate();
    }
    showSrc();
    pickedField_ = nullptr;
}

// ---------------------------------------------------------------- saving

void MsrController::save() {
    // A weight save waits for a moment behind the indicator, and a second tap in that time must
    // not schedule another one.
    if (saving_) return;
    canAnimate_ = false;
    closeKeyboard();
    for (auto* f : {edtDate.get(), textField1(), textField2()})
        if (f) f->setTextColor(gfx::Color::black());
    if (picker_) picker_->end();
    ctx_.ui.pickers().hidePickersAnimated(false);
    // When the question is shown, saving stops here and goes on in `alertView` if the person
    // confirms.
    if (askBeforeDeleting(false)) return;
    startSave();
}

// Parses first, so the decision rests on what the fields hold now. True means an alert is showing
// and the caller must not save or move itself.
bool MsrController::askBeforeDeleting(bool move) {
    parseCurData();
    if (!logic_.deletesStored(move)) return false;
    auto alert =
        QZAlertManage::alert(fnd::localized("msrDelValHdr"), fnd::localized("msrDelValTxt"), this,
                             fnd::localized("Cancel"), {fnd::localized("Delete")});
    alert->setTag(move ? kTagDeleteOnMove : kTagDeleteOnSave);
    alert->show();
    return true;
}

void MsrController::alertView(QZAlertManage& alert, std::int64_t buttonIndex) {
    // Index 1 is Delete, the button after Cancel. With another index nothing is written and the
    // entry stays open with its texts.
    if (buttonIndex != 1) return;
    if (alert.tag() == kTagDeleteOnMove)
        runSave(true);
    else if (alert.tag() == kTagDeleteOnSave)
        startSave();
}

void MsrController::startSave() {
    if (logic_.idn() != kWeightIdn) {
        runSave(false);
        return;
    }
    // The indicator is on screen before the weight's exercise statistics are recomputed.
    saving_ = true;
    ctx_.ui.showActIndWithOptions(kActIndOptions);
    // The lifetime token ties the delayed call, which captures `this`, to the screen's life, since
    // the screen can go away before the delay is over.
    fnd::mainLoop().performAfter(
        kWeightSaveDelay, [this] { runSave(false); }, lifetimeToken());
}

// Last step of both save and move. `saving_` is cleared first, so after a refusal the person can
// correct the value and save again. The fields are parsed once more because they may have changed
// since the question or the delay began.
void MsrController::runSave(bool move) {
    saving_ = false;
    parseCurData();
    const auto marks = move ? logic_.move() : logic_.save();
    if (logic_.idn() == kWeightIdn) ctx_.ui.hideActIndMsg();
    // A refused entry keeps the screen open with its fields marked and the reason shown. Without
    // marks the screen is popped.
    if (marks.any()) {
        markFields(marks);
        QZAlertManage::alert("", logic_.rangeText(), nullptr, fnd::localized("OK"), {})->show();
        return;
    }
    if (auto* nav = navigationController()) nav->popViewController(true);
}
