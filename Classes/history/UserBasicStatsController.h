#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/history/UserBasicStatsLogic.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class View;
}  // namespace ui

// The basic user data dialog (layout "UserBasicStats"): age, gender, body weight and height of
// the open user file's person, for a day (today unless set). OK is enabled only while the
// entries are valid and closes with 0 after storing them (UserBasicStatsLogic); Cancel, hidden
// when the opener does not allow it, closes with 1 and stores nothing.
class UserBasicStatsController : public KVMessageController, public ui::TextFieldDelegate {
  public:
    explicit UserBasicStatsController(const KVScreenContext& context);

    // Before the dialog is shown.
    void setCanCancel(bool canCancel) { canCancel_ = canCancel; }
    bool canCancel() const { return canCancel_; }
    // The day the entries are for; 0 (the default) is today.
    void setDtPerformed(double dt) { dtPerformed_ = dt; }
    double dtPerformed() const { return logic_ ? logic_->dtPerformed() : dtPerformed_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;

    // 0 stores valid entries (invalid ones close with 1 instead); any other result stores
    // nothing.
    void closeWithResult(std::int32_t result) override;
    // Checks the entries, marks the captions of invalid ones red and enables OK when all are
    // valid.
    bool validateInput();
    void showUnits();
    void hideKeyboard();
    void genderAction();
    void unitsAction();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    void schemeDidChange();
    void fillControls();
    UserBasicStatsLogic::Entries entries() const;
    std::vector<ui::TextField*> fields() const;
    void scrollTo(double offset);
    // The rows' scroll room: below them the room they go up by (always on a tablet's short
    // popover, on a phone while a field is edited).
    void fitScrollRoom();
    // On a phone while a field is edited: the rows go up by what the keyboard covers of the
    // field, and the prompt, which names a refused value's range, stays in sight with it.
    void placeForEditing();
    void keyboardWillShow(double height);
    // The bottom of the rows' last field.
    double rowsBottom() const;
    // The keyboard went: the rows and the prompt come back to their places.
    void keyboardWillHide();
    // The prompt's font steps down until its whole text fits the label's height.
    void fitPrompt();

    // The prompt the dialog opens with.
    std::string prompt_;
    bool canCancel_ = true;
    double dtPerformed_ = 0;
    bool canAnimate_ = false;
    bool updatingGUI_ = false;
    // On a phone while a field is edited: the room the rows go up by, the field, the
    // keyboard's height and the own frames of the prompt and of the panel behind it.
    double editRoom_ = 0;
    ui::TextField* editing_ = nullptr;
    double keyboardHeight_ = 0;
    std::optional<gfx::Rect> promptHome_, panelHome_;
    KVKeyboardWatch keyboard_;
    std::unique_ptr<UserBasicStatsLogic> logic_;

    std::shared_ptr<ui::View> vTtlBgnd, vEntryBgnd;
    std::shared_ptr<ui::Label> lblName, lblPrompt, lblAgeCap, lblWgtCap, lblHeightCap,
        lblHeightMUnit, lblHeightCmUnit;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtAge, edtWgt, edtHeightM, edtHeightCm;
    std::shared_ptr<ui::SegmentedControl> sgmGender, sgmWgtUnit;
};
