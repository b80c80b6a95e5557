#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlib/ExLogValsLogic.h"
#include "Classes/exlib/ExMetsFlat.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

class ExEditLogic;

// The exercise editor's table under the info segments: the logged values (segment 2), a switch
// per value with its option button and the weight values' strip, and the MET activities
// (segment 3), removed, reordered and added while the table edits. Every change is kept at once
// through `saved`; the option and chooser dialogs are the screen's.
class ExEditTableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    struct Actions {
        // The selected info segment.
        std::function<int()> segment;
        std::function<void()> saved, caloriesSwitched, addMet, explainMets;
        std::function<void(std::int32_t bit)> openOption;
    };
    static constexpr int kValuesSegment = 2, kMetsSegment = 3;

    ExEditTableSource(const KVScreenContext& context, ExEditLogic& logic, bool& updatingGUI,
                      Actions actions);

    void attach(ui::TableView& table);
    // The rows again from the pending type and the exercise's activities.
    void relist();
    // A value's switch: the exercise's values follow, are kept, and the rows show the change.
    void switched(std::int32_t bit, bool on);
    // The option dialog of the last option button kept its value: its row shows it.
    void optionChosen();

    const std::vector<ExLogValsLogic::Row>& logVals() const { return logVals_; }
    const ExMetsFlat& exMetsFlat() const { return exMetsFlat_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    bool canMoveRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::IndexPath targetIndexPathForMove(ui::TableView& table, const ui::IndexPath& from,
                                         const ui::IndexPath& proposed) override;
    void moveRow(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;

  private:
    std::shared_ptr<ui::TableViewCell> logValCell(ui::TableView& table, int row);
    std::shared_ptr<ui::TableViewCell> metCell(ui::TableView& table, int row);
    void applyMetItems();
    void reloadLater();

    KVScreenContext ctx_;
    ExEditLogic& logic_;
    bool& updatingGUI_;
    Actions actions_;
    ui::TableView* table_ = nullptr;
    std::vector<ExLogValsLogic::Row> logVals_;
    ExMetsFlat exMetsFlat_;
    int optionRow_ = -1;
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);
};
