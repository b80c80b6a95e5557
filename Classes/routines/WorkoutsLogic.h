#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/RecordLists.h"
#include "Platform/foundation/Time.h"
#include "Platform/graphics/Color.h"

class Workout;

// The rules of the routine list: which routines it lists, how the filter header's segments map
// onto the routine filter, what a row shows and what deleting and selecting a row do. The list is
// the data layer's routine list by the shared filter; in pick mode (`combined`) it is the
// routines of the favourites group the picking flow showed, unfiltered.
class WorkoutsLogic {
  public:
    WorkoutsLogic(const KVScreenContext& context, bool combined, bool filtered);

    bool combined() const { return combined_; }
    bool filtered() const { return filtered_; }

    // The date label's two formats, each "EEE,\n" before a medium date (with and without the
    // year). Made from the locale unless a test sets them.
    void setDateFormats(std::string withYear, std::string sameYear);

    // Takes the list as it is now.
    void reloadData();
    // Whether the list changed since it was last taken (a write anywhere, another filter); true
    // when the rows are to be shown again.
    bool reloadIfNeeded();

    // The segment selections of the filter header, -1 for none: type (weights, cardio,
    // stretching, plyometrics), split (1 to 4), equipment and difficulty (0 to 2).
    void filterValue(int typeSeg, int splitSeg, int equipSeg, int difSeg);
    // Clears split, equipment, difficulty and type; "my routines" stays.
    void filterClear();
    void toggleExpanded() { expanded_ = !expanded_; }
    bool expanded() const { return expanded_; }
    double headerHeight() const;
    // The header segment the filter selects for its type (-1 for any), and whether the
    // equipment segments are usable.
    int typeSegment() const;
    bool equipEnabled() const;

    // The switch of the navigation bar: 0 favourites, 1 my routines, 2 all.
    void switchView(int segment);
    int switchIndex() const;

    int rowCount() const;
    const Workout& routineAt(int row) const;
    std::string nameOf(int row) const;
    std::string descriptionOf(int row) const;
    std::string dateOf(int row) const;
    // Empty when never logged; without the year in the current year.
    std::string dateLabel(fnd::AbsTime tmLast) const;
    gfx::Color nameColor(int row) const;
    gfx::Color rowBackground(int row) const;

    // Only the user's own routines, and never in the friend's file.
    bool canDelete(int row) const;
    // Deletes the routine; the row stays when the data layer refused.
    bool deleteRow(int row);
    // Opens the routine (normal mode); in pick mode the screen pushes the routine for picking.
    void select(int row);

    static constexpr int kFriendFileId = 200;

  private:
    bool friendFile() const;
    const WorkoutList& list() const;

    KVScreenContext ctx_;
    bool combined_, filtered_;
    bool expanded_ = false;
    // Pick mode's routines; elsewhere, the list's reads when the rows were last shown.
    WorkoutList picked_;
    std::uint64_t shownReads_ = 0;
    std::string fmtWithYear_, fmtSameYear_;
};
