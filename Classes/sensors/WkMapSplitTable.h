#pragma once

#include <memory>
#include <vector>

#include "Classes/sensors/WkMapLogic.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

// The workout map's table of splits: one row per kilometre or mile with its number, its time
// (or a partial split's pace) and the difference to the split before, under a header naming the
// three columns.
class WkMapSplitTable : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    static constexpr int kNumberTag = 1, kTimeTag = 2, kDifferenceTag = 3;

    void setRows(std::vector<WkMapLogic::SplitRow> rows, int units);
    const std::vector<WkMapLogic::SplitRow>& rows() const { return rows_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView&, const ui::IndexPath&) override { return false; }
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;

  private:
    std::vector<WkMapLogic::SplitRow> rows_;
    int units_ = 1;
    std::shared_ptr<ui::View> header_;
};
