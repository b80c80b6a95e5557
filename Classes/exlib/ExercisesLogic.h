#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/exlib/ExLibrary.h"

class ExerciseHdr;
struct ExlibState;

// The exercise list's rules without views: its rows (with a new-exercise row first and last in
// the picker's filtered list), the filter header's height and actions, the screen's own copies
// of the weights and cardio filters, and what a row tap does.
class ExercisesLogic {
  public:
    // `combined`: the list lives in the exercise picker; `filtered`: it shows the filter header.
    ExercisesLogic(const KVScreenContext& context, bool combined, bool filtered);

    bool combined() const { return combined_; }
    bool filtered() const { return filtered_; }
    // The picker's list while a screen picks exercises.
    bool picking() const;
    bool nameSearch() const;

    // ---- Rows
    void countExs();
    bool rowsToAddEx() const { return rowsToAddEx_; }
    int exCount() const { return exCount_; }
    int numberOfRows() const { return rowsToAddEx_ ? exCount_ + 2 : exCount_; }
    // Null for a new-exercise row or a row outside the list.
    std::shared_ptr<ExerciseHdr> exHdrForRow(int row) const;
    bool isNewExRow(int row) const;

    // ---- Title and bar
    int helpTopic() const;
    int searchSegment() const;
    std::string title() const;

    // ---- The filter header
    double headerHeight() const;
    bool filterExpanded() const { return filterExpanded_; }
    void toggleExpanded() { filterExpanded_ = !filterExpanded_; }
    int filterType() const { return filterType_; }
    // The type popup's pick: 0 weights, 1 cardio, 2 stretching, 3 plyometrics.
    void selectType(int index);
    // The name field's text becomes the searched name (in a name search only).
    void saveNameSearch(const std::string& text);
    // Rebuilds the list and takes new copies of the filters.
    void applyFilter();
    // Every equipment, both isolation kinds and every difficulty; muscle and type stay.
    void clearFilter();
    // A filter dialog's OK.
    void takeDialogFilter(const KVExFilter& filter);
    // The muscle group button's alert: title (none without a muscle) and text.
    std::pair<std::optional<std::string>, std::string> muscleGroupInfo() const;

    // ---- The screen's copies of the weights and cardio filters
    void cacheFilter();
    // Writes the copies back and drops the list when the filters changed elsewhere.
    void applyCachedFilterIfNeeded();
    const KVExFilter& cachedCurFilter() const;

    // About to appear: true when the list was rebuilt and the table must reload.
    bool willAppear();
    int lastDetailsRow() const { return lastDetailsRow_; }
    void clearLastDetailsRow() { lastDetailsRow_ = -1; }

    // A row tap: opens the editor, the details page, or hands the exercise to the picking
    // screen. Answers the hint to show over the row in multi pick.
    std::optional<std::string> tapRow(int row);
    // While several exercises are picked: the screen asking already holds the row's exercise.
    bool isAdded(int row);
    // The row button: makes the exercise current; false when the row holds none.
    bool loadRowExercise(int row);

  private:
    ExLibrary library() const;
    // The list the rows show; null when absent.
    const ExerciseHdrList* listShown() const;
    ExlibState& state() const;

    KVScreenContext ctx_;
    bool combined_;
    bool filtered_;
    bool rowsToAddEx_ = false;
    int exCount_ = 0;
    bool filterExpanded_ = false;
    int filterType_ = 0;
    int lastDetailsRow_ = -1;
    KVExFilter cachedWgtFilter_, cachedCarFilter_;
    bool cachedIsWgt_ = true;
};
