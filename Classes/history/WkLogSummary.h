#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/WkLogSummaryModel.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class WkMoveCell;
namespace ui {
class TableView;
class View;
}  // namespace ui

// The summary of one month of the log, or of a year ("TableView" layout): the workout time and
// calories, total and cardio, as a legend row that opens their history, then the exercises
// logged (cardio first) as move rows that open each one's history. The bar's menu shows or
// hides the muscles and opens the body map of the exercises. The rules are WkLogSummaryModel's.
class WkLogSummary : public KVScreen,
                     public KVViewControllerProtocol,
                     public KVExportDelegate,
                     public QZAlertManageDelegate,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate {
  public:
    enum Tag : std::int64_t { kTagMenu = 1 };

    // `month` 1 to 12, below 1 the whole year.
    WkLogSummary(const KVScreenContext& context, std::int64_t year, std::int64_t month);

    WkLogSummaryModel& model() { return model_; }
    ui::TableView* table() const { return tbl.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;
    // Nothing is e-mailed from the summary.
    bool kvExportFile(KVExportRequest& request) override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void moreAction();
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    void didDeselectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    std::shared_ptr<ui::TableViewCell> totalsCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> exerciseCell(ui::TableView& table, const ExerciseHdr& hdr);
    // The row of the exercise: its move, and its detail lines.
    void showExercise(WkMoveCell& cell, const ExerciseHdr& hdr) const;
    void updateLegendSelectionInCell(ui::TableViewCell& cell);

    WkLogSummaryModel model_;
    double origY_ = 0, origH_ = 0;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
    std::array<std::shared_ptr<ui::View>, 3> vSecHdrs_;
    std::shared_ptr<WkMoveCell> cellForRowHeight_;
};
