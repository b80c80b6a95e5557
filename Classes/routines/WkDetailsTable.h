#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/ui/IndexPath.h"

class CDay;
class WMove;
class WkDetailsLogic;

// The rules of the routine screen's table: its sections (one per day, plus the add-day section
// while the user's own routine is edited) and rows (one per move, plus the add-move row while
// editing, or the add-all row first while several exercises are picked), the kind and flags of
// each row, the header heights, the move notes, where a dragged row may land, and what a
// committed delete or move writes into the edit copy.
class WkDetailsTable {
  public:
    enum RowKind {
        KindSupsetHdr = 100,
        KindAddMove = 101,
        KindEmpty = 102,
        KindAddAll = 103,
    };
    enum class HeaderKind { None, AddDay, EditableDay, BuiltInDay, ViewDay };

    WkDetailsTable(const KVScreenContext& context, const WkDetailsLogic& logic)
        : ctx_(context), logic_(logic) {}

    // The asking screen takes several exercises at once (pick mode only).
    void setPickingMulti(bool on) { pickingMulti_ = on; }
    bool pickingMulti() const;

    int numberOfSections() const;
    int numberOfRows(int section) const;
    std::shared_ptr<CDay> dayOfSection(int section) const;
    // The move of a row; null for the add-move, add-all and empty rows.
    std::shared_ptr<WMove> moveAt(const ui::IndexPath& path) const;
    int moveIndOf(const ui::IndexPath& path) const;

    // 0 to 7 for a move with an exercise (its cell's flags), else one of RowKind.
    int rowKind(const ui::IndexPath& path) const;
    static std::string reuseIdentifier(int kind) { return "wm_" + std::to_string(kind); }
    // 1 editing, 2 planned performance, 4 muscles shown.
    int moveFlags() const;
    // 0 no superset, 5 its first move, 4 one between, 6 its last.
    int supsetMode(const ui::IndexPath& path) const;
    std::optional<std::string> moveNote(const ui::IndexPath& path) const;

    HeaderKind headerKind(int section) const;
    double headerHeight(int section) const;
    // The fixed heights of rows without an exercise; a move row is measured (nullopt).
    std::optional<double> fixedRowHeight(const ui::IndexPath& path) const;
    // The width a move cell is measured at.
    double measuringWidth(double tableWidth) const;

    bool canDelete(const ui::IndexPath& path) const;
    bool canMove(const ui::IndexPath& path) const;
    ui::IndexPath targetForMove(const ui::IndexPath& from, const ui::IndexPath& proposed) const;
    // Each writes into the edit copy and recomputes the supersets; the screen reloads 0.1 s later.
    bool commitDelete(const ui::IndexPath& path);
    bool moveRow(const ui::IndexPath& from, const ui::IndexPath& to);

  private:
    bool editingOwn() const;
    int movesCount(int section) const;

    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
    bool pickingMulti_ = false;
};
