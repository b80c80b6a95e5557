#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVLogDatesScreen.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/WkLogDatesActions.h"
#include "Classes/history/WkLogDatesCells.h"
#include "Classes/history/WkLogDatesLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class NavBarTitleView;
class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class TableView;
}  // namespace ui

// The workout log list ("hmHistory"): the logged sessions of a year month by month with the
// year, cardio and period report rows, or the sessions per muscle over a period. Its rules are
// in WkLogDatesLogic, its rows in WkLogDatesCells.
class WkLogDatesController : public KVScreen,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public KVViewControllerProtocol,
                             public KVLogDatesScreen {
  public:
    // `initialDate`: the session key to show and select; 0 for today.
    WkLogDatesController(const KVScreenContext& context, double initialDate);

    WkLogDatesLogic& logic() { return logic_; }
    WkLogDatesActions& actions() { return actions_; }
    ui::TableView* table() const { return tbl.get(); }

    int viewId() const override { return 82; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;
    // Loads the year again, keeping the open months (after an import from a fitness service).
    void reload() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Leaving editing writes the deletions; nothing in muscles mode.
    void setEditing(bool editing, bool animated);

    void switchReportAction(int segment);
    void switchMsLessMore(int segment);
    void switchYearAction(int segment);
    void editSaveAction();
    void newLogAction();
    void monthNodeAction(int row);

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    bool shouldHighlightRow(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    void buildNavigationBar();
    void buildHeader();
    void showYearHeader();
    void showButtons();
    void enableHdr();
    // Reloads the rows and the line shown when there are none.
    void showRows();
    // Runs the work behind the activity indicator, from a 0.01 s timer.
    void afterIndicator(std::function<void()> work);
    void reportSwitched();
    ui::SegmentedControl* segments(int tag) const;

    WkLogDatesLogic logic_;
    WkLogDatesCells cells_;
    WkLogDatesActions actions_;
    bool updatingGUI_ = false;
    bool laidOut_ = false;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
    std::shared_ptr<ui::Label> emptyLine_;
    std::shared_ptr<TblGrpHdrView> header_;
    std::array<std::shared_ptr<TblGrpHdrView>, 2> sectionHeaders_;
    std::shared_ptr<NavBarTitleView> titleView_;
    std::shared_ptr<ui::Button> btnAction, btnEditSave, btnNew;
    fnd::Lifetime lifetime_;
};
