#pragma once

#include "Classes/context/KVScreenContext.h"

class ExLogPosition;
class ExLogWorkoutHeader;

// The day's recordings while its log is open: the GPS track the recording writes into, and the
// heart-rate samples and track read again when the session's times change.
class ExLogRecording {
  public:
    ExLogRecording(const KVScreenContext& context, const ExLogPosition& pos,
                   ExLogWorkoutHeader& wkHeader)
        : ctx_(context), pos_(pos), wkHeader_(wkHeader) {}

    // The day was logged on this device, so automatic values may be taken.
    bool loggedHere() const;
    // In a log of this device with the workout clock or the exercise timer running and GPS
    // connected, the recording writes into the day's track; else into none (outside a workout,
    // only the log's own track is let go).
    void setGpsBufToGraph();
    // Reads the day's heart-rate samples and track again for the session's span.
    void gpsHrReloadIfNeeded();

  private:
    KVScreenContext ctx_;
    const ExLogPosition& pos_;
    ExLogWorkoutHeader& wkHeader_;
};
