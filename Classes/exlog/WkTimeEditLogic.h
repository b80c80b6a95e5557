#pragma once

#include <cstdint>
#include <optional>

class KVAppData;
class KVTimerServices;
class WsTimerInfo;

// The rules of the workout time editor: the start, end and length being edited (each picked
// while the other two follow), the times committed for the log, and the workout clock (timer
// slot 3) started from the committed start or stopped. Times are seconds since 2001; the length
// is whole seconds within a day.
class WkTimeEditLogic {
  public:
    enum class Field { None, Start, End, Length };

    WkTimeEditLogic(KVAppData& data, KVTimerServices& timers, double dtPerformed, double wkStart,
                    double wkEnd);

    double dtPerformed() const { return dtPerformed_; }
    // The committed start and end, which the log takes over.
    double wkStart() const { return wkStart_; }
    double wkEnd() const { return wkEnd_; }

    // The times being edited.
    double tmWkStart = 0, tmWkEnd = 0;
    int32_t tmWkTtlMin = 0;

    // The length from start to end; a workout past midnight counts on into the next day.
    void calcWkTtlTm();
    // Editing starts over from the committed times.
    void initTmpWkData();
    // The start moves onto the log's day at its hour and minute, the end follows the length,
    // and both are committed.
    void saveTmpWkData();
    // A turn of the picker on the picked field: a time for the start and end, a duration for
    // the length. Answers the field whose value was computed, which flashes.
    Field pickerChanged(Field picked, double value, bool hasEndField);
    // The current hour and minute on the log's day.
    double nowOnLogDay(double now) const;

    bool clockRuns() const;
    // Starts the clock at the committed start, or stops it after taking its time once more.
    // True when it was stopped: the owner takes the times over.
    bool startStop(double now);
    // A snap of a timer: for the running workout clock, once a second, the elapsed seconds
    // since the start (the length committed in whole minutes); none otherwise.
    std::optional<double> tick(const WsTimerInfo& timer, double now);

  private:
    double elapsedAt(double now) const;

    KVAppData& data_;
    KVTimerServices& timers_;
    double dtPerformed_;
    double wkStart_, wkEnd_;
};
