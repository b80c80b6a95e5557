/*
 * Applies choices made for the shown move or the whole workout, such as superset options, activity
 * and calories, to the objects in memory and then has them saved. Changes to moves go through the
 * session's saver, those to the workout through writeDayHeader. The day's metCode carries both
 * kinds of calorie choice: an activity's code or 0, or a negative number for calories typed in.
 */
#include "Classes/exlog/ExLogMoveActions.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogSession.h"

namespace {

constexpr const char* kWorkoutMetCodes = "02050,02052,02054,02040,02035,02062,02060,02061";

}  // namespace

ExLogMoveActions::ExLogMoveActions(const KVScreenContext& context, ExLogSession& session)
    : ctx_(context), session_(session) {}

std::vector<std::shared_ptr<WMove>> ExLogMoveActions::shownMoves() const {
    std::vector<std::shared_ptr<WMove>> moves;
    CDay* day = session_.cday();
    if (session_.isSupset() && day && day->moves) {
        const auto& st = session_.supsetStats();
        for (int32_t k = 0; k < st.movesCount; ++k) {
            // A first index of 2 with 3 moves gives 2, 3 and 4. Indexes outside the day's list are
            // passed over, so fewer moves than movesCount may come back.
            const int64_t i = st.firstMoveInd + k;
            if (i >= 0 && i < static_cast<int64_t>(day->moves->size()))
                moves.push_back((*day->moves)[static_cast<size_t>(i)]);
        }
    } else if (session_.wmove()) {
        moves.push_back(session_.wmove());
    }
    return moves;
}

void ExLogMoveActions::afterSupsetUnits() {
    session_.calcStats();
    session_.saver().dbUpdateMoveHdr();
}

void ExLogMoveActions::afterMoveSettings() {
    const auto& m = session_.wmove();
    if (!m || !session_.isSupset()) return;
    for (const auto& other : shownMoves()) other->supsetOpt = m->supsetOpt;
    // Written through, so that the option is there when the log is read again.
    session_.saver().dbUpdateMoveHdr();
}

int32_t ExLogMoveActions::afterMoveMet(const MetItem* met) {
    const auto& m = session_.wmove();
    if (!m) return 0;
    // The move shares ownership of the item, so met must already belong to a shared_ptr; the cast
    // is there because the move's pointer is not const.
    m->metItem = met ? std::const_pointer_cast<MetItem>(met->shared_from_this()) : nullptr;
    m->hkWkType = 0;
    m->hkLocType = 0;
    const auto* ex = dynamic_cast<const Exercise*>(m->ex.get());
    const int32_t code = met ? met->code : 0;
    // The exercise's own first activity is stored as 1, not by its code: if the first code is
    // 2050, choosing 2050 stores 1 and choosing 2052 stores 2052. No activity stores 0.
    int32_t calType = code;
    if (met && ex && ex->metItems && !ex->metItems->empty() && ex->metItems->front() &&
        ex->metItems->front()->code == code)
        calType = 1;
    m->caltype = calType;
    // The store reckons the move's calories by the activity it is saved with.
    session_.saver().dbUpdateMoveHdr();
    return calType;
}

void ExLogMoveActions::afterWorkoutMet(const MetItem* met) {
    CDay* day = session_.cday();
    if (!day) return;
    day->metCode = met ? met->code : 0;
    // Cleared before loading, so that without a model the day does not keep the item of its former
    // code.
    day->metItem = nullptr;
    if (KVModel* kv = ctx_.data.kv()) kv->exercises().exLoadMetItemForDay(*day);
    writeDayHeader();
}

void ExLogMoveActions::afterWkCalories(int32_t value) {
    CDay* day = session_.cday();
    if (!day) return;
    session_.wkHeader().calOther = value;
    // 250 is kept as -250. Zero or less becomes -1, because 0 already means that no activity is
    // chosen.
    day->metCode = value > 0 ? -value : -1;
    day->metItem = nullptr;
    writeDayHeader();
}

void ExLogMoveActions::startTypedWkCalories() {
    CDay* day = session_.cday();
    if (!day) return;
    const double other = session_.wkHeader().calOther;
    // Changes the day in memory only; nothing is written here.
    day->metCode = other > 0 ? -static_cast<int32_t>(std::trunc(other)) : -1;
    day->metItem = nullptr;
}

void ExLogMoveActions::writeDayHeader() {
    session_.wkHeader().dirty = true;
    session_.wkHeader().store();
    session_.saveOrCancel();
}

std::shared_ptr<Exercise> ExLogMoveActions::workoutMetExercise(KVModel* kv) {
    auto ex = std::make_shared<Exercise>();
    ex->metCodes = kWorkoutMetCodes;
    // Without a model the exercise carries the codes but no loaded items.
    if (kv) ex->metItems = kv->exercises().exMetItemsForCodes(kWorkoutMetCodes, true);
    return ex;
}
