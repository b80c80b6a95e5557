/*
 * Runs a modal form that changes the file's record only on OK. viewDidLoad copies the record into
 * the controls; closeWithResult checks the age, copies the controls back and saves, or frees a new
 * file's slot on cancel. The chosen colour waits in color_ until then. Text fields and the colour
 * picker use the same button bar, and pickedField_ tells which of them its OK button ends. The
 * shared pickers and the keyboard watch are tied in viewDidAppear and released in
 * viewWillDisappear, so no callback into this screen is left behind.
 */
#include "Classes/shell/UserPTEditController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/NumberField.h"
#include "Classes/shell/ShellUserSlots.h"
#include "Classes/shell/UserLogic.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"

namespace {

constexpr int kJapanese = 3;
constexpr int kTitleBarType = 7;

// The colour label's dot, as the file list shows it.
std::shared_ptr<gfx::Image> labelPicture(int label) {
    return KVImages::named("SPicFileLbl" + std::to_string(label) + ".png");
}

}  // namespace

// color_ is read from the member because the parameter has already been moved from. This relies on
// userInfo_ being declared before color_ in the class. Without a record the colour starts at 0.
UserPTEditController::UserPTEditController(const KVScreenContext& context,
                                           std::shared_ptr<KVUserInfo> userInfo, bool canHide,
                                           bool forNew)
    : KVMessageController("UserPTEdit", context),
      userInfo_(std::move(userInfo)),
      canHide_(canHide),
      forNew_(forNew),
      color_(userInfo_ ? userInfo_->color : 0) {}

// An outlet listed as optional may stay null when the layout lacks it, so it is tested before it
// is dereferenced.
std::vector<ui::Outlet> UserPTEditController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::optionalOutlet("btnCancel", btnCancel),
            ui::optionalOutlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::outlet("lblName1", lblName1),
            ui::outlet("edtName1", edtName1),
            ui::outlet("lblName2", lblName2),
            ui::outlet("edtName2", edtName2),
            ui::outlet("edtAge", edtAge),
            ui::outlet("sgmGender", sgmGender),
            ui::optionalOutlet("vGenderUnder", vGenderUnder),
            ui::outlet("btnLabel", btnLabel),
            ui::optionalOutlet("lblPhone", lblPhone),
            ui::outlet("edtPhone", edtPhone),
            ui::optionalOutlet("lblEmail", lblEmail),
            ui::outlet("edtEmail", edtEmail),
            ui::outlet("txtNotes", txtNotes)};
}

void UserPTEditController::viewDidLoad() {
    const auto& ctx = context();
    KVScreenUtils::addStatusBarBgndToView(
        view(), scrl.get(), {vTtlBgnd.get(), lblName.get(), btnCancel.get(), btnSave.get()},
        ui::Device::profile().isNotched);

    // For Japanese the upper-numbered and lower-numbered fields swap roles, so edtName1 holds the
    // last name. The code that fills, captions and saves the names goes through the FName and
    // LName pointers and so needs no further language test.
    const bool japanese = ctx.ui.lang() == kJapanese;
    edtFName_ = japanese ? edtName2.get() : edtName1.get();
    edtLName_ = japanese ? edtName1.get() : edtName2.get();
    lblFName_ = japanese ? lblName2.get() : lblName1.get();
    lblLName_ = japanese ? lblName1.get() : lblName2.get();

    if (btnCancel) {
        KVControlFactory::button(*btnCancel, fnd::localized("tbCancel"));
        // The number passed is what closeWithResult tests: 0 saves, and anything else discards.
        btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    }
    if (btnSave) {
        KVControlFactory::button(*btnSave, fnd::localized("OK"));
        btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
    }
    if (lblName) lblName->setText(fnd::localized("fileInfo"));
    if (lblPhone) lblPhone->setText(fnd::localized("Phone"));
    if (lblEmail) lblEmail->setText(fnd::localized("Email"));
    lblFName_->setText(fnd::localized("FName"));
    lblLName_->setText(fnd::localized("LName"));
    edtAge->setPlaceholder(fnd::localized("Age"));
    edtAge->setKeyboardType(ui::KeyboardType::NumberPad);
    edtPhone->setKeyboardType(ui::KeyboardType::PhonePad);
    edtEmail->setKeyboardType(ui::KeyboardType::EmailAddress);
    ctx.ui.headerFactory().initSgmGender(*sgmGender);
    sgmGender->addTarget(this, ui::ValueChanged, [this](ui::Control&) { genderAction(); });
    btnLabel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { lableAction(); });
    // As delegate of these fields the screen learns which one is being edited and can limit the
    // age. The notes are not among them, so editing them never sets pickedField_.
    for (auto* field :
         {edtName1.get(), edtName2.get(), edtAge.get(), edtPhone.get(), edtEmail.get()})
        field->setDelegate(this);

    // A blank record stands in when none was given, so the controls are filled by the same code
    // and come up empty.
    const KVUserInfo empty(0);
    const KVUserInfo& user = userInfo_ ? *userInfo_ : empty;
    edtFName_->setText(user.fname);
    edtLName_->setText(user.lname);
    edtEmail->setText(user.email);
    edtPhone->setText(user.phone);
    txtNotes->setText(user.notes);
    // An age of 0 means not given and leaves the field empty, so the placeholder can show.
    edtAge->setText(user.age != 0 ? std::to_string(user.age) : std::string());
    // A gender other than 0 or 1 selects no segment; closeWithResult turns that state back into 2.
    sgmGender->setSelectedSegmentIndex(
        user.gender == 0 || user.gender == 1 ? user.gender : ui::SegmentedControl::NoSegment);
    KVSegmentUtils::segmentUnderline(sgmGender.get(), vGenderUnder.get());
    showColor();
}

void UserPTEditController::viewDidLayoutSubviews() {
    // A height of 0 marks the frames as not yet recorded. Later layouts must not record again, as
    // the notes may then have the enlarged frame set by keyboardDidShow.
    if (origH_ != 0) return;
    origY_ = scrl->frame().y;
    origH_ = scrl->frame().height;
    frmNotesOrig_ = txtNotes->frame();
    // Must follow the recording, because schemeDidChange puts the scroll view back to origY_ and
    // origH_.
    schemeDidChange();
}

// Needs the frames recorded by viewDidLayoutSubviews, since origY_ and origH_ are 0 before that.
void UserPTEditController::schemeDidChange() {
    const auto& ctx = context();
    const auto& theme = ctx.ui.theme();
    const auto& factory = ctx.ui.controlFactory();
    view().setBackgroundColor(ctx.ui.clrBgnd());
    for (ui::Label* label : {lblName1.get(), lblName2.get(), lblPhone.get(), lblEmail.get()})
        if (label != nullptr) factory.initHdrLbl(*label);
    factory.initBtnPg(*btnLabel);
    if (vGenderUnder) vGenderUnder->setBackgroundColor(theme.clrSegmentUnder);
    sgmGender->setTintColor(theme.clrSegmentTint);
    if (vTtlBgnd) vTtlBgnd->setHdrtype(kTitleBarType);
    if (btnCancel) factory.initBtnBarReg(*btnCancel);
    if (btnSave) factory.initBtnBarDone(*btnSave);
    // Puts back only the vertical position and height; x and width stay as the current layout
    // gives them.
    const gfx::Rect f = scrl->frame();
    if (f.y != origY_ || f.height != origH_) scrl->setFrame({f.x, origY_, f.width, origH_});
}

void UserPTEditController::viewWillTransitionToSize(gfx::Size) {
    view().setBackgroundColor(context().ui.clrBgnd());
}

void UserPTEditController::viewDidAppear(bool) {
    canAnimate_ = true;
    auto& pickers = context().ui.pickers();
    // The picker is shared between screens, so it is tied to this one only while it shows.
    pickers.tiePcrTo(this, this);
    KVPickers::PcrButtonActions actions;
    // Only OK gets an action, which matches the single button that barPopup shows.
    actions.ok = [this](ui::Control&) { btnPickerOKAction(); };
    pickers.tiePcrButtonsTo(this, actions);
    // Growing the notes waits until the keyboard is up and its height is known; the original frame
    // comes back as soon as the keyboard starts to leave.
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Will, [this] { keyboardWillHide(); });
}

void UserPTEditController::viewWillDisappear(bool) {
    // Cleared first, so that whatever still moves while the screen goes does so without animation.
    canAnimate_ = false;
    auto& pickers = context().ui.pickers();
    pickers.untiePcr();
    keyboard_.stop();
    pickers.untiePcrButtonsFrom(this);
    pickers.hidePcrButtonsAnimated(false);
    pickers.hidePcrAnimated(false);
}

void UserPTEditController::closeWithResult(std::int32_t result) {
    auto& data = context().data;
    // An age that is no whole number (pasted "12a") is refused with its reason, the record kept:
    // none of its digits is read.
    if (result == 0 && userInfo_) {
        // Checked before the first field is written, so a refused age leaves the record as it was
        // and the form open with the typed texts.
        if (auto why =
                NumberField::refusal(fnd::localized("Age"), edtAge->text(), {.whole = true})) {
            QZAlertManage::alert("", *why, nullptr, fnd::localized("OK"), {})->show();
            return;
        }
    }
    if (result == 0 && userInfo_) {
        KVUserInfo& user = *userInfo_;
        user.fname = edtFName_ ? edtFName_->text() : user.fname;
        user.lname = edtLName_ ? edtLName_->text() : user.lname;
        user.age = static_cast<std::int64_t>(NumberField::valueOf(edtAge->text(), {.whole = true}));
        user.phone = edtPhone->text();
        user.email = edtEmail->text();
        user.notes = txtNotes->text();
        // color_ has followed the picker through didSelectRow, and only here reaches the record.
        user.color = color_;
        // No segment chosen keeps "not given" rather than storing -1.
        const int gender = sgmGender->selectedSegmentIndex();
        user.gender = gender == 0 || gender == 1 ? gender : 2;
        // The record is complete by now, so both the preferences and the measurements are saved
        // from the new values.
        data.prefsSave();
        data.saveMsrs(user);
    } else if (result != 0 && forNew_ && userInfo_) {
        auto& slots = shellUserSlots(data);
        for (int i = 0; i < 50; ++i) {
            // The slot is found by identity of the record, not by its contents, so another file
            // with the same data is not touched. userInfo_ still holds the record after the slot
            // is emptied.
            if (slots[i] == userInfo_) {
                slots[i].reset();
                data.prefsSave();
                break;
            }
        }
    }
    // Closing comes last, so the data is already saved, or the slot freed, when the base class
    // handles the result.
    KVMessageController::closeWithResult(result);
}

std::shared_ptr<gfx::Image> UserPTEditController::imageForRow(ui::PickerView&, int row, int) {
    if (row < 0 || row >= kLabels) return nullptr;
    return labelPicture(row);
}

void UserPTEditController::didSelectRow(ui::PickerView&, int row, int) {
    // updatingGUI_ is set while lableAction preselects the row, which is no choice by the user.
    if (updatingGUI_ || row < 0 || row >= kLabels) return;
    color_ = row;
    showColor();
}

void UserPTEditController::showColor() {
    if (btnLabel) btnLabel->setImage(labelPicture(color_), ui::StateNormal);
}

void UserPTEditController::hideKeyboard() {
    // Each input is asked to resign, as the focus may lie in the notes, which pickedField_ does
    // not follow.
    for (auto* field :
         {edtName1.get(), edtName2.get(), edtAge.get(), edtPhone.get(), edtEmail.get()})
        if (field != nullptr) field->resignFirstResponder();
    if (txtNotes) txtNotes->resignFirstResponder();
}

// The notes are hidden for as long as the form is scrolled away from the top. An offset of 0 shows
// them again, so moving from the phone field (60) to a name field (0) brings them back.
void UserPTEditController::scrollTo(double offset) {
    if (scrl->contentOffset().y != offset) scrl->setContentOffset({0, offset}, canAnimate_);
    txtNotes->setHidden(offset != 0);
}

void UserPTEditController::restoreViewPosition() {
    // At offset 0 scrollTo has not hidden the notes, so there is nothing to undo.
    if (scrl->contentOffset().y == 0) return;
    scrl->setContentOffset({0, 0}, canAnimate_);
    txtNotes->setHidden(false);
}

void UserPTEditController::btnPickerOKAction() {
    auto& pickers = context().ui.pickers();
    // One OK button ends two kinds of input: with a picked field it closes the keyboard, otherwise
    // it closes the colour picker.
    if (pickedField_ != nullptr) {
        hideKeyboard();
        pickedField_ = nullptr;
    } else {
        pickers.hidePcrAnimated(canAnimate_);
    }
    pickers.hidePcrButtonsAnimated(canAnimate_);
    restoreViewPosition();
}

void UserPTEditController::lableAction() {
    auto& pickers = context().ui.pickers();
    // Keeps didSelectRow from taking this preselection for a choice. The row is set without
    // animation, so the guard need only last for the call.
    updatingGUI_ = true;
    pickers.pcr().selectRow(color_, 0, false);
    updatingGUI_ = false;
    hideKeyboard();
    // Cleared so that the next OK closes the picker instead of looking for a keyboard.
    pickedField_ = nullptr;
    restoreViewPosition();
    // With the picker already up, a second tap only selects the current row again and renews the
    // bar. Otherwise other pickers leave first, and the bar is taken away at once so that it can
    // come in anew below.
    if (pickers.pcr().isHidden()) {
        pickers.hidePickersAnimated(canAnimate_);
        pickers.hidePcrButtonsAnimated(false);
        pickers.showPcrAnimated(canAnimate_);
    }
    pickers.popupButtonsAnimated(true, barPopup(2, ""));
}

// The bar shows only "OK"; the other buttons lie off screen.
KVPickers::Popup UserPTEditController::barPopup(int inputType, const std::string& cancel) const {
    KVPickers::Popup popup;
    popup.inputType = inputType;
    popup.frmCancel = rctBtnOff_;
    popup.titleCancel = cancel;
    popup.frmOK = rctBtnOK_;
    popup.titleOK = fnd::localized("OK");
    popup.frmNow = rctBtnOff_;
    popup.defButtons = KVPickers::kOK;
    popup.shownButtons = KVPickers::kOK;
    return popup;
}

void UserPTEditController::genderAction() {
    // Comes before the guard, so the underline follows the selection even when the rest is
    // skipped.
    KVSegmentUtils::segmentUnderline(sgmGender.get(), vGenderUnder.get());
    if (updatingGUI_) return;
    hideKeyboard();
    // Gender needs neither keyboard nor picker, so both are put away, together with the scroll
    // offset and the bar that belonged to them.
    pickedField_ = nullptr;
    restoreViewPosition();
    auto& pickers = context().ui.pickers();
    pickers.hidePickersAnimated(canAnimate_);
    pickers.hidePcrButtonsAnimated(canAnimate_);
}

bool UserPTEditController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Set before the keyboard comes, because keyboardDidShow reads it to tell a text field from
    // the notes.
    pickedField_ = &field;
    auto& pickers = context().ui.pickers();
    // The colour picker gives way to the keyboard; its bar goes without animation, as the text
    // field may bring up its own just below.
    if (!pickers.pcr().isHidden()) {
        pickers.hidePickersAnimated(canAnimate_);
        pickers.hidePcrButtonsAnimated(false);
    }
    // With devPad() true, the form neither scrolls nor shows the bar for a text field.
    if (!context().ui.devPad()) {
        pickers.popupButtonsAnimated(true, barPopup(1, fnd::localized("tbCancel")));
        // The name fields stay at 0, while age, phone and e-mail move the form up by 20, 60 and
        // 100. Each of these three offsets also hides the notes through scrollTo.
        const double offset = &field == edtAge.get()     ? 20
                              : &field == edtPhone.get() ? 60
                              : &field == edtEmail.get() ? 100
                                                         : 0;
        scrollTo(offset);
    }
    return true;
}

bool UserPTEditController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                  const std::string& replacement) {
    // Only the length of the age is limited here. Pasted letters can still get in, and
    // closeWithResult refuses them.
    if (&field != edtAge.get()) return true;
    return UserLogic::ageEditAccepted(field.text(), range.location, range.length, replacement);
}

bool UserPTEditController::textFieldShouldReturn(ui::TextField& field) {
    // Cleared before resigning, so that keyboardWillHide does not return early and takes the bar
    // away. btnPickerOKAction clears it afterwards, since it hides the bar itself.
    if (pickedField_ == &field) pickedField_ = nullptr;
    field.resignFirstResponder();
    return true;
}

void UserPTEditController::keyboardDidShow(double keyboardHeight) {
    // Only the notes grow with the keyboard; a text field is brought into view by scrolling
    // instead.
    if (pickedField_ != nullptr || !txtNotes->isFirstResponder()) return;
    // The height left between the scroll view's top and the keyboard. A view 568 high with the
    // scroll view at 64 and a keyboard of 216 leaves 288; a negative result becomes 0.
    const double height = std::floor(view().frame().height - scrl->frame().y - keyboardHeight);
    txtNotes->setFrame({0, 0, scrl->frame().width, std::max(height, 0.0)});
}

void UserPTEditController::keyboardWillHide() {
    // While a field is picked, the notes keep their frame and the bar is left to the code that
    // ends the field.
    if (pickedField_ != nullptr) return;
    txtNotes->setFrame(frmNotesOrig_);
    context().ui.pickers().hidePcrButtonsAnimated(canAnimate_);
}
