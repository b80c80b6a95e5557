#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"

class ELDay;
class WMove;

// The rules of the training day editor: a copy of one logged session (with superset header rows
// while it is edited), its times, texts and note, moving or duplicating it to another date and
// session, the body data in force at its date, and saving it whole. No views.
class WkLogDayEditLogic {
  public:
    // The time field a change filled in by itself, to be highlighted.
    enum class Changed { None, Duration, End };
    // What a new date and session lead to.
    enum class DateChange { Unchanged, AskReplaceOrCombine, Changed };
    enum class SaveResult { Saved, AskEmpty, Failed };

    WkLogDayEditLogic(const KVScreenContext& context, fnd::AbsTime date);

    const std::shared_ptr<ELDay>& eldCopy() const { return eldCopy_; }
    // The key the session was read at, removed from the file when the session is saved under
    // another one.
    fnd::AbsTime storedKey() const { return storedKey_; }
    double bodyWeightKg() const { return bodyWeightKg_; }
    double heightCm() const { return heightCm_; }
    std::int64_t age() const { return age_; }
    // The body weight, height and age in force at that key.
    void loadBasicStatsForDate(fnd::AbsTime key);

    // ---- Texts (the title's and subtitle's blanks at both ends dropped)
    std::string dateText(fnd::AbsTime date, int sessionNum) const;
    std::string timeText(fnd::AbsTime time) const;
    std::string durationText() const;
    void setTitle(const std::string& text);
    void setSubtitle(const std::string& text);
    void setNote(const std::string& text);

    // ---- Times
    Changed setStart(fnd::AbsTime time);
    Changed setEnd(fnd::AbsTime time);
    Changed setDuration(double seconds);
    // The length from start to end in whole seconds; an end past midnight wraps.
    void calcWkTtlTm();
    // The session's day at the start's hour and minute; the end follows the length.
    void moveWkTimesToDtPerformed();
    // The session's times placed as Save places them, then stretched over its moves' times as
    // the store stretches them, its length following: what the editor shows is what is stored.
    // The moves' cardio share (`cartm`) must be reckoned.
    void coverMoves();
    // The session's day at the clock's hour and minute.
    fnd::AbsTime nowOnSessionDay() const;

    // ---- Date and session
    // Moves (`copy` false) or duplicates the session to that date and session; a key holding a
    // session asks first (then replaceOrCombine).
    DateChange changeDate(fnd::AbsTime date, int sessionNum, bool copy);
    // The answer to the question: combine puts the stored moves first.
    void replaceOrCombine(bool combine);
    bool pendingCopy() const { return pendingCopy_; }

    // ---- Recorded data
    // The heart rate and GPS track this device recorded over the session's span.
    void gpsHrReloadIfNeeded();

    // ---- Saving
    // False for a session without moves (ask first); else GPS recording stops before the save.
    bool prepareSave();
    // Writes the session (removing the key it was moved from in the same transaction) and puts
    // its day view in the editor's place; a session without moves asks first; a refused write
    // keeps every edit.
    SaveResult save();
    // The answer "OK" to the empty-session question: the stored session goes.
    bool deleteEmpty();
    // A move of the session timed live in its log: the session as it stands is written (the
    // editor stays), as a workout's log writes each change, so that the program's end loses
    // none of it; the navigation state then names it. Not while a move to another key waits.
    void keepLive();
    // The session was kept live: a restart reopens it in the editor.
    bool keptLive() const { return keptLive_; }

  private:
    int moveCount() const;
    // The session's and its moves' times onto the day of `key`, at the same clock times.
    void shiftTimesToKey(fnd::AbsTime key);
    // Combining: the title, subtitle, note and times of the session stored at the key, where it
    // has them.
    void takeHeaderOf(const ELDay& there);
    // Combining: the moves of the edited session (`joining`) into the hours of the stored one.
    void fitJoiningMoves(const ELDay& there, const std::vector<std::shared_ptr<WMove>>& joining);

    KVScreenContext ctx_;
    std::shared_ptr<ELDay> eldCopy_;
    fnd::AbsTime storedKey_ = 0;
    double bodyWeightKg_ = 0;
    double heightCm_ = 0;
    std::int64_t age_ = 0;
    fnd::AbsTime pendingKey_ = 0;
    bool pendingCopy_ = false;
    bool moved_ = false;
    bool keptLive_ = false;
    fnd::Lifetime lifetime_;
};
