/*
 * Declares a modal form that is at once the delegate of its text fields and both data source and
 * delegate of the colour picker. The controls are bound through layoutOutlets, filled when the
 * view loads and read back in closeWithResult. The flags and frames kept here let picker, keyboard
 * and scrolling take turns without disturbing each other.
 */
#pragma once

#include <memory>
#include <vector>

#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

class KVUserInfo;
class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class TextView;
class View;
}  // namespace ui

// The modal editor of a user file's person data: names, age, gender, phone, e-mail, notes and
// colour label. OK writes them into the record, the preferences and the file's own profile
// measurements; Cancel keeps the record and gives back the slot of a file made just now.
class UserPTEditController : public KVMessageController,
                             public ui::TextFieldDelegate,
                             public ui::PickerViewDataSource,
                             public ui::PickerViewDelegate {
  public:
    // Rows 0 to 7 of the picker; the row number is also the colour stored in the record and the
    // number in the picture's name.
    static constexpr int kLabels = 8;

    // userInfo may be null: the form then comes up blank and OK writes nothing.
    UserPTEditController(const KVScreenContext& context, std::shared_ptr<KVUserInfo> userInfo,
                         bool canHide, bool forNew);

    const std::shared_ptr<KVUserInfo>& userInfo() const { return userInfo_; }
    bool canHide() const { return canHide_; }
    bool forNew() const { return forNew_; }
    // The colour picked so far, which may differ from the record's until OK.
    int color() const { return color_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void schemeDidChange();

    // 0 saves and other values discard. A refused age leaves the form open, so a call does not
    // always close it.
    void closeWithResult(std::int32_t result) override;
    void lableAction();
    void genderAction();
    void btnPickerOKAction();
    void hideKeyboard();
    void restoreViewPosition();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override { return kLabels; }
    std::shared_ptr<gfx::Image> imageForRow(ui::PickerView& picker, int row,
                                            int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView& picker, int component) override {
        return 45;
    }
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    ui::TextField* edtFName() const { return edtFName_; }
    ui::TextField* edtLName() const { return edtLName_; }
    ui::TextField* edtAgeField() const { return edtAge.get(); }
    ui::TextField* edtEmailField() const { return edtEmail.get(); }
    ui::TextField* edtPhoneField() const { return edtPhone.get(); }
    ui::TextView* notes() const { return txtNotes.get(); }
    ui::ScrollView* scroll() const { return scrl.get(); }
    ui::SegmentedControl* gender() const { return sgmGender.get(); }

  private:
    void showColor();
    KVPickers::Popup barPopup(int inputType, const std::string& cancel) const;
    void scrollTo(double offset);
    void keyboardDidShow(double keyboardHeight);
    void keyboardWillHide();

    // The same object as in the data's slot, not a copy, so writing to it changes the file;
    // cancelling a new file finds the slot by this pointer.
    std::shared_ptr<KVUserInfo> userInfo_;
    bool canHide_;
    bool forNew_;
    // Must stay declared after userInfo_, from which the constructor sets it.
    int color_ = 0;
    // True while code, not the user, moves the picker.
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    // Not owned; null while neither a text field is being edited nor its end is pending.
    ui::TextField* pickedField_ = nullptr;
    gfx::Rect rctBtnOK_{215, 215, 100, 37};
    // Ends at -170 + 165 = -5, so a button placed here lies wholly left of the visible area.
    gfx::Rect rctBtnOff_{-170, 215, 165, 37};
    double origY_ = 0;
    // 0 until the first layout has recorded the frames.
    double origH_ = 0;
    gfx::Rect frmNotesOrig_;
    KVKeyboardWatch keyboard_;

    // These four point into the controls owned below and are null until viewDidLoad assigns them
    // by language.
    ui::TextField* edtFName_ = nullptr;
    ui::TextField* edtLName_ = nullptr;
    ui::Label* lblFName_ = nullptr;
    ui::Label* lblLName_ = nullptr;
    std::shared_ptr<TblGrpHdrView> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblName1, lblName2, lblPhone, lblEmail;
    std::shared_ptr<ui::Button> btnCancel, btnSave, btnLabel;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtName1, edtName2, edtAge, edtPhone, edtEmail;
    std::shared_ptr<ui::SegmentedControl> sgmGender;
    std::shared_ptr<ui::View> vGenderUnder;
    std::shared_ptr<ui::TextView> txtNotes;
};
