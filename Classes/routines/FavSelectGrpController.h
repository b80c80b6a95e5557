#pragma once

#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/FavGroupChoice.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class NavBarTitleView;
namespace ui {
class Button;
class Control;
class Switch;
class TableView;
class TextField;
}  // namespace ui

// The chooser of the favourites groups of the current item, on the layout "TableViewGrouped":
// one switch per group, a row that names a new group, Remove and the groups editor in the
// header, Back that stores nothing and Save. ExFavSelectGrpController and
// WkFavSelectGrpController give the side's header and what follows Save.
template <class Side>
class FavSelectGrpController : public KVScreen,
                               public KVViewControllerProtocol,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate {
  public:
    explicit FavSelectGrpController(const KVScreenContext& context);
    ~FavSelectGrpController() override;

    FavGroupChoice<Side>& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    ui::Button* btnSave() const { return btnSave_.get(); }
    ui::Button* btnRemove() const { return btnRemove_.get(); }
    ui::Button* btnEdit() const { return btnEdit_.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    void saveAction();
    void btnRemoveAction();
    void btnEditAction();

    // ---- Table (groups)
    int numberOfSections(ui::TableView& table) override { return 1; }
    int numberOfRows(ui::TableView& table, int section) override { return logic_.rows(); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 48;
    }
    std::optional<double> heightForHeader(ui::TableView& table, int section) override { return 30; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override { return false; }
    std::optional<ui::IndexPath> willSelectRow(ui::TableView& table,
                                               const ui::IndexPath& path) override {
        return std::nullopt;
    }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;

    bool textFieldShouldReturn(ui::TextField& field) override;

  protected:
    // The header above the table (Remove and Edit among it) and what follows a Save.
    virtual std::shared_ptr<ui::View> makeHeader() = 0;
    virtual void leaveAfterSave() = 0;
    // After a switch changed or Remove: the side's header follows the choices.
    virtual void choicesChanged() {}
    virtual std::string sectionTitle() const = 0;
    std::shared_ptr<ui::View> sectionHeader(const std::string& title) const;
    std::shared_ptr<ui::Button> makeHeaderButton(const gfx::Rect& frame, const std::string& key);
    void rowBackground(ui::TableViewCell& cell, int row);

    FavGroupChoice<Side> logic_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::Button> btnRemove_, btnEdit_;
    bool updatingGUI_ = false;
    double origY_ = 0, origH_ = 0;
    bool laidOut_ = false;

  private:
    void switchAction(ui::Control& control);
    void newNameChanged(ui::TextField& field);
    // Group 0's switch follows its entry after a rule turned it off.
    void showUnsortedSwitch();
    void showHint();
    void keyboardWillShow(double height);
    void keyboardWillHide();

    std::shared_ptr<ui::Button> btnSave_;
    std::shared_ptr<NavBarTitleView> titleView_;
    bool canAnimate_ = false;
    KVKeyboardWatch keyboard_;
};
