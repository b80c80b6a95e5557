/*
 * Works out the rows of the muscle table, and how each row looks, from the muscle tree. The
 * constructor builds one row list per exercise type, and exType_ decides which list the row
 * lookups read. For a display of days, showUsedDay gathers the muscle links of the chosen days and
 * hands them to setUsedMuscles, which thins them to the strongest use per group; exMsLvlForMs then
 * grades a group against what is left. setUsedDays, the day steps and setUsedAllDays only change
 * state, so showUsedDay has to run after them before levels are read again. A lower level always
 * means a stronger use.
 */
#include "Classes/exlib/BodyTableLogic.h"

#include <algorithm>
#include <cstdio>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/BodyMap.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Platform/foundation/Bundle.h"

namespace {

// A row that stands for a whole list: the body map's slot without a group (all weights
// exercises), or all cardio exercises.
std::shared_ptr<Muscle> pseudoMuscle(const std::string& name) {
    // This node belongs to its row alone and is not in the tree; only its name is set here.
    auto ms = std::make_shared<Muscle>();
    ms->name = name;
    return ms;
}

// Keeps the tree's node alive through the tree's owner: the rows only refer to it.
std::shared_ptr<Muscle> rowOf(Muscle* ms) {
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // never deletes ms, so a row must not be used after the model's tree is gone.
    return std::shared_ptr<Muscle>(std::shared_ptr<Muscle>(), ms);
}

// A link with opt 1 ranks as -1 whatever its lvl, so it wins every search for the lowest level.
// With opt 1 and lvl 1 the result is -1, not 1.
int linkLevel(const ExMs& link) {
    return link.opt == 1 ? -1 : link.lvl;
}

}  // namespace

BodyTableLogic::BodyTableLogic(const KVScreenContext& context, bool combined)
    : ctx_(context), combined_(combined) {
    const KVModel* kv = ctx_.data.kv();
    auto byIdn = [&](int idn) -> Muscle* { return kv ? kv->muscles().muscleByIdn(idn) : nullptr; };
    for (std::int32_t idn : BodyMap::slotIds()) {
        // Without a model, or for an id the tree lacks, the slot still gets a row. That keeps row
        // numbers equal to slot positions, which picNameForRow counts on.
        Muscle* ms = idn >= 1 ? byIdn(idn) : nullptr;
        wgtMuscles_.push_back(ms ? rowOf(ms) : pseudoMuscle(fnd::localized("exWgtInOut")));
    }
    auto childrenOf = [&](int idn, std::vector<std::shared_ptr<Muscle>>& into) {
        if (Muscle* parent = byIdn(idn))
            for (const auto& child : parent->children()) into.push_back(child);
    };
    childrenOf(100, strMuscles_);
    childrenOf(300, plyoMuscles_);
    std::vector<std::shared_ptr<Muscle>> cardio;
    childrenOf(200, cardio);
    // The two impact groups, then every cardio exercise, then the other groups.
    const size_t impact = std::min<size_t>(2, cardio.size());
    // With five cardio groups the rows are groups 1 and 2, the row for all cardio, then groups 3
    // to 5. The cap on impact keeps the iterators inside the list when there are fewer than two
    // groups, and with none only the row for all cardio remains.
    carMuscles_.assign(cardio.begin(), cardio.begin() + static_cast<std::ptrdiff_t>(impact));
    carMuscles_.push_back(pseudoMuscle(fnd::localized("exCarInOut")));
    carMuscles_.insert(carMuscles_.end(), cardio.begin() + static_cast<std::ptrdiff_t>(impact),
                       cardio.end());
}

// Stretching, type 3, has no case of its own: it comes under the default, as does any type not
// listed.
const std::vector<std::shared_ptr<Muscle>>& BodyTableLogic::list() const {
    switch (exType_) {
        case 2:
            return wgtMuscles_;
        case 4:
            return carMuscles_;
        case 5:
            return plyoMuscles_;
        default:
            return strMuscles_;
    }
}

int BodyTableLogic::typeSegment() const {
    switch (exType_) {
        case 4:
            return 1;
        case 3:
            return 2;
        case 5:
            return 3;
        default:
            return 0;
    }
}

// The inverse of typeSegment: segment 1 sets type 4, which typeSegment turns back into 1. A
// segment outside 0 to 3 leaves the type as it was.
void BodyTableLogic::setTypeSegment(int segment) {
    static const int types[] = {2, 4, 3, 5};
    if (segment >= 0 && segment < 4) exType_ = types[segment];
}

Muscle* BodyTableLogic::muscleForRow(int row) const {
    const auto& l = list();
    if (row < 0 || row >= static_cast<int>(l.size())) return nullptr;
    return l[static_cast<size_t>(row)].get();
}

// Both numbers come from the row: the quotient counts from 0 and the slot from 1 with two digits,
// so row 0 gives "TPicBMap0_01.jpg" and row kSlots gives "TPicBMap1_01.jpg".
std::string BodyTableLogic::picNameForRow(int row) {
    char name[40];
    std::snprintf(name, sizeof name, "TPicBMap%d_%.2d.jpg", row / BodyMap::kSlots,
                  row % BodyMap::kSlots + 1);
    return name;
}

// A null exercise, or one that is not an ExerciseHdr, gives null. The result points into the
// exercise itself and is valid only as long as that lives.
const std::vector<std::shared_ptr<ExMs>>* BodyTableLogic::musclesOf(const KVEx* ex) {
    if (const auto* hdr = dynamic_cast<const ExerciseHdr*>(ex)) return &hdr->muscles;
    return nullptr;
}

// No value and an empty list differ: the first brings back the plain table, the second is a
// display in which no group is used.
void BodyTableLogic::setUsedMuscles(std::optional<std::vector<std::shared_ptr<ExMs>>> links) {
    if (!links) {
        usedMuscles_.reset();
        return;
    }
    struct Entry {
        std::shared_ptr<ExMs> link;
        std::int32_t group;
        int level;
    };
    std::vector<Entry> entries;
    for (const auto& link : *links) {
        if (!link) continue;
        const Muscle* group = BodyMap::mappedMuscleFor(link->ms);
        // Links whose muscle maps to no group share group 0, so they compete with each other and
        // not with a real group.
        entries.push_back({link, group ? group->idn : 0, linkLevel(*link)});
    }
    std::vector<std::shared_ptr<ExMs>> kept;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Only a strictly lower level beats a link, so ties stay: levels 0, 1 and 0 in one group
        // keep both links of level 0.
        const bool beaten = std::any_of(entries.begin(), entries.end(), [&](const Entry& other) {
            return &other != &entries[i] && other.group == entries[i].group &&
                   other.level < entries[i].level;
        });
        if (!beaten) kept.push_back(entries[i].link);
    }
    usedMuscles_ = std::move(kept);
}

int BodyTableLogic::exMsLvlForMs(std::int32_t m) const {
    // The row of all weights exercises is one to choose like the groups in the plain table; it
    // stands for no muscle an exercise uses.
    if (m < 1) return usedMuscles_ ? 99 : -1;
    if (!usedMuscles_) return -1;
    // The walk goes from the link's muscle up through its parents, so a link to a part of a muscle
    // also counts for the group above it. The first link that matches decides.
    for (const auto& link : *usedMuscles_)
        for (const Muscle* ms = link->ms; ms; ms = ms->parent)
            if (ms->idn == m) return linkLevel(*link);
    return 99;
}

// Reads the day's moves directly and not usedMuscles_, so it can grade a day other than the one
// shown. The search starts at 999, which is also the answer for a bad index, a missing day or an
// unused group; links of level 1 and 0 give 0.
int BodyTableLogic::exMsLvlForMs(std::int32_t m, std::int64_t d) const {
    if (d < 0 || d >= static_cast<std::int64_t>(usedDays_.size())) return 999;
    const auto& day = usedDays_[static_cast<size_t>(d)];
    if (!day || !day->moves || day->moves->empty()) return 999;
    int level = 999;
    for (const auto& move : *day->moves) {
        const auto* links = move ? musclesOf(move->ex.get()) : nullptr;
        if (!links) continue;
        for (const auto& link : *links) {
            const Muscle* group = link ? BodyMap::mappedMuscleFor(link->ms) : nullptr;
            if (group && group->idn == m) level = std::min(level, linkLevel(*link));
        }
    }
    return level;
}

BodyTableLogic::Look BodyTableLogic::lookForLevel(int level) {
    switch (level) {
        case -1:
            return {true, false, 16, 1, true};
        case 0:
            return {false, false, 16, 1, true};
        case 1:
            return {false, true, 16, 0.5, false};
        default:
            return {false, false, 14, 0.4, false};
    }
}

// Differs from lookForLevel only in the default case, which takes the 999 of an unused group: a
// smaller font, slightly less faded.
BodyTableLogic::Look BodyTableLogic::dayLookForLevel(int level) {
    switch (level) {
        case -1:
            return {true, false, 16, 1, true};
        case 0:
            return {false, false, 16, 1, true};
        case 1:
            return {false, true, 16, 0.5, false};
        default:
            return {false, false, 10, 0.5, false};
    }
}

// dayInd is stored unchecked; showUsedDay and the per-day level test the range before they index.
// Nothing in this class clears showsUsedDays_ again.
void BodyTableLogic::setUsedDays(std::vector<std::shared_ptr<CDay>> days, std::int64_t dayInd) {
    usedDays_ = std::move(days);
    usedDayInd_ = dayInd;
    showsUsedDays_ = true;
}

// Without days the default controls come back and usedMuscles_ stays untouched. With three days
// and index 1 both arrows show and the title ends in 2; showing all days hides both arrows.
BodyTableLogic::DayControls BodyTableLogic::showUsedDay() {
    DayControls c;
    if (usedDays_.empty()) return c;
    const auto count = static_cast<std::int64_t>(usedDays_.size());
    c.prevHidden = usedDayInd_ == 0 || usedAllDays_;
    c.nextHidden = usedDayInd_ + 1 >= count || usedAllDays_;
    c.allDaysSelected = usedAllDays_;
    c.dayTitle = fnd::localized("Day") + " " + std::to_string(usedDayInd_ + 1);
    std::vector<std::shared_ptr<ExMs>> links;
    auto gather = [&](const CDay& day) {
        if (!day.moves) return;
        for (const auto& move : *day.moves)
            if (const auto* l = move ? musclesOf(move->ex.get()) : nullptr)
                links.insert(links.end(), l->begin(), l->end());
    };
    if (usedAllDays_) {
        for (const auto& day : usedDays_)
            if (day) gather(*day);
    } else if (usedDayInd_ >= 0 && usedDayInd_ < count &&
               usedDays_[static_cast<size_t>(usedDayInd_)]) {
        gather(*usedDays_[static_cast<size_t>(usedDayInd_)]);
    }
    // The list is passed even when empty, so a day without moves draws every group as unused and
    // does not fall back to the plain table.
    setUsedMuscles(std::move(links));
    return c;
}

void BodyTableLogic::prevUsedDay() {
    if (usedDayInd_ > 0) --usedDayInd_;
}

void BodyTableLogic::nextUsedDay() {
    // The signed cast matters for an empty list: the bound becomes -1 and the index stays put,
    // where an unsigned size would wrap round to a huge number.
    if (usedDayInd_ < static_cast<std::int64_t>(usedDays_.size()) - 1) ++usedDayInd_;
}

std::string BodyTableLogic::singleDayTitle() const {
    if (!usedDays_.empty() && usedDays_[0] && usedDays_[0]->parent)
        return usedDays_[0]->parent->name;
    return fnd::localized("exExMs");
}

bool BodyTableLogic::selectMs(std::int32_t m) {
    auto& st = exlibSelection(ctx_.open.exlib);
    ExLibrary lib(st, ctx_.data.kv(), fnd::Bundle::main().resourcePath());
    switch (exType_) {
        case 4:
            lib.exSelectCardioFilter();
            break;
        case 2:
            lib.exSelectWeightsFilter();
            break;
        case 5:
            lib.exSelectPlyoFilter();
            break;
        default:
            lib.exSelectStrFilter();
            break;
    }
    // Taken only after the type's filter has been made current; an earlier reference would change
    // the filter of the type used before.
    KVExFilter& f = *st.exCurFilter;
    // Groups 203 and 204 are filtered by impact type and not by muscle. Each branch also resets
    // the other field, so a choice from an earlier tap cannot narrow the new list.
    if (m == 204 || m == 203) {
        f.msIdn = 0;
        f.impactType = m == 204 ? 2 : 1;
    } else {
        f.msIdn = m;
        f.impactType = 0;
    }
    st.exNameSearched.reset();
    if (ctx_.open.exlib.addingExToController() != nullptr) {
        lib.applyExFilter();
        return true;
    }
    ctx_.open.exlib.showExercisesAndFilter(m != -1, false);
    return false;
}

// After setUsedDays no row reacts; otherwise the row has to lie within the current type's list.
bool BodyTableLogic::rowIsTappable(int row) const {
    return !showsUsedDays_ && muscleForRow(row) != nullptr;
}
