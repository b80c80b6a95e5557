#pragma once

#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/FavEditSaveBar.h"
#include "Classes/routines/FavGroupsLogic.h"
#include "Classes/ui/EditableTableViewCellDelegate.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class FavEditCell;
class NavBarTitleView;
namespace ui {
class Button;
class SegmentedControl;
class TableView;
}  // namespace ui

// The favourites groups screen of one side, on the layout "TableViewGrouped": group 0 and the
// group of all custom items above, the user groups below, which can be renamed, deleted and
// reordered in edit mode. A row opens the group's items, or while picking the group's item
// list on the picker. ExFavGroupsController and WkFavGroupsController give the side's bar and
// where a row leads.
template <class Side>
class FavGroupsController : public KVScreen,
                            public KVViewControllerProtocol,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public EditableTableViewCellDelegate {
  public:
    FavGroupsController(const KVScreenContext& context, bool picking, bool forEditing);
    ~FavGroupsController() override;

    FavGroupsLogic<Side>& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    ui::Button* btnEditSave() const { return editSaveBar_.editSave(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;
    bool navBeforeBack() override;

    void editSaveAction();
    void setEditing(bool editing, bool animated);
    // The routine bar's segments: the user's own or all routines in place of this screen.
    void switchViewAction(ui::SegmentedControl& control);

    // ---- Table
    int numberOfSections(ui::TableView& table) override { return 2; }
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool canMoveRow(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    void moveRow(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 44;
    }
    std::optional<double> heightForHeader(ui::TableView& table, int section) override {
        return 0.1;
    }
    std::optional<double> heightForFooter(ui::TableView& table, int section) override {
        return 0.1;
    }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    ui::IndexPath targetIndexPathForMove(ui::TableView& table, const ui::IndexPath& from,
                                         const ui::IndexPath& proposed) override;

    std::int32_t cellShouldBeginEditing(EditableTableViewCell& cell, ui::TextField& field) override;

  protected:
    // A row tapped outside picking, and while picking (the shared list already holds the
    // group's items).
    virtual void openGroup(std::int32_t groupIdn) = 0;
    virtual void openPickedGroup() = 0;
    // After Save when the screen was opened for editing.
    virtual void closeAfterSave() = 0;

  private:
    void setupNavigationItem();
    void showBtnEditSave();
    void rowBackground(ui::TableViewCell& cell, const ui::IndexPath& path);
    void keyboardWillShow(double height);
    void keyboardWillHide();
    void liftPickedRow();

    FavGroupsLogic<Side> logic_;
    std::shared_ptr<ui::TableView> tbl;
    FavEditSaveBar editSaveBar_;
    std::shared_ptr<NavBarTitleView> titleView_;
    std::vector<std::shared_ptr<ui::View>> secHdrs_, secFtrs_;
    EditableTableViewCell* pickedCell_ = nullptr;
    double kbdHeight_ = 0;
    double origY_ = 0, origH_ = 0;
    bool laidOut_ = false;
    bool editingOnLoad_;
    bool canAnimate_ = false;
    KVKeyboardWatch keyboard_;
};
