/*
 * Filters a dictionary of activities into the rows to show and records which of them are chosen.
 * The constructor reads groups and items once; after that a caller sets onlyFit, view, searchText
 * or the group and then calls reloadFilteredMets, since none of those changes refills the lists by
 * itself. Families are handled as two levels, a parent and its children, flattened for browsing
 * and kept together for a word search. Chosen items are compared by code, not by object.
 */
#include "Classes/exlib/MetChooserLogic.h"

#include <algorithm>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"

namespace {

constexpr std::int32_t kAdultGroup = 14;
constexpr std::int64_t kAdultAge = 18;

}  // namespace

MetChooserLogic::MetChooserLogic(KVModel* kv, const Items& selected, double bdyWgtKg,
                                 double heightCm, std::int64_t age, std::int32_t gender)
    : bdyWgtKg_(bdyWgtKg), heightCm_(heightCm), age_(age), gender_(gender) {
    if (kv) {
        if (auto groups = kv->exercises().exMetGroups()) allGroups_ = std::move(*groups);
        if (auto items = kv->exercises().exMetItemsForCodes("*", true))
            allMets_ = std::move(*items);
    }
    for (const auto& group : allGroups_)
        if (group->tag == 1) filteredGroups_.push_back(group);
    for (const auto& item : allMets_) {
        allMetsFlat_.push_back(item);
        for (const auto& child : item->children()) allMetsFlat_.push_back(child);
    }
    for (const auto& item : selected) {
        if (!item) continue;
        selectedMets_.push_back(item);
        for (const auto& child : item->children()) selectedMets_.push_back(child);
    }
}

bool MetChooserLogic::passesFit(const MetItem& item) const {
    return !onlyFit || item.fit;
}

bool MetChooserLogic::grpRestricted(std::int32_t groupCode) const {
    return groupCode == kAdultGroup && age_ < kAdultAge;
}

bool MetChooserLogic::metItemRestricted(const MetItem& item) const {
    return grpRestricted(item.getGrpCode());
}

std::vector<std::string> MetChooserLogic::searchWords(const std::string& text) {
    std::string blanked = text;
    std::replace(blanked.begin(), blanked.end(), '"', ' ');
    std::vector<std::string> words;
    for (std::string_view piece : KVUtils::split(blanked, ' ')) words.emplace_back(piece);
    // Goes from the back so that an erase leaves the indexes still to visit unchanged, and
    // compares only with words still kept: of "run running" only "running" stays, and of "run run"
    // the second goes and the first stays.
    for (size_t i = words.size(); i-- > 0;) {
        bool drop = words[i].empty();
        for (size_t j = 0; !drop && j < words.size(); ++j)
            drop = j != i && KVUtils::strMatchesAnyWord(words[j], {words[i]});
        if (drop) words.erase(words.begin() + static_cast<long>(i));
    }
    return words;
}

void MetChooserLogic::appendFamily(const std::shared_ptr<MetItem>& item) {
    filteredMets_.push_back(item);
    for (const auto& child : item->children()) filteredMets_.push_back(child);
}

void MetChooserLogic::reloadFilteredMets() {
    filteredGroups_.clear();
    for (const auto& group : allGroups_)
        if ((!onlyFit || group->tag == 1) && !grpRestricted(group->idn))
            filteredGroups_.push_back(group);
    // Cleared before the view is looked at, so the info view and browsing without a group end with
    // no activities.
    filteredMets_.clear();
    if (view == kSearch) {
        if (searchText.empty()) {
            for (const auto& item : allMetsFlat_)
                if (passesFit(*item) && !metItemRestricted(*item)) filteredMets_.push_back(item);
            return;
        }
        const auto words = searchWords(searchText);
        // A text of blanks or quotes alone is not empty but yields no words, so nothing is listed.
        if (words.empty()) return;
        // Only the parent is tested for fitness and age; a hit on its name or on one child's name
        // then lists the whole family.
        for (const auto& item : allMets_) {
            if (!passesFit(*item) || metItemRestricted(*item)) continue;
            bool match = KVUtils::strMatchesAnyWord(item->name, words);
            for (size_t k = 0; !match && k < item->children().size(); ++k)
                match = KVUtils::strMatchesAnyWord(item->children()[k]->name, words);
            if (match) appendFamily(item);
        }
    } else if (view == kBrowse && selectedGrp_) {
        for (const auto& item : allMetsFlat_)
            if (item->getGrpCode() == selectedGrp_->idn && passesFit(*item) &&
                !metItemRestricted(*item))
                filteredMets_.push_back(item);
    }
}

size_t MetChooserLogic::rowCount() const {
    if (view == kInfo) return 0;
    return showsGroups() ? filteredGroups_.size() : filteredMets_.size();
}

void MetChooserLogic::selectGroup(const IdNameTag* group) {
    // Only the pointer is kept. Groups from filteredGroups stay alive because allGroups_ also
    // holds them and does not change after construction.
    selectedGrp_ = group;
}

bool MetChooserLogic::metItemIsSelected(const MetItem& item) const {
    return std::any_of(selectedMets_.begin(), selectedMets_.end(),
                       [&](const auto& chosen) { return chosen->code == item.code; });
}

bool MetChooserLogic::grpIsSelected(std::int32_t groupCode) const {
    return std::any_of(selectedMets_.begin(), selectedMets_.end(),
                       [&](const auto& chosen) { return chosen->getGrpCode() == groupCode; });
}

void MetChooserLogic::choose(const MetItem& item) {
    if (metItemIsSelected(item)) return;
    // shared_from_this needs an item already owned by a shared_ptr, as the listed items are. The
    // cast is there because selectedMets_ holds non-const items.
    auto self = std::const_pointer_cast<MetItem>(item.shared_from_this());
    selectedMets_.push_back(self);
    for (const auto& child : item.children())
        if (!metItemIsSelected(*child)) selectedMets_.push_back(child);
}

double MetChooserLogic::correctedMet(const MetItem& item) const {
    return MetItem::correctMet(item.met, gender_, age_, heightCm_, bdyWgtKg_);
}
