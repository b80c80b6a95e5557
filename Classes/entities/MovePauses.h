#pragma once

#include <vector>

#include "Classes/entities/GpsAggregator.h"
#include "Classes/entities/KVLocation.h"

class WMove;

// The spans in which a move resumed after STOP stood still, kept among the move's links (domain
// "pause", "from-to" in whole seconds, comma-separated) so that its distance and map leave out
// what the track recorded meanwhile, also when the log is opened again. The track itself stays
// whole: it is the workout's as well.
class MovePauses {
  public:
    struct Span {
        double from = 0, to = 0;
    };
    // The move's pauses; none for a link that does not read whole.
    static std::vector<Span> of(const WMove& move);
    static void add(WMove& move, double from, double to);
    static void clear(WMove& move);
    // The mark of a leg the exercise timer timed, kept among the links too (domain "timed"): the
    // start it counted from. A length lying behind its start is a timed one only when the move
    // holds the mark of that start; a default copied from another log brings that log's mark,
    // of another start, and a typed length none.
    static void markTimed(WMove& move, double start);
    static bool timedFrom(const WMove& move, double start);
    // The points outside the pauses (a point at a pause's bound is in the leg it ends or starts).
    static std::vector<KVLocation> outside(const std::vector<KVLocation>& points,
                                           const std::vector<Span>& pauses);
    static GpsAggregator agrOf(const std::vector<KVLocation>& points);
};
