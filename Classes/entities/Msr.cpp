/*
 * Looks up fixed facts about measurement ids, checks values, picks the goal in force and builds
 * the id lists of body-fat methods. Ids 0 to 27 index one table directly, and for any other id
 * each lookup supplies its own fallback. The limits themselves come from PlausibleRange.
 */
#include "Classes/entities/Msr.h"

#include "Classes/entities/PlausibleRange.h"

namespace {

struct MsrFacts {
    int32_t side;
    int32_t type;
    int32_t statsDef;
};

// The position of a row is its id, so inserting or reordering rows would change the facts of other
// ids. Row 3, {1, 1, 1}, is a left-side length and row 4 its right-side counterpart.
constexpr MsrFacts kFacts[28] = {
    {0, 0, 0}, {0, 1, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {1, 1, 1}, {2, 1, 1},
    {0, 1, 1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {1, 1, 1},
    {2, 1, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {0, 2, 0}, {0, 5, 0}, {0, 5, 1},
    {0, 5, 1}, {0, 5, 1}, {0, 5, 1}, {0, 5, 1}, {0, 5, 1}, {0, 5, 1}, {0, 5, 1},
};

const MsrFacts* factsOf(int32_t idn) {
    return idn >= 0 && idn < 28 ? &kFacts[idn] : nullptr;
}

}  // namespace

std::shared_ptr<Msr> Msr::msrWithIdn(int32_t idn) {
    auto m = std::make_shared<Msr>();
    m->idn = idn;
    return m;
}

bool Msr::isValidForAge(int64_t age) const {
    if (val == 0) return true;
    // A child's values are not held to an adult's, but never to less than any person's.
    if (!PlausibleRange::msrStorable(idn, val)) return false;
    // The age only matters now: 12 kg for id 0 passes at age 5 (2 to 650) and fails at 30 (15 to
    // 400). An id without a range passes.
    const auto range = PlausibleRange::ofMsrForAge(idn, age);
    return !range || range->contains(val);
}

MsrCurrentGoalStruct Msr::currentGoal(const MsrGoalStruct* g, double date) {
    if (!g) return {};
    // The long-term goal takes over strictly after the short-term date: with shortdt 100 and
    // longdt 200, date 100 gives the short-term goal and 101 the long-term one. An unset shortdt
    // of 0 counts as past for a positive date. Without a long-term date, an expired short-term
    // goal stays in force.
    if (g->shortdt < date && g->longdt != 0) return {1, g->longval, g->longdt};
    if (g->shortdt != 0) return {0, g->shortval, g->shortdt};
    return {};
}

int32_t Msr::sideOfMsr(int32_t idn) {
    const MsrFacts* f = factsOf(idn);
    return f ? f->side : 0;
}

int32_t Msr::typeOfMsr(int32_t idn) {
    if (const MsrFacts* f = factsOf(idn)) return f->type;
    // These two ids lie outside the table but are masses, so they need type 0 to be converted to
    // pounds.
    return idn == 2010 || idn == 2011 ? 0 : 5;
}

double Msr::metricVal(double val, int32_t kind, int32_t convertTo) {
    if (convertTo != 0) return val;
    if (kind == 0) return val / 0.45359237;
    // Same as dividing by 2.54: 254 cm gives 100 in.
    if (kind == 1) return val / 0.0254 / 100;
    return val;
}

int32_t Msr::statsDefAgrOfMsr(int32_t idn) {
    const MsrFacts* f = factsOf(idn);
    return f ? f->statsDef : 1;
}

std::optional<std::vector<std::shared_ptr<Msr>>> Msr::msrsForFatMethod(int32_t method,
                                                                       int32_t gender) {
    std::vector<int32_t> ids;
    const bool male = gender == 0;
    switch (method) {
        case 18:
            ids =
                male ? std::vector<int32_t>{18, 15, 1, 9} : std::vector<int32_t>{18, 15, 1, 8, 10};
            break;
        case 100:
            ids = {100};
            break;
        case 101:
            ids = {101, 201, 200, 202, 203};
            break;
        case 102:
            ids = male ? std::vector<int32_t>{102, 206, 204, 205}
                       : std::vector<int32_t>{102, 201, 203, 205};
            break;
        case 103:
            ids = {103, 204, 201, 205, 203};
            break;
        case 104:
            ids = {104, 206, 207, 201, 202, 204, 203, 205};
            break;
        default:
            return std::nullopt;
    }
    std::vector<std::shared_ptr<Msr>> out;
    for (int32_t id : ids) out.push_back(msrWithIdn(id));
    return out;
}
