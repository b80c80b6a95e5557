#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExValLayout.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

class ExLogHistory;
class ExLogPage;
class ExLogSession;
class WMove;
namespace ui {
class TableView;
}

// The exercise log's table of sets: its sections and set rows (each row showing its set's draft
// from the session), the value columns' layouts of the shown moves, and keeping the edited row
// above the keyboard or picker with the table put back afterwards.
class ExLogSetsTable : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    ExLogSetsTable(const KVScreenContext& context, ExLogSession& session, ExLogHistory& history,
                   std::shared_ptr<ui::TableView> table, ExLogPage& page);
    ExLogSetsTable(const ExLogSetsTable&) = delete;
    ExLogSetsTable& operator=(const ExLogSetsTable&) = delete;

    ui::TableView& table() const { return *table_; }
    // The set row shown at `path`, or null.
    ExLogWgtSetCell* rowAt(const ui::IndexPath& path) const;

    // Lays out the value columns of every move of the page, once per mask and page kind, for a
    // window `width` points wide; a new width (the device turned) lays them out anew.
    void layOutShownMoves(int32_t width);
    const ExValLayout* layoutForMove(const WMove& move) const;

    // ui::TableViewDataSource, ui::TableViewDelegate
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;

    // ---- Keeping the edited row above the keyboard
    void observeKeyboard(bool on);
    // The frame the table rests in is taken at the first layout in a window; until then the
    // table does not scroll rows into view.
    bool hasRestingFrame() const { return defH_ != 0; }
    void keepRestingFrame();
    // The table stands above its resting place (the keyboard or picker raised it).
    bool isRaised() const;
    // Brings the row above the keyboard or picker and its bar; the table may move up by the
    // row's height.
    void scrollRowAboveKbd(ExLogWgtSetCell* cell);
    // The table's resting frame, and its top when the content fits.
    void restoreOrigContentPos();
    // An unperformed move, or sets that fit, do not scroll. `hasPerformedBar`: the editing
    // mode's header bar; `noteBottom`: the pane's note button's bottom, when there is one.
    void enableScrollingIfNeeded(bool hasPerformedBar, bool performedOn,
                                 std::optional<double> noteBottom);

  private:
    std::string layoutKeyForVals(int32_t mask) const;
    ExLogWgtSetCell::Looks rowLooks() const;
    std::shared_ptr<ExLogWgtSetCell> makeRow(ui::TableView& table, const ui::IndexPath& path,
                                             const std::string& identifier, const WMove* move,
                                             bool nameRow);
    void keyboardDidShow(double height);
    void scrollPointAboveKbd(double y, int32_t by);

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogHistory& history_;
    std::shared_ptr<ui::TableView> table_;
    ExLogPage& page_;
    std::map<std::string, ExValLayout> layouts_;
    // The window's width the layouts are for.
    int32_t layoutsWidth_ = 0;
    int32_t kbdHeight_ = 216;
    double defY_ = 0, defH_ = 0;
    KVKeyboardWatch keyboard_;
};
