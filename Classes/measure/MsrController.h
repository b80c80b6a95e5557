#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrEntryLogic.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class KVPickerSession;
class TblGrpHdrView;
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class WebView;
}  // namespace ui

// The entry of one measurement value for a date (layouts "MsrWeight", "MsrHeight", "MsrDouble"
// and "MsrSingle"): the value fields in the unit system, the date on the shared date picker
// (Move and Duplicate for a logged value), the health-store mark and a tip page. Save writes
// and leaves; an implausible value marks its fields and stays; a field emptied or 0 over a
// stored value deletes it only once the person confirms.
class MsrController : public KVScreen,
                      public KVViewControllerProtocol,
                      public ui::TextFieldDelegate,
                      public QZAlertManageDelegate {
  public:
    // `msrSys` 0 imperial, 1 metric, 4 no unit; `dtPerformed` 0 for a new value of today.
    MsrController(const KVScreenContext& context, int idn, int msrSys, double dtPerformed);
    ~MsrController() override;

    const MsrEntryLogic& logic() const { return logic_; }
    ui::TextField* textField1() const;
    ui::TextField* textField2() const;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    void save();
    void alertView(QZAlertManage& alert, std::int64_t buttonIndex) override;

  private:
    void editDidChange();
    void parseCurData();
    void showDate();
    void showSrc();
    void pickDate();
    void dtpDateChangedAction();
    void btnPickerOKAction();
    void btnPickerCancelAction();
    void btnPickerDuplicateAction();
    void endPicking();
    // Asks before a save or move that deletes a stored value; true when it asked.
    bool askBeforeDeleting(bool move);
    void startSave();
    void runSave(bool move);
    void markFields(const MsrEntryLogic::Marks& marks);
    void closeKeyboard();
    std::string dateText(double date) const;

    MsrEntryLogic logic_;
    std::unique_ptr<KVPickerSession> picker_;
    ui::TextField* pickedField_ = nullptr;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    bool saving_ = false;
    KVKeptFrame keptFrame_;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblDate, lblWeightCap, lblWeightUnit, lblHeightCap, lblHeightMUnit,
        lblHeightCmUnit, lblLeftCap, lblLeftUnit, lblRightCap, lblRightUnit, lblSizeCap,
        lblSizeUnit;
    std::shared_ptr<ui::TextField> edtDate, edtWgt, edtHeightM, edtHeightCm, edtLeft, edtRight,
        edtSize;
    std::shared_ptr<ui::ImageView> imvSrc;
    std::shared_ptr<ui::Button> btnCloseKbd;
    std::shared_ptr<TblGrpHdrView> vTipBgnd;
    std::shared_ptr<ui::WebView> webView;
};
