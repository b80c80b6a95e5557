#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/TableRowData.h"

class ExLogSession;
class KVEx;
class WMove;
class WSet;

// What the log does with the results of the dialogs about one set (set details and the percent
// calculator), without views: the set's details, deleting, adding, moving and copying sets, and
// the calculated weight. The screen redraws the rows and shows the questions and hints.
class ExLogSetActions {
  public:
    ExLogSetActions(const KVScreenContext& context, ExLogSession& session);

    // What a set-details result leaves for the screen.
    struct Outcome {
        // 13 delete or 14 add: ask first, with `askNumber` in the question.
        int32_t askTag = 0;
        int64_t askNumber = 0;
        // The set list changed (the table reloads).
        bool listChanged = false;
        // A hint shown 0.5 s later beside the set number of the row `hintSetInd` (of the row's
        // move); empty for none.
        std::string hint;
        int64_t hintSetInd = -1;
        // The copied fields (bits of the logged-value mask), for the row's changed look.
        int32_t copiedFields = 0;
    };

    // Applies the type, colour (which erases the note) and note to the row's set, then the
    // action of `result` (Result codes of SetDetailsLogic).
    Outcome afterSetDetails(const TableRowData& row, int32_t result, int32_t settype, int32_t color,
                            const std::string& note, const std::shared_ptr<WSet>& setSrc);
    // The answers to questions 13 and 14 ("Yes"): the set s goes, or a new one comes after it.
    void deleteSet(int64_t s);
    void addSetAfter(int64_t s);
    // Exchanges set s with its neighbour in every shown move that has both, in memory; this
    // log's exercise and rest timers follow their sets. False when there is no neighbour.
    bool moveSet(const TableRowData& row, bool up);
    // Copies the values of `src` into `dst` that the mask logs and that differ; a running rest
    // timer of this set keeps its rest. Returns the copied fields.
    int32_t copyValues(WSet& dst, const WSet& src, int32_t mask, int64_t moveInd,
                       int64_t setInd) const;
    // The calculator's weight into the row's set (doubled for a weight logged per side); the
    // chosen step 1 or more becomes the exercise's rounding step.
    void applyPcnt(const TableRowData& row, double pcntResult, int32_t roundInd,
                   const std::vector<double>& roundVals);

  private:
    std::vector<std::shared_ptr<WMove>> shownMoves() const;
    void saveExRoundTo(const std::shared_ptr<KVEx>& ex, double step);

    KVScreenContext ctx_;
    ExLogSession& session_;
};
