#pragma once

class CDay;
struct ExLogDayChange;

// Where the log screen's edits go: the exercise log of a logged session, or a routine's edit copy.
// Each action's change of the day is written at once, as one write; the parts that do not apply
// to the store are passed over. NO when the write failed and kept nothing of the change.
class ExLogWriter {
  public:
    virtual ~ExLogWriter() = default;

    virtual bool write(CDay& day, const ExLogDayChange& change) = 0;
    // The store reckons the day's figures in each write of it (SessionReckoning), the calories
    // of its moves among them: none by default.
    virtual bool reckons(const CDay& /*day*/) const { return false; }
    // A sensor began recording for the day (the strap or GPS connected from its log): nothing by
    // default, a logged session's log stores each change anyway.
    virtual void recordingStarted(CDay& /*day*/) {}
};
