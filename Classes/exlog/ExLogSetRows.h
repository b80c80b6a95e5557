#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/SupsetMoveStats.h"
#include "Classes/exlog/TableRowData.h"
#include "Platform/ui/IndexPath.h"

class CDay;
class ExLogSetRow;
class WMove;

// The rows of the log's sets table where the log stands: a single move's sets one per row, or a
// superset's members one per row in a section per round; what a row stands for and back, and
// what a row shows beside its values.
class ExLogSetRows {
  public:
    // Where the log stands: its day, the current move at `moveInd` (none on the start and end
    // pages), whether the day is a workout's, and the superset the move heads.
    struct At {
        const CDay* day = nullptr;
        std::shared_ptr<WMove> move;
        int64_t moveInd = -1;
        bool inWorkout = false;
        bool supset = false;
        // The move logs sets (weights, plyometrics or a superset), not header values only.
        bool sets = false;
        SupsetMoveStats supsetStats;
    };
    explicit ExLogSetRows(At at) : at_(std::move(at)) {}

    int64_t numberOfSections() const;
    int64_t numberOfRows(int64_t section) const;
    TableRowData tableRowDataForIndexPath(ui::IndexPath path) const;
    ui::IndexPath indexPathForMoveInd(int64_t moveInd, int64_t setInd) const;
    // The row of a draft's set, known also while the table takes the row away; none when the set
    // is not one of the shown moves'.
    std::optional<ui::IndexPath> indexPathForDraft(const ExLogSetRow& draft) const;
    // A superset's row that starts with the exercise's name: not when the move repeats the
    // exercise of the move just before it in the day.
    bool isNameRow(const TableRowData& d) const;
    // A round's title in a superset whose move is logged; none otherwise.
    std::optional<std::string> sectionTitle(int64_t section) const;
    // The rest field shows on every row, except in a superset whose option is not 1: there only
    // on the round's last row.
    bool restAllowedOnRow(ui::IndexPath path) const;
    // The earlier logs a row's line of results is taken from: of the logs of the row's exercise
    // (`history`, newest first), those of the same occurrence in their day as the row's move in
    // this day, among moves of the same kind (single or in a superset); all of them when none is.
    std::vector<std::shared_ptr<WMove>> earlierResults(
        const WMove& move, const std::vector<std::shared_ptr<WMove>>& history) const;
    // The moves the rows show: the current move, or every member of its superset.
    std::vector<std::shared_ptr<WMove>> shownMoves() const;

  private:
    int64_t moveCount() const;
    const std::shared_ptr<WMove>& moveAt(int64_t i) const;

    At at_;
};
