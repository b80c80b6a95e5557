/*
 * Declares the screen that joins the sign-in form's controls to LogSignInLogic. typed() hands the
 * form's texts over as the Fields value the logic takes, and markChecked() takes the Result the
 * logic gives back for each attempt. Requests, replies and row positions belong to the logic,
 * while this class holds the controls, the keyboard watch and the activity display.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/server/LogSignInLogic.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
// Forward declarations are enough, because this header handles these types only through pointers
// and references. Code that calls into a control must include that control's own header.
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class View;
}  // namespace ui

// The sign-in screen before every feature of the vendor's server: sign in, register, or have a
// forgotten login e-mailed. Pushed by the application, which hears its result (0 signed in, 1
// the server could not be reached) and takes it away.
class LogSignInController : public KVMessageController,
                            public KVViewControllerProtocol,
                            public ui::TextFieldDelegate {
  public:
    explicit LogSignInController(const KVScreenContext& context);
    ~LogSignInController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void closeWithResult(std::int32_t result) override;

    void newAccountAction();
    void loginAction();
    void forgotLoginAction();
    void hidePswAction();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // The reference points into this screen, so it must not be used once the screen has been
    // released.
    LogSignInLogic& logic() { return logic_; }
    // These are borrowed pointers: the screen keeps its share of ownership, and they are null
    // until the outlets are filled.
    ui::TextField* loginField() const { return edtLogin.get(); }
    ui::TextField* passwordField() const { return edtPsw.get(); }
    ui::TextField* emailField() const { return edtEmail.get(); }

  private:
    void showLoginOrSignup();
    // When the login fails its check, LogSignInLogic::login() leaves the password and e-mail
    // verdicts unset, so test for a value before reading them.
    void markChecked(const LogSignInLogic::Result& result);
    LogSignInLogic::Fields typed() const;
    void hideKeyboard();
    void scrollTo(double offset);

    // Members are destroyed in reverse order, so keyboard_ and activity_ go before logic_.
    LogSignInLogic logic_;
    KVServerActivity activity_;
    KVKeyboardWatch keyboard_;
    bool canAnimate_ = false;
    bool updatingGUI_ = false;
    double origY_ = 0;
    double origH_ = 0;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmAccount;
    std::shared_ptr<ui::View> vAccountUnder;
    std::shared_ptr<ui::Label> lblLogin, lblPsw, lblEmail, lblLoginFormat, lblPswFormat,
        lblAccDescr;
    std::shared_ptr<ui::TextField> edtLogin, edtPsw, edtEmail;
    std::shared_ptr<ui::Button> btnForgot, btnLogin, btnPswHide;
};
