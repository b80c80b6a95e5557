#pragma once

#include <vector>

#include "Classes/entities/WkUpdateItem.h"

class CDay;
class ELDay;
class Workout;

// What a logged day changed against the routine day it followed, as proposals to update a custom
// routine: names (acts 1, 2), exercises added (3), left out (4), replaced (5) and logged with
// other values than planned (6).
class ExLogRoutineUpdate {
  public:
    ExLogRoutineUpdate() = delete;

    static std::vector<WkUpdateItem> wkUpdItemsForDay(const ELDay& day, const CDay& cdRoutine,
                                                      const Workout* workout);
};
