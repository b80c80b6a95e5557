#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Time.h"

class CDay;
class KVEx;
class KVModel;
class WMove;
class Workout;
class WkDetailsLogic;

// What the routine screen does to its days, notes and supersets: adding, duplicating, moving
// and deleting days, the two day menus, the day's history, the notes of days and moves, and the
// supersets' size and place. While editing every change goes at once to the edit copy; a note
// written outside editing goes into the stored routine.
class WkDayEditing {
  public:
    WkDayEditing(const KVScreenContext& context, const WkDetailsLogic& logic)
        : ctx_(context), logic_(logic) {}

    // ---- Days (edit mode)
    bool addDay();
    bool deleteDay(int dayInd);
    // A copy of the day, without a uid until Save, appended as the last day.
    bool duplicateDay(int dayInd);
    // Exchanges the day with the previous (-1) or next (+1) one; nothing at either end.
    bool moveDay(int dayInd, int step);

    // ---- Day menus: the view menu (with "exDoLog" first when the day can be logged) and the
    // edit menu, as localisation keys, and what the button at an index does.
    enum class DayChoice {
        None,
        Log,
        Email,
        ToggleMuscles,
        BodyMap,
        History,
        Delete,
        Duplicate,
        MoveUp,
        MoveDown
    };
    static std::vector<std::string> viewMenuKeys(bool canLog, bool showMuscles);
    static DayChoice viewMenuChoice(int index, bool canLog);
    static std::vector<std::string> editMenuKeys(bool showMuscles);
    static DayChoice editMenuChoice(int index);
    // The dates the day was logged on, newest first.
    std::vector<fnd::AbsTime> logDatesNewestFirst(int dayInd) const;

    // ---- Notes
    std::string dayNote(int dayInd) const;
    // The move whose note a row's note edits: the superset's first member (its header move
    // while editing) for a member, else the move itself; -1 when there is none.
    int noteMoveInd(int dayInd, int moveInd) const;
    // The move whose planned sets a row edits: a member's superset starts it.
    int setsMoveInd(int dayInd, int moveInd) const;
    bool setDayNote(int dayInd, const std::string& text);
    // Outside editing every member of the move's superset takes the note; while editing the
    // header move's note reaches its members when the headers are applied.
    bool setMoveNote(int dayInd, int moveInd, const std::string& text);

    // ---- Supersets (edit mode)
    // A header for two exercises appended to the day.
    bool addSuperset(int dayInd);
    // Segment 0 one exercise fewer (not below 2), 2 one more (not above 30).
    bool resizeSuperset(int dayInd, int moveInd, int segment);
    // The whole superset one place up (-1) or down (+1) among the day's moves.
    bool moveSuperset(int dayInd, int moveInd, int step);
    // The header move rewritten after its settings dialog closed.
    bool supsetSettingsClosed(int dayInd, int moveInd);
    // After the exercise editor closed on that exercise: the routine read again (from the edit
    // copy while editing), made current, and every move of that exercise given the edited record
    // with its value mask enforced and rewritten. The routine read, null when it could not be;
    // the screen shows it.
    std::shared_ptr<Workout> exerciseEdited(const std::shared_ptr<KVEx>& ex);

  private:
    std::shared_ptr<Workout> workout() const;
    std::shared_ptr<CDay> day(int dayInd) const;
    std::shared_ptr<WMove> move(int dayInd, int moveInd) const;
    KVModel* kv() const;

    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
};
