#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class ExLogSession;
class Exercise;
class KVModel;
class MetItem;
class WMove;

// What the log does with the results of its move and workout dialogs, without views: superset
// units and rest, the move's or the workout's MET activity, and the workout's typed calories.
class ExLogMoveActions {
  public:
    ExLogMoveActions(const KVScreenContext& context, ExLogSession& session);

    // The moves of the shown superset, or the shown move.
    std::vector<std::shared_ptr<WMove>> shownMoves() const;
    // Units were stored into the moves: recomputed and written.
    void afterSupsetUnits();
    // The rest option of the current move goes to every move of its superset and is written.
    void afterMoveSettings();
    // A cardio move's activity: its MET item and calorie mode (1 for the exercise's own first
    // activity, else the activity's code), its calories recomputed and written. Answers the mode.
    int32_t afterMoveMet(const MetItem* met);
    // The workout's activity (end page): the day's code, its item read again, the header written.
    void afterWorkoutMet(const MetItem* met);
    // The workout's typed calories: a negative code of the value, -1 for none.
    void afterWkCalories(int32_t value);
    // The sheet's "typed in": the day's code becomes the typed value before the dialog opens.
    void startTypedWkCalories();
    // The eight activities the workout's other part may take, as an exercise of their own.
    static std::shared_ptr<Exercise> workoutMetExercise(KVModel* kv);

  private:
    void writeDayHeader();

    KVScreenContext ctx_;
    ExLogSession& session_;
};
