#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class ELDay;
class WMove;

// The move list of the training day editor: one row per move of the session being edited,
// superset header rows (moves without exercise) before each superset, and a last row that adds
// exercises or a superset. Adds picked exercises, replaces one, deletes and moves rows, sizes and
// moves supersets. Changes stay in the session until the editor saves. No views.
class WkLogDayMoves {
  public:
    enum class Kind { Move, SupsetHeader, Add };
    static constexpr double kHeaderHeight = 66, kAddHeight = 50;
    static constexpr int kMinSupset = 2, kMaxSupset = 30;

    // `bodyWeightKg`, `heightCm`: read when an added move takes its default values.
    WkLogDayMoves(const KVScreenContext& context, std::shared_ptr<ELDay> day,
                  std::function<double()> bodyWeightKg, std::function<double()> heightCm);

    // The moves and header rows, and the add row last.
    int rowCount() const;
    Kind kindAt(int row) const;
    // Null for the add row or a row out of range.
    std::shared_ptr<WMove> moveAt(int row) const;
    // 0 outside a superset; in one 5 for its first move, 6 for its last, 4 between.
    int supsetModeAt(int row) const;
    // The note a move row shows: a superset's first move shows its header's, the others none;
    // an empty one shows "...".
    std::string noteAt(int row) const;
    // The superset header row's member count as its middle segment shows it.
    std::string supsetCountText(int row) const;

    // ---- Editing rows: the add row stays last
    bool canEdit(int row) const;
    bool deleteRow(int row);
    // The row a drag from `from` to `to` lands on: a drop on or after the add row goes back.
    int targetRow(int from, int to) const;
    bool moveRow(int from, int to);

    // ---- Supersets
    void addSupset();
    // Segment 0 one member less (not below 2), 2 one more (not above 30); true when it changed.
    bool changeSupsetCount(int row, int segment);
    // Segment 0 one group up, any other down.
    void moveSupset(int row, int segment);

    // ---- Exercises from the picker: -1 adds, a row replaces that row's exercise
    void startAdding() { selectedRow_ = -1; }
    // Makes the row's exercise current for the replacement picker; false for no move.
    bool startReplacing(int row);
    int selectedRow() const { return selectedRow_; }
    bool addingExMulti() const { return selectedRow_ == -1; }
    bool isExIdnDuplicate(int exIdn) const;
    // An unknown id changes nothing.
    void addExIdn(int exIdn);
    // Only while adding.
    void addExIdns(const std::vector<int>& exIdns);

    // ---- The sets of a move open in the exercise log over the session in memory.
    // Aligns the move's superset and numbers the added moves -1 first; false for no move.
    bool prepareSetsOfRow(int row);

    // The muscles of the exercises that have none, loaded once each.
    void loadMusclesIfNeeded();

  private:
    std::vector<std::shared_ptr<WMove>>& moves() const;
    void afterChange();
    // The move's defaults, timed at the session's end and after its timed moves.
    void fillDefaults(std::int64_t index);
    void keepWithinSession(WMove& m) const;

    KVScreenContext ctx_;
    std::shared_ptr<ELDay> day_;
    std::function<double()> bodyWeightKg_, heightCm_;
    int selectedRow_ = -1;
};
