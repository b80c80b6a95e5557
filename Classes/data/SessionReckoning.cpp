#include "Classes/data/SessionReckoning.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Calendar.h"

namespace {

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

SessionReckoning::Person SessionReckoning::personOnDate(MeasurementStore& measurements,
                                                        const Profile& profile, double date) {
    // A measurement record holds its value second, after a number the log does not use.
    const auto latest = [&](int idn) {
        const auto vals = measurements.msrForExs(idn, date, date);
        return vals.empty() ? 0.0 : vals.front().getVals()[1];
    };
    return personOf(latest(kWeightIdn), latest(kHeightIdn), latest(kBirthdayIdn), profile, date);
}

SessionReckoning::Person SessionReckoning::personOf(double weightKg, double heightCm,
                                                    double birthday, const Profile& profile,
                                                    double date) {
    Person p;
    p.weightKg = weightKg;
    p.heightCm = heightCm;
    p.gender = profile.gender;
    p.age = birthday != 0
                ? fnd::Calendar::current().difference(birthday, date, fnd::Calendar::Unit::Year)
                : profile.age;
    return p;
}

bool SessionReckoning::readsMeasurement(int idn) {
    return idn == kWeightIdn || idn == kHeightIdn || idn == kBirthdayIdn;
}

double SessionReckoning::caloriesForMove(WMove& move, int32_t seconds, double speedKmH,
                                         const Person& person) {
    const double met = move.metItem ? move.metItem->metForSpeed(speedKmH) : 0;
    const double perHour = person.weightKg * correctedMet(met, person);
    move.metWgt = perHour;
    return std::round(perHour * seconds / 3600);
}

bool SessionReckoning::sumSets(WMove& move, double bodyWeightKg, int32_t ormMaxReps) {
    if (!move.ex || !move.sets || move.sets->empty()) return false;
    const WMove own = move;
    move.calcStatsForBdyWgt(bodyWeightKg, ormMaxReps);
    move.orm = own.orm;
    move.ttlcal = own.ttlcal;
    move.hrAvg = own.hrAvg;
    move.hrMax = own.hrMax;
    if (move.ttldst == 0) {
        move.ttldst = own.ttldst;
        move.mindst = own.mindst;
        move.maxdst = own.maxdst;
    }
    if (move.ttltm == 0) {
        move.ttltm = own.ttltm;
        move.mintm = own.mintm;
        move.maxtm = own.maxtm;
    }
    // Sums of the same sets in another order differ in their last digits, and a number is
    // stored to six decimals: a sum the file would hold as it holds it is the same.
    const auto same = [](double a, double b) {
        return std::fabs(a - b) <= 1e-6 + 1e-9 * std::fabs(a);
    };
    return !same(move.ttlwgt, own.ttlwgt) || !same(move.minwgt, own.minwgt) ||
           !same(move.maxwgt, own.maxwgt) || move.ttlrep != own.ttlrep ||
           move.minrep != own.minrep || move.maxrep != own.maxrep ||
           !same(move.ttldst, own.ttldst) || !same(move.mindst, own.mindst) ||
           !same(move.maxdst, own.maxdst) || !same(move.ttltm, own.ttltm) ||
           !same(move.mintm, own.mintm) || !same(move.maxtm, own.maxtm);
}

void SessionReckoning::ownShare(ELDay& day, Counted counted) {
    day.cartm = 0;
    day.carcal = 0;
    if (!day.moves) return;
    for (const auto& m : *day.moves) {
        if (!counts(*m, counted) || isWeights(*m)) continue;
        day.cartm = static_cast<int32_t>(std::trunc(day.cartm + m->ttltm));
        if (m->ttlcal > 0) day.carcal = static_cast<int32_t>(std::trunc(day.carcal + m->ttlcal));
    }
}

double SessionReckoning::reckon(ELDay& day, ExerciseStore* exercises, const PersonOnDate& person,
                                Counted counted) {
    // Without a body weight the stored rest stands: the total less what the moves brought.
    ownShare(day, counted);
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
                weights = true;
                continue;
            }
            // Calories typed for the move stay as the person gave them.
            if (m->caltype < 0) continue;
            const Person& p = onDate();
            if (!m->metItem && exercises && m->ex) exercises->exLoadMetItemForMove(*m);
            if (p.weightKg > 0 && m->metItem)
                m->ttlcal = caloriesForMove(*m, static_cast<int32_t>(std::trunc(m->ttltm)),
                                            m->speedKmH(), p);
        }
    }
    ownShare(day, counted);
    double other = 0;
    const double rest = day.ttltm - day.cartm;
    if (weights && rest > 0) {
        if (day.metCode < 0) {
            other = -day.metCode;
        } else {
            const Person& p = onDate();
            if (p.weightKg > 0) {
                if (!day.metItem && exercises) exercises->exLoadMetItemForDay(day);
                const double met = day.metItem ? day.metItem->met : 0;
                day.metWgt = p.weightKg * correctedMet(met, p);
                other = std::round(rest * day.metWgt / 3600);
            } else {
                other = std::max(0.0, stored);
            }
        }
    }
    day.ttlcal = other + day.carcal;
    return other;
}

bool SessionReckoning::coverMoves(ELDay& day) {
    bool changed = false;
    if (day.moves && day.tmStart > 0 && day.tmEnd >= day.tmStart) {
        for (const auto& m : *day.moves) {
            // A move without a time of its own (planned, or typed without one) takes none.
            if (m->tmStart <= 0 || m->tmEnd < m->tmStart) continue;
            if (m->tmStart < day.tmStart) {
                day.tmStart = m->tmStart;
                changed = true;
            }
            if (m->tmEnd > day.tmEnd) {
                day.tmEnd = m->tmEnd;
                changed = true;
            }
        }
    }
    // A restarted workout clock may have counted less than the moves it holds took.
    if (day.ttltm < day.cartm) {
        day.ttltm = day.cartm;
        if (day.tmStart > 0 && day.tmEnd < day.tmStart + day.ttltm)
            day.tmEnd = day.tmStart + day.ttltm;
        changed = true;
    }
    return changed;
}
