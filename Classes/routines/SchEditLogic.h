#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <vector>
#include "Classes/entities/NumberField.h"

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/Schedule.h"

class CDay;

// The schedule editor's rules over a private copy of the schedule: type and length, the rows
// with their day names and sessions, switching sessions on and off, the session picker's
// result, moving days, and saving with the days' identities kept where their sessions are.
class SchEditLogic {
  public:
    // The most days a schedule has: 21 weeks.
    static constexpr int kMaxDays = 147;

    // What switching a session on or off asks of the screen.
    enum class Switched { Done, OpenPicker, OffSheet };

    // The question shown when a session of several is switched off.
    struct OffSheet {
        std::string title;
        bool moveUp = false, moveDown = false;
        // "▲ ..." and "▼ ..." as they apply, after the destructive "Delete".
        std::vector<std::string> others;
    };

    // A session as a row shows it.
    struct Session {
        int num = 0;  // 1 to 4
        bool on = false;
        std::string label;
        bool info = false;
    };

    // The day's key: its four routine-day uids, "37,0,0,0".
    static std::string hashForSchDay(const SchDay& day);

    SchEditLogic(const KVScreenContext& context, const Schedule& schedule);

    Schedule& schedule() { return *schedule_; }
    const Schedule& schedule() const { return *schedule_; }
    int dayCount() const { return static_cast<int>(schedule_->orderedDays.size()); }
    // Short stand-alone weekday names, Sunday first; the locale's unless a test sets others.
    void setWeekDaySymbols(std::vector<std::string> symbols) { weekDays_ = std::move(symbols); }
    const std::vector<std::string>& weekDaySymbols() const { return weekDays_; }

    // ---- Type and length
    // 0 weekly (the length is rounded up to whole weeks), 1 cyclic.
    void setType(int stype);
    // The length field's caption key and its text: days, or whole weeks of a weekly schedule;
    // empty for none.
    std::string lengthCaptionKey() const;
    std::string lengthText() const;
    // An edit of the length field is accepted when the text stays within six digits: a
    // longer one is refused with the range as the edit ends.
    static bool acceptsLengthText(const std::string& text);
    // The length field: whole weeks from 1 to 21 of a weekly schedule, days from 1 to 147 of a
    // cyclic one.
    NumberField lengthField() const;
    // The length being typed, in days; starts from the schedule's at each edit. A text the
    // field refuses (0, past its end) keeps the schedule's length, as an empty one does.
    void beginLengthEdit() { tmpCycleLength_ = dayCount(); }
    // The typed text, at least one day (or week) and at most 147 days; an empty text keeps the
    // schedule's length.
    void lengthTextChanged(const std::string& text);
    int tmpCycleLength() const { return tmpCycleLength_; }
    void applyLength();

    // ---- Rows
    static int visibleSessions(const SchDay& day);
    double rowHeight(int row) const;
    // The sessions a row draws in order: each filled one, then the free one after the last.
    std::vector<Session> sessions(int row) const;
    // The day's name: its number (cyclic) or weekday; from 8 days on the week number first, on
    // a line of its own unless `oneLine` (as it is rewritten after a day was moved).
    std::string dayName(int row, bool oneLine) const;

    // ---- Sessions on and off. Every change takes the day's uid away until it is saved.
    Switched switchOn(int row, int sesNum);
    std::string pickerTitle(int row, int sesNum) const;
    Switched switchOff(int row, int sesNum);
    OffSheet offSheet(int row, int sesNum) const;
    // The off sheet's answer: the index of the chosen button, with the destructive button at
    // `destructiveIndex` (0 where the alert manager puts it) and the cancel button at
    // `cancelIndex` (-1 without one). False when the switch goes back on.
    bool offSheetAnswer(int row, int sesNum, std::int64_t index, std::int64_t destructiveIndex,
                        std::int64_t cancelIndex);
    // The session picker closed: with result 0 the session takes the picked day, else none.
    void pickerResult(int row, int sesNum, int result, std::int32_t wdUid);
    // The routine and its day index of a session, for the one-day routine screen.
    struct DayRef {
        int wkIdn;
        int dayNum;  // from 1
    };
    std::optional<DayRef> sessionDay(int row, int sesNum) const;

    void moveDay(int from, int to);

    // ---- Saving
    // A touched day takes back the uid of the day that had exactly its sessions when the
    // editor opened (its own first), unless another day holds it now.
    void settleUids();
    // Stores the schedule (deletes it when every day is empty), marks it for reloading, drops
    // the resume row and shows the schedule panel next.
    void save();
    // The many-routines hint is due: the routine was just added to a schedule of several
    // routines and the hint was not turned off.
    bool manyRoutinesTipDue() const;
    void manyRoutinesTipOff();

  private:
    std::shared_ptr<CDay> dayOfUid(std::int32_t uid) const;
    std::string weekDayName(int row) const;

    KVScreenContext ctx_;
    std::shared_ptr<Schedule> schedule_;
    // Day key to the uid the first day with that key had when the editor opened.
    std::map<std::string, std::int32_t> uids_;
    // Each day's uid and key when the editor opened, by the day.
    std::map<const SchDay*, std::pair<std::int32_t, std::string>> opened_;
    std::vector<std::string> weekDays_;
    int tmpCycleLength_ = 0;
};
