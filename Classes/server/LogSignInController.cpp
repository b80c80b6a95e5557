/*
 * Runs the sign-in screen as a view over logic_, which keeps the chosen segment and form, works
 * out the rows and handles the requests. Taps hand the typed texts to logic_, whose result colours
 * the labels, while its callbacks end the busy state, redraw the form or close the screen.
 * activity_ holds the busy state, entered before a call into logic_ that may send.
 * showLoginOrSignup is the one place that lays out the form, so it must run after each change of
 * segment or form.
 */
#include "Classes/server/LogSignInController.h"

#include <initializer_list>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr int kSignInHelpTopic = 5;
constexpr int kSignInBackButton = 2;
constexpr double kTitleInset = 7;
// How far the form scrolls up on a phone when a field starts editing.
constexpr double kLoginOffset = 45, kPasswordOffset = 70, kNewEmailOffset = 120;

// Changes the vertical place only; x and size stay as the layout gave them.
void placeY(ui::View* view, double y) {
    if (view == nullptr) return;
    gfx::Rect f = view->frame();
    f.y = y;
    view->setFrame(f);
}

void show(ui::View* view, bool shown) {
    if (view != nullptr) view->setHidden(!shown);
}

}  // namespace

LogSignInController::LogSignInController(const KVScreenContext& context)
    : KVMessageController("LogSignIn", context), logic_(context), activity_(context.ui) {
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("doLogIn"), kSignInHelpTopic, kSignInBackButton,
                            nullptr);
    // These callbacks capture this, so the destructor releases the request before anything else.
    logic_.onIdle = [this] { activity_.hide(); };
    logic_.onFormChanged = [this] { showLoginOrSignup(); };
    logic_.onClose = [this](int result) { closeWithResult(result); };
}

LogSignInController::~LogSignInController() {
    logic_.releaseRequest();
    // The indicator is shared with other screens and would stay on after this one is gone.
    if (activity_.isShown()) activity_.hide();
}

std::vector<ui::Outlet> LogSignInController::layoutOutlets() {
    // vAccountUnder is the one optional outlet, so code that uses it has to allow for null.
    return {ui::outlet("scrl", scrl),
            ui::outlet("sgmAccount", sgmAccount),
            ui::optionalOutlet("vAccountUnder", vAccountUnder),
            ui::outlet("lblLogin", lblLogin),
            ui::outlet("edtLogin", edtLogin),
            ui::outlet("lblPsw", lblPsw),
            ui::outlet("edtPsw", edtPsw),
            ui::outlet("lblEmail", lblEmail),
            ui::outlet("edtEmail", edtEmail),
            ui::outlet("btnForgot", btnForgot),
            ui::outlet("btnLogin", btnLogin),
            ui::outlet("lblLoginFormat", lblLoginFormat),
            ui::outlet("lblPswFormat", lblPswFormat),
            ui::outlet("lblAccDescr", lblAccDescr),
            ui::outlet("btnPswHide", btnPswHide)};
}

void LogSignInController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    for (auto* button : {btnForgot.get(), btnLogin.get()})
        button->setTitleEdgeInsets({0, kTitleInset, 0, kTitleInset});

    KVSegmentUtils::segments(sgmAccount.get(), fnd::localized("srvSwHasAccount"), 0);
    KVSegmentUtils::segments(sgmAccount.get(), fnd::localized("srvSwNoAccount"), 1);
    lblLogin->setText(fnd::localized("loginName"));
    lblPsw->setText(fnd::localized("psw"));
    lblEmail->setText(fnd::localized("Email"));
    lblLoginFormat->setText(fnd::localized("noSpacesAllowed"));
    lblPswFormat->setText(fnd::localized("noSpacesAllowed"));
    btnForgot->setTitle(fnd::localized("srvForgotLogin"), ui::StateNormal);
    btnPswHide->setTitle("abc", ui::StateNormal);

    for (auto* field : {edtLogin.get(), edtPsw.get(), edtEmail.get()}) {
        field->setDelegate(this);
        field->setAutocorrects(false);
        field->setAutocapitalizes(false);
    }
    edtPsw->setSecureTextEntry(true);
    edtEmail->setKeyboardType(ui::KeyboardType::EmailAddress);

    sgmAccount->addTarget(this, ui::ValueChanged, [this](ui::Control&) { newAccountAction(); });
    btnLogin->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { loginAction(); });
    btnForgot->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { forgotLoginAction(); });
    btnPswHide->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { hidePswAction(); });

    // This screen gives no progress bar or status label. btnPswHide is not among the actions, so
    // it still works while a request runs.
    activity_.setControls(
        {.root = &view(), .actions = {btnLogin.get(), sgmAccount.get(), btnForgot.get()}});

    // Selecting the segment from code may raise ValueChanged; the flag makes newAccountAction
    // ignore it while the form is being filled.
    updatingGUI_ = true;
    const auto stored = logic_.stored();
    edtLogin->setText(stored.login);
    edtPsw->setText(stored.password);
    edtEmail->setText(stored.email);
    sgmAccount->setSelectedSegmentIndex(logic_.segment());
    showLoginOrSignup();
    updatingGUI_ = false;
}

void LogSignInController::viewDidLayoutSubviews() {
    // Records the form's vertical place once, at the first layout pass with a real height; origH_
    // of 0 means not recorded yet. The scheme is applied here because it puts this recorded place
    // back.
    if (origH_ == 0) {
        origY_ = scrl->frame().y;
        origH_ = scrl->frame().height;
        schemeDidChange();
    }
    fixNavItemSize();
}

void LogSignInController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    const auto& factory = ctx_.ui.controlFactory();
    sgmAccount->setTintColor(theme.clrSegmentTint);
    if (vAccountUnder) vAccountUnder->setBackgroundColor(theme.clrSegmentUnder);
    for (auto* label : {lblAccDescr.get(), lblLogin.get(), lblPsw.get(), lblEmail.get()})
        factory.initHdrLbl(*label);
    for (auto* hint : {lblLoginFormat.get(), lblPswFormat.get()})
        hint->setTextColor(theme.clrGreyText);
    factory.initBtnPg(*btnForgot);
    factory.initBtnPg(*btnPswHide);
    factory.initBtnPgDef(*btnLogin);
    const gfx::Rect f = scrl->frame();
    // Before the first layout origH_ is 0 and would flatten the form, hence the test. x and width
    // are kept as they are now; only the recorded top and height are restored.
    if (origH_ != 0) scrl->setFrame({f.x, origY_, f.width, origH_});
}

void LogSignInController::viewDidAppear(bool) {
    // From here until the screen leaves, scrollTo animates; outside that time it jumps.
    canAnimate_ = true;
    screenDidAppear();
    // Paired with the stop in viewWillDisappear.
    keyboard_.start(nullptr, [this] { hideKeyboard(); });
}

void LogSignInController::viewWillDisappear(bool) {
    canAnimate_ = false;
    keyboard_.stop();
    screenWillDisappear();
}

void LogSignInController::showLoginOrSignup() {
    const gfx::Rect login = edtLogin->frame();
    // The rows are worked out from the login field and its hint, which this method never moves, so
    // repeated calls do not make the form drift.
    const auto rows = logic_.rows({login.y, login.height, lblLoginFormat->frame().y});
    placeY(lblPsw.get(), rows.passwordLabelY);
    placeY(edtPsw.get(), rows.passwordY);
    placeY(btnPswHide.get(), rows.passwordY);
    placeY(lblPswFormat.get(), rows.passwordHintY);
    placeY(lblEmail.get(), rows.emailLabelY);
    placeY(edtEmail.get(), rows.emailY);
    placeY(btnForgot.get(), rows.buttonsY);
    placeY(btnLogin.get(), rows.buttonsY);
    for (ui::View* view : std::initializer_list<ui::View*>{lblLogin.get(), edtLogin.get()})
        show(view, rows.login);
    show(lblLoginFormat.get(), rows.loginHint);
    for (ui::View* view :
         std::initializer_list<ui::View*>{lblPsw.get(), edtPsw.get(), btnPswHide.get()})
        show(view, rows.password);
    show(lblPswFormat.get(), rows.passwordHint);
    show(lblEmail.get(), rows.email);
    show(edtEmail.get(), rows.email);
    show(btnForgot.get(), rows.forgot);
    show(btnLogin.get(), rows.main);
    lblAccDescr->setText(fnd::localized(rows.descriptionKey));
    btnLogin->setTitle(fnd::localized(rows.mainTitleKey), ui::StateNormal);
    btnForgot->setTitle(fnd::localized(rows.forgotTitleKey), ui::StateNormal);
    KVSegmentUtils::segmentUnderline(sgmAccount.get(), vAccountUnder.get());
    // The scrolled area ends 20 below the main button: with buttonsY 200 and a height of 40 it is
    // 260 high. Hiding the button does not change this.
    scrl->setContentSize({scrl->bounds().width, rows.buttonsY + btnLogin->frame().height + 20});
}

LogSignInLogic::Fields LogSignInController::typed() const {
    return {edtLogin->text(), edtPsw->text(), edtEmail->text()};
}

void LogSignInController::markChecked(const LogSignInLogic::Result& result) {
    // An empty optional means the field was not checked, and its label keeps the colour it has.
    if (result.login) KVServerInput::mark(*result.login, lblLogin.get(), ctx_.ui);
    if (result.password) KVServerInput::mark(*result.password, lblPsw.get(), ctx_.ui);
    if (result.email) KVServerInput::mark(*result.email, lblEmail.get(), ctx_.ui);
    if (result.outcome == LogSignInLogic::Outcome::BadInput) {
        KVServerInput::showInputErrorMessage();
        // The callers enter the busy state before the check, so rejected input has to leave it
        // here. hide also enables the buttons again.
        activity_.hide();
    }
}

void LogSignInController::newAccountAction() {
    if (updatingGUI_) return;
    logic_.setSegment(sgmAccount->selectedSegmentIndex());
    showLoginOrSignup();
}

void LogSignInController::loginAction() {
    // Enabled again by activity_.hide, since the button is one of its actions.
    btnLogin->setEnabled(false);
    // Busy first: a failure the logic reports at once leaves the busy state again.
    activity_.show();
    const auto result = logic_.login(typed());
    markChecked(result);
}

void LogSignInController::forgotLoginAction() {
    // Read before forgotLogin, which may change the form. From another form the tap is not
    // expected to send, so no busy state is entered; from the forgot form it is entered first, as
    // in loginAction.
    const bool sends = logic_.form() == LogSignInLogic::Form::Forgot;
    if (sends) activity_.show();
    const auto result = logic_.forgotLogin(edtEmail->text());
    // The tap only switched the form, so there are no checked fields to mark and a redraw is
    // enough.
    if (result.outcome == LogSignInLogic::Outcome::FormShown) {
        hideKeyboard();
        showLoginOrSignup();
        return;
    }
    markChecked(result);
}

void LogSignInController::hidePswAction() {
    updatingGUI_ = true;
    // Focus is dropped and taken again around the switch, so editing restarts in the new mode. The
    // password field thus ends up focused even if it was not before the tap.
    edtPsw->resignFirstResponder();
    edtPsw->setSecureTextEntry(!edtPsw->isSecureTextEntry());
    edtPsw->becomeFirstResponder();
    // The title shows what the next tap gives: "abc" while the password is hidden, "***" while it
    // can be read.
    btnPswHide->setTitle(edtPsw->isSecureTextEntry() ? "abc" : "***", ui::StateNormal);
    updatingGUI_ = false;
}

void LogSignInController::closeWithResult(std::int32_t result) {
    canAnimate_ = false;
    // The busy state ends before the base call, since the owner may take the screen away during
    // it.
    activity_.hide();
    // A pushed screen has no presenter: the base only tells the owner, which takes it away.
    KVMessageController::closeWithResult(result);
}

// Editing is always allowed; the method serves to scroll the field into view. The e-mail field
// scrolls by 120 only on segment 1, where it stands lower, and otherwise by 70 like the password.
// Tablets do not scroll.
bool LogSignInController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (ui::Device::isTablet()) return true;
    double offset = kPasswordOffset;
    if (&field == edtLogin.get()) offset = kLoginOffset;
    if (&field == edtEmail.get() && logic_.segment() == 1) offset = kNewEmailOffset;
    scrollTo(offset);
    return true;
}

bool LogSignInController::textFieldShouldReturn(ui::TextField&) {
    hideKeyboard();
    return true;
}

// Used by the Return key, the keyboard_ callback and the switch to another form, so each of them
// also brings the form back to the top.
void LogSignInController::hideKeyboard() {
    for (auto* field : {edtLogin.get(), edtPsw.get(), edtEmail.get()})
        if (field != nullptr) field->resignFirstResponder();
    scrollTo(0);
}

void LogSignInController::scrollTo(double offset) {
    if (scrl) scrl->setContentOffset({0, offset}, canAnimate_);
}
