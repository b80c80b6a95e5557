#pragma once

#include <memory>

class CDay;
class Exercise;

// What the shown day becomes after the exercise editor closed and the routines were read again:
// its moves point at the routine day's planned moves anew, and moves of the edited exercise
// take it with the values it logs now.
class ExLogExEdited {
  public:
    ExLogExEdited() = delete;

    // `routineDay`: the routine day the log now follows (null for none).
    static void follow(CDay& day, const CDay* routineDay, const std::shared_ptr<Exercise>& edited);
};
