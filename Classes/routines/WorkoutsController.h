/*
 * Declares the table screen, which is its own table's data source and delegate and holds the list
 * and its rules in logic_. The table sees only what logic_ answers, so code that changes logic_
 * through logic() also has to reload the table. The fields beside logic_ keep view state: the
 * measured frame, the header, the title view and the guard against the screen's own changes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/WorkoutsLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class NavBarTitleView;
class TblGrpHdrView;
namespace ui {
class SegmentedControl;
class TableView;
}  // namespace ui

// The routine list: the routines by name under the routine filter's header, with the switch
// between favourites, my routines and all routines in the navigation bar. In pick mode it shows
// the picking flow's routines without a filter. Its rules are in WorkoutsLogic.
class WorkoutsController : public KVScreen,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public KVViewControllerProtocol {
  public:
    // cmbInd and cmbBack count only when combined is true. filtered decides whether the table gets
    // a filter header.
    WorkoutsController(const KVScreenContext& context, bool combined, int cmbInd, bool cmbBack,
                       bool filtered);

    WorkoutsLogic& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    // Null until the table first asks for its header, and it stays null while the list is not
    // filtered.
    TblGrpHdrView* sectionHeader() const { return sectionHeader_.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    // Has no effect while the table is not bound, so it may be called before the layout is loaded.
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Reloads whether or not it is needed, unlike the usual path of viewWillAppear, which asks
    // reloadIfNeeded.
    void reloadData();
    void switchViewAction(ui::SegmentedControl& control);
    // Takes no argument because it reads the four filter segments from the header itself, and does
    // nothing while there is no header.
    void filterValueAction();
    void filterClearAction();
    void filterExpandAction();
    void filterHelpAction();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    // This and showFilter return at once while no header has been built.
    void showFilterExpanded();
    void showFilter();

    WorkoutsLogic logic_;
    int cmbInd_;
    bool cmbBack_;
    // True while the code sets segments itself; switchViewAction, filterValueAction and
    // filterClearAction then do nothing.
    bool updatingGUI_ = false;
    // The table's place and height from the first layout pass, which schemeDidChange puts back. A
    // height of 0 means not measured yet.
    double origY_ = 0, origH_ = 0;
    std::shared_ptr<ui::TableView> tbl;
    // Held here so that the same header, with its actions attached, is handed to the table at each
    // request.
    std::shared_ptr<TblGrpHdrView> sectionHeader_;
    // Set in the constructor, before the table exists; viewWillAppear looks in its right view for
    // the switch.
    std::shared_ptr<NavBarTitleView> titleView_;
};
