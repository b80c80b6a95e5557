/*
 * Lets the user enter age, gender, weight and height, with UserBasicStatsLogic giving the first
 * values, checking the entries and saving them. Each edit goes through validateInput(), which
 * colours the captions, swaps the prompt for a range message and switches OK. Off a tablet, the
 * edited field and the keyboard's height arrive separately; each is recorded and followed by
 * placeForEditing(), which acts once both are known, and keyboardWillHide() undoes its work. On a
 * tablet the scroll position depends on the view's height alone.
 */
#include "Classes/history/UserBasicStatsController.h"

#include <algorithm>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"
#include "Platform/ui/Window.h"

namespace {

// A tablet's popover lower than this goes up by this far to show every row.
constexpr double kUserBasicStatsTallView = 479, kUserBasicStatsPopoverOffset = 140;
// The room kept between what is typed in and the keyboard's top, and below the rows.
constexpr double kUserBasicStatsKeyboardGap = 8, kUserBasicStatsRowsGap = 12;
// How far the entries' panel reaches beyond the texts on it.
constexpr double kUserBasicStatsPanelPad = 6;
// The prompt's font size and the least it shrinks to.
constexpr double kUserBasicStatsPromptFont = 15, kUserBasicStatsPromptLeastFont = 11;
// The entries' panel: a group box picture, its kind of header and the scheme it turns dark in.
constexpr int kUserBasicStatsPanelHeader = 1;

}  // namespace

UserBasicStatsController::UserBasicStatsController(const KVScreenContext& context)
    : KVMessageController("UserBasicStats", context) {}

std::vector<ui::Outlet> UserBasicStatsController::layoutOutlets() {
    // Views given as optional may be null and are tested wherever they are used; the others are
    // used without a test once the layout has loaded.
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::optionalOutlet("lblPrompt", lblPrompt),
            ui::optionalOutlet("vEntryBgnd", vEntryBgnd),
            ui::outlet("lblAgeCap", lblAgeCap),
            ui::outlet("edtAge", edtAge),
            ui::outlet("sgmGender", sgmGender),
            ui::outlet("lblWgtCap", lblWgtCap),
            ui::outlet("sgmWgtUnit", sgmWgtUnit),
            ui::outlet("edtWgt", edtWgt),
            ui::outlet("lblHeightCap", lblHeightCap),
            ui::outlet("edtHeightM", edtHeightM),
            ui::outlet("lblHeightMUnit", lblHeightMUnit),
            ui::outlet("edtHeightCm", edtHeightCm),
            ui::outlet("lblHeightCmUnit", lblHeightCmUnit)};
}

// Leaves out fields that are not there, so hideKeyboard() can run even when the layout gave none.
std::vector<ui::TextField*> UserBasicStatsController::fields() const {
    std::vector<ui::TextField*> out;
    for (auto* f : {edtAge.get(), edtWgt.get(), edtHeightM.get(), edtHeightCm.get()})
        if (f != nullptr) out.push_back(f);
    return out;
}

void UserBasicStatsController::viewDidLoad() {
    if (layoutFailed()) return;
    // Holds back the checks of the change handlers while the controls are being filled; the one
    // direct call of validateInput() at the end sets the captions, the prompt and OK.
    updatingGUI_ = true;
    // Everything below that fills or checks the controls needs logic_, so it is made first.
    // dtPerformed_ must have its value before the view loads.
    logic_ = std::make_unique<UserBasicStatsLogic>(context(), dtPerformed_);
    // A tablet shows the dialog only in its popover, which no status bar lies behind.
    if (!context().ui.devPad())
        KVScreenUtils::addStatusBarBgndToView(
            view(), scrl.get(), {vTtlBgnd.get(), lblName.get(), btnCancel.get(), btnSave.get()},
            ui::Device::profile().isNotched);

    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });

    const std::string suffix = logic_->dateSuffix();
    if (lblName)
        lblName->setText(
            formatText(fnd::localized("FileN"), {std::to_string(logic_->fileNumber())}));
    // Kept as a member because validateInput() puts it back when a range message goes away.
    prompt_ =
        fnd::localized(logic_->needsInfo() ? "srvStatsUserNeedInfo" : "srvStatsUserEditInfo") +
        " " + fnd::localized("srvStatsUserWgt");
    if (lblPrompt) lblPrompt->setText(prompt_);
    lblAgeCap->setText(fnd::localized("Age") + suffix);
    lblWgtCap->setText(fnd::localized("BdyWgt") + suffix);
    lblHeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrHEIGHT")));

    context().ui.headerFactory().initSgmGender(*sgmGender);
    context().ui.headerFactory().initSgmUnits(*sgmWgtUnit, 0);
    sgmGender->addTarget(this, ui::ValueChanged, [this](ui::Control&) { genderAction(); });
    sgmWgtUnit->addTarget(this, ui::ValueChanged, [this](ui::Control&) { unitsAction(); });
    edtAge->setKeyboardType(ui::KeyboardType::NumberPad);
    edtWgt->setKeyboardType(ui::KeyboardType::DecimalPad);
    edtHeightM->setKeyboardType(ui::KeyboardType::NumberPad);
    edtHeightCm->setKeyboardType(ui::KeyboardType::DecimalPad);
    for (auto* field : fields()) {
        field->setDelegate(this);
        field->addTarget(this, ui::EditingChanged, [this](ui::Control&) {
            if (!updatingGUI_) validateInput();
        });
    }
    fillControls();
    btnCancel->setHidden(!canCancel_);
    // Has to follow fillControls(), since it reads the entries back from the controls.
    validateInput();
    updatingGUI_ = false;
}

void UserBasicStatsController::fillControls() {
    const auto e = logic_->initialEntries();
    edtAge->setText(e.age);
    // A negative index stands for a choice not made yet and leaves the control without a lit
    // segment.
    sgmGender->setSelectedSegmentIndex(e.gender < 0 ? ui::SegmentedControl::NoSegment : e.gender);
    sgmWgtUnit->setSelectedSegmentIndex(e.units < 0 ? ui::SegmentedControl::NoSegment : e.units);
    KVNumberFields::showStored(e.weightUnshown ? std::nullopt : std::optional(e.weight), *edtWgt,
                               false);
    KVNumberFields::showStoredHeight({e.heightM, e.heightCm}, e.heightUnshown, *edtHeightM,
                                     *edtHeightCm);
    showUnits();
}

UserBasicStatsLogic::Entries UserBasicStatsController::entries() const {
    UserBasicStatsLogic::Entries e;
    // Texts go out just as typed; nothing is parsed or converted here, and the units travel along
    // as the index of their segment.
    e.age = edtAge->text();
    e.weight = edtWgt->text();
    e.heightM = edtHeightM->text();
    e.heightCm = edtHeightCm->text();
    e.gender = sgmGender->selectedSegmentIndex();
    e.units = sgmWgtUnit->selectedSegmentIndex();
    return e;
}

void UserBasicStatsController::showUnits() {
    // With no unit chosen the labels read m and cm, as for metric.
    const bool imperial = sgmWgtUnit->selectedSegmentIndex() == UserBasicStatsLogic::kImperial;
    lblHeightMUnit->setText(fnd::localized(imperial ? "ft" : "m"));
    lblHeightCmUnit->setText(fnd::localized(imperial ? "in" : "cm"));
}

bool UserBasicStatsController::validateInput() {
    const auto c = UserBasicStatsLogic::check(entries());
    const auto& theme = context().ui.theme();
    lblAgeCap->setTextColor(c.age ? theme.clrText : theme.clrRedText);
    lblWgtCap->setTextColor(c.weight ? theme.clrText : theme.clrRedText);
    lblHeightCap->setTextColor(c.height ? theme.clrText : theme.clrRedText);
    // A value typed outside its range is named with the range in place of the prompt.
    if (lblPrompt && lblPrompt->text() != (c.rangeText.empty() ? prompt_ : c.rangeText)) {
        // Reached only when the text differs from the one shown, so typing on under the same
        // message does not measure the prompt anew with each key.
        lblPrompt->setText(c.rangeText.empty() ? prompt_ : c.rangeText);
        lblPrompt->setTextColor(c.rangeText.empty() ? theme.clrText : theme.clrRedText);
        fitPrompt();
    }
    btnSave->setEnabled(c.all);
    return c.all;
}

void UserBasicStatsController::genderAction() {
    if (!updatingGUI_) validateInput();
}

void UserBasicStatsController::unitsAction() {
    // The labels follow the segment even while the controls are being filled; only the check
    // waits.
    showUnits();
    // The same numbers read in the other units may leave a person's range.
    if (!updatingGUI_) validateInput();
}

void UserBasicStatsController::hideKeyboard() {
    for (auto* field : fields()) field->resignFirstResponder();
}

void UserBasicStatsController::closeWithResult(std::int32_t result) {
    hideKeyboard();
    // Only OK saves. A save that fails closes with 1, so the owner sees the same result as for
    // Cancel. logic_ is tested before entries() is called, because both it and the controls exist
    // only after the layout has loaded.
    if (result == 0 && logic_ && !logic_->save(entries())) result = 1;
    KVMessageController::closeWithResult(result);
}

void UserBasicStatsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
    // The prompt's font and the scroll room are worked out from the frames, so they are fitted
    // again after each layout pass.
    fitPrompt();
    fitScrollRoom();
    // A view 479 high scrolls to 140 and one 480 high to 0. fitScrollRoom() comes first, as it
    // adds the same 140 to the content that this offset needs.
    if (ui::Device::isTablet())
        scrollTo(view().bounds().height > kUserBasicStatsTallView ? 0
                                                                  : kUserBasicStatsPopoverOffset);
}

void UserBasicStatsController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    for (ui::Label* label : {lblPrompt.get(), lblHeightMUnit.get(), lblHeightCmUnit.get()})
        if (label != nullptr) factory.initTxtLbl(*label);
    sgmGender->setTintColor(ui.theme().clrSegmentTint);
    sgmWgtUnit->setTintColor(ui.theme().clrSegmentTint);
    // The captions turn red while an entry is missing, which no background picture of the
    // light schemes keeps readable: the entries lie on a panel, dark in the dark scheme.
    if (auto* panel = dynamic_cast<TblGrpHdrView*>(vEntryBgnd.get())) {
        const auto& theme = ui.theme();
        panel->setHdrtype(kUserBasicStatsPanelHeader);
        panel->setBgndImage(theme.isDark() ? theme.imGrpBoxSemiGray : theme.imGrpBoxSemiWhite);
        panel->setNeedsDisplay();
    }
    restoreScrollFrame(scrl.get());
}

void UserBasicStatsController::viewWillTransitionToSize(gfx::Size) {
    view().setBackgroundColor(context().ui.clrBgnd());
}

void UserBasicStatsController::fitScrollRoom() {
    // The content is higher than the frame by just the room, which is then the furthest offset: a
    // frame of 400 with a room of 65 gives 465 and scrolls from 0 to 65.
    const double room = ui::Device::isTablet() ? kUserBasicStatsPopoverOffset : editRoom_;
    scrl->setContentSize({scrl->frame().width, scrl->frame().height + room});
}

void UserBasicStatsController::placeForEditing() {
    // Called both when a field is entered and when the keyboard comes, in whichever order; the
    // first of the two calls finds the other value not set yet and does nothing.
    if (ui::Device::isTablet() || editing_ == nullptr || keyboardHeight_ <= 0) return;
    const auto* window = view().window();
    if (window == nullptr) return;
    // The height of the rows' view left in sight above the keyboard.
    const double scrlTop = scrl->superview()->convertRectTo(scrl->frame(), nullptr).y;
    const double inSight = window->bounds().height - keyboardHeight_ - scrlTop;
    const gfx::Rect field = editing_->frame();
    // In a window 667 high with a keyboard of 260 and the rows starting at 64, 343 stay in sight.
    // A field ending at 400 needs 400 + 8 - 343 = 65, while one ending at 330 gives -5 and so 0.
    double offset = std::max(0.0, field.maxY() + kUserBasicStatsKeyboardGap - inSight);
    if (lblPrompt) {
        // The frame from before the edit is stored once and each placement starts from it, so
        // going from field to field does not push the prompt further down each time.
        if (!promptHome_) promptHome_ = lblPrompt->frame();
        gfx::Rect prompt = *promptHome_;
        // A prompt the field's row would push out of sight lies below the rows until the edit
        // ends, so that the reason OK is off is read while typing.
        if (prompt.y < offset) {
            prompt.y = rowsBottom() + kUserBasicStatsRowsGap;
            // Scrolls on until the moved prompt is in sight too, but never past the top of the
            // edited field. With 343 in sight, a prompt ending at 452 asks for 452 + 8 - 343 =
            // 117; a field starting at 370 allows that, one starting at 100 would hold the offset
            // at 100.
            offset = std::min(
                std::max(offset, prompt.maxY() + kUserBasicStatsKeyboardGap - inSight), field.y);
        }
        if (lblPrompt->frame() != prompt) lblPrompt->setFrame(prompt);
        // The red range is read on the entries' panel only: it reaches down to the prompt.
        if (vEntryBgnd) {
            if (!panelHome_) panelHome_ = vEntryBgnd->frame();
            gfx::Rect panel = *panelHome_;
            // The panel only grows: one from 60 to 410 with the prompt ending at 452 gets 458 - 60
            // = 398, and a prompt further up leaves it at its own 350.
            panel.height =
                std::max(panel.maxY(), prompt.maxY() + kUserBasicStatsPanelPad) - panel.y;
            if (vEntryBgnd->frame() != panel) vEntryBgnd->setFrame(panel);
        }
    }
    // The room must be in the content before the scroll, or the offset would lie beyond its end.
    editRoom_ = offset;
    fitScrollRoom();
    scrollTo(offset);
}

double UserBasicStatsController::rowsBottom() const {
    double bottom = 0;
    for (auto* field : fields()) bottom = std::max(bottom, field->frame().maxY());
    return bottom;
}

void UserBasicStatsController::keyboardWillShow(double height) {
    keyboardHeight_ = height;
    placeForEditing();
}

void UserBasicStatsController::keyboardWillHide() {
    keyboardHeight_ = 0;
    // Cleared on a tablet as well, so no pointer to a field outlives its edit.
    editing_ = nullptr;
    if (ui::Device::isTablet()) return;
    // Both frames go back before the stored ones are dropped. Dropping them lets the next edit
    // start from the layout of that time, for instance after a rotation.
    if (lblPrompt && promptHome_) lblPrompt->setFrame(*promptHome_);
    if (vEntryBgnd && panelHome_) vEntryBgnd->setFrame(*panelHome_);
    promptHome_.reset();
    panelHome_.reset();
    editRoom_ = 0;
    fitScrollRoom();
    scrollTo(0);
}

void UserBasicStatsController::viewDidAppear(bool) {
    // Scrolls made before the view is on screen jump to their place; from here on they are
    // animated.
    canAnimate_ = true;
    // The callbacks hold a bare this, so viewWillDisappear() has to stop the watch that starts
    // here.
    keyboard_.start([this](double height) { keyboardWillShow(height); },
                    [this] { keyboardWillHide(); });
}

void UserBasicStatsController::viewWillDisappear(bool) {
    canAnimate_ = false;
    keyboard_.stop();
}

void UserBasicStatsController::fitPrompt() {
    if (!lblPrompt) return;
    ui::TextStyle style;
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    const gfx::Rect box = lblPrompt->frame();
    // Tries 15, 14, 13, 12 and 11 and takes the first size whose wrapped text fits the label's
    // height. The test for 11 comes before the measuring, so the loop ends there even if the text
    // is still too high.
    for (double size = kUserBasicStatsPromptFont;; --size) {
        style.font = gfx::Font::system(size);
        if (size <= kUserBasicStatsPromptLeastFont ||
            ui::measureText(lblPrompt->text(), style, box.width).height <= box.height)
            break;
    }
    lblPrompt->setFont(style.font);
    // The label's height bounds the text; a smaller font may take a line more.
    lblPrompt->setNumberOfLines(0);
}

void UserBasicStatsController::scrollTo(double offset) {
    // An offset already reached is not set again, so repeated layout passes start no new scroll.
    if (scrl->contentOffset().y != offset) scrl->setContentOffset({0, offset}, canAnimate_);
}

bool UserBasicStatsController::textFieldShouldBeginEditing(ui::TextField& field) {
    // The first field's keyboard is yet to come and places the rows when it does.
    editing_ = &field;
    // When the user goes from one field to the next the keyboard is already up, and this call is
    // what brings the new field into sight.
    placeForEditing();
    return true;
}

bool UserBasicStatsController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                      const std::string& replacement) {
    using Field = UserBasicStatsLogic::Field;
    // The field is told by its address; whatever is not one of the first three is taken as the
    // centimetre field.
    const Field kind = &field == edtAge.get()       ? Field::Age
                       : &field == edtWgt.get()     ? Field::Weight
                       : &field == edtHeightM.get() ? Field::HeightM
                                                    : Field::HeightCm;
    // The rule is put to the whole text as it would be after the edit, so a 5 typed behind 17 is
    // judged as 175. A range that gives no text refuses the edit, and an empty replacement is
    // passed on as a deletion.
    auto text = ui::replaceUtf16Range(field.text(), range, replacement);
    return text && UserBasicStatsLogic::acceptsEdit(kind, *text, replacement.empty());
}

bool UserBasicStatsController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
