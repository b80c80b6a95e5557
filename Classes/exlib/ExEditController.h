#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/exlib/ExEditLogic.h"
#include "Classes/exlib/ExEditNavBar.h"
#include "Classes/exlib/ExEditTableSource.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/TextViewDelegate.h"
#include "Platform/ui/WebViewDelegate.h"

class ExPicVerbs;
class KVPickerSession;
class PopSegmentsController;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TableView;
class TextField;
class TextView;
class View;
class WebView;
}  // namespace ui

// The exercise editor: creates a custom exercise, edits one, or finishes a copy of another. It
// works on the application's current exercise; its rules are ExEditLogic's, and this screen
// holds the views, the shared picker and the keyboard and forwards what the person does.
// Pushed by the exercise list, pushed into the exercise picker (combined), or presented over
// another screen (popped up), whose owner hears kvMessageDidClose with result 0.
class ExEditController : public KVMessageController,
                         public std::enable_shared_from_this<ExEditController>,
                         public KVViewControllerProtocol,
                         public KVMessageDelegate,
                         public QZAlertManageDelegate,
                         public ui::TextFieldDelegate,
                         public ui::TextViewDelegate,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate,
                         public ui::WebViewDelegate {
  public:
    // Alert tags.
    enum AlertTag : std::int64_t {
        kTagDelete = 1,
        kTagChangeType = 2,
        kTagDeletePic = 3,
        kTagDeleteMvi = 4
    };

    // `cmbInd`: the picker's source index when combined, else -1.
    ExEditController(const KVScreenContext& context, bool combined, int cmbInd, bool popedUp);
    ~ExEditController() override;

    ExEditLogic& logic() { return logic_; }
    std::int32_t srcExId() const { return logic_.srcExId; }
    void setSrcExId(std::int32_t idn) { logic_.srcExId = idn; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- Actions
    void backAction();
    void cancelAction();
    // Saves; also called by every change that is kept at once.
    void okAction();
    void doneAction();
    void closeAction();
    void deleteAction();
    void changeFav();
    void exTypeWillChange();
    void exTypeDidChange(int segment);
    void btnMuscleTouchUpAction();
    void infoAction();

    // ---- Delegates
    void kvMessageDidClose(KVMessageController& dialog) override;
    void alertView(QZAlertManage& alert, std::int64_t buttonIndex) override;
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    // ---- Logged values (segment 2) and MET activities (segment 3)
    // The option dialog of the value's row: weight per side, body-weight share, time format.
    void optionAction(std::int32_t bit);
    // The add row: the MET activity chooser; its information button: what the MET values do.
    void metAddChooser();
    void metInfoAction();
    // "mvis:" of the pictures page: the video link dialog, when the network is reachable.
    void mvisAction();
    // "camera:" and "pics:": the image picker; a picked picture is added 0.1 s later.
    void picsAction(bool camera);
    ExEditTableSource& tableSource() { return tableSource_; }
    const std::vector<ExLogValsLogic::Row>& logVals() const { return tableSource_.logVals(); }
    const ExMetsFlat& exMetsFlat() const { return tableSource_.exMetsFlat(); }
    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;

    // ---- What tests read
    ui::TextField* nameField() const { return edtName.get(); }
    ui::TextView* instructions() const { return txtInstr.get(); }
    ui::SegmentedControl* infoSegments() const { return sgmInfo.get(); }
    ui::Button* favButton() const { return navBar_.fav(); }
    ui::Button* rightButton() const { return navBar_.right(); }
    ui::Button* backButton() const { return navBar_.back(); }
    ui::WebView* picturesPage() const { return webPics.get(); }
    ui::TableView* valuesTable() const { return tbl1.get(); }
    ExEditLogic::Field pickedField() const { return pickedField_; }

  private:
    void showData();
    void showHtml();
    void showBtnFav();
    void applyVisibility();
    void setTopViewsHidden(bool hidden);
    void setMiddleViewsHidden(bool hidden);
    void setInstrHidden(bool hidden);
    // Whether every choice of the language fits a field that wide at the small captions' size.
    bool choicesFit(double fieldWidth) const;
    // Spreads the difficulty, kind and equipment columns over the window's width, in one row
    // where their choices fit, else in two.
    void layoutFieldRow();
    void layoutViewsForExType();
    void showCaloriesBtn();
    void setOkCancelVisible(bool visible);
    void hideKeyboard();
    void hideKeyboardAndPicker();
    void dimPickedControls();
    void showPicker(ExEditLogic::Field field, std::shared_ptr<ui::TextField> textField);
    void schemeDidChange() override;
    void attachToKeyboard();
    void detachFromKeyboard();
    void keyboardDidShow(double height);
    void keyboardDidHide();
    void scrollTo(double y);
    bool save();
    std::string typedName() const;
    std::string typedDescr() const;
    void alertChangeExType();
    std::string text(const std::string& key) const;

    ExEditLogic logic_;
    bool updatingGUI_ = false;
    ExEditTableSource tableSource_;
    ExEditNavBar navBar_;
    bool canAnimate_ = false;
    double origY_ = 0, origH_ = 0;
    ExEditLogic::Field pickedField_ = ExEditLogic::Field::None;
    ui::View* pickedControl_ = nullptr;
    std::vector<std::string> ssPickerStrings_;
    std::unique_ptr<KVPickerSession> picker_;
    KVKeyboardWatch keyboard_;
    std::shared_ptr<PopSegmentsController> popSegments_;
    int selectedMvi_ = 0;
    int selectedPic_ = 0;
    std::unique_ptr<ExPicVerbs> picVerbs_;
    // On a tablet in a popover from the top or the bottom middle; on a phone modally.
    void presentChildDialog(const std::shared_ptr<ui::ViewController>& dialog, bool fromTop);
    int segment() const;

    std::shared_ptr<ui::View> vTtlBgnd, lblInstrFrame;
    std::shared_ptr<ui::Label> lblName, lblMuscleTag, lblMuscle, lblNameTag, lblDifTag, lblIsoTag,
        lblEquipTag;
    std::shared_ptr<ui::Button> btnSave, btnMuscle;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmExType, sgmInfo;
    std::shared_ptr<ui::TextField> edtName, edtDif, edtIso, edtEquip;
    std::shared_ptr<ui::TextView> txtInstr;
    std::shared_ptr<ui::WebView> webPics;
    std::shared_ptr<ui::TableView> tbl1;
};
