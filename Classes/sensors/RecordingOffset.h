#pragma once

#include "Platform/foundation/Time.h"

// The zone offset a sensor store's rows are written at: that of the recording's start, so that a
// recording across a change of offset keeps its rows in order, never sharing a stored time, and
// its lengths exact, as the session it belongs to does. A row that starts within kGap of the
// recording's last stored end goes on with the recording, also after a restart of the program
// (the store's newest row tells where it ended); a later row starts a recording of its own.
class RecordingOffset {
  public:
    static constexpr double kGap = 15 * 60;

    // Where the store's newest row ended, as stored; 0 for an empty store. Forgets the recording.
    void resumeAfter(double storedEnd);
    // The offset for a row from `first` to `last`, which is then the recording's end.
    int forRow(fnd::AbsTime first, fnd::AbsTime last);

  private:
    bool goesOn(fnd::AbsTime first, int offset) const;

    bool known_ = false;
    int offset_ = 0;
    double storedEnd_ = 0;
};
