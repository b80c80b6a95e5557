#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/ExHistoryHeader.h"
#include "Classes/history/ExLogDatesCells.h"
#include "Classes/history/ExLogDatesLogic.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebViewDelegate.h"

class Exercise;
class TblGrpHdrView;
namespace ui {
class TableView;
}

// The history of the current exercise as a table (layout "TableView"): a year of logged moves
// by month with the chosen statistic and the distance to the goal, or the month's history page
// for the text log. Its rules are in ExLogDatesLogic, its header in ExHistoryHeader.
class ExLogDatesController : public KVScreen,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::WebViewDelegate,
                             public KVViewControllerProtocol,
                             public KVMessageDelegate {
  public:
    // `initialDate`: the session to select once; 0 for today.
    ExLogDatesController(const KVScreenContext& context, std::shared_ptr<Exercise> exercise,
                         double initialDate);
    ~ExLogDatesController() override;

    ExLogDatesLogic& logic() { return logic_; }
    ExHistoryHeader& header() { return header_; }
    ui::TableView* table() const { return tbl.get(); }
    // Overrides the units found at creation (the application sets them when switching modes).
    void setSelectedUnits(int units);

    int viewId() const override { return 82; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void switchYearAction(int segment);
    void switchMonthAction(int segment);
    void kvMessageDidClose(KVMessageController& dialog) override;

    int numberOfSections(ui::TableView& table) override { return 1; }
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

    bool shouldStartLoad(ui::WebView& webView, const std::string& address,
                         ui::NavigationType type) override;

  private:
    void showYearHeader();
    void showMonthHeader();
    void adjustToStatsType();
    void reloadRows();

    ExLogDatesLogic logic_;
    ExHistoryHeader header_;
    ExLogDatesCells cells_;
    KVKeptFrame tableFrame_;
    bool canAnimate_ = false;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
    std::shared_ptr<TblGrpHdrView> headerView_;
    std::shared_ptr<KVMessageController> ormDialog_;
    fnd::Lifetime lifetime_;
};
