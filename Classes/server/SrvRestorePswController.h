/*
 * Declares a dialog that treats its two password blocks as one array of control groups, so a
 * single set of handlers serves both by index. The questions and answers live in a RestorePswLogic
 * owned by value, and the controls only mirror it. An owner sets onClose, presents the dialog and
 * reads logic() once the handler is called.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/RestorePswLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class ScrollView;
class Switch;
class TextField;
}  // namespace ui

// The dialog that asks for the passwords behind which a friend shares the workout log and the
// measurements before the friend's backup is restored. Presented; reports through onClose once
// dismissed, with the answers in logic().
class SrvRestorePswController : public KVScreen,
                                public KVViewControllerProtocol,
                                public ui::TextFieldDelegate {
  public:
    SrvRestorePswController(const KVScreenContext& context, RestorePswLogic question);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // part indexes features_ unchecked and must be 0 or 1.
    void featureAction(int part);
    void pswHideAction(int part);
    void closeWithResult(int result);

    // The reference is valid only as long as the controller, so an owner that needs the answers
    // longer must copy them.
    const RestorePswLogic& logic() const { return logic_; }
    // May stay empty. It is given the controller itself, after the dismissal.
    std::function<void(SrvRestorePswController&)> onClose;

  private:
    // The controls of one block, filled in by layoutOutlets and not usable before the layout is
    // loaded.
    struct Feature {
        std::shared_ptr<ui::Label> name;
        std::shared_ptr<ui::Switch> sw;
        std::shared_ptr<ui::Label> swLabel;
        std::shared_ptr<ui::TextField> psw;
        std::shared_ptr<ui::Button> hide;
    };
    void showFeature(int part, const RestorePswLogic::Block& block);
    void hideKeyboard();

    RestorePswLogic logic_;
    // True only while showFeature writes to the controls.
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    // Set by the first layout pass and never cleared, so the initial styling happens once.
    bool laidOut_ = false;
    std::array<Feature, 2> features_;

    std::shared_ptr<TblGrpHdrView> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblDescr;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
};
