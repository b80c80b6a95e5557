#include "Classes/exlog/WkMoveController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/WkEditWriter.h"

namespace {

std::shared_ptr<CDay> wkMoveDayOf(const KVScreenContext& ctx, int64_t dayInd) {
    const auto& wk = ctx.open.routines.state().workout;
    if (!wk || dayInd < 0 || dayInd >= static_cast<int64_t>(wk->days.size())) return nullptr;
    return wk->days[static_cast<size_t>(dayInd)];
}

std::unique_ptr<ExLogWriter> wkMoveWriterOf(const KVScreenContext& ctx, int64_t dayInd,
                                            bool isTmp) {
    KVModel* kv = ctx.data.kv();
    if (!kv || !ctx.open.routines.state().workout) return nullptr;
    return std::make_unique<WkEditWriter>(*kv, ctx.open.routines.state().workout, isTmp,
                                          static_cast<int>(dayInd));
}

}  // namespace

WkMoveController::WkMoveController(const KVScreenContext& context, int64_t dayInd, int64_t moveInd,
                                   bool isTmp)
    : ExLogMoveController(context, wkMoveDayOf(context, dayInd), moveInd,
                          wkMoveWriterOf(context, dayInd, isTmp),
                          context.open.routines.state().workout),
      dayInd_(dayInd),
      isTmp_(isTmp) {}
