#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/SchEditLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class SchSelectWkController;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class Switch;
class TableView;
class TextField;
class View;
}  // namespace ui

// The schedule editor: the type and length header, one row per day with up to four session
// switches, and Save. It edits a copy; its rules are in SchEditLogic.
class SchEditController : public KVScreen,
                          public KVViewControllerProtocol,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::TextFieldDelegate,
                          public QZAlertManageDelegate {
  public:
    SchEditController(const KVScreenContext& context, const Schedule& schedule,
                      bool showManyRoutinesTip);
    ~SchEditController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }

    SchEditLogic& logic() { return logic_; }
    bool showManyRoutinesTip() const { return showManyRoutinesTip_; }
    ui::TableView* table() const { return tbl_.get(); }
    ui::TextField* lengthField() const { return edtLength_.get(); }
    ui::SegmentedControl* typeSegments() const { return sgmType_.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void saveAction();
    void typeAction();
    void typeInfoAction();
    // The keyboard bar's buttons: OK applies the typed length, Cancel keeps the schedule's.
    void okAction();
    void cancelAction();
    void dayOnOffAction(ui::Switch& sender);
    void dayInfoAction(ui::Control& sender);
    // Says why a typed length is refused; the schedule keeps its own.
    void tellRefusal(const std::string& refusal);
    // Shows the type and length.
    void showEdits();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canMoveRow(ui::TableView& table, const ui::IndexPath& path) override { return true; }
    void moveRow(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override {
        return ui::TableViewCell::EditingStyle::None;
    }
    bool shouldIndentWhileEditingRow(ui::TableView& table, const ui::IndexPath& path) override {
        return false;
    }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;

  private:
    // The day row of a control inside a cell; nullopt outside the table.
    std::optional<int> rowOf(ui::View& control) const;
    void openPicker(int row, int sesNum);
    void refreshDayNames();
    double dayNameWidth() const;
    // Hides the keyboard bar and the keyboard; a typed length is applied as the edit ends.
    void hideKeyboardAndBar();

    SchEditLogic logic_;
    bool showManyRoutinesTip_;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    std::shared_ptr<ui::TableView> tbl_;
    std::shared_ptr<ui::View> viewHdr_;
    std::shared_ptr<ui::SegmentedControl> sgmType_;
    std::shared_ptr<ui::View> vTypeInd_;
    std::shared_ptr<ui::Button> btnTypeInfo_;
    std::shared_ptr<ui::Label> lblLengthCap_;
    std::shared_ptr<ui::TextField> edtLength_;
    // The session whose off sheet is open.
    int selectedRow_ = -1;
    int selectedSessionNum_ = 0;
    ui::Switch* selectedSwitch_ = nullptr;
};
