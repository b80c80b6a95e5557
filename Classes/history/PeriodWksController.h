#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Classes/history/PeriodController.h"
#include "Classes/history/PeriodWksModel.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

// The date-range dialog with a second page (layout "PeriodWks"): the routine days performed
// with weights in the range, each selected or not, and switches for the session numbers 1 to 4.
// The owner reads selectedUids and the switches besides the range. The rules of the page are
// PeriodWksModel's.
class PeriodWksController : public PeriodController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
  public:
    PeriodWksController(const KVScreenContext& context, fnd::AbsTime from, fnd::AbsTime to);

    // The routine-day rows: `idn` the uid, `tag` 1 when selected; empty until the sessions page
    // was shown.
    const PeriodWksModel::Rows& selectedUids() const { return wks_.rows(); }
    const std::array<bool, 4>& sessions() const { return wks_.sessions(); }
    void setSessions(const std::array<bool, 4>& sessions) { wks_.setSessions(sessions); }
    const PeriodWksModel& wks() const { return wks_; }
    // 0 the period page, 1 the sessions page.
    int page() const;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;

    void onSwPerWks();
    void onSwSessions();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  protected:
    void schemeDidChange() override;

  private:
    void showPage(int page);
    void showSessions();
    // Reads the sessions of the range and shows their rows.
    void showWks();
    void doShowWks();
    void fillCell(ui::TableViewCell& cell, const IdNameTag& row);

    PeriodWksModel wks_;
    std::shared_ptr<ui::SegmentedControl> sgmPerWks, sgmSessions;
    std::shared_ptr<ui::Label> lblPeriodWks, lblSessions;
    std::shared_ptr<ui::TableView> tblWks;
};
