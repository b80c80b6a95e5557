/*
 * Declares the table screen for a list of backups, which serves as its own data source and
 * delegate. The table callbacks work on sorted_, while raw_ carries the deletion marks and
 * restores the rows if the deletion is refused. The segmented control enters through sortAction,
 * the bar button through editSaveAction, which only flips the state and leaves the work to
 * setEditing.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/server/BackupListing.h"
#include "Classes/server/KVServerActivity.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
class ProgressView;
class SegmentedControl;
class TableView;
}  // namespace ui
class NavBarTitleView;
class TblGrpHdrView;

// The backups of a list, sorted by file, name or date; a row opens the restore of its backup,
// and own backups are deleted in editing mode (sent when editing ends with Save).
class RestoreListController : public KVScreen,
                              public KVViewControllerProtocol,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
  public:
    RestoreListController(const KVScreenContext& context, BackupListing::Backups backups,
                          bool myFiles, BackupListing::Sharing sharing);
    ~RestoreListController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Passing false submits the marked rows, so it is no way to cancel; leaving the screen without
    // this call sends nothing.
    void setEditing(bool editing);
    bool isEditing() const { return editing_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

    void sortAction();
    void editSaveAction();
    // The rows as displayed: in the chosen order and without those removed while editing.
    const BackupListing::Backups& rows() const { return sorted_; }
    bool myFiles() const { return myFiles_; }
    const BackupListing::Sharing& sharing() const { return sharing_; }
    // Null until the layout has assigned the table.
    ui::TableView* table() const { return tbl.get(); }

  private:
    void sort();
    void showBtnEditSave();

    BackupListing listing_;
    KVServerActivity activity_;
    // Must stay declared before sorted_, which is copied from it during construction. Entries are
    // not erased from it, so it can bring removed rows back.
    BackupListing::Backups raw_;
    // Holds the same backup objects as raw_, not copies, so a tag set through one list is seen
    // through the other.
    BackupListing::Backups sorted_;
    bool myFiles_;
    BackupListing::Sharing sharing_;
    // True only while viewDidLoad selects the first segment and sorts.
    bool updatingGUI_ = false;
    bool laidOut_ = false;
    // Changed only by setEditing, which keeps it in step with the table and the bar button.
    bool editing_ = false;

    std::shared_ptr<ui::Button> btnEditSave_;
    // The navigation bar's title view, whose back button reads as Cancel while editing.
    NavBarTitleView* titleView_ = nullptr;
    std::shared_ptr<TblGrpHdrView> vHdrBgnd;
    std::shared_ptr<ui::SegmentedControl> sgmSort;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::Label> lblProgress;
    std::shared_ptr<ui::ProgressView> progressView;
};
