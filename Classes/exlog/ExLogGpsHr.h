#pragma once

#include <cstdint>

#include "Platform/foundation/Time.h"

class ELDay;
class KVSensorServices;

// The heart-rate samples and GPS track of a session recorded on this device, read again for its
// span whenever its times change: the log screen and the training day editor share the rule.
class ExLogGpsHr {
  public:
    struct Span {
        fnd::AbsTime from = 0, to = 0;
    };
    // The session's start to end, widened to every performed cardio move with both its times,
    // the end one second later.
    static Span spanOf(const ELDay& day);
    // Nothing for a session of another device. The points of the last hour the track holds and
    // the store does not yet are kept; while recording runs the session's track is the one
    // recorded into when now lies within the session, else none is.
    static void reloadIfNeeded(ELDay& day, std::int32_t deviceUid, KVSensorServices& sensors,
                               fnd::AbsTime now);
};
