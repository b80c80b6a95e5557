#include "Classes/services/KVImportMerge.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVUaActDb.h"

namespace {

// Two workouts closer than this on one day make one session; across midnight the next limit.
constexpr double kMergeSameDayGap = 7200;
constexpr double kMergeNextDayGap = 3600;
// An imported session starting this close to a stored one of its day belongs to it.
constexpr double kMergeJoinGap = 3600;
// A session's title of workout names grows while it is no longer than this.
constexpr std::int32_t kMergeTitleLimit = 79;
// The link of a RunKeeper move whose activity named no page of its own.
constexpr const char* kRkNoPage = "_rk:";

int mergeExType(const WMove& move) {
    return move.ex ? move.ex->getExType() : 0;
}

bool mergeIsCardio(const WMove& move) {
    return mergeExType(move) == Exercise::kTypeCardio;
}

bool mergeIsWeights(const WMove& move) {
    return mergeExType(move) == Exercise::kTypeWeights;
}

std::vector<std::shared_ptr<WMove>>& mergeMoves(ELDay& day) {
    if (!day.moves) day.moves.emplace();
    return *day.moves;
}

// What a Under Armour move adds to the session it joins (or, with -1, takes back when it goes).
void mergeUaTotals(ELDay& day, const WMove& move, int sign) {
    day.ttltm = static_cast<std::int32_t>(day.ttltm + sign * move.ttltm);
    day.tmEnd = day.tmStart + day.ttltm;
    day.ttlcal += sign * move.ttlcal;
    if (day.metCode < 0 && mergeIsWeights(move))
        day.metCode = static_cast<std::int32_t>(day.metCode - sign * move.ttlcal);
}

// RunKeeper sessions count only the cardio moves' time. The calories follow the moves so that
// the rest of a session the reckoning keeps (without a body weight) is its own.
void mergeRkTotals(ELDay& day, const WMove& move, int sign) {
    if (mergeIsCardio(move)) day.ttltm = static_cast<std::int32_t>(day.ttltm + sign * move.ttltm);
    day.ttlcal += sign * move.ttlcal;
}

// The moves of an imported session join another session, whose totals grow by them.
void mergeJoin(ELDay& into, ELDay& from, KVImportMerge::Totals totals) {
    for (const auto& move : mergeMoves(from)) {
        mergeMoves(into).push_back(move);
        totals(into, *move, 1);
    }
}

}  // namespace

KVImportMerge::KVImportMerge(KVModel& kv, std::string noname, std::string fromUA)
    : kv_(kv), noname_(std::move(noname)), fromUA_(std::move(fromUA)) {}

// ---------------------------------------------------------------- RunKeeper

bool KVImportMerge::rkNeedsExercises(const std::vector<std::shared_ptr<ELDay>>& days) {
    bool needs = false;
    for (const auto& day : days)
        for (const auto& move : day && day->moves ? *day->moves : CDay::MoveList()) {
            auto ex = std::dynamic_pointer_cast<Exercise>(move->ex);
            if (ex && ex->idn != 0 && !kv_.exercises().exByIdn(ex->idn, false)) ex->idn = 0;
            needs = needs || !ex || ex->idn == 0;
        }
    return needs;
}

bool KVImportMerge::rkSave(const std::vector<std::shared_ptr<ELDay>>& days,
                           const KVTimeBounds& period) {
    return mergeAsOne([&] { return rkMerge(days, period); });
}

bool KVImportMerge::rkMerge(const std::vector<std::shared_ptr<ELDay>>& days,
                            const KVTimeBounds& period) {
    std::vector<std::shared_ptr<ELDay>> stored;
    std::vector<std::set<std::string>> takenLinks;
    if (!takeOutImported("rk", period, stored, mergeRkTotals, &takenLinks)) return false;
    std::vector<std::shared_ptr<ELDay>> work;
    for (const auto& day : days)
        if (day) work.push_back(day);
    // Each imported day goes back into the stored session of its day that held its moves, else
    // into the one its time belongs to; the others become sessions of their own.
    std::erase_if(work, [&](const std::shared_ptr<ELDay>& day) {
        const auto home = rkHome(*day, stored, takenLinks);
        if (home < 0) return false;
        mergeJoin(*stored[home], *day, mergeRkTotals);
        return true;
    });
    for (const auto& session : stored)
        if (!write(*session)) return false;
    std::erase_if(stored, [](const auto& s) { return !s->moves || s->moves->empty(); });
    for (const auto& day : work)
        if (!place(day, stored, mergeRkTotals)) return false;
    return true;
}

int KVImportMerge::rkHome(const ELDay& day, const std::vector<std::shared_ptr<ELDay>>& stored,
                          const std::vector<std::set<std::string>>& takenLinks) {
    const double midnight = WsUtils::dateRemoveTime(day.date);
    const double start = day.tmStart;
    int byTime = -1;
    double nearest = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const ELDay& session = *stored[i];
        if (WsUtils::dateRemoveTime(session.date) != midnight) continue;
        // A move's page names its activity; a move without one is placed by its time.
        for (const auto& move : day.moves ? *day.moves : CDay::MoveList())
            if (const auto link = move->linkForDomain("rk");
                link && *link != kRkNoPage && takenLinks[i].count(*link))
                return static_cast<int>(i);
        const double end = std::max(session.tmEnd, session.tmStart + session.ttltm);
        const double distance =
            start >= session.tmStart && start <= end ? 0 : std::abs(start - session.tmStart);
        if (session.tmStart > 0 && distance <= kMergeJoinGap &&
            (byTime < 0 || distance < nearest)) {
            byTime = static_cast<int>(i);
            nearest = distance;
        }
    }
    return byTime;
}

// ---------------------------------------------------------------- Under Armour

std::vector<std::shared_ptr<ELDay>> KVImportMerge::uaSessions(
    const std::vector<std::shared_ptr<WMove>>& workouts,
    const std::map<std::string, std::string>& exMap, KVUaActDb& acts, std::int32_t defDstUnit) {
    std::vector<std::shared_ptr<ELDay>> sessions;
    std::shared_ptr<ELDay> current;
    for (const auto& w : workouts) {
        if (!w) continue;
        const double day = WsUtils::dateRemoveTime(w->tmStart);
        int openNum = 0;
        if (!current) {
            openNum = 1;
        } else if (w->tmStart < current->tmStart || w->tmStart > current->tmEnd) {
            const double d1 = std::abs(w->tmStart - current->tmEnd);
            const double d2 = std::abs(w->tmEnd - current->tmStart);
            if (WsUtils::dateRemoveTime(current->date) == day) {
                const int num = current->sessionNum();
                if (d1 >= kMergeSameDayGap && d2 >= kMergeSameDayGap && num < 4) openNum = num + 1;
            } else if (d1 >= kMergeNextDayGap && d2 >= kMergeNextDayGap) {
                openNum = 1;
            }
        }
        if (openNum > 0) {
            current = std::make_shared<ELDay>();
            current->devuid = 2;
            current->setDateTimeForDate(day, openNum);
            current->tmStart = w->tmStart;
            current->tmEnd = w->tmEnd;
            current->moves.emplace();
            sessions.push_back(current);
        }
        ELDay& c = *current;
        if (c.tmStart > w->tmStart) c.tmStart = w->tmStart;
        c.moves->push_back(w);
        c.ttltm = static_cast<std::int32_t>(w->ttltm + c.ttltm);
        c.tmEnd = c.tmStart + c.ttltm;

        if (w->mvPlan && w->mvPlan->num >= 1) {
            std::string name = w->mvPlan->descr;
            if (const auto act = acts.uaActByIdn(w->mvPlan->num)) {
                const auto mapped = exMap.find(std::to_string(act->idn));
                // A pairing whose exercise was deleted since is passed over, not forgotten.
                if (mapped != exMap.end() && !mapped->second.empty())
                    w->ex = kv_.exercises().exByIdn(WsUtils::strToInt(mapped->second, 0), false);
                if (!w->ex && act->kv != 0) w->ex = kv_.exercises().exByIdn(act->kv, false);
                w->mvPlan->descr = act->name;
                if (name.empty()) name = act->name;
            }
            if (c.title.empty())
                c.title = name;
            else if (utf16Length(c.title) <= kMergeTitleLimit)
                c.title += "; " + name;
            c.subtitle = fromUA_;
        }
        if (!w->ex) w->ex = kv_.exercises().exByIdn(kOtherActivity, false);
        c.ttlcal += w->ttlcal;
        const bool weights = mergeIsWeights(*w);
        // The session keeps a weight workout's calories as its fixed non-cardio calories.
        if (weights) c.metCode = static_cast<std::int32_t>(c.metCode - w->ttlcal);
        if (w->ex) {
            const int unit = kv_.log().exlogDistUnitForExType(w->ex->getExType());
            w->convertToDstUnit(unit == -1 ? defDstUnit : unit);
        }
        if (weights) {
            if (!w->sets) w->sets.emplace();
            if (w->sets->empty()) {
                auto set = std::make_shared<WSet>();
                set->reps = 1;
                w->sets->push_back(set);
            }
        }
    }
    return sessions;
}

bool KVImportMerge::uaNeedsExercises(const std::vector<std::shared_ptr<ELDay>>& days) {
    for (const auto& day : days)
        for (const auto& move : day && day->moves ? *day->moves : CDay::MoveList()) {
            const int idn = move->ex ? move->ex->getIdn() : 0;
            if (idn == 0 || idn == kOtherActivity || idn == kOtherStrength) return true;
        }
    return false;
}

bool KVImportMerge::uaSave(const std::vector<std::shared_ptr<ELDay>>& days,
                           const KVTimeBounds& period) {
    return mergeAsOne([&] { return uaMerge(days, period); });
}

bool KVImportMerge::uaMerge(const std::vector<std::shared_ptr<ELDay>>& days,
                            const KVTimeBounds& period) {
    std::vector<std::shared_ptr<ELDay>> inHand;
    if (!takeOutImported("ua", period, inHand, mergeUaTotals)) return false;
    for (const auto& session : inHand)
        if (!write(*session)) return false;
    std::erase_if(inHand, [](const auto& s) { return !s->moves || s->moves->empty(); });
    for (const auto& day : days)
        if (day && !place(day, inHand, mergeUaTotals)) return false;
    return true;
}

// ---------------------------------------------------------------- shared steps

bool KVImportMerge::mergeAsOne(const std::function<bool()>& merge) {
    created_.clear();
    const bool done = kv_.log().exlogImport(merge);
    if (!done) forgetCreated();
    created_.clear();
    return done;
}

bool KVImportMerge::takeOutImported(const std::string& domain, const KVTimeBounds& period,
                                    std::vector<std::shared_ptr<ELDay>>& sessions, Totals totals,
                                    std::vector<std::set<std::string>>* takenLinks) {
    for (const double key : kv_.log().exlogELMoveDatesForDomain(domain, period.min, period.max)) {
        auto session = kv_.log().exlogELDay(key, &bufExs_);
        if (!session) return false;
        auto& moves = mergeMoves(*session);
        if (takenLinks) takenLinks->emplace_back();
        for (auto it = moves.rbegin(); it != moves.rend();) {
            const auto link = (*it)->linkForDomain(domain);
            if (!link) {
                ++it;
                continue;
            }
            if (takenLinks) takenLinks->back().insert(*link);
            totals(*session, **it, -1);
            it = std::make_reverse_iterator(moves.erase(std::next(it).base()));
        }
        sessions.push_back(std::move(session));
    }
    return true;
}

bool KVImportMerge::place(const std::shared_ptr<ELDay>& day,
                          std::vector<std::shared_ptr<ELDay>>& inHand, Totals totals) {
    const double midnight = WsUtils::dateRemoveTime(day->date);
    const int num = kv_.log().exlogUnusedSessionNumForDay(midnight);
    auto target = day;
    if (num == 0) {
        // Four sessions on the day: the moves join the last one rather than replace any.
        target = sessionAt(ELDay::dateTimeForDate(midnight, 4), inHand);
        if (!target) return false;
        mergeJoin(*target, *day, totals);
    } else {
        day->setDateTimeForDate(midnight, num);
        inHand.push_back(day);
    }
    // Written at once, so that the next session of the same day finds this number taken.
    return write(*target);
}

bool KVImportMerge::write(ELDay& day) {
    if (!day.moves || day.moves->empty()) return kv_.log().exlogELDayDelete(day.date);
    if (day.title.empty()) day.title = noname_;
    const double bodyWeight = kv_.log().exlogPersonOnDate(day.date).weightKg;
    for (const auto& move : *day.moves) {
        move->date = day.date;
        if (move->sets && !move->sets->empty()) {
            // Its totals are its sets', as the log sums them; the calories stay the service's,
            // and so does its time where the sets hold none.
            const double ttlcal = move->ttlcal, ttltm = move->ttltm;
            move->calcStatsForBdyWgt(bodyWeight, kv_.ormMaxReps());
            move->ttlcal = ttlcal;
            if (move->ttltm == 0) move->ttltm = ttltm;
        }
        auto ex = std::dynamic_pointer_cast<Exercise>(move->ex);
        if (!ex || ex->idn != 0) continue;
        if (!kv_.exercises().exSave(*ex)) return false;
        created_.push_back(ex);
    }
    // The store reckons it as stored: with the library's exercises, not the stand-ins the
    // service named.
    return kv_.log().exlogELDayReplace(day);
}

std::shared_ptr<ELDay> KVImportMerge::sessionAt(double key,
                                                std::vector<std::shared_ptr<ELDay>>& inHand) {
    for (const auto& session : inHand)
        if (session->date == key) return session;
    auto stored = kv_.log().exlogELDay(key, &bufExs_);
    if (stored) inHand.push_back(stored);
    return stored;
}

void KVImportMerge::forgetCreated() {
    for (const auto& ex : created_) ex->idn = 0;
}
