/*
 * Declares the account screen, which keeps the controls and the display state, while the account
 * itself lives in its SrvAccountLogic member. The public actions are the handlers behind the
 * buttons, switches and segments, and they can also be called directly. Data flows from the logic
 * into the controls through the private show and enable methods. The outlets are null until the
 * layout is loaded, so the actions need a loaded view.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/server/SrvAccountLogic.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class NavBarTitleView;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class Switch;
class TextField;
class View;
}  // namespace ui

// The signed-in user's account on the vendor's server (layout "SrvAccount"): "Show" reads it,
// Edit and Save replace the login, password, address and the sharing of the training log and
// the measurements with their share passwords, the login button logs out, and the invitation
// button presents the share invitation. Its rules are SrvAccountLogic's.
class SrvAccountController : public KVScreen,
                             public KVViewControllerProtocol,
                             public KVMessageDelegate,
                             public ui::TextFieldDelegate {
  public:
    explicit SrvAccountController(const KVScreenContext& context);
    ~SrvAccountController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;

    void logInAction();
    void logOutAction();
    void editSaveAction();
    void hidePswAction();
    void hideSharePswAction();
    void shareOnAction();
    void shareDtlAction();
    void shareDtlOnAction();
    void shareInfoAction();
    void emailAction();

    void kvMessageDidClose(KVMessageController& dialog) override;
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // Gives full access to the state. Changes made this way do not refresh the controls, apart
    // from what the logic's callbacks bring about.
    SrvAccountLogic& logic() { return logic_; }
    // The screen keeps ownership of the returned views, so the pointers are valid only as long as
    // it lives.
    ui::Button* editSaveButton() const { return btnEditSave_.get(); }
    ui::Label* newAccountLabel() const { return lblNewAccountOK.get(); }

  private:
    void showBtnEditSave();
    void showShareDtl();
    void enableControls();
    void enableEdit(ui::TextField& field, bool editable);
    void textFieldSetTextColor(ui::TextField& field, const gfx::Color& color);
    void toggleHidePswForEdt(ui::TextField& field, ui::Button& button);
    void showActivity();
    void hideActivity();
    void hideKeyboard();
    void loaded();
    void saved(const SrvAccountLogic::Fields& fields);
    SrvAccountLogic::Fields typed() const;
    ui::View* viewNamed(const std::string& name) const;

    SrvAccountLogic logic_;
    KVServerActivity activity_;
    KVKeyboardWatch keyboard_;
    std::shared_ptr<ui::Button> btnEditSave_;
    // Not owned here; it points into the navigation item set up in the constructor.
    NavBarTitleView* titleView_ = nullptr;
    // Zero while the share password field is not observed.
    fnd::NotificationCenter::Token pswObservation_ = 0;
    gfx::Color clrEnabledEdt_;
    // Raised while code writes to the controls. Handlers of events that such writes could also
    // trigger must check it first.
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    // Position and height of the scroll view at the first layout; a height of 0 means not measured
    // yet.
    double origY_ = 0, origH_ = 0;

    // Filled through layoutOutlets(), whose names must stay in step with these members.
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::View> vDark1, vLight1, vDark2, vLight2;
    std::shared_ptr<ui::Button> btnLogout, btnLogin, btnPswHide, btnShareInfo, btnEmail,
        btnShareDetailPswHide;
    std::shared_ptr<ui::Label> lblLogin, lblLoginFormat, lblPsw, lblPswFormat, lblEmail, lblShare,
        lblShareOn, lblShareInfo, lblShareDetail, lblShareDetailOn, lblShareDetailPsw,
        lblNewAccountOK;
    std::shared_ptr<ui::TextField> edtLogin, edtPsw, edtEmail, edtShareDetailPsw;
    std::shared_ptr<ui::Switch> swShare, swShareDetail;
    std::shared_ptr<ui::SegmentedControl> sgmShare;
};
