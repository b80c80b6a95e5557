#pragma once

#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Time.h"

class CDay;
class Workout;

// The bar buttons of the routine screen as its mode, routine and file make them.
struct WkBarButtons {
    bool hasCopyDelete = false, hasEditSave = false;
    double copyDeleteX = 55, editSaveX = 110, rightWidth = 50;
    // Edit mode: Save in the done style, delete (minus picture), back reads "tbCancel".
    bool editing = false;
    std::string editSaveTitle, backTitle;
    bool copyDeleteEnabled = false;
    std::string favPicture;
    bool favEnabled = false;
    // In the friend's file the copy button copies into one of the user's files.
    bool guestCopy = false;
};

// The rules of the routine screen that need no view: its modes (view, edit, pick, modal, one
// day), which day and move a section and row stand for, the bar buttons, the routine header's
// texts and buttons, and which routine a request opens.
class WkDetailsLogic {
  public:
    struct Mode {
        bool combined = false;
        bool modal = false;
        int showOnlyDayNum = 0;
    };

    WkDetailsLogic(const KVScreenContext& context, std::shared_ptr<Workout> workout, Mode mode);

    // Makes the routine of a request current: the edit copy when resuming, else the stored
    // routine (id 0 keeps the new routine that is current).
    static void openRoutine(const KVScreenContext& context, int wkIdn, bool resumeEditing);

    const std::shared_ptr<Workout>& workout() const { return workout_; }
    void setWorkout(std::shared_ptr<Workout> wk) { workout_ = std::move(wk); }
    const Mode& mode() const { return mode_; }
    void setShowOnlyDayNum(int dayNum) { mode_.showOnlyDayNum = dayNum; }
    bool editing() const { return editing_; }
    void setEditing(bool editing) { editing_ = editing; }

    int viewId() const { return 63; }
    std::string navData() const;

    int getDayIndForSection(int section) const;
    std::shared_ptr<CDay> getDayForSection(int section) const;
    // `pickingMulti`: the picking screen adds several exercises, so row 0 adds the whole day.
    static int getMoveIndForRow(int row, bool combined, bool pickingMulti);
    // The copy sheet's button for the user file in `slot`: its number and its user's name.
    static std::string copyToFileTitle(int slot, const std::string& userName);

    bool friendFile() const;
    bool custom() const;
    int wkDaysCount() const;
    WkBarButtons barButtons() const;
    // Editing a built-in or new routine asks first (message 6) unless switched off.
    bool asksBeforeEditing() const;

    // ---- The routine header.
    std::string headerLayout() const;
    bool scheduleHidden() const;
    bool logHidden() const;
    bool logEnabled() const;
    bool runShown() const;
    // "BPicSchedWkOn.png" when a day of the routine is on the schedule.
    std::string schedulePicture() const;
    std::string perfKey() const;
    // The name and split, equipment and difficulty fields while editing the user's own routine.
    bool editsHeaderFields() const;
    std::string description() const;
    std::string dateLine() const;
    void setDateFormats(std::string withYear, std::string sameYear);
    std::string formatDate(fnd::AbsTime t, bool sameYear) const;
    // With one day, the note button of the edit header shows that day's note.
    std::string oneDayNote() const;

    bool canLogDay() const;
    bool canEditDayName() const;

    // Gives the exercises of the routine's moves that have no muscles yet theirs, in one query.
    void loadMusclesIfNeeded() const;

  private:
    KVScreenContext ctx_;
    std::shared_ptr<Workout> workout_;
    Mode mode_;
    bool editing_ = false;
    std::string fmtWithYear_, fmtSameYear_;
};
