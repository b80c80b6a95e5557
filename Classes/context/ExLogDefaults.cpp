/*
 * Turns a routine day into a log day and gives each move values to start from. initWithWkDay
 * copies the planned moves, then calls loadDefValsToMoveInd for each index in ascending order.
 * That call picks a source through defValsToMoveInd, assigns it over the move and puts back what
 * belongs to the move's place in the day. The order counts because an earlier move of the day can
 * be the source of a later one. Gender, age and the log's profile come from measurements or from a
 * user file's profile slot.
 */
#include "Classes/context/ExLogDefaults.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"

namespace {

// A move without an exercise matches nothing, not even another such move.
bool exDefSameEx(const WMove& a, const WMove& b) {
    return a.ex && b.ex && a.ex->getIdn() == b.ex->getIdn();
}

// Type 2 moves keep their values in sets, so one without sets offers nothing to copy; such a plan
// or source is passed over.
bool exDefWeightsWithoutSets(const WMove& m) {
    return m.ex && m.ex->getExType() == 2 && m.setCount() == 0;
}

}  // namespace

int64_t ExLogDefaults::occurrenceIndex(const CDay& day, int64_t i) {
    if (!day.moves || i < 0 || i >= static_cast<int64_t>(day.moves->size())) return 0;
    const auto& m = *(*day.moves)[static_cast<size_t>(i)];
    if (m.supset < 0) return 0;
    int64_t k = 0;
    for (int64_t j = 0; j < i; ++j) {
        const auto& e = *(*day.moves)[static_cast<size_t>(j)];
        if (!exDefSameEx(e, m)) continue;
        // A move with supset 0 counts every earlier move of its exercise, one in a superset only
        // those of the same superset. After earlier moves with supset 0, 2, 2 and 1, a move in 2
        // gets 2 and a move with 0 gets 4.
        if (m.supset == 0 || e.supset == m.supset) ++k;
    }
    return k;
}

std::shared_ptr<WMove> ExLogDefaults::kthOfDate(const WMove& m, double date, bool inSupSet,
                                                int64_t k) {
    auto moves = kv_.log().exlogELMovesForEx(m.ex, date, date + 1);
    // Without inSupSet the list is not filtered, so moves of supersets stay in it as well.
    if (inSupSet) std::erase_if(moves, [](const auto& e) { return e->supset <= 0; });
    if (moves.empty()) return nullptr;
    // When the day holds fewer moves than k asks for, the last one serves: k = 3 with two moves
    // takes index 1.
    return moves[static_cast<size_t>(std::min<int64_t>(k, static_cast<int64_t>(moves.size()) - 1))];
}

std::shared_ptr<WMove> ExLogDefaults::newStandardMove(const WMove& m) {
    auto move = std::make_shared<WMove>(m.date, m.num, m.ex);
    const int32_t type = m.ex ? m.ex->getExType() : 0;
    // These two types start with three sets that carry only a rest time; the others start with a
    // time span of zero length.
    if (type == 2 || type == 5) {
        auto* ex = dynamic_cast<Exercise*>(m.ex.get());
        const int32_t rest = ex ? ex->defaultRestTime() : 60;
        move->sets.emplace();
        for (int n = 0; n < 3; ++n) {
            auto set = std::make_shared<WSet>();
            set->rest = rest;
            move->sets->push_back(set);
        }
    } else {
        // Rounded down to the full minute: 1000 seconds become 960.
        const double now = std::floor(fnd::mainLoop().now() / 60) * 60;
        move->tmStart = now;
        move->tmEnd = now;
        move->ttltm = 0;
    }
    const int32_t sysDef = msrSysDef_;
    int32_t dst = kv_.log().exlogDistUnitForExType(type);
    // An answer of -1 means the log gives no unit. Type 5 then takes 4, any other type the
    // person's own system, as the weight does below.
    if (dst == -1) dst = type == 5 ? 4 : sysDef;
    move->dstunit = dst;
    int32_t wgt = kv_.log().exlogWgtUnitForExType(type);
    if (wgt == -1) wgt = sysDef;
    move->wgtunit = wgt;
    return move;
}

std::vector<std::shared_ptr<WMove>> ExLogDefaults::defValsToMoveInd(
    const CDay& day, int64_t i, const std::shared_ptr<WMove>& mvPlan) {
    if (!day.moves || i < 0 || i >= static_cast<int64_t>(day.moves->size())) return {};
    const auto& m = *(*day.moves)[static_cast<size_t>(i)];
    if (mvPlan && exDefSameEx(*mvPlan, m) && !exDefWeightsWithoutSets(*mvPlan)) return {mvPlan};
    std::shared_ptr<WMove> source;
    if (m.ex) {
        const int64_t k = occurrenceIndex(day, i);
        const bool membership = m.supset > 0;
        // The first pass looks for moves with the same superset membership, the second for the
        // opposite. Only a logged move ends the loop, so a move of the day found in the first pass
        // is a fallback that a logged one from the second pass still replaces. The ranking is
        // therefore log before day, and same membership before opposite within each.
        for (bool inSupSet : {membership, !membership}) {
            const double last = kv_.log().exlogLastDateForEx(*m.ex, inSupSet, 0, m.date);
            if (last != 0) {
                if (auto found = kthOfDate(m, last, inSupSet, k)) {
                    source = found;
                    break;
                }
            }
            if (!source) {
                for (int64_t j = 0; j < i; ++j) {
                    const auto& e = (*day.moves)[static_cast<size_t>(j)];
                    if (exDefSameEx(*e, m) && (e->supset > 0) == inSupSet) {
                        source = e;
                        break;
                    }
                }
            }
        }
    }
    if (!source || exDefWeightsWithoutSets(*source)) source = newStandardMove(m);
    return {source};
}

void ExLogDefaults::loadDefValsToMoveInd(CDay& day, int64_t i, const std::shared_ptr<WMove>& mvPlan,
                                         double bdyWgtKg, double heightCm) {
    auto sources = defValsToMoveInd(day, i, mvPlan);
    if (sources.empty()) return;
    const auto source = sources.front();
    auto& m = *(*day.moves)[static_cast<size_t>(i)];
    // A move with date 0 takes over only the units; its other values stay as they are.
    if (m.date == 0) {
        m.dstunit = source->dstunit;
        m.wgtunit = source->wgtunit;
        return;
    }
    // assignMove overwrites the whole move, so its number, superset, description and date are
    // saved here and put back afterwards.
    const int32_t num = m.num, supset = m.supset;
    const std::string descr = m.descr;
    const double date = m.date;
    m.assignMove(*source);
    m.num = num;
    m.supset = supset;
    m.descr = descr;
    m.ormact = 0;
    m.eraseDisabledVals();
    m.collectActLogVals();
    m.date = date;

    auto* el = dynamic_cast<ELDay*>(&day);
    if (m.tmStart != 0) {
        const auto& cal = fnd::Calendar::current();
        // The source's time of day is carried over as seconds since its midnight: a start at 18:30
        // gives 66600, which is added to the new day's midnight. The limit of 90000 is 25 hours,
        // which also covers a day lengthened by a clock change.
        const double offset = source->tmStart - cal.startOfDay(source->date);
        if (offset >= 0 && offset <= 90000) {
            m.tmStart = cal.startOfDay(m.date) + offset;
        } else {
            if (auto t = WsUtils::dateCopyTime(m.date, source->tmStart, true)) m.tmStart = *t;
            // On this path a duration above 18000 seconds, five hours, is replaced by one hour.
            if (m.ttltm > 18000) m.ttltm = 3600;
        }
        // A move must not start before its session. The end is set after this, so it follows a
        // start that was moved.
        if (el && m.tmStart < el->tmStart) m.tmStart = el->tmStart;
        m.tmEnd = m.tmStart + m.ttltm;
    }
    // Calories are reckoned anew for the weight, height, gender and age of this person on this
    // date, replacing the figure copied from the source.
    if ((m.actLogVals & LogVal::Calories) && m.caltype >= 0) {
        if (!m.metItem) kv_.exercises().exLoadMetItemForMove(m);
        if (m.metItem) {
            const double met =
                MetItem::correctMet(m.metItem->metForSpeed(m.speedKmH()), userGender(),
                                    ageOnDate(kv_, data_, m.date), heightCm, bdyWgtKg);
            // MET is kilocalories per kilogram and hour, so 8 MET at 75 kg for 1800 seconds gives
            // 300.
            m.ttlcal = std::round(met * bdyWgtKg * m.ttltm / 3600);
        }
    }
    // The heart rate is reckoned by the log day, so a day that is not an ELDay leaves it as
    // copied.
    if ((m.actLogVals & LogVal::HrAvg) && m.hrauto && el) el->calcHrForMove(m, 15);
}

int32_t ExLogDefaults::userGender() const {
    const KVUserInfo* user = openFileUser(data_);
    return user ? user->gender : 2;
}

const KVUserInfo* ExLogDefaults::openFileUser(KVAppData& data) {
    const int32_t fileId = data.prefsRef().fileId;
    const auto& slots = data.userInfosRef();
    // The file id serves as an index, so it is checked before use; the slot itself may still hold
    // no profile.
    if (fileId < 0 || fileId >= static_cast<int32_t>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(fileId)].get();
}

void ExLogDefaults::initWithWkDay(ELDay& day, const CDay& wkDay, double date) {
    setNamesFromWkDay(day, wkDay);
    // Reads the figure at kv_.tdDate(), not at the new day's date; 0 means there is no record.
    auto first = [&](int32_t idn) {
        auto vals = kv_.measurements().msrForExs(idn, kv_.tdDate(), kv_.tdDate());
        return vals.empty() ? 0.0 : vals.front().getVals()[1];
    };
    const double bdyWgt = first(0), height = first(15);
    day.descr = wkDay.descr;
    day.date = date;
    day.moves.emplace();
    if (!wkDay.moves) return;
    for (const auto& planned : *wkDay.moves) {
        // The defaults are written into copies, so the routine keeps its own plan.
        auto m = planned->copy();
        m->date = date;
        day.moves->push_back(m);
    }
    const bool plansPerformance = wkDay.parent && wkDay.parent->perfSchedType != 0;
    // The routine's own move is handed over as the plan, because the copy in the day is the one
    // being overwritten.
    for (size_t i = 0; i < day.moves->size(); ++i)
        loadDefValsToMoveInd(day, static_cast<int64_t>(i),
                             plansPerformance ? (*wkDay.moves)[i] : nullptr, bdyWgt, height);
}

void ExLogDefaults::setNamesFromWkDay(ELDay& day, const CDay& wkDay) {
    const Workout* wk = wkDay.parent;
    if (!wk || !day.title.empty() || !day.subtitle.empty()) return;
    // With two or more days the log is named after the day and the routine becomes the subtitle; a
    // single-day routine gives its own name.
    if (wk->days.size() >= 2) {
        day.title = wkDay.title;
        if (day.title.empty()) {
            day.title = fnd::Bundle::main().localizedString("Day") + " " +
                        std::string(1, wk->getLetterOfDay(wkDay.getDayInd() + 1));
        }
        day.subtitle = wk->name;
    } else {
        day.title = wk->name;
        day.subtitle = AppShared::getWkPropsDescription(*wk, true);
    }
}

void ExLogDefaults::lendProfileToLog(KVModel& kv, KVAppData& data) {
    // The profile of the file the model has open, which is another than the application's while
    // a user file's profile is written into its own file.
    kv.log().exlogSetProfile([&kv, &data] {
        // Runs whenever the store calls it, so it reads the slots as they are then. Both kv and
        // data are held by reference and must outlive that use.
        SessionReckoning::Profile profile;
        const auto& slots = data.userInfosRef();
        const int32_t fileId = kv.fileInfo() ? kv.fileInfo()->idn() : data.prefsRef().fileId;
        if (fileId >= 0 && fileId < static_cast<int32_t>(slots.size()))
            if (const KVUserInfo* user = slots[static_cast<size_t>(fileId)].get()) {
                profile.gender = user->gender;
                profile.age = user->age;
            }
        return profile;
    });
    kv.log().exlogReckonProfile();
}

int32_t ExLogDefaults::ageOnDate(KVModel& kv, KVAppData& data, double date) {
    auto vals = kv.measurements().msrForExs(1000, date, date);
    // The measurement's value is the record's second number.
    if (!vals.empty() && vals.front().getVals()[1] != 0) {
        // Someone born on 15 June 1990 is 29 on 14 June 2020 and 30 a day later.
        const double birthday = vals.front().getVals()[1];
        return fnd::Calendar::current().difference(birthday, date, fnd::Calendar::Unit::Year);
    }
    // The profile's age is returned as stored, without adjusting it to the date.
    const KVUserInfo* user = openFileUser(data);
    return user ? static_cast<int32_t>(user->age) : 0;
}
