#pragma once

#include <memory>
#include <vector>

#include "Classes/entities/DatedVals.h"

class Exercise;
class ExerciseHdr;
class MetItem;
class WMove;
class Workout;

// Lists of records that the data layer's stores hand to one another and to their callers.
using ExerciseHdrList = std::vector<std::shared_ptr<ExerciseHdr>>;
// Exercises read once and looked up again by the readers of the log.
using ExerciseBuffer = std::vector<std::shared_ptr<Exercise>>;
using MetItemList = std::vector<std::shared_ptr<MetItem>>;
using WMoveList = std::vector<std::shared_ptr<WMove>>;
using WorkoutList = std::vector<std::shared_ptr<Workout>>;
// A measurement's log, oldest first.
using MsrLog = std::vector<DatedVals>;
