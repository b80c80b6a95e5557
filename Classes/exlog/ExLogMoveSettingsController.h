/*
 * Puts the move settings in a table dialog and leaves every decision to `ExLogMoveSettingsLogic`.
 * The table asks this class as its data source and delegate, and the counts, headers and heights
 * go straight to `logic_`, so the sections are described in one place. The outcome travels the
 * same way: `saveAction` closes with the result that the logic has gathered.
 */
#pragma once

#include <memory>
#include <vector>

#include "Classes/exlog/ExLogMoveSettingsLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

namespace ui {
class Button;
class Label;
class TableView;
class View;
}  // namespace ui

// The settings of the log's move (layout "TableViewModal"): the superset's rest switch, the
// workout actions and the one-repetition maximums. "Close" gives 0 when something changed or
// was chosen (`logic().code()` says what), else 1.
class ExLogMoveSettingsController : public KVMessageController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
  public:
    ExLogMoveSettingsController(const KVScreenContext& context, std::string title,
                                ExLogMoveSettingsLogic logic);

    // A reference into this controller, not a copy: `code()` and `wmove()` read through it are
    // current, and it must not be kept longer than the controller.
    ExLogMoveSettingsLogic& logic() { return logic_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The result is asked for at the moment of closing, so a change made just before still counts.
    void saveAction() { closeWithResult(logic_.closeResult()); }

    int numberOfSections(ui::TableView& table) override { return logic_.sectionCount(); }
    int numberOfRows(ui::TableView& table, int section) override {
        return logic_.rowCount(section);
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeader(ui::TableView& table, int section) override {
        return logic_.headerText(section);
    }
    std::optional<double> heightForHeader(ui::TableView& table, int section) override {
        return logic_.headerHeight(section);
    }
    // Only the section matters: 50 for the superset's switch, 44 for the others.
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return logic_.rowHeight(path.section);
    }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    void closeLater();

    // Held by value, but its moves are shared pointers, so the rest switch writes into the log's
    // own move and closing takes nothing back.
    ExLogMoveSettingsLogic logic_;
    std::string title_;
    bool updatingGUI_ = false;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::TableView> tbl;
};
