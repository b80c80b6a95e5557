/*
 * Declares a modal dialog that is its own table data source and delegate. The chosen units live in
 * the logic member until closeWithResult gets 0, so the moves stay untouched while the user is
 * still switching.
 */
#pragma once

#include <memory>
#include <vector>

#include "Classes/exlog/SupsetUnitsLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

namespace ui {
class Button;
class Label;
class TableView;
class View;
}  // namespace ui

// The weight unit of each exercise of a superset (layout "TableViewModal"). OK writes the
// chosen units into the moves and closes with 0; Cancel changes nothing.
class SupsetUnitsController : public KVMessageController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
  public:
    SupsetUnitsController(const KVScreenContext& context,
                          std::vector<std::shared_ptr<WMove>> moves);

    SupsetUnitsLogic& logic() { return logic_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Both buttons come through here; only result 0 applies the units before the base class
    // closes.
    void closeWithResult(std::int32_t result) override;
    void saveAction() { closeWithResult(0); }
    void cancelAction() { closeWithResult(1); }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    // Must agree with the height of 44 that cellForRow gives the cell and its name label.
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 44;
    }
    bool shouldHighlightRow(ui::TableView& table, const ui::IndexPath& path) override {
        return false;
    }

  private:
    // Holds the pending units, indexed by table row.
    SupsetUnitsLogic logic_;
    // True while code, not the user, sets a segment; the switch handler then returns without
    // storing anything.
    bool updatingGUI_ = false;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::TableView> tbl;
};
