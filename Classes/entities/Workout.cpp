/*
 * Builds and reshapes a routine's days: copying, lengthening, lettering, dropping off days and
 * filling in default sets. Superset headers and logged values are handled by passing the call down
 * to the days or their moves. Letters, day counts and removal share one test, hasMoves(), so a day
 * with no move list and a day with an empty one are both off days.
 */
#include "Classes/entities/Workout.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

namespace {

bool hasMoves(const CDay& d) {
    return d.moves && !d.moves->empty();
}

// Place 0 gives 'A', 25 'Z', 26 'a' and 51 'z'. The place must not be negative; both callers pass
// 0 or more.
char placeLetter(int32_t place) {
    if (place < 26) return static_cast<char>('A' + place);
    if (place < 52) return static_cast<char>('a' + place - 26);
    return '*';
}

}  // namespace

Workout::TrainTypeDefaults Workout::trainTypeDefaults(int32_t type) {
    static constexpr TrainTypeDefaults kRows[] = {{3, 10, 6},  {5, 3, 1},  {3, 10, 6}, {4, 15, 15},
                                                  {1, 12, 12}, {2, 10, 8}, {3, 10, 6}};
    return type >= 0 && type <= 6 ? kRows[type] : kRows[0];
}

Workout::Workout() {
    days.reserve(7);
}

// Leaves days, favs and xmarkOffDays alone, so a routine from copy() starts with no favourites and
// with xmarkOffDays off.
void Workout::setHeader(const Workout& o) {
    idn = o.idn;
    uid = o.uid;
    name = o.name;
    split = o.split;
    ordno = o.ordno;
    equip = o.equip;
    dif = o.dif;
    price = o.price;
    perfSchedType = o.perfSchedType;
    wtTrainType = o.wtTrainType;
    wtSets = o.wtSets;
    wtRepsFrom = o.wtRepsFrom;
    wtRepsTo = o.wtRepsTo;
    tag = o.tag;
    tmLast = o.tmLast;
}

std::shared_ptr<Workout> Workout::copy() const {
    auto w = std::make_shared<Workout>();
    w->setHeader(*this);
    for (const auto& d : days) {
        auto c = d->copy();
        // The copied day has to name the new routine as its parent, not the source.
        c->parent = w.get();
        w->days.push_back(std::move(c));
    }
    return w;
}

// Only adds days; a count at or below the present length changes nothing.
void Workout::setLength(int32_t dayCount) {
    while (static_cast<int64_t>(days.size()) < dayCount) {
        days.push_back(std::make_shared<CDay>(this));
    }
}

bool Workout::createDefSetsForMove(WMove& m) const {
    int32_t n = wtSets, a = wtRepsFrom, b = wtRepsTo;
    // One zero is enough to take all three values from the training type: wtSets 4 with wtRepsFrom
    // 0 uses the row's set count, not 4.
    if (n == 0 || a == 0 || b == 0) {
        const TrainTypeDefaults row = trainTypeDefaults(wtTrainType);
        n = row.sets, a = row.repsFrom, b = row.repsTo;
    }
    // Other exercise types leave before the set list is created or changed.
    if (!m.ex || m.ex->getExType() != 2) return false;
    bool changed = false;
    if (!m.sets) m.sets.emplace();
    auto& sets = *m.sets;
    const size_t target = static_cast<size_t>(std::max(n, 0));
    if (sets.size() > target) {
        sets.resize(target);
        changed = true;
    }
    // Only added sets get the default rest time; sets already there keep their rest and weight.
    while (sets.size() < target) {
        auto s = std::make_shared<WSet>();
        s->rest = Exercise::defaultRestTimeOf(m.ex.get());
        sets.push_back(std::move(s));
        changed = true;
    }
    for (size_t k = 0; k < sets.size(); ++k) {
        double reps = a;
        // Repetitions run evenly from a to b: 4 sets from 12 to 8 give 12, 11, 9, 8. A single set
        // keeps a, which also avoids dividing by zero.
        if (n >= 2) reps = std::round(a + static_cast<double>(k) * (b - a) / (n - 1));
        if (sets[k]->reps != reps) {
            sets[k]->reps = reps;
            changed = true;
        }
    }
    return changed;
}

bool Workout::createDefSets() {
    bool changed = false;
    for (const auto& d : days) {
        if (!d->moves) continue;
        // The call stands before the || so that it still runs for later moves once one has
        // changed.
        for (const auto& m : *d->moves) changed = createDefSetsForMove(*m) || changed;
    }
    return changed;
}

void Workout::createSupsetHeaders() {
    for (const auto& d : days) d->createSupsetHeaders();
}

void Workout::applySupsetHeaders() {
    for (const auto& d : days) d->applySupsetHeaders();
}

void Workout::removeSupsetHeaders() {
    for (auto it = days.rbegin(); it != days.rend(); ++it) (*it)->removeSupsetHeaders();
}

char Workout::getLetterOfDay(int32_t dayNum) const {
    if (dayNum < 1 || dayNum > static_cast<int64_t>(days.size())) return 0;
    if (!xmarkOffDays) return placeLetter(dayNum - 1);
    if (!hasMoves(*days[dayNum - 1])) return 'x';
    int32_t place = 0;
    // Off days take no letter: with moves on days 1 and 3 only, the days read A, x, B.
    for (int32_t i = 0; i < dayNum - 1; ++i) {
        if (hasMoves(*days[i])) ++place;
    }
    return placeLetter(place);
}

int32_t Workout::countWkDays() const {
    return static_cast<int32_t>(
        std::count_if(days.begin(), days.end(), [](const auto& d) { return hasMoves(*d); }));
}

void Workout::removeOffDays() {
    // Later days move up, so day numbers taken before this call no longer hold.
    std::erase_if(days, [](const auto& d) { return !hasMoves(*d); });
}

bool Workout::hasMissingSets() const {
    return std::any_of(days.begin(), days.end(), [](const auto& d) { return d->hasMissingSets(); });
}

void Workout::enforceExLogVals() {
    for (auto d = days.rbegin(); d != days.rend(); ++d) {
        if (!(*d)->moves) continue;
        for (auto m = (*d)->moves->rbegin(); m != (*d)->moves->rend(); ++m) {
            (*m)->enforceExLogVals();
        }
    }
}
