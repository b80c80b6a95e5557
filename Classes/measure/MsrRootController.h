/*
 * Connects a grouped table to the measurement rules by implementing the table's data source and
 * delegate beside the screen, export and message callbacks. The rows, value texts, unit system and
 * edit state live in the logic object, which holds no reference to the table. A change made
 * through the logic therefore shows only once the controller refreshes the cells or reloads the
 * table. The table, headers and some buttons are held by shared ownership, the other controls by
 * plain pointers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVHKMsrScreen.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrRootLogic.h"
#include "Classes/ui/EditableTableViewCellDelegate.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class MsrInfoEditCell;
class TblGrpHdrView;
namespace ui {
class Button;
class Control;
class SegmentedControl;
class Switch;
class TableView;
}  // namespace ui

// The measurements screen (layout "TableViewGrouped"): the listed measurements with their last
// values and buttons to a new value, the chart and the pictures, the unit switch; the six
// calculators with the save-results switch; an edit mode that renames, hides and reorders the
// measurements; and the e-mail export of the measurement report.
class MsrRootController : public KVScreen,
                          public KVViewControllerProtocol,
                          public KVHKMsrScreen,
                          public KVExportDelegate,
                          public KVMessageDelegate,
                          public EditableTableViewCellDelegate,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
  public:
    // The logic member has no default constructor, so it must be built from this context in the
    // initialiser list. It loads its rows at once, but their value texts stay empty until the
    // latest values are loaded and converted.
    explicit MsrRootController(const KVScreenContext& context);

    // Read-only on purpose of the type: callers can look at the state but cannot change it behind
    // the table's back.
    const MsrRootLogic& logic() const { return logic_; }
    ui::TableView* table() const { return tbl.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;
    void hkShowNewMsr(int idn) override;
    bool kvExportFile(KVExportRequest& request) override;
    void kvMessageDidClose(KVMessageController& dialog) override {}
    std::int32_t cellShouldBeginEditing(EditableTableViewCell& cell, ui::TextField&) override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    // Two sections normally and one in edit mode, so switching the mode changes the section count
    // and calls for a reload of the whole table, not of single rows.
    int numberOfSections(ui::TableView& table) override { return logic_.numberOfSections(); }
    int numberOfRows(ui::TableView& table, int section) override;
    // The row after the last entry is the "more" row and has no value text. The logic's valueText
    // does not check its index, so isMoreRow has to be asked first.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canMoveRow(ui::TableView& table, const ui::IndexPath& path) override;
    void moveRow(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    bool shouldIndentWhileEditingRow(ui::TableView& table, const ui::IndexPath& path) override {
        return false;
    }
    // The logic ignores a move whose target lies outside the entries; a target let through here
    // must be a valid entry row, or the table and the logic would disagree on the order.
    ui::IndexPath targetIndexPathForMove(ui::TableView& table, const ui::IndexPath& from,
                                         const ui::IndexPath& to) override;

    void editSaveAction();
    void emailAction();

  private:
    void showBtnEditSave();
    void reload();
    int rowOfSender(const ui::Control& sender) const;
    void btnAddAction(const ui::Control& sender);
    void btnHistoryAction(const ui::Control& sender);
    void btnPicsAction(const ui::Control& sender);
    // Setting the unit system in the logic renews the texts of all rows but not the cells already
    // on screen.
    void sgmUnitAction();
    void swcRecordAction();
    std::shared_ptr<ui::TableViewCell> msrCell(ui::TableView& table, int row);
    std::shared_ptr<ui::TableViewCell> calcCell(ui::TableView& table, int row);
    std::shared_ptr<TblGrpHdrView> makeHeader(double width) const;
    double headerWidth() const;
    void colorRow(ui::TableViewCell& cell, int row) const;
    void keyboardWillShow(double height);
    void keyboardWillHide();

    // Declared before the views and the keyboard watch, so it is built before them and destroyed
    // after them.
    MsrRootLogic logic_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<TblGrpHdrView> viewMsrHdr_, viewClcHdr_;
    ui::SegmentedControl* sgmUnit_ = nullptr;
    ui::Switch* swcRecord_ = nullptr;
    std::shared_ptr<ui::Button> btnEmail_, btnEditSave_;
    ui::Button* btnBack_ = nullptr;
    // Does not keep the cell alive, so it must not be followed once the table has let the cell go.
    MsrInfoEditCell* pickedCell_ = nullptr;
    bool canAnimate_ = false;
    bool updatingGUI_ = false;
    KVKeptFrame keptFrame_;
    KVKeyboardWatch keyboard_;
};
