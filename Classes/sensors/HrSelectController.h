#pragma once

#include <memory>

#include "Classes/sensors/HrSelectLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

namespace ui {
class Button;
class Label;
class TableView;
class View;
}  // namespace ui

// The heart-rate monitor picker (layout "TableViewModal"): the monitors the last scan found, a
// row each with its name and identifier. A pick connects it, shows the activity indicator and
// closes with 0 a second later; Close closes with 1.
class HrSelectController : public KVMessageController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    explicit HrSelectController(const KVScreenContext& context);

    HrSelectLogic& logic() { return logic_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Hides the activity indicator and closes with 0.
    void closeWithYes();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 50;
    }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    HrSelectLogic logic_;
    bool picked_ = false;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
