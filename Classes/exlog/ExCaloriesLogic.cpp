/*
 * Answers a table's questions about which activity rows to show and remembers the one chosen.
 * Changes of page, filter or search text go into `chooser_` and its lists are rebuilt straight
 * away; the row methods then read those lists, or `exMetsFlat_` on the exercise page. Selecting a
 * row either opens a group or sets `selectedMet_` and `actMet_` together, and the marks and texts
 * are worked out from that pair.
 */
#include "Classes/exlog/ExCaloriesLogic.h"

#include <cstdio>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/MetItem.h"
#include "Platform/foundation/Bundle.h"

ExCaloriesLogic::ExCaloriesLogic(KVModel* kv, std::shared_ptr<Exercise> exercise, int32_t metCode,
                                 double bdyWgtKg, double heightCm, int64_t age, int32_t gender,
                                 double speed)
    : chooser_(kv, {}, bdyWgtKg, heightCm, age, gender),
      exercise_(std::move(exercise)),
      speed_(speed) {
    for (const auto& item : chooser_.allMetsFlat())
        if (item->code == metCode) {
            selectedMet_ = item.get();
            break;
        }
    // An unknown `metCode` leaves both pointers null, which the marks and texts accept as nothing
    // chosen.
    if (selectedMet_) actMet_ = selectedMet_->metItemForSpeed(speed_);
    if (exercise_ && exercise_->metItems)
        for (const auto& item : *exercise_->metItems) {
            if (!item) continue;
            // Parent first, then its children, so that a row number indexes the flat list
            // directly.
            exMetsFlat_.push_back(item);
            for (const auto& child : item->children()) exMetsFlat_.push_back(child);
        }
    // The exercise's items may have been read without their names.
    for (const auto& item : chooser_.allMetsFlat())
        for (const auto& own : exMetsFlat_)
            if (own->code == item->code) {
                own->name = item->name;
                break;
            }
}

void ExCaloriesLogic::setPage(int page) {
    page_ = page;
    // The exercise page has no view of its own in the chooser, since its rows come from
    // `exMetsFlat_`; it shares the info view.
    chooser_.view = page == kSearch       ? MetChooserLogic::kSearch
                    : page == kCategories ? MetChooserLogic::kBrowse
                                          : MetChooserLogic::kInfo;
    chooser_.reloadFilteredMets();
}

void ExCaloriesLogic::setOnlyFit(bool on) {
    chooser_.onlyFit = on;
    chooser_.reloadFilteredMets();
}

void ExCaloriesLogic::setSearchText(const std::string& text) {
    chooser_.searchText = text;
    chooser_.reloadFilteredMets();
}

size_t ExCaloriesLogic::rowCount() const {
    switch (page_) {
        case kExercise:
            return exMetsFlat_.size();
        case kSearch:
            return chooser_.filteredMets().size();
        case kCategories:
            return rowIsGroup() ? chooser_.filteredGroups().size() : chooser_.filteredMets().size();
        default:
            return 0;
    }
}

const IdNameTag* ExCaloriesLogic::groupAt(size_t row) const {
    if (!rowIsGroup() || row >= chooser_.filteredGroups().size()) return nullptr;
    return chooser_.filteredGroups()[row].get();
}

const MetItem* ExCaloriesLogic::itemAt(size_t row) const {
    // The group test comes first because `rowCount()` counts groups while no group is open, and
    // such a row must not index the activities.
    if (rowIsGroup() || row >= rowCount()) return nullptr;
    return page_ == kExercise ? exMetsFlat_[row].get() : chooser_.filteredMets()[row].get();
}

bool ExCaloriesLogic::selectRow(size_t row) {
    if (const IdNameTag* group = groupAt(row)) {
        chooser_.selectGroup(group);
        // The table now lists activities instead of groups, so the filtered list has to be rebuilt
        // for the opened group.
        chooser_.reloadFilteredMets();
        return true;
    }
    const MetItem* item = itemAt(row);
    if (!item) return false;
    selectedMet_ = item;
    actMet_ = item->metItemForSpeed(speed_);
    return true;
}

int ExCaloriesLogic::itemMark(const MetItem& item) const {
    // Codes are compared, not pointers, because the exercise's list and the dictionary can hold
    // separate objects for one activity. The chosen activity wins when it is also its own variant.
    if (selectedMet_ && item.code == selectedMet_->code) return 2;
    if (actMet_ && item.code == actMet_->code) return 1;
    return 0;
}

bool ExCaloriesLogic::groupMarked(const IdNameTag& group) const {
    return selectedMet_ && group.idn == selectedMet_->getGrpCode();
}

std::string ExCaloriesLogic::itemText(const MetItem& item) const {
    char met[32];
    std::snprintf(met, sizeof met, "MET = %.1f", correctedMet(item));
    return std::string(met) + " " + item.name;
}

ExCaloriesLogic::DataTexts ExCaloriesLogic::dataTexts() const {
    if (!selectedMet_) return {};
    // Two lines only when the speed leads to a different item; otherwise the single line falls
    // back to the chosen item if there is no variant.
    if (actMet_ && actMet_ != selectedMet_)
        return {fnd::localized("exCalBase") + ": " + selectedMet_->name, itemText(*actMet_)};
    return {itemText(actMet_ ? *actMet_ : *selectedMet_), ""};
}
