/*
 * Turns a session's moves and body data into calories. The reckoning first refreshes the moves'
 * automatic calories, then sums them into the day, and last values the time left over, which
 * counts only beside a weights move. Body data arrives through a callback, so the same formula
 * serves a session in memory and one the log store hands over by its key.
 */
#include "Classes/context/SessionReckoning.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"

namespace {

constexpr int kBodyWeightMsr = 0, kHeightMsr = 15;

double correctedMet(double met, const SessionReckoning::Person& p) {
    return MetItem::correctMet(met, p.gender, p.age, p.heightCm, p.weightKg);
}

bool isWeights(const WMove& m) {
    return m.ex && m.ex->getExType() == Exercise::kTypeWeights;
}

bool counts(const WMove& m, SessionReckoning::Counted counted) {
    return counted == SessionReckoning::Counted::Every ? m.ex != nullptr : m.num != 0;
}

}  // namespace

SessionReckoning::Person SessionReckoning::personOnDate(KVModel& kv, KVAppData& data, double date) {
    // A measurement record holds its value second, after a number the log does not use.
    const auto latest = [&](int idn) {
        const auto vals = kv.measurements().msrForExs(idn, date, date);
        // No measurement gives 0, which the reckoning takes as an unknown body weight.
        return vals.empty() ? 0.0 : vals.front().getVals()[1];
    };
    Person p;
    p.weightKg = latest(kBodyWeightMsr);
    p.heightCm = latest(kHeightMsr);
    p.age = ExLogDefaults::ageOnDate(kv, data, date);
    if (const KVUserInfo* user = ExLogDefaults::openFileUser(data)) p.gender = user->gender;
    return p;
}

double SessionReckoning::caloriesForMove(WMove& move, int32_t seconds, double speedKmH,
                                         const Person& person) {
    const double met = move.metItem ? move.metItem->metForSpeed(speedKmH) : 0;
    const double perHour = person.weightKg * correctedMet(met, person);
    move.metWgt = perHour;
    // The division comes last and in floating point: 80 kg at a corrected MET of 6 is 480 an hour,
    // so 1800 seconds give 240.
    return std::round(perHour * seconds / 3600);
}

void SessionReckoning::ownShare(ELDay& day, Counted counted) {
    // Cleared first, so that a repeated call does not add up twice and a day without moves ends at
    // 0.
    day.cartm = 0;
    day.carcal = 0;
    if (!day.moves) return;
    for (const auto& m : *day.moves) {
        if (!counts(*m, counted) || isWeights(*m)) continue;
        // The sum is cut to whole seconds after each move, so fractions never build up: 10.6 and
        // 10.6 make 20, not 21.
        day.cartm = static_cast<int32_t>(std::trunc(day.cartm + m->ttltm));
        if (m->ttlcal > 0) day.carcal = static_cast<int32_t>(std::trunc(day.carcal + m->ttlcal));
    }
}

double SessionReckoning::reckon(ELDay& day, KVModel* kv, const PersonOnDate& person,
                                Counted counted) {
    // Without a body weight the stored rest stands: the total less what the moves brought.
    ownShare(day, counted);
    // Must be taken before the loop below changes the moves' calories: a stored total of 500 with
    // 200 from moves leaves 300 for the rest.
    const double stored = day.ttlcal - day.carcal;
    // One person for the whole session, that of its date, asked once and only when needed: the
    // editor, the log and a restart then value every move alike.
    std::optional<Person> known;
    const auto onDate = [&]() -> const Person& {
        if (!known) known = person(day.date);
        return *known;
    };
    bool weights = false;
    if (day.moves) {
        for (const auto& m : *day.moves) {
            if (!counts(*m, counted)) continue;
            if (isWeights(*m)) {
                // A weights move gets no calories of its own here; it only lets the rest of the
                // session count.
                weights = true;
                continue;
            }
            // Calories typed for the move stay as the person gave them.
            if (m->caltype < 0) continue;
            const Person& p = onDate();
            if (!m->metItem && kv && m->ex) kv->routines().wkLoadMetItemForWMove(*m);
            // Lacking a weight or a MET item, the move keeps the calories it already holds.
            if (p.weightKg > 0 && m->metItem)
                m->ttlcal = caloriesForMove(*m, static_cast<int32_t>(std::trunc(m->ttltm)),
                                            m->speedKmH(), p);
        }
    }
    // Summed again because the loop may have given moves new calories.
    ownShare(day, counted);
    double other = 0;
    const double rest = day.ttltm - day.cartm;
    if (weights && rest > 0) {
        if (day.metCode < 0) {
            // A negative code carries typed calories with the sign turned: -250 means 250.
            other = -day.metCode;
        } else {
            const Person& p = onDate();
            if (p.weightKg > 0) {
                if (!day.metItem && kv) kv->routines().wkLoadMetItemForCDay(day);
                const double met = day.metItem ? day.metItem->met : 0;
                day.metWgt = p.weightKg * correctedMet(met, p);
                other = std::round(rest * day.metWgt / 3600);
            } else {
                // A stored total below the moves' share would make the rest negative, hence the
                // floor of 0.
                other = std::max(0.0, stored);
            }
        }
    }
    // Without a weights move or time left, `other` is 0 and the total falls to the moves' share.
    day.ttlcal = other + day.carcal;
    return other;
}

bool SessionReckoning::reckonStored(KVModel& kv, KVAppData& data, fnd::AbsTime key) {
    return reckonStored(kv, key, [&](double date) { return personOnDate(kv, data, date); });
}

bool SessionReckoning::reckonStored(KVModel& kv, fnd::AbsTime key, const PersonOnDate& person) {
    return kv.log().exlogELDayReckon(key, reckoner(kv, person));
}

LogStore::SessionReckoner SessionReckoning::reckoner(KVModel& kv, PersonOnDate person) {
    // The function owns `person` but only refers to `kv`, which must outlive it.
    return [&kv, person = std::move(person)](ELDay& day) { reckon(day, &kv, person); };
}
