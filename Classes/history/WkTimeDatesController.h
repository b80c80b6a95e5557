/*
 * Joins a table view to the rules object that numbers its rows: the controller is the table's data
 * source and delegate and answers the row count straight from logic_. Whatever changes the rows in
 * logic_ must therefore be followed by a reload of the table. The header reports its choices
 * through callbacks into the two switch actions and logic_.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/WkTimeDatesLogic.h"
#include "Classes/history/WkTimeHeader.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class TblGrpHdrView;
namespace ui {
class TableView;
}

// The workout totals of a year's sessions by month (layout "TableView"): time, calories or
// lifted weight, each with its cardio part and the rest. Its rules are in WkTimeDatesLogic.
class WkTimeDatesController : public KVScreen,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public KVViewControllerProtocol {
  public:
    // `initialDate`: the session to select once; 0 for today.
    WkTimeDatesController(const KVScreenContext& context, double initialDate, int dataType);

    // Refers to the controller's own member, so it is good only while the controller lives. A
    // caller that changes the rows through it has to reload table() itself.
    WkTimeDatesLogic& logic() { return logic_; }
    // Null until the layout has filled the outlet.
    ui::TableView* table() const { return tbl.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // `segment` is the new data type.
    void switchDataTypeAction(int segment);
    // `segment` is a step from the shown year: 0 back, 2 forward.
    void switchYearAction(int segment);

    // Months and sessions share a single section, so path.row is the logic's row number as it
    // stands.
    int numberOfSections(ui::TableView& table) override { return 1; }
    int numberOfRows(ui::TableView& table, int section) override { return logic_.rowCount(); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    // Must equal kRowH, the height the cells are built with.
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 40;
    }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    std::shared_ptr<ui::TableViewCell> makeDay(const std::string& id) const;
    void showYearHeader();

    // Declared before header_, whose callbacks use it, so it is built first and destroyed later.
    WkTimeDatesLogic logic_;
    WkTimeHeader header_;
    KVKeptFrame tableFrame_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
    // Shared with header_, which looks up its controls in the same view; null until viewDidLoad.
    std::shared_ptr<TblGrpHdrView> headerView_;
};
