#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/entities/SupsetMoveStats.h"
#include "Classes/exlog/ExLogCardioCopy.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogDayTimers.h"
#include "Classes/exlog/ExLogFollowed.h"
#include "Classes/exlog/ExLogMoveCardio.h"
#include "Classes/exlog/ExLogPerson.h"
#include "Classes/exlog/ExLogPosition.h"
#include "Classes/exlog/ExLogRecording.h"
#include "Classes/exlog/ExLogRoutineMerge.h"
#include "Classes/exlog/ExLogSaver.h"
#include "Classes/exlog/ExLogSetDrafts.h"
#include "Classes/exlog/ExLogSetRows.h"
#include "Classes/exlog/ExLogWeightRun.h"
#include "Classes/exlog/ExLogWorkoutHeader.h"
#include "Classes/exlog/TableRowData.h"

class CDay;
class ELDay;
class ExLogSetRow;
class WMove;

// The rules of the exercise log screen, without views: the day shown and the routine day it
// follows, the current move and set, the row mapping of the sets table and performing a move;
// its saver writes every change through. In logging mode the writer is the exercise log; a
// routine being edited hands a writer of its edit copy.
class ExLogSession {
  public:
    ExLogSession(const KVScreenContext& context, std::unique_ptr<ExLogWriter> writer);
    ~ExLogSession();
    ExLogSession(const ExLogSession&) = delete;
    ExLogSession& operator=(const ExLogSession&) = delete;

    // Logging mode: the session of the log date, following what its opener found. `moveNum` is
    // 1-based; with `isRoutineMoveNum` it counts moves of the routine day. `savedExs` is the moves
    // field of a resume string.
    void openLogDate(double logDate, int64_t moveNum, bool isRoutineMoveNum, ExLogFollowed followed,
                     const std::string& savedExs);
    // Editing mode: a day whose caller stores it; only the writer's own store is written. Moves
    // planned by the followed routine (may be null) take their plan's values when it plans
    // performance.
    void openDay(std::shared_ptr<CDay> day, int64_t moveInd, ExLogFollowed followed);
    // What the log follows, as its opener handed it over.
    ExLogFollowed& followed() { return followed_; }

    // ---- The day and the position
    // Where the log stands; the accessors below read it.
    ExLogPosition& position() { return pos_; }
    const ExLogPosition& position() const { return pos_; }
    CDay* cday() const { return pos_.day().get(); }
    ELDay* elDay() const { return pos_.elDay(); }
    const std::shared_ptr<WMove>& wmove() const { return pos_.wmove(); }
    int64_t moveInd() const { return pos_.moveInd(); }
    int64_t setInd() const { return pos_.setInd(); }
    int64_t moveCount() const { return pos_.moveCount(); }
    bool inWorkout() const { return pos_.inWorkout(); }
    bool autosave() const { return autosave_; }
    bool isSupset() const { return pos_.isSupset(); }
    bool isSets() const { return pos_.isSets(); }
    const SupsetMoveStats& supsetStats() const { return pos_.supsetStats(); }
    int32_t sessionNum() const { return sessionNum_; }
    bool fShowSession() const { return fShowSession_; }
    double dtPerformed() const { return pos_.logDate(); }
    bool silent = false;
    // The screen's width, for placing hints over it.
    double viewWidth = 320;

    // The log date in the short format, with the session number when it is shown.
    std::string title() const;
    // "n. name" on a move (the superset's name for a superset); the log date on the start and
    // end pages, with the session when it is shown.
    std::string nameBarTitle() const;
    // Once, when the screen first loads: the warning that a workout's session was already
    // logged before it opened (not when silent, restoring or adding an exercise).
    std::optional<std::string> takeOverLogMessage();
    // Once, when the screen first shows: the hint that opening the log set the workout clock
    // going again from the workout's start, which it had not been (not when silent).
    std::optional<std::string> takeClockRestartedHint();
    // Shows a short hint over the top of the screen, for two seconds.
    void showHint(const std::string& text);
    // The question before the shown move leaves the log: the name shown and the session, the
    // session first for the interface languages 2 to 4 (Spanish, Japanese, French).
    std::string deleteQuestion(const std::string& shownName, int lang) const;
    bool atEndPosition() const { return pos_.atEndPosition(); }
    // Makes the move (the first of its superset) current; the end position of a workout
    // finishes it.
    void doGotoMove(int64_t i);
    // Reads the current move's superset again; the shown moves get what their calories need.
    void getSupsetStats();

    // ---- The sets table's rows where the log stands
    ExLogSetRows rows() const { return pos_.rows(); }

    // ---- Saving
    // What writes the session's changes through its writer.
    ExLogSaver& saver() { return saver_; }
    // Writes the shown moves as the saver does, and keeps the resume point.
    void save();
    // Writes what was typed: the header values of a cardio move, the drafts of the sets and the
    // day's header.
    void writeTyped();
    // Told after the header values of a cardio move were written, to show them again.
    std::function<void()> onCardioWritten;
    // What was typed into the sets and not stored yet: the rows show these drafts, and every
    // write stores them.
    ExLogSetDrafts& drafts() { return drafts_; }
    // A single move is filled from `copyFrom` when given, else with its defaults; it is saved.
    void setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom = nullptr);
    void calcStats();
    // The body data of the day changed: the session's calories are reckoned again and stored.
    void reckonWithNewBodyData();
    void loadDefValsToMoveInd(int64_t i);
    // The session is being trained now: its start lies within the last two hours or today.
    bool loggingLive() const;
    // A timed move logged while its session goes on takes the time it is logged.
    void timeAsLoggedNow(WMove& m) const;
    // The same for move k of another day (a copy of this one), for a person of that weight
    // and height.
    void loadDefValsToMoveOf(CDay& day, int64_t k, double bdyWgtKg, double heightCm) const;
    // The current move filled from another move; a timed one starts now.
    void fillFrom(const std::shared_ptr<WMove>& source);
    // Shows move i without loading anything, saves it (`beforeSave` runs just before), and
    // stays there.
    void saveMoveAt(int64_t i, const std::function<void()>& beforeSave);
    // Shows move i again, as it is in the day.
    void pointAt(int64_t i);

    // ---- A typed weight offered to the following sets
    // The run a weight typed into the row's set makes; none when silent.
    ExLogWeightRun weightRunAfterTyping(const ExLogSetRow& row, const std::string& typed) const;
    // The run's following sets take the weight of its first set; the move's sets are written.
    void applyWeightRun(const ExLogWeightRun& run);

    // ---- The set list (at most 30 sets), changed in memory: the caller stores what was typed
    // before (saveOrCancel) and the list after (onSetsListChange), one write each.
    static constexpr int64_t kMaxSets = 30;
    // A new set at i of the current move (its rest the exercise's default for the first set,
    // else the set before's), or a new empty round of the superset. False when refused.
    bool addSetInd(int64_t i);
    // Takes set i (or round i) out. This log's exercise and rest timers of the move follow their
    // sets: one bound to the removed set stops, one bound to a later set moves down with it.
    void removeSetInd(int64_t i);
    // Stores typed values, recomputes and writes the sets: a single move at once, a superset's
    // day 0.1 s later behind the activity indicator (at once when silent).
    void onSetsListChange();

    // ---- The day's header being worked on, and the workout clock
    ExLogWorkoutHeader& wkHeader() { return wkHeader_; }
    const ExLogWorkoutHeader& wkHeader() const { return wkHeader_; }

    // The weight unit (0 pounds, else kilograms) of the shown move, or of every move of the
    // superset: the stored numbers are read in it, not converted. The move header is written.
    void setWeightUnit(int32_t unit);

    // ---- The move's header values (cardio and stretching moves)
    ExLogCardioCopy cardio;
    ExLogMoveCardio& moveCardio() { return moveCardio_; }
    // The day's track and heart-rate samples.
    ExLogRecording& recording() { return recording_; }
    // Starts or stops the workout clock; stopping also stops this day's exercise timer. The
    // header is written.
    void wkTimeStartStop();
    // In a workout, with the health store not synced after every write: syncs the workouts
    // (when the screen is left or the workout clock stops).
    void syncWorkoutsUnlessOften();
    // The workout time editor's start and end, taken only while the workout clock is stopped;
    // the day header is written. False when the clock runs.
    bool takeWkTimes(double start, double end);

    // ---- Resume string and leaving
    std::optional<std::string> navData() const;
    void setLastWkNavData();
    // Writes what was typed once no other write runs; waits for a write in progress, 0.1 s at a
    // time.
    void saveOrCancel();
    // Takes the shown move (every move of a superset) out of the log, and stops this log's
    // exercise and rest timers bound to it; in a workout the day is renumbered and the move stays
    // planned. Waits 0.1 s at a time for a write in progress; then `deleted` runs.
    void doDeleteIfNotSaving(std::function<void()> deleted);
    // The timers tied to this log's day.
    ExLogDayTimers& dayTimers() { return timers_; }
    int32_t logHourKey() const { return timers_.logHourKey(); }

    // The person the log is kept for.
    const ExLogPerson& person() const { return person_; }

    // ---- Routine merge and restore (logging mode), built by ExLogRoutineMerge
    void mixLog(const ELDay& loaded, int64_t routineInd);
    void restoreExs(const std::string& savedExs, int64_t routineInd);

  private:
    // The routine owning a logged day's routine-day uid is taken up and its day is followed.
    void findRoutineOfDayUid(int32_t dayUid);
    ExLogRoutineMerge routineMerge() const;
    // The merged or restored day becomes the session's, at its position.
    void adoptMerged(const ExLogRoutineMerge::Result& merged);
    // The workout clock of a session that went on a moment ago, started again from its start;
    // true when it runs. Remembers whether it had stopped, to tell the person once shown.
    bool restartRecentClock(bool restoring);
    std::vector<std::shared_ptr<WMove>> shownMoves() const { return pos_.shownMoves(); }

    KVScreenContext ctx_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    ExLogPosition pos_;
    bool autosave_ = false;
    ExLogFollowed followed_;
    int32_t sessionNum_ = 1;
    bool fShowSession_ = false;
    bool fAddedToLog_ = false;
    bool clockRestarted_ = false;
    // The screen was opened to add the current exercise to the session.
    bool adding_ = false;
    ExLogSetDrafts drafts_;
    ExLogWorkoutHeader wkHeader_{ctx_.data, ctx_.timers, pos_};
    ExLogSaver saver_;
    ExLogDayTimers timers_{ctx_, pos_, wkHeader_, saver_};
    ExLogPerson person_{ctx_};
    ExLogRecording recording_{ctx_, pos_, wkHeader_};
    ExLogMoveCardio moveCardio_{ctx_, pos_, cardio, person_, recording_};
};
