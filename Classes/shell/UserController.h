#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/entities/KVPhoneFormatter.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/ImagePickerControllerDelegate.h"
#include "Platform/ui/MailComposeDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class KVUserInfo;
class NavBarTitleView;
class TblGrpHdrView;
namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImagePickerController;
class ImageView;
class Label;
class PopoverController;
class ScrollView;
class SegmentedControl;
class TextField;
class TextView;
}  // namespace ui

// The properties of one user file: name, age and gender changed in place, the phone number and
// e-mail address to call and write to, the notes, the colour scheme and background (a built-in
// one or the user's own picture), and opening and deleting the file. While it shows, the screen
// is drawn in the shown file's scheme and background; the open file's come back when it goes.
class UserController : public KVScreen,
                       public KVViewControllerProtocol,
                       public ui::TextFieldDelegate,
                       public QZAlertManageDelegate,
                       public ui::ImagePickerControllerDelegate,
                       public ui::MailComposeDelegate {
  public:
    static constexpr int kDeleteTag = 1;
    static constexpr int kCallTag = 5;

    UserController(const KVScreenContext& context, int fileId);
    ~UserController() override;

    int fileId() const { return fileId_; }
    bool canOpenDelete() const { return canOpenDelete_; }
    // Read when the view loads.
    void setCanOpenDelete(bool can) { canOpenDelete_ = can; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    // Fills every control from the file's record.
    void showUser();
    // Makes the shown file the open one.
    void switchToUserFile();

    void editAction();
    void genderAction();
    void themeChangeAction();
    void bgndTypeAction();
    void btnBgndAction();
    void edtChangedAction();
    void userOpenAction();
    void userDeleteAction();
    void userPhoneAction();
    void userEmailAction();
    void btnPickerOKAction();

    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;
    void imagePickerController(ui::ImagePickerController& picker,
                               const ui::PickedMedia& media) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void popoverControllerDidDismissPopover();
    void mailComposeController(ui::MailComposeViewController& controller,
                               ui::MailComposeResult result, const std::string& error) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    ui::TextField* edtUserNameField() const { return edtUserName.get(); }
    ui::TextField* edtAgeField() const { return edtAge.get(); }
    ui::SegmentedControl* gender() const { return sgmGender.get(); }
    ui::SegmentedControl* theme() const { return sgmTheme.get(); }
    ui::SegmentedControl* bgnd() const { return sgmBgnd.get(); }
    ui::Button* phone() const { return btnPhone.get(); }
    ui::Button* email() const { return btnEmail.get(); }
    ui::Button* open() const { return btnUserOpen.get(); }
    ui::Button* remove() const { return btnUserDelete.get(); }
    ui::Button* change() const { return btnBgnd.get(); }
    TblGrpHdrView* themeBgnd() const { return vThemeBgnd.get(); }
    ui::ImagePickerController* imagePicker() const { return imagePickerController_.get(); }

  private:
    // Widens the age caption to its text, moving the rest of its row.
    void fitAgeCaption();
    std::shared_ptr<KVUserInfo> user() const;
    bool userEnabled() const;
    bool showsOpenFile() const;
    void openCustBgnd();
    void selectCustBgnd();
    void addCustPic();
    void dismissPicker();
    void hideKeyboard();
    void keyboardWillHide();

    int fileId_;
    bool canOpenDelete_ = true;
    bool dirty_ = false;
    bool updatingGUI_ = false;
    bool switchingBgndType_ = false;
    bool canAnimate_ = false;
    // Set while the open file's theme comes back as the screen leaves.
    bool leaving_ = false;
    ui::TextField* pickedField_ = nullptr;
    std::shared_ptr<ui::ImagePickerController> imagePickerController_;
    std::unique_ptr<ui::PopoverController> popover_;
    std::shared_ptr<gfx::Image> newCustPic_;
    KVPhoneFormatter phfmt_;
    gfx::Rect rctBtnOK_{215, 215, 100, 37};
    gfx::Rect rctBtnOff_{-170, 215, 165, 37};
    KVKeptFrame keptFrame_;
    std::vector<fnd::NotificationCenter::Token> observers_;
    std::shared_ptr<NavBarTitleView> titleView_;
    std::shared_ptr<ui::Button> btnAdd_;
    fnd::Lifetime lifetime_;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblUserCap, lblUser, lblAgeCap, lblAge, lblGender, lblHLine2,
        lblThemeCap, lblBgndCap;
    std::shared_ptr<ui::ImageView> imvLabel;
    std::shared_ptr<ui::TextField> edtUserName, edtAge;
    std::shared_ptr<ui::SegmentedControl> sgmGender, sgmTheme, sgmBgnd;
    std::shared_ptr<ui::Button> btnPhone, btnEmail, btnBgnd, btnUserOpen, btnUserDelete;
    std::shared_ptr<ui::TextView> txtNotes;
    std::shared_ptr<TblGrpHdrView> vThemeBgnd;
};
