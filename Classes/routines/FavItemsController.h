#pragma once

#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/FavEditSaveBar.h"
#include "Classes/routines/FavItemsLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class NavBarTitleView;
namespace ui {
class Button;
class SegmentedControl;
class TableView;
class WebView;
}  // namespace ui

// The screen of one favourites group's items on the layout "TableView": the items in group
// order, reordered and removed in edit mode and stored on Save, and an information page in
// place of the table when the group is empty as the screen is first laid out.
// ExFavoritesController and WkFavoritesController give the side's bar, rows and actions.
template <class Side>
class FavItemsController : public KVScreen,
                           public KVViewControllerProtocol,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    explicit FavItemsController(const KVScreenContext& context);

    FavItemsLogic<Side>& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    ui::Button* btnEditSave() const { return editSaveBar_.editSave(); }
    // The information page shown for an empty group, or null.
    ui::WebView* infoPage() const { return infoPage_.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    void editSaveAction();
    void setEditing(bool editing, bool animated);
    // The routine bar's segments: the user's own or all routines in place of this screen.
    void switchViewAction(ui::SegmentedControl& control);

    // ---- Table
    int numberOfRows(ui::TableView& table, int section) override { return logic_.rows(); }
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override {
        return logic_.canEdit();
    }
    bool canMoveRow(ui::TableView& table, const ui::IndexPath& path) override {
        return logic_.canEdit();
    }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    void moveRow(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;

  protected:
    // The list and table are rebuilt; lets the side reload what it depends on first.
    void reloadList();
    void rowBackground(ui::TableViewCell& cell, int row);

    FavItemsLogic<Side> logic_;
    std::shared_ptr<ui::TableView> tbl;

  private:
    void setupNavigationItem();
    void showBtnEditSave();
    void showEmptyGroupPage();

    FavEditSaveBar editSaveBar_;
    std::shared_ptr<NavBarTitleView> titleView_;
    std::shared_ptr<ui::View> vExNameBgnd_;
    std::shared_ptr<ui::WebView> infoPage_;
    double origY_ = 0, origH_ = 0;
    bool laidOut_ = false;
};
