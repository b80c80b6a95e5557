/*
 * Sets up the move log screen for a routine day by giving the base class that day and a writer
 * aimed at the routine.
 */
#include "Classes/exlog/WkMoveController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/WkEditWriter.h"

namespace {

std::shared_ptr<CDay> wkMoveDayOf(const std::shared_ptr<Workout>& wk, int64_t dayInd) {
    // A missing routine or an index outside its days gives a null day.
    if (!wk || dayInd < 0 || dayInd >= static_cast<int64_t>(wk->days.size())) return nullptr;
    return wk->days[static_cast<size_t>(dayInd)];
}

// Without a model or a routine there is no writer, and the base class gets null.
std::unique_ptr<ExLogWriter> wkMoveWriterOf(const KVScreenContext& ctx,
                                            const std::shared_ptr<Workout>& wk, int64_t dayInd,
                                            bool isTmp) {
    KVModel* kv = ctx.data.kv();
    if (!kv || !wk) return nullptr;
    return std::make_unique<WkEditWriter>(*kv, wk, isTmp, static_cast<int>(dayInd));
}

}  // namespace

// The base class is constructed before dayInd_ and isTmp_, so its arguments come from free
// functions and the parameters, not from members.
WkMoveController::WkMoveController(const KVScreenContext& context, const ExLogFollowed& followed,
                                   int64_t dayInd, int64_t moveInd, bool isTmp)
    : ExLogMoveController(context, wkMoveDayOf(followed.routine, dayInd), moveInd,
                          wkMoveWriterOf(context, followed.routine, dayInd, isTmp), followed),
      dayInd_(dayInd),
      isTmp_(isTmp) {}
