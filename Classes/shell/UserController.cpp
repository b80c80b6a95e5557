/*
 * Shows one user file and lets its name, age, gender, colour scheme and background be changed in
 * place. showUser copies the record into the controls while updatingGUI_ is set, and the change
 * handlers test that flag so that filling the screen is not taken for input. Handlers fetch the
 * record again through user() and write to it directly, saving at once or when text editing ends.
 * A file other than the open one lends the application its looks while the screen is visible, and
 * viewWillDisappear reloads the theme on leaving. Opening and deleting are passed to
 * ctx_.open.shell.
 */
#include "Classes/shell/UserController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/shell/ShellUserSlots.h"
#include "Classes/shell/UserLogic.h"
#include "Classes/shell/UserPTEditController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Window.h"

namespace {

constexpr int kUserPictureHeader = 1;
// Height of the scrolled content: a scroll view 400 points high leaves 80 points to scroll.
constexpr double kUserContentHeight = 480;

std::string userLocal(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

}  // namespace

UserController::UserController(const KVScreenContext& context, int fileId)
    : KVScreen("UserPT", context), fileId_(fileId) {
    // schemeDidChange dereferences btnAdd_ without a check, so the button must be set here and
    // stay set for the life of the screen.
    btnAdd_ = ctx_.ui.controlFactory().buttonBarRegWithTitle(
        userLocal("tbEdit"), 0, 50, this, [this](ui::Control&) { editAction(); });
    titleView_ = ctx_.nav.navigationItem(navigationItem(), userLocal("User"), 0, 2, btnAdd_);
}

UserController::~UserController() {
    // The observer callbacks capture this, so registrations still held must go before the object
    // does; after viewWillDisappear the list is already empty.
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (auto token : observers_) center.remove(token);
}

std::vector<ui::Outlet> UserController::layoutOutlets() {
    // lblAge and lblHLine2 are optional and may stay null, which is why showUser and
    // schemeDidChange test them before use.
    return {ui::outlet("scrl", scrl),
            ui::outlet("lblUserCap", lblUserCap),
            ui::outlet("lblUser", lblUser),
            ui::outlet("imvLabel", imvLabel),
            ui::outlet("edtUserName", edtUserName),
            ui::outlet("lblAgeCap", lblAgeCap),
            ui::outlet("edtAge", edtAge),
            ui::optionalOutlet("lblAge", lblAge),
            ui::outlet("lblGender", lblGender),
            ui::outlet("sgmGender", sgmGender),
            ui::outlet("btnPhone", btnPhone),
            ui::outlet("btnEmail", btnEmail),
            ui::outlet("txtNotes", txtNotes),
            ui::optionalOutlet("lblHLine2", lblHLine2),
            ui::outlet("vThemeBgnd", vThemeBgnd),
            ui::outlet("lblThemeCap", lblThemeCap),
            ui::outlet("sgmTheme", sgmTheme),
            ui::outlet("lblBgndCap", lblBgndCap),
            ui::outlet("sgmBgnd", sgmBgnd),
            ui::outlet("btnBgnd", btnBgnd),
            ui::outlet("btnUserOpen", btnUserOpen),
            ui::outlet("btnUserDelete", btnUserDelete)};
}

void UserController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    scrl->setContentSize({scrl->frame().width, kUserContentHeight});
    // File ids count from 0 but the caption counts from 1: file 0 is shown with the number 1.
    lblUserCap->setText(formatText(userLocal("FileN"), {std::to_string(fileId_ + 1)}));
    edtUserName->setPlaceholder(userLocal("optUsrName"));
    lblAgeCap->setText(userLocal("Age"));
    // Has to follow setText, because it measures the caption's current text.
    fitAgeCaption();
    edtAge->setKeyboardType(ui::KeyboardType::NumberPad);
    KVControlFactory::button(*btnUserDelete, userLocal("Delete"));
    KVControlFactory::button(*btnUserOpen, userLocal("Open"));
    ctx_.ui.headerFactory().initSgmGender(*sgmGender);
    txtNotes->setEditable(false);
    lblThemeCap->setText(userLocal("optScheme"));
    // The order is part of the stored data: themeChangeAction saves the segment index as the
    // scheme, so optGold is stored as 2 and must keep that position.
    const char* schemes[] = {"optBronze", "optBlue", "optGold", "optBlack"};
    for (int i = 0; i < 4; ++i) sgmTheme->setTitle(userLocal(schemes[i]), i);
    lblBgndCap->setText(userLocal("optBgnd"));
    KVControlFactory::button(*btnBgnd, userLocal("Change"));
    sgmBgnd->setTitle(userLocal("fileBuiltinBgnd"), 0);
    sgmBgnd->setTitle(userLocal("fileCustBgnd"), 1);

    for (auto* field : {edtUserName.get(), edtAge.get()}) {
        field->setDelegate(this);
        field->addTarget(this, ui::EditingChanged, [this](ui::Control&) { edtChangedAction(); });
    }
    sgmGender->addTarget(this, ui::ValueChanged, [this](ui::Control&) { genderAction(); });
    sgmTheme->addTarget(this, ui::ValueChanged, [this](ui::Control&) { themeChangeAction(); });
    sgmBgnd->addTarget(this, ui::ValueChanged, [this](ui::Control&) { bgndTypeAction(); });
    btnBgnd->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnBgndAction(); });
    btnPhone->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { userPhoneAction(); });
    btnEmail->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { userEmailAction(); });
    btnUserOpen->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { userOpenAction(); });
    btnUserDelete->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { userDeleteAction(); });

    // The file that is already open cannot be opened again. This is decided once, when the view
    // loads.
    btnUserOpen->setEnabled(!showsOpenFile());
    // Read while the view loads, so a change to canOpenDelete_ after that does not show or hide
    // the buttons.
    if (!canOpenDelete_) {
        btnUserOpen->setHidden(true);
        btnUserDelete->setHidden(true);
    }
    showUser();
}

void UserController::fitAgeCaption() {
    // "Возраст" is wider than the caption's room: the age field, wider than three digits need,
    // gives up some of its room and the gender segments the rest.
    constexpr double kFieldSpare = 12;
    const gfx::Rect caption = lblAgeCap->frame();
    // Rounded up to a whole point, plus 5 points of room after the text.
    const double wanted =
        std::ceil(gfx::textMeasurer().width(lblAgeCap->text(), lblAgeCap->font())) + 5;
    const double d = wanted - caption.width;
    // A caption that fits leaves the layout alone, and so does a second call once the caption has
    // been widened.
    if (d <= 0) return;
    lblAgeCap->setFrame({caption.x, caption.y, wanted, caption.height});
    // With d = 20 the field moves right by 20 and loses 12 of its width, the gender label moves by
    // 8, and the segments move by 8 and lose 8, so their right edge stays put. With d = 10 the
    // field gives up all 10 and the gender controls do not move.
    const double fromField = std::min(d, kFieldSpare);
    gfx::Rect f = edtAge->frame();
    edtAge->setFrame({f.x + d, f.y, f.width - fromField, f.height});
    f = lblGender->frame();
    lblGender->setFrame({f.x + d - fromField, f.y, f.width, f.height});
    f = sgmGender->frame();
    sgmGender->setFrame({f.x + d - fromField, f.y, f.width - (d - fromField), f.height});
}

std::shared_ptr<KVUserInfo> UserController::user() const {
    // An id outside the slots gives null, and a slot may be null as well, so callers test the
    // result before using it.
    if (fileId_ < 0 || fileId_ >= KVPrefs::kUserSlots) return nullptr;
    return shellUserSlots(ctx_.data)[fileId_];
}

bool UserController::userEnabled() const {
    const auto info = user();
    return info && info->enabled;
}

bool UserController::showsOpenFile() const {
    // Compared with the preferences on each call, since the open file can change while this screen
    // exists.
    return fileId_ == ctx_.data.prefsRef().fileId;
}

void UserController::showUser() {
    // The former value is put back at the end, so a call made while the flag is already set does
    // not lift the guard too early.
    const bool wasUpdating = updatingGUI_;
    updatingGUI_ = true;
    // Stands in for a missing record, so the controls are filled with default values instead of
    // keeping old ones.
    const KVUserInfo none(fileId_);
    const auto info = user();
    const KVUserInfo& u = info ? *info : none;
    edtUserName->setText(u.fname);
    lblUser->setText(ctx_.data.fileTabName(fileId_, true, true, false, -1));
    imvLabel->setImage(KVImages::named("SPicFileLbl" + std::to_string(u.color) + ".png"));
    edtAge->setText(UserLogic::ageText(u.age));
    if (lblAge) lblAge->setText(UserLogic::ageText(u.age));
    // Genders other than 0 and 1 select no segment; genderAction stores 2 for that state.
    sgmGender->setSelectedSegmentIndex(
        u.gender == 0 || u.gender == 1 ? u.gender : ui::SegmentedControl::NoSegment);
    lblGender->setText(UserLogic::genderMark(u.gender));
    // An empty number skips the formatter and leaves the button without a title and disabled, so
    // it cannot start a call.
    const std::string phone = u.phone.empty() ? std::string() : phfmt_.format(u.phone);
    btnPhone->setTitle(phone, ui::StateNormal);
    btnPhone->setEnabled(!phone.empty());
    btnEmail->setTitle(u.email, ui::StateNormal);
    btnEmail->setEnabled(!u.email.empty());
    sgmTheme->setSelectedSegmentIndex(u.scheme);
    sgmBgnd->setSelectedSegmentIndex(u.bgnd == -1 ? 1 : 0);
    txtNotes->setText(u.notes);
    txtNotes->setHidden(u.notes.empty());
    // The line belongs to the notes and is also hidden in the dark scheme; schemeDidChange applies
    // the same rule and must be kept in step.
    if (lblHLine2) lblHLine2->setHidden(u.notes.empty() || u.scheme == KVTheme::kDarkScheme);
    updatingGUI_ = wasUpdating;
}

void UserController::viewDidLayoutSubviews() {
    if (keptFrame_.keep(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void UserController::schemeDidChange() {
    // Leaving: the open file's looks are coming back, this screen is no longer drawn.
    if (leaving_ || !scrl) return;
    // Without an enabled user there is no theme of its own to load, so the controls keep their
    // looks and just the frame is restored.
    if (userEnabled()) {
        // Must come before the theme is read: the colours and button styles below are those of
        // this file, not of the open one.
        ctx_.ui.loadThemeForFile(fileId_);
        const auto& theme = ctx_.ui.theme();
        const auto& factory = ctx_.ui.controlFactory();
        for (ui::Label* label : {lblUserCap.get(), lblUser.get(), lblAgeCap.get(), lblAge.get(),
                                 lblGender.get(), lblThemeCap.get(), lblBgndCap.get()})
            if (label != nullptr) factory.initTxtLbl(*label);
        KVControlFactory::buttonSetTitleColor(*btnPhone, theme.clrBlueText);
        KVControlFactory::buttonSetTitleColor(*btnEmail, theme.clrBlueText);
        for (ui::SegmentedControl* segments : {sgmGender.get(), sgmTheme.get(), sgmBgnd.get()})
            segments->setTintColor(theme.clrSegmentTint);
        if (titleView_ && titleView_->backButton() != nullptr)
            factory.initBtnBarBack(*titleView_->backButton());
        factory.initBtnBarReg(*btnAdd_);
        factory.initBtnPgSmlDef(*btnUserOpen);
        factory.initBtnPgSmlRed(*btnUserDelete);
        factory.initBtnPgSml(*btnBgnd);
        const bool dark = theme.isDark();
        txtNotes->setTextColor(dark ? gfx::Color::white() : gfx::Color::black());
        txtNotes->setBackgroundColor(dark ? gfx::Color::grey(0, 0.5) : gfx::Color::grey(1, 0.5));
        txtNotes->setNeedsDisplay();
        vThemeBgnd->setHdrtype(kUserPictureHeader);
        // The panel holds captions in the scheme's text colour: a dark one under light text.
        vThemeBgnd->setBgndImage(dark ? theme.imGrpBoxSemiGray : theme.imGrpBoxSemiWhite);
        vThemeBgnd->setNeedsDisplay();
        if (lblHLine2) lblHLine2->setHidden(txtNotes->text().empty() || dark);
    }
    // Runs for disabled users too, since viewDidLayoutSubviews relies on this method to put the
    // kept frame back.
    keptFrame_.restore(scrl.get());
}

void UserController::viewWillAppear(bool) {
    // editAction sets dirty_ before presenting the editor, so the record is read again when this
    // screen returns; other appearances skip the refresh.
    if (!dirty_) return;
    dirty_ = false;
    showUser();
}

void UserController::viewDidAppear(bool) {
    canAnimate_ = true;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Registered on each appearance and removed on each disappearance, so repeated visits do not
    // pile up observers.
    observers_.push_back(center.observe(ui::KeyboardWillHideNotification, nullptr, this,
                                        [this](const auto&) { keyboardWillHide(); }));
    KVPickers::PcrButtonActions actions;
    // The picker buttons are shared through ctx_.ui, so they are tied to this screen while it is
    // visible and untied in viewWillDisappear.
    actions.ok = [this](ui::Control&) { btnPickerOKAction(); };
    ctx_.ui.pickers().tiePcrButtonsTo(this, actions);
    if (!showsOpenFile()) ctx_.ui.showBgndForFile(fileId_);
    screenDidAppear();
}

void UserController::viewWillDisappear(bool) {
    canAnimate_ = false;
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (auto token : observers_) center.remove(token);
    // Emptied so that the destructor does not remove the same tokens again.
    observers_.clear();
    if (!showsOpenFile()) {
        // Set just around the reload: it makes schemeDidChange return early, which would otherwise
        // load this file's theme over the one being brought back.
        leaving_ = true;
        ctx_.ui.reloadTheme();
        leaving_ = false;
    }
    screenWillDisappear();
    auto& pickers = ctx_.ui.pickers();
    pickers.untiePcrButtonsFrom(this);
    pickers.hidePcrButtonsAnimated(false);
}

// ---- Person data

void UserController::edtChangedAction() {
    const auto info = user();
    if (updatingGUI_ || !info) return;
    // The record follows each edit in memory; saving waits for textFieldDidEndEditing, so typing
    // does not write to storage with every character.
    info->fname = edtUserName->text();
    info->age = static_cast<std::int64_t>(NumberField::valueOf(edtAge->text(), {.whole = true}));
}

void UserController::genderAction() {
    const auto info = user();
    if (updatingGUI_ || !info) return;
    const int segment = sgmGender->selectedSegmentIndex();
    // No selected segment, or an index other than 0 and 1, is stored as 2.
    info->gender = segment == 0 || segment == 1 ? segment : 2;
    lblGender->setText(UserLogic::genderMark(info->gender));
    ctx_.data.prefsSave();
    ctx_.data.saveMsrs(*info);
}

void UserController::editAction() {
    const auto info = user();
    if (!info) return;
    // Set before the editor is shown, so that viewWillAppear refreshes the controls on return.
    dirty_ = true;
    presentViewController(std::make_shared<UserPTEditController>(ctx_, info, fileId_ != 0, false),
                          true);
}

bool UserController::textFieldShouldBeginEditing(ui::TextField& field) {
    pickedField_ = &field;
    // On a pad the keyboard comes up without the extra button bar.
    if (ctx_.ui.devPad()) return true;
    // The number pad on a phone has no Return key, so the bar offers an OK button, which ends up
    // in btnPickerOKAction. Only OK is listed as shown; Cancel and Now both get the same
    // rctBtnOff_ frame.
    KVPickers::Popup popup;
    popup.inputType = 1;
    popup.frmCancel = rctBtnOff_;
    popup.titleCancel = userLocal("tbCancel");
    popup.frmOK = rctBtnOK_;
    popup.titleOK = userLocal("OK");
    popup.frmNow = rctBtnOff_;
    popup.defButtons = KVPickers::kOK;
    popup.shownButtons = KVPickers::kOK;
    ctx_.ui.pickers().popupButtonsAnimated(true, popup);
    return true;
}

bool UserController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                            const std::string& replacement) {
    // Only the age is filtered, and before the edit takes effect; the name accepts any text.
    if (&field != edtAge.get()) return true;
    return UserLogic::ageEditAccepted(field.text(), range.location, range.length, replacement);
}

bool UserController::textFieldShouldReturn(ui::TextField& field) {
    // Cleared only if it still refers to this field, so another field picked in the meantime is
    // not forgotten.
    if (pickedField_ == &field) pickedField_ = nullptr;
    field.resignFirstResponder();
    return true;
}

void UserController::textFieldDidEndEditing(ui::TextField&) {
    // Reached when either field ends editing; edtChangedAction has already put the new text into
    // the record, so saving is all that is left.
    const auto info = user();
    if (!info) return;
    ctx_.data.prefsSave();
    ctx_.data.saveMsrs(*info);
}

void UserController::hideKeyboard() {
    for (auto* field : {edtUserName.get(), edtAge.get()}) field->resignFirstResponder();
}

void UserController::btnPickerOKAction() {
    // Giving up the keyboard ends the editing, which saves the record, and the keyboard's hide
    // notification then removes the button bar.
    hideKeyboard();
    pickedField_ = nullptr;
}

void UserController::keyboardWillHide() {
    // canAnimate_ is true between viewDidAppear and viewWillDisappear, so the bar slides away only
    // while the screen is showing.
    ctx_.ui.pickers().hidePcrButtonsAnimated(canAnimate_);
}

// ---- Scheme and background

void UserController::themeChangeAction() {
    const auto info = user();
    if (updatingGUI_ || !info || !info->enabled) return;
    // Stored before the theme is reloaded, so code that reads the record during the reload finds
    // the new scheme.
    info->scheme = sgmTheme->selectedSegmentIndex();
    ctx_.data.prefsSave();
    ctx_.ui.reloadTheme();
}

void UserController::bgndTypeAction() {
    const auto info = user();
    if (updatingGUI_ || !info) return;
    if (sgmBgnd->selectedSegmentIndex() == 0) {
        info->bgnd = -1;
        ctx_.ui.nextBgndForFile(fileId_);
        return;
    }
    if (!fnd::FileSystem::exists(UserLogic::ownPicturePath(ctx_.data.pathDbRoot(), fileId_))) {
        // Notes that the picker was opened by moving the segment, so that cancelling it moves the
        // segment back to 0.
        switchingBgndType_ = true;
        openCustBgnd();
    }
    selectCustBgnd();
}

void UserController::btnBgndAction() {
    if (updatingGUI_) return;
    // The button follows the segment: with the built-in choice it steps to the file's next
    // background, otherwise it opens the photo library.
    if (sgmBgnd->selectedSegmentIndex() == 0) {
        ctx_.ui.nextBgndForFile(fileId_);
        return;
    }
    // The own-picture choice was already in force, so cancelling the picker must leave the segment
    // where it is.
    switchingBgndType_ = false;
    openCustBgnd();
}

void UserController::selectCustBgnd() {
    const auto info = user();
    if (!info || !info->enabled) return;
    info->bgnd = -1;
    // Without an own picture the file falls back to its scheme's first background.
    ctx_.ui.showBgndForFile(fileId_);
    ctx_.data.prefsSave();
}

void UserController::openCustBgnd() {
    // Created on first use and kept for later visits to the library.
    if (!imagePickerController_) {
        imagePickerController_ = std::make_shared<ui::ImagePickerController>();
        imagePickerController_->setDelegate(this);
        imagePickerController_->setSourceType(ui::ImagePickerController::SourceType::PhotoLibrary);
    }
    if (!ctx_.ui.devPad()) {
        presentViewController(imagePickerController_, true);
        return;
    }
    popover_ = std::make_unique<ui::PopoverController>(imagePickerController_);
    popover_->setPopoverContentSize({320, 640});
    popover_->setDidDismiss([this] { popoverControllerDidDismissPopover(); });
    const gfx::Rect bounds = view().bounds();
    // The popover points down at a one-point square in the middle of the bottom edge: a view of
    // 768 by 1024 gives the point (384, 1023).
    popover_->presentPopoverFromRect({bounds.width / 2, bounds.height - 1, 1, 1}, view(),
                                     ui::PopoverView::ArrowDown, true);
}

void UserController::dismissPicker() {
    // Undoes either form of openCustBgnd. The check for a presenting controller avoids dismissing
    // a picker that is not on screen.
    if (popover_) {
        popover_->dismissPopoverAnimated(true);
        popover_.reset();
    } else if (imagePickerController_ &&
               imagePickerController_->presentingViewController() != nullptr) {
        imagePickerController_->dismissViewController(true);
    }
}

void UserController::imagePickerController(ui::ImagePickerController& picker,
                                           const ui::PickedMedia& media) {
    // The edited picture wins over the original. A missing or zero-sized one is handled as a
    // cancel, so nothing is stored.
    const auto& image = media.editedImage ? media.editedImage : media.originalImage;
    if (!image || image->size().width <= 0 || image->size().height <= 0) {
        imagePickerControllerDidCancel(picker);
        return;
    }
    newCustPic_ = image;
    dismissPicker();
    // The picture waits in newCustPic_ for a tenth of a second while the picker closes. The
    // callback captures this, hence the lifetime token.
    fnd::mainLoop().performAfter(
        0.1, [this] { addCustPic(); }, lifetime_.token());
}

void UserController::addCustPic() {
    if (!newCustPic_) return;
    // The view may have no window at this moment; the screen's size then serves as the target
    // size.
    const auto* window = view().window();
    const gfx::Size windowSize =
        window != nullptr ? window->frame().size() : ui::Device::screenBounds().size();
    // The file must be written before selectCustBgnd, which shows the background and falls back to
    // a built-in one when no own picture exists.
    UserLogic::storeOwnPicture(*newCustPic_, windowSize,
                               UserLogic::ownPicturePath(ctx_.data.pathDbRoot(), fileId_));
    newCustPic_.reset();
    selectCustBgnd();
    const auto info = user();
    // The segment is set to match the record, with the guard up so that bgndTypeAction ignores the
    // change.
    updatingGUI_ = true;
    sgmBgnd->setSelectedSegmentIndex(info && info->bgnd == -1 ? 1 : 0);
    updatingGUI_ = false;
}

void UserController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    if (switchingBgndType_) {
        // The guard keeps the move back to segment 0 from running bgndTypeAction as if the user
        // had tapped it.
        updatingGUI_ = true;
        sgmBgnd->setSelectedSegmentIndex(0);
        updatingGUI_ = false;
        switchingBgndType_ = false;
    }
    dismissPicker();
}

void UserController::popoverControllerDidDismissPopover() {
    // Tapping outside the popover counts as a cancel, so the segment is put back here in the same
    // way as in imagePickerControllerDidCancel.
    if (switchingBgndType_) {
        updatingGUI_ = true;
        sgmBgnd->setSelectedSegmentIndex(0);
        updatingGUI_ = false;
        switchingBgndType_ = false;
    }
    popover_.reset();
}

// ---- Phone, e-mail, open and delete

void UserController::userPhoneAction() {
    auto alert = QZAlertManage::alert(
        userLocal("Phone"),
        formatText(userLocal("phoneAnyMsgTxt"), {btnPhone->title(ui::StateNormal).value_or("")}),
        this, userLocal("No"), {userLocal("Yes")});
    // Both alerts report to alertViewDidDismiss, and the tag tells it which question was answered.
    alert->setTag(kCallTag);
    alert->show();
}

void UserController::userEmailAction() {
    // When mail cannot be sent this call has already told the user, so there is nothing more to
    // do.
    if (!ctx_.ui.canSendMail_showError()) return;
    const auto info = user();
    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    // Without an address the composer still opens, with the recipient left blank.
    if (info && !info->email.empty()) composer->setToRecipients({info->email});
    composer->setMessageBody("", false);
    presentViewController(composer, true);
}

void UserController::mailComposeController(ui::MailComposeViewController& controller,
                                           ui::MailComposeResult, const std::string&) {
    ctx_.ui.dismissPresentedViewController(controller, true, nullptr);
}

void UserController::userDeleteAction() {
    auto alert = QZAlertManage::alert(userLocal("optUsrDelMsgHdr"), userLocal("optUsrDelMsgTxt"),
                                      this, userLocal("Cancel"), {userLocal("Delete")});
    alert->setTag(kDeleteTag);
    alert->show();
}

void UserController::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    if (alert.tag() == kDeleteTag) {
        // Index 1 is the first button after the cancel button, here Delete. Any other answer just
        // fills the controls again from the record.
        if (buttonIndex == 1)
            ctx_.open.shell.userDelete(fileId_);
        else
            showUser();
    } else if (alert.tag() == kCallTag && buttonIndex == 1) {
        const auto info = user();
        // The link is built from the stored number, not from the formatted title on the button; no
        // link means no call.
        if (const auto url = UserLogic::telUrl(info ? info->phone : std::string()))
            ui::Application::shared().openURL(*url);
    }
}

void UserController::userOpenAction() {
    switchToUserFile();
}

void UserController::switchToUserFile() {
    auto& pickers = ctx_.ui.pickers();
    pickers.hidePcrAnimated(true);
    pickers.hidePcrButtonsAnimated(true);
    // Ending the editing first saves a name or age still being typed, before reloadFile switches
    // the application to this file.
    hideKeyboard();
    ctx_.open.shell.reloadFile(fileId_, false);
}
