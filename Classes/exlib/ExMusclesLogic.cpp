/*
 * Keeps three lists of muscle pointers taken from the exercise, edits them, and turns them back
 * into links. The Muscle objects are not owned here; add and pick take them from tree_, so the
 * tree must outlive this object. Picker rows are indexes into BodyMap::slotIds(), and pick and
 * cancelPick act on the last entry of the section that add was last called for.
 */
#include "Classes/exlib/ExMusclesLogic.h"

#include <algorithm>
#include <memory>

#include "Classes/entities/BodyMap.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"

ExMusclesLogic::ExMusclesLogic(const Muscles& tree, const Exercise& ex) : tree_(tree) {
    for (std::int32_t idn : BodyMap::slotIds()) {
        // An id below 1 or absent from the tree still gets an empty string, keeping picker rows
        // and slot indexes equal.
        const Muscle* ms = idn >= 1 ? tree_.muscleByIdn(idn) : nullptr;
        pickerStrings_.push_back(ms ? ms->nicOrName() : std::string());
    }
    ex.splitMusclesTarget(&sections_[kPrimTarget], &sections_[kPrimOther], &sections_[kSecondary]);
}

void ExMusclesLogic::remove(int s, int row) {
    auto& list = sections_[static_cast<size_t>(s)];
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    list.erase(list.begin() + row);
}

bool ExMusclesLogic::listed(std::int32_t idn) const {
    for (const auto& list : sections_)
        for (const Muscle* ms : list)
            if (ms->idn == idn) return true;
    return false;
}

std::int32_t ExMusclesLogic::findUnusedMsIdn() const {
    const auto& ids = BodyMap::slotIds();
    for (std::int32_t idn : ids)
        if (idn >= 1 && !listed(idn)) return idn;
    // With every slot listed, the last id is proposed again; apply drops the duplicate.
    return ids.back();
}

int ExMusclesLogic::add(int s) {
    addingToSection_ = s;
    const std::int32_t idn = findUnusedMsIdn();
    Muscle* ms = tree_.muscleByIdn(idn);
    if (!ms) return -1;
    sections_[static_cast<size_t>(s)].push_back(ms);
    const auto& ids = BodyMap::slotIds();
    return static_cast<int>(std::find(ids.begin(), ids.end(), idn) - ids.begin());
}

void ExMusclesLogic::pick(int row) {
    const auto& ids = BodyMap::slotIds();
    if (row < 0 || row >= static_cast<int>(ids.size())) return;
    const std::int32_t idn = ids[static_cast<size_t>(row)];
    Muscle* ms = idn >= 1 ? tree_.muscleByIdn(idn) : nullptr;
    auto& list = sections_[static_cast<size_t>(addingToSection_)];
    if (!ms || list.empty()) return;
    list.back() = ms;
}

void ExMusclesLogic::cancelPick() {
    auto& list = sections_[static_cast<size_t>(addingToSection_)];
    if (!list.empty()) list.pop_back();
}

// Sections are walked in order, so a muscle listed as both target and secondary keeps only its
// target link.
void ExMusclesLogic::apply(Exercise& ex) const {
    ex.muscles.clear();
    const std::int32_t levels[kSections][2] = {{0, 1}, {0, 0}, {1, 0}};
    for (int s = 0; s < kSections; ++s) {
        for (Muscle* ms : sections_[static_cast<size_t>(s)]) {
            const bool duplicate = std::any_of(
                ex.muscles.begin(), ex.muscles.end(),
                [ms](const auto& link) { return link->ms && link->ms->idn == ms->idn; });
            if (!duplicate)
                ex.muscles.push_back(std::make_shared<ExMs>(ms, levels[s][0], levels[s][1]));
        }
    }
    // With no target chosen, the first link becomes one: muscle 7 alone in kPrimOther ends with
    // lvl 0 and opt 1.
    if (!ex.muscles.empty()) {
        ex.muscles.front()->lvl = 0;
        ex.muscles.front()->opt = 1;
    }
}
