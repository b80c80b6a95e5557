#pragma once

#include <functional>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

class WkDayHeaderBuilder;
class WkDetailsLogic;
class WkDetailsTable;
class WkMoveCell;

// The routine screen's table: the move, superset, add-move and add-all cells as WkDetailsTable
// rules them, their heights, colours and day headers, deleting and dragging rows while editing.
// The buttons in the cells and a tapped row call the screen's actions with the row.
class WkDetailsTableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    struct Actions {
        std::function<void(const ui::IndexPath&)> exInfo, exSets, supsetSettings, selected;
        std::function<void(const ui::IndexPath&, int segment)> supsetSize, supsetPlace;
        std::function<void(int section)> addExercise, addSuperset;
    };

    // `updatingGUI`: the screen's flag, set while this source fills a control the screen hears.
    WkDetailsTableSource(const KVScreenContext& context, const WkDetailsLogic& logic,
                         WkDetailsTable& rules, WkDayHeaderBuilder& dayHeaders, bool& updatingGUI,
                         Actions actions);

    // Forgets the day headers and reloads the table 0.1 s later, after a row's change has ended.
    void reloadSoon(ui::TableView& table);

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool canMoveRow(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    void moveRow(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    bool shouldIndentWhileEditingRow(ui::TableView&, const ui::IndexPath&) override {
        return false;
    }
    ui::IndexPath targetIndexPathForMove(ui::TableView& table, const ui::IndexPath& from,
                                         const ui::IndexPath& proposed) override;

  private:
    std::shared_ptr<ui::TableViewCell> makeMoveCell(ui::TableView& table, const std::string& id);
    std::shared_ptr<ui::TableViewCell> makePlainCell(ui::TableView& table,
                                                     const ui::IndexPath& path, int kind,
                                                     const std::string& id);
    void styleNewCell(ui::TableViewCell& cell, bool isMove) const;
    void showRow(ui::TableViewCell& cell, const ui::IndexPath& path, int kind);

    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
    WkDetailsTable& rules_;
    WkDayHeaderBuilder& dayHeaders_;
    bool& updatingGUI_;
    Actions actions_;
    std::shared_ptr<WkMoveCell> measuringCell_;
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);
};
