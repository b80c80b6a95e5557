/*
 * Decides which earlier move supplies the values for a move being switched on, and builds the
 * labels for a choice between two. `decide` looks at the sources in the order given and uses
 * `similar` to avoid a needless question. Only an `Ask` result calls for `labelDatePattern` and
 * then `label` for each source.
 */
#include "Classes/exlog/ExLogPerfSource.h"

#include <cmath>
#include <cstdlib>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

// The rest is no value a source offers to copy.
constexpr int32_t kPerfSourceRestBit = 4;

}  // namespace

std::shared_ptr<WMove> ExLogPerfSource::plannedSource(const WMove& move, const Workout* routine) {
    if (!routine || routine->perfSchedType < 1 || !move.mvPlan || !move.mvPlan->ex || !move.ex)
        return nullptr;
    return move.mvPlan->ex->getIdn() == move.ex->getIdn() ? move.mvPlan : nullptr;
}

// Not symmetric, since the tolerances come from `first`: maximums of 100 and 93 pass (7 against
// 7), but 93 and 100 fail (7 against 6.51). With 10 repetitions first, 13 passes and 14 does not.
bool ExLogPerfSource::similar(const WMove& first, const WMove& second) {
    const bool ormClose = (first.orm == 0 && second.orm == 0) ||
                          (first.orm != 0 && second.orm != 0 &&
                           std::fabs(first.orm - second.orm) <= 0.07 * first.orm);
    const bool setsClose =
        std::abs(static_cast<long>(first.setCount()) - static_cast<long>(second.setCount())) <= 1;
    const bool repsClose =
        first.maxrep == 0 || std::abs(first.maxrep - second.maxrep) < 0.31 * first.maxrep;
    return ormClose && setsClose && repsClose;
}

ExLogPerfSource::Decision ExLogPerfSource::decide(
    bool superset, bool silent, const std::vector<std::shared_ptr<WMove>>& sources, double moveDate,
    bool isSets) {
    using Kind = Decision::Kind;
    if (superset || silent || sources.empty() || !sources[0]) return {};
    if (sources.size() < 2 || !sources[1]) return {Kind::Copy, sources[0], nullptr};
    const auto& s0 = sources[0];
    const auto& s1 = sources[1];
    // The second source wins unless it is older than the first, over 90 days before the move,
    // logged by sets and not similar. At 60 days old it is copied at once; at 100 days with 5 sets
    // against 3 it leads to the question.
    if (s1->date >= s0->date || moveDate - s1->date <= kFreshAge || !isSets || similar(*s0, *s1))
        return {Kind::Copy, s1, nullptr};
    return {Kind::Ask, s0, s1};
}

std::string ExLogPerfSource::labelDatePattern(int yearNow, int year0, int year1, int lang,
                                              const std::string& medNoYear,
                                              const std::string& shortWithYear) {
    // One differing year puts the year into both labels, so that the two dates read alike.
    if (yearNow != year0 || yearNow != year1) return shortWithYear;
    return lang == 1 ? "d MMM" : medNoYear;
}

std::string ExLogPerfSource::label(WMove& source, const std::string& datePattern) {
    // May fill in the source's own mask, hence the non-const parameter. The rest bit is cleared
    // only in the argument passed on: a mask of 7 goes on as 3.
    if (source.actLogVals == 0) source.collectActLogVals();
    const std::string values = WsTexts::exlogMoveToStr(
        &source, false, source.actLogVals & ~kPerfSourceRestBit, ", ", " \u2022 ");
    return fnd::DateFormatter::withPattern(datePattern).format(source.date) + ": " + values;
}
