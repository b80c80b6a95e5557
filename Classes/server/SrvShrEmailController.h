/*
 * Declares the invitation form as a thin layer over SrvShrEmailLogic: the logic owns the values
 * and the request, the controller owns the controls, the activity display and the keyboard
 * handling. It is delegate to both its address field and its message view. The owner learns the
 * result through the message delegate of the base class and can then read the password choices
 * here. Frames recorded at the first layout pass let the form return to its normal shape after
 * editing.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/server/SrvShrEmailLogic.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/TextViewDelegate.h"

class KVPickerSession;
class TblGrpHdrView;
namespace ui {
class Button;
class ImageView;
class Label;
class ProgressView;
class ScrollView;
class Switch;
class TextField;
class TextView;
class View;
}  // namespace ui

// The share invitation (layout "SrvShrEmail"), presented over the server account: the friend's
// address, whether the share passwords go into the mail, a personal message, and Send, which
// has the server mail it. Closes with 0 (sent) or 1 (cancelled); the owner then reads the
// password choices. Its rules are SrvShrEmailLogic's.
class SrvShrEmailController : public KVMessageController,
                              public KVViewControllerProtocol,
                              public ui::TextFieldDelegate,
                              public ui::TextViewDelegate {
  public:
    SrvShrEmailController(const KVScreenContext& context, SrvShrEmailSetup setup);
    // Defined in the source file because picker_ holds a type that is only forward declared here,
    // and deleting it needs the full definition.
    ~SrvShrEmailController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    // Reads the logic, not the switch. Each switch change is saved as it happens, so the choice is
    // current even after Cancel.
    bool tellWkPsw() const { return logic_.tellWkPsw(); }
    bool tellMsPsw() const { return logic_.tellMsPsw(); }
    SrvShrEmailLogic& logic() { return logic_; }
    // These accessors lend plain pointers that the controller keeps owning; they are null until
    // the layout has bound its outlets.
    ui::TextField* emailField() const { return edtEmail.get(); }
    ui::TextView* messageView() const { return edtMsg.get(); }
    ui::Switch* wkSwitch() const { return swPswWk.get(); }
    ui::Switch* msSwitch() const { return swPswMs.get(); }
    ui::Button* sendButton() const { return btnSave.get(); }
    ui::Button* cancelButton() const { return btnCancel.get(); }
    ui::Button* closeKeyboardButton() const { return btnCloseKbd.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    // Tells the owner at once and goes 0.1 s later.
    void closeWithResult(std::int32_t result) override;

    // Saves the controls first, then either reports a bad address or starts the request; it does
    // not close the form itself.
    void submitAction();
    void cancelAction();
    void btnClearAction();
    // Unlike hideKeyboard alone, this also saves the controls.
    void btnReturnAction();
    void btnPickerCancelAction();
    void btnPickerOKAction();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    void showData();
    void saveControls();
    void hideKeyboard();
    void setBtnCloseKbdVisible(bool visible);
    void attachToKeyboard();
    void detachFromKeyboard();
    void keyboardDidShow(double height);
    void keyboardWillHide();

    // Declared before activity_, so it is built first and destroyed after it.
    SrvShrEmailLogic logic_;
    KVServerActivity activity_;
    KVKeyboardWatch keyboard_;
    // Null until the address field is edited for the first time.
    std::unique_ptr<KVPickerSession> picker_;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    // Goes from false to true once and is never reset, so a closed form cannot be used again.
    bool closing_ = false;
    // origH_ also serves as a flag: 0 means the first layout pass has not measured the form.
    double origY_ = 0, origH_ = 0;
    // The message view's resting frame; a width of 0 means it is not recorded yet.
    gfx::Rect frmMsgOrig_{};
    // Not owned. Set when address editing begins and null again once the keyboard is hidden.
    ui::TextField* pickedField_ = nullptr;

    std::shared_ptr<TblGrpHdrView> vTtlBgnd, vPswBgnd;
    std::shared_ptr<ui::Button> btnCancel, btnClear, btnCloseKbd, btnSave;
    std::shared_ptr<ui::Label> lblName, lblFrom, lblEmail, lblPsw, lblMsg, lblActivity;
    // What each password row stands for, beside its switch.
    std::shared_ptr<ui::Label> lblPswWk, lblPswMs;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtEmail;
    std::shared_ptr<ui::ImageView> imvPswWk, imvPswMs;
    std::shared_ptr<ui::Switch> swPswWk, swPswMs;
    std::shared_ptr<ui::TextView> edtMsg;
    std::shared_ptr<ui::ProgressView> progress;
};
