/*
 * Shows the account form and turns its taps into calls on SrvAccountLogic, which holds the account
 * state and talks to the server. Replies come back through the callbacks set in the constructor,
 * which copy the logic's state into the controls. Where a refresh runs both, showShareDtl() comes
 * before enableControls(), because the latter judges the share password by the text already in the
 * field. updatingGUI_ is raised while code writes to controls, so that handlers checking it do not
 * take the change for user input. Share passwords reach the logic as they are typed; login,
 * password and address are read from the fields on saving.
 */
#include "Classes/server/SrvAccountController.h"

#include <initializer_list>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/entities/AppShared.h"
#include "Classes/server/KVServerEditBar.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/server/SrvShrEmailController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr int kSrvAccHelpTopic = 5;
constexpr int kSrvAccBackButton = 3;
constexpr double kSrvAccRightButtonWidth = 50;
// How far the form scrolls up on a phone when a field starts editing.
constexpr double kSrvAccFieldOffset = 50, kSrvAccSharePswOffset = 270;
// Gap between the sharing switch, or its state text, and the texts that enableControls() places to
// the right of it.
constexpr double kSrvAccAnchorGap = 10;
constexpr double kSrvAccDisabledAlpha = 0.9;

}  // namespace

// Only the navigation bar and the logic's callbacks are set up here. The outlets are still null at
// this point, so everything that touches them waits for viewDidLoad().
SrvAccountController::SrvAccountController(const KVScreenContext& context)
    : KVScreen("SrvAccount", context),
      logic_(context),
      activity_(context.ui),
      clrEnabledEdt_(gfx::Color::black()) {
    btnEditSave_ = std::make_shared<ui::Button>(gfx::Rect{0, 0, kSrvAccRightButtonWidth, 30});
    btnEditSave_->setIdentifier("btnEditSave");
    btnEditSave_->setTitle(fnd::localized("tbSave"), ui::StateNormal);
    ctx_.ui.controlFactory().initBtnBarReg(*btnEditSave_);
    btnEditSave_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { editSaveAction(); });
    titleView_ = ctx_.nav
                     .navigationItem(navigationItem(), fnd::localized("srvAccount"),
                                     kSrvAccHelpTopic, kSrvAccBackButton, btnEditSave_)
                     .get();
    // The callbacks capture this without owning it. The logic calls onIdle before onLoaded or
    // onSaved, so the activity display is already gone when the form is refreshed.
    logic_.onIdle = [this] { hideActivity(); };
    logic_.onLoaded = [this] { loaded(); };
    logic_.onSaved = [this](const SrvAccountLogic::Fields& fields) { saved(fields); };
}

// The pending request is released first, since its completion would call back into the logic and,
// through the callbacks, into this screen.
SrvAccountController::~SrvAccountController() {
    logic_.releaseRequest();
    if (activity_.isShown()) activity_.hide();
    if (pswObservation_ != 0) fnd::NotificationCenter::defaultCenter().remove(pswObservation_);
}

// Ties the names used in the layout to the members. viewNamed() keeps a second table with the same
// names for the views whose visibility the logic decides.
std::vector<ui::Outlet> SrvAccountController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("vDark1", vDark1),
            ui::outlet("vLight1", vLight1),
            ui::outlet("vDark2", vDark2),
            ui::outlet("vLight2", vLight2),
            ui::outlet("btnLogout", btnLogout),
            ui::outlet("btnLogin", btnLogin),
            ui::outlet("lblLogin", lblLogin),
            ui::outlet("edtLogin", edtLogin),
            ui::outlet("lblLoginFormat", lblLoginFormat),
            ui::outlet("lblPsw", lblPsw),
            ui::outlet("edtPsw", edtPsw),
            ui::outlet("btnPswHide", btnPswHide),
            ui::outlet("lblPswFormat", lblPswFormat),
            ui::outlet("lblEmail", lblEmail),
            ui::outlet("edtEmail", edtEmail),
            ui::outlet("lblShare", lblShare),
            ui::outlet("btnShareInfo", btnShareInfo),
            ui::outlet("swShare", swShare),
            ui::outlet("lblShareOn", lblShareOn),
            ui::outlet("lblShareInfo", lblShareInfo),
            ui::outlet("btnEmail", btnEmail),
            ui::outlet("sgmShare", sgmShare),
            ui::outlet("lblShareDetail", lblShareDetail),
            ui::outlet("swShareDetail", swShareDetail),
            ui::outlet("lblShareDetailOn", lblShareDetailOn),
            ui::outlet("lblShareDetailPsw", lblShareDetailPsw),
            ui::outlet("edtShareDetailPsw", edtShareDetailPsw),
            ui::outlet("btnShareDetailPswHide", btnShareDetailPswHide),
            ui::outlet("lblNewAccountOK", lblNewAccountOK)};
}

// Translates the outlet names that SrvAccountLogic::visibility() uses into views. A name added to
// headerViews() or sharingViews() needs an entry here too, otherwise the lookup gives null and
// enableControls() skips it silently.
ui::View* SrvAccountController::viewNamed(const std::string& name) const {
    const std::map<std::string, ui::View*> views = {
        {"vDark1", vDark1.get()},
        {"vLight1", vLight1.get()},
        {"lblLogin", lblLogin.get()},
        {"edtLogin", edtLogin.get()},
        {"lblLoginFormat", lblLoginFormat.get()},
        {"lblPsw", lblPsw.get()},
        {"edtPsw", edtPsw.get()},
        {"btnPswHide", btnPswHide.get()},
        {"lblPswFormat", lblPswFormat.get()},
        {"lblEmail", lblEmail.get()},
        {"edtEmail", edtEmail.get()},
        {"vDark2", vDark2.get()},
        {"vLight2", vLight2.get()},
        {"lblShare", lblShare.get()},
        {"btnShareInfo", btnShareInfo.get()},
        {"swShare", swShare.get()},
        {"lblShareOn", lblShareOn.get()},
        {"lblShareInfo", lblShareInfo.get()},
        {"btnEmail", btnEmail.get()},
        {"sgmShare", sgmShare.get()},
        {"lblShareDetail", lblShareDetail.get()},
        {"lblShareDetailPsw", lblShareDetailPsw.get()},
        {"swShareDetail", swShareDetail.get()},
        {"lblShareDetailOn", lblShareDetailOn.get()},
        {"edtShareDetailPsw", edtShareDetailPsw.get()},
        {"btnShareDetailPswHide", btnShareDetailPswHide.get()}};
    const auto found = views.find(name);
    return found != views.end() ? found->second : nullptr;
}

void SrvAccountController::viewDidLoad() {
    lblNewAccountOK->setText(fnd::localized("srvNewAccOK"));
    lblLogin->setText(fnd::localized("loginName"));
    lblPsw->setText(fnd::localized("psw"));
    lblEmail->setText(fnd::localized("Email"));
    lblShare->setText(fnd::localized("srvShare"));
    lblShareDetailPsw->setText(fnd::localized("srvSharePsw"));
    btnLogin->setTitle(fnd::localized("Show"), ui::StateNormal);
    edtShareDetailPsw->setPlaceholder(fnd::localized("NoPsw"));
    lblLoginFormat->setText(fnd::localized("noSpacesAllowed"));
    lblPswFormat->setText(fnd::localized("noSpacesAllowed"));
    lblShareInfo->setText(fnd::localized("srvShareInfo"));
    btnEmail->setTitle(fnd::localized("srvEmlShrTtl"), ui::StateNormal);
    // "abc" is the title for a hidden password, matching the secure entry set below;
    // toggleHidePswForEdt() swaps it with "***".
    for (auto* button : {btnPswHide.get(), btnShareDetailPswHide.get()})
        button->setTitle("abc", ui::StateNormal);
    const auto& factory = ctx_.ui.controlFactory();
    factory.initBtnInfo(*btnShareInfo);

    for (auto* field : {edtLogin.get(), edtPsw.get(), edtEmail.get(), edtShareDetailPsw.get()}) {
        field->setDelegate(this);
        field->setAutocorrects(false);
        field->setAutocapitalizes(false);
    }
    edtPsw->setSecureTextEntry(true);
    edtShareDetailPsw->setSecureTextEntry(true);
    edtEmail->setKeyboardType(ui::KeyboardType::EmailAddress);

    // The action is copied into the handler, because the lambda passed to tap is gone once
    // viewDidLoad() returns.
    const auto tap = [this](const std::shared_ptr<ui::Button>& button, auto action) {
        button->addTarget(this, ui::TouchUpInside, [action](ui::Control&) { action(); });
    };
    tap(btnLogin, [this] { logInAction(); });
    tap(btnLogout, [this] { logOutAction(); });
    tap(btnPswHide, [this] { hidePswAction(); });
    tap(btnShareDetailPswHide, [this] { hideSharePswAction(); });
    tap(btnShareInfo, [this] { shareInfoAction(); });
    tap(btnEmail, [this] { emailAction(); });
    swShare->addTarget(this, ui::ValueChanged, [this](ui::Control&) { shareOnAction(); });
    swShareDetail->addTarget(this, ui::ValueChanged, [this](ui::Control&) { shareDtlOnAction(); });
    sgmShare->addTarget(this, ui::ValueChanged, [this](ui::Control&) { shareDtlAction(); });
    // Segment 0 at the start, so the form opens on the part that has neither a switch nor a
    // password of its own.
    sgmShare->setSelectedSegmentIndex(logic_.segment());

    activity_.setControls({.root = &view(), .actions = {btnLogout.get(), btnLogin.get()}});

    // The form starts from the login stored in the user file, without asking the server. The
    // address is left empty here and is filled in by loaded().
    updatingGUI_ = true;
    const auto stored = logic_.stored();
    edtLogin->setText(stored.login);
    // The logout button carries the login as its title, so it has to be renewed when the login
    // changes; saved() does that.
    btnLogout->setTitle(stored.login, ui::StateNormal);
    edtPsw->setText(stored.password);
    showBtnEditSave();
    showShareDtl();
    enableControls();
    updatingGUI_ = false;
}

void SrvAccountController::viewDidLayoutSubviews() {
    // A height of 0 means the scroll view has not been measured yet. The first layout pass records
    // its frame and applies the colour scheme, which viewDidLoad() leaves out; later passes skip
    // this block.
    if (origH_ == 0) {
        origY_ = scrl->frame().y;
        origH_ = scrl->frame().height;
        schemeDidChange();
    }
    fixNavItemSize();
    const auto bottom = btnEmail->frame();
    // The scrollable height ends 20 below the invitation button: with the button at y 400 and 30
    // high, the content is 450 high. The button's frame counts even while it is hidden.
    scrl->setContentSize({scrl->bounds().width, bottom.y + bottom.height + 20});
}

void SrvAccountController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    const auto& factory = ctx_.ui.controlFactory();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    factory.initBtnPg(*btnLogin);
    factory.initBtnPg(*btnPswHide);
    factory.initBtnPg(*btnShareDetailPswHide);
    factory.initBtnPgSml(*btnEmail);
    factory.initBtnEdt(*btnLogout);
    for (auto* label : {lblNewAccountOK.get(), lblShareOn.get(), lblShareDetailOn.get()})
        factory.initTxtLbl(*label);
    for (auto* label : {lblLogin.get(), lblPsw.get(), lblEmail.get(), lblShareInfo.get(),
                        lblShareDetail.get(), lblShareDetailPsw.get()})
        factory.initHdrLbl(*label);
    for (auto* hint : {lblLoginFormat.get(), lblPswFormat.get()})
        hint->setTextColor(theme.clrGreyText);
    if (theme.isDark())
        factory.initTblSecGroupedHdrLbl(*lblShare, 0);
    else
        factory.initHdrLbl(*lblShare);
    sgmShare->setTintColor(theme.clrSegmentTint);
    // Puts the scroll view back to the vertical position and height of the first layout and leaves
    // x and width as they are now. Before that layout there is nothing to restore.
    if (origH_ != 0) {
        const gfx::Rect f = scrl->frame();
        scrl->setFrame({f.x, origY_, f.width, origH_});
    }
    // The read-only fields take the scheme's text colour.
    if (isViewLoaded()) enableControls();
}

void SrvAccountController::viewDidAppear(bool) {
    // Scrolling is animated only between viewDidAppear() and viewWillDisappear().
    canAnimate_ = true;
    // Each change in the share password field goes straight to the logic, under the selected
    // segment. This is what keeps a typed password when the user switches segments without saving.
    pswObservation_ = fnd::NotificationCenter::defaultCenter().observe(
        ui::TextField::TextDidChangeNotification, edtShareDetailPsw.get(), this,
        [this](const fnd::NotificationCenter::Notification&) {
            // showShareDtl() fills this field by code while the flag is up; such a change must not
            // be written back as if it had been typed.
            if (!updatingGUI_) logic_.setDetailPassword(edtShareDetailPsw->text());
        });
    screenDidAppear();
    keyboard_.start(nullptr, [this] { hideKeyboard(); });
}

void SrvAccountController::viewWillDisappear(bool) {
    canAnimate_ = false;
    keyboard_.stop();
    if (pswObservation_ != 0) fnd::NotificationCenter::defaultCenter().remove(pswObservation_);
    // Zero marks the observation as removed, so the destructor does not remove it a second time.
    pswObservation_ = 0;
    screenWillDisappear();
}

void SrvAccountController::viewWillTransitionToSize(gfx::Size) {
    if (isViewLoaded()) view().setBackgroundColor(ctx_.ui.clrBgnd());
}

// ---------------------------------------------------------------- display

void SrvAccountController::showBtnEditSave() {
    // The bar button serves for both Edit and Save. It depends on the editing state and on whether
    // the details have been read, so this has to run after either of them changes.
    KVServerEditBar::show(ctx_.ui.controlFactory(), titleView_, *btnEditSave_, logic_.editing(),
                          !logic_.detailsHidden());
}

// Copies the sharing state for the selected segment from the logic into the controls. The flag is
// up throughout, because setting the switch or the text must not reach shareDtlOnAction() or the
// text observer. It is simply cleared at the end, not restored, so a caller that needs it raised
// afterwards has to raise it again.
void SrvAccountController::showShareDtl() {
    updatingGUI_ = true;
    const auto& sharing = logic_.sharing();
    // The text follows the main switch itself, not the logic, so loaded() sets the switch before
    // it comes here.
    lblShareOn->setText(SrvAccountLogic::checkText(swShare->isOn()));
    const auto pictures = SrvAccountLogic::segmentPictures(sharing);
    // The position in the list is the segment number: 0 for the first picture, 1 for the training
    // log and 2 for the measurements.
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i)
        sgmShare->setImage(KVImages::named(pictures[static_cast<std::size_t>(i)]), i);
    const auto detail = logic_.detail();
    swShareDetail->setOn(detail.on);
    lblShareDetailOn->setText(SrvAccountLogic::checkText(detail.on));
    edtShareDetailPsw->setText(detail.password);
    lblShareDetail->setText(fnd::localized(detail.labelKey));
    updatingGUI_ = false;
}

// Applies the logic's decision on what is visible and editable. The logic needs to know whether
// the share password is empty and gets that from the field, so the field must already show the
// selected segment's password.
void SrvAccountController::enableControls() {
    const auto v = logic_.enableControls(edtShareDetailPsw->text().empty());
    for (auto* field : {edtLogin.get(), edtPsw.get(), edtEmail.get(), edtShareDetailPsw.get()})
        enableEdit(*field, v.fieldsEditable);
    for (const auto& [name, hidden] : v.hidden)
        if (auto* view = viewNamed(name)) view->setHidden(hidden);
    btnEmail->setEnabled(v.emailEnabled);
    // The two texts begin beside whichever of the switch and its state text is visible, and keep
    // their right edge. With the anchor at x 20 and 30 wide, x becomes 60; a label at x 100 and
    // 200 wide ends at 300 and is therefore set to x 60 and width 240. Since the right edge is
    // kept, repeated calls do not make the labels drift.
    const ui::View& anchor = v.anchorIsSwitch ? static_cast<ui::View&>(*swShare) : *lblShareOn;
    const double x = anchor.frame().x + anchor.frame().width + kSrvAccAnchorGap;
    for (auto* label : {lblShareInfo.get(), lblShareDetail.get()}) {
        const gfx::Rect f = label->frame();
        const double right = f.x + f.width;
        label->setFrame({x, f.y, right - x, f.height});
    }
    // This label is not in viewNamed(), so its visibility is set on its own.
    lblNewAccountOK->setHidden(!v.newAccountShown);
}

// A read-only field differs in border, text colour and a slight transparency, and takes no input.
// Editable text uses a fixed black, while read-only text follows the scheme, which is why
// schemeDidChange() runs enableControls() again.
void SrvAccountController::enableEdit(ui::TextField& field, bool editable) {
    field.setEnabled(editable);
    field.setBorderStyle(editable ? ui::TextField::BorderStyle::RoundedRect
                                  : ui::TextField::BorderStyle::Bezel);
    textFieldSetTextColor(field, editable ? clrEnabledEdt_ : ctx_.ui.theme().clrText);
    field.setAlpha(editable ? 1.0 : kSrvAccDisabledAlpha);
}

// The text is set again together with the colour, and the flag keeps the observer from taking that
// as typing. The previous flag value is restored instead of cleared, so the method can be called
// inside a longer update.
void SrvAccountController::textFieldSetTextColor(ui::TextField& field, const gfx::Color& color) {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    field.setTextColor(color);
    field.setText(field.text());
    updatingGUI_ = was;
}

// Switches one password field between hidden and readable. The field gives up the focus before the
// switch and gets it back only while editing, since outside editing it is disabled. The button
// title is taken from the new state: "abc" while hidden, "***" while readable.
void SrvAccountController::toggleHidePswForEdt(ui::TextField& field, ui::Button& button) {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    field.resignFirstResponder();
    field.setSecureTextEntry(!field.isSecureTextEntry());
    if (logic_.editing()) field.becomeFirstResponder();
    button.setTitle(field.isSecureTextEntry() ? "abc" : "***", ui::StateNormal);
    updatingGUI_ = was;
}

void SrvAccountController::showActivity() {
    activity_.show();
}

void SrvAccountController::hideActivity() {
    activity_.hide();
}

// ---------------------------------------------------------------- the account

SrvAccountLogic::Fields SrvAccountController::typed() const {
    // All three members of Fields are strings, so a wrong order here would still compile; it has
    // to stay login, password, address.
    return {edtLogin->text(), edtPsw->text(), edtEmail->text()};
}

void SrvAccountController::logInAction() {
    hideKeyboard();
    // The activity display goes up before the call, because a request that cannot start runs
    // onIdle inside load(). Shown afterwards, it would never be taken down.
    showActivity();
    logic_.load();
}

// Runs after the logic has stored the reply and marked the details as visible. The address and the
// main switch are written here, the selected part by showShareDtl().
void SrvAccountController::loaded() {
    updatingGUI_ = true;
    edtEmail->setText(logic_.email());
    swShare->setOn(logic_.sharing().on);
    updatingGUI_ = false;
    showBtnEditSave();
    showShareDtl();
    enableControls();
    // Once the details are read the "Show" button is no longer needed, and the logout button takes
    // the full width with equal margins: at x 20 in a scroll view 320 wide it becomes 280 wide.
    btnLogin->setHidden(true);
    const gfx::Rect f = btnLogout->frame();
    btnLogout->setFrame({f.x, f.y, scrl->bounds().width - 2 * f.x, f.height});
}

void SrvAccountController::editSaveAction() {
    // The first tap only opens the fields for editing and sends nothing; the next one checks and
    // saves.
    if (!logic_.editing()) {
        logic_.setEditing(true);
        showBtnEditSave();
        enableControls();
        return;
    }
    hideKeyboard();
    showActivity();
    // The form stays in editing mode until the server accepts the change. If the check or the
    // request fails, the typed values remain in the fields and can be sent again.
    const auto result = logic_.save(typed());
    if (result.login) KVServerInput::mark(*result.login, lblLogin.get(), ctx_.ui);
    if (result.password) KVServerInput::mark(*result.password, lblPsw.get(), ctx_.ui);
    if (result.email) KVServerInput::mark(*result.email, lblEmail.get(), ctx_.ui);
    // Not sent means that an input check failed, so no callback will take the activity display
    // down. A request that could not start still counts as sent, as the logic has then reported
    // the failure itself.
    if (!result.sent) {
        hideActivity();
        KVServerInput::showInputErrorMessage();
    }
}

// The logic has already stored the login and ended editing, so the refresh shows the read-only
// form. The main switch's state text, hidden while editing, catches up here with the switch.
void SrvAccountController::saved(const SrvAccountLogic::Fields& fields) {
    btnLogout->setTitle(fields.login, ui::StateNormal);
    showBtnEditSave();
    showShareDtl();
    enableControls();
}

void SrvAccountController::logOutAction() {
    hideKeyboard();
    logic_.logOut();
    // The openers are fetched before the pop, since leaving the navigation stack may release this
    // screen and ctx_ with it. No member may be used after the pop.
    auto& server = ctx_.open.server;
    if (auto* nav = navigationController()) nav->popViewController(false);
    server.showSrvAcc();
}

void SrvAccountController::hidePswAction() {
    toggleHidePswForEdt(*edtPsw, *btnPswHide);
}

void SrvAccountController::hideSharePswAction() {
    toggleHidePswForEdt(*edtShareDetailPsw, *btnShareDetailPswHide);
}

// ---------------------------------------------------------------- sharing

void SrvAccountController::shareOnAction() {
    // Only a tap by the user may change the sharing; loaded() sets the same switch with the flag
    // up.
    if (updatingGUI_) return;
    hideKeyboard();
    logic_.setShareOn(swShare->isOn());
    enableControls();
}

// Needs no flag check, since the selected segment is set by code only once, in viewDidLoad(). The
// password of the segment being left is already in the logic, so the field can be refilled at
// once.
void SrvAccountController::shareDtlAction() {
    hideKeyboard();
    logic_.setSegment(sgmShare->selectedSegmentIndex());
    showShareDtl();
    enableControls();
}

void SrvAccountController::shareDtlOnAction() {
    if (updatingGUI_) return;
    hideKeyboard();
    // Switching a part off clears its password in the logic, and showShareDtl() then empties the
    // field to match.
    logic_.setDetailOn(swShareDetail->isOn());
    showShareDtl();
    enableControls();
}

void SrvAccountController::shareInfoAction() {
    QZAlertManage::alert("", AppShared::trStrFromTxtRes("infoSrvShr").value_or(""), nullptr,
                         fnd::localized("OK"), {})
        ->show();
}

void SrvAccountController::emailAction() {
    // The invitation gets a copy of the sharing and of the last password choices. What the user
    // chooses there comes back in kvMessageDidClose().
    auto invitation = std::make_shared<SrvShrEmailController>(ctx_, logic_.invitation());
    invitation->setMessageDelegate(this);
    presentViewController(invitation, true);
}

void SrvAccountController::kvMessageDidClose(KVMessageController& dialog) {
    auto* invitation = dynamic_cast<SrvShrEmailController*>(&dialog);
    // The delegate call is typed for message dialogs in general; only the share invitation carries
    // the two password choices.
    if (invitation == nullptr) return;
    logic_.invitationClosed(dialog.messageResult(), invitation->tellWkPsw(),
                            invitation->tellMsPsw());
}

// ---------------------------------------------------------------- keyboard

bool SrvAccountController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (ui::Device::isTablet()) return true;
    // On a phone the login field needs no scrolling, the password and address fields use 50 and
    // the share password, far down the form, uses 270.
    double offset = kSrvAccFieldOffset;
    if (&field == edtLogin.get()) offset = 0;
    if (&field == edtShareDetailPsw.get()) offset = kSrvAccSharePswOffset;
    scrl->setContentOffset({0, offset}, canAnimate_);
    return true;
}

bool SrvAccountController::textFieldShouldReturn(ui::TextField&) {
    hideKeyboard();
    return true;
}

// Also scrolls the form back to the top, undoing the offset from textFieldShouldBeginEditing().
// The null checks allow a call before the layout has filled the outlets.
void SrvAccountController::hideKeyboard() {
    for (auto* field : {edtLogin.get(), edtPsw.get(), edtEmail.get(), edtShareDetailPsw.get()})
        if (field != nullptr) field->resignFirstResponder();
    if (scrl) scrl->setContentOffset({0, 0}, canAnimate_);
}
