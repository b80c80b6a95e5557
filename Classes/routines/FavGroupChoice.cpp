/*
 * Holds the chooser's switches as tags on the group objects themselves, which entries_ shares with
 * the group cache, so a build overwrites earlier tags there. The switch methods change tags,
 * sorted_ limits the automatic switching off of group 0 to one time, and save hands the chosen
 * entries to favs_. A trip to the groups editor has to be framed by beginEditingGroups and
 * rebuildAfterEditing.
 */
#include "Classes/routines/FavGroupChoice.h"

#include <algorithm>

#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/WkFavSide.h"

template <class Side>
FavGroupChoice<Side>::FavGroupChoice(const KVScreenContext& context)
    : ctx_(context), favs_(context) {
    build(nullptr);
}

template <class Side>
void FavGroupChoice<Side>::build(const std::vector<std::pair<std::int32_t, std::int32_t>>* kept) {
    entries_.clear();
    // Added before the model is checked, so the new-group row exists even without one.
    entries_.push_back(std::make_shared<Group>(-1, ""));
    sorted_ = false;
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const auto item = Side::current(ctx_);
    for (const auto& group : Side::groups(*kv)) {
        std::int32_t tag = 0;
        if (kept) {
            // Choices are matched by id, as the editor may have changed the rows. A group absent
            // from the kept list stays at 0.
            for (const auto& [idn, oldTag] : *kept)
                if (idn == group->idn) tag = oldTag;
        } else if (item) {
            tag = std::any_of(item->favs.begin(), item->favs.end(),
                              [&](const auto& link) { return link->favgrpIdn == group->idn; });
        }
        group->tag = tag;
        // An item in groups 0 and 5 starts as sorted, so group 0 is left alone later; one in group
        // 0 only does not. With kept tags only ids from 1 up count.
        if (tag == 1 && group->idn != 0 && (!kept || group->idn >= 1)) sorted_ = true;
        entries_.push_back(group);
    }
}

template <class Side>
typename FavGroupChoice<Side>::Group* FavGroupChoice<Side>::entry(int row) const {
    if (row < 0 || row >= rows()) return nullptr;
    return entries_[static_cast<size_t>(row)].get();
}

template <class Side>
int FavGroupChoice<Side>::countOn() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->tag == 1; }));
}

template <class Side>
bool FavGroupChoice<Side>::deselectUnsorted() {
    if (sorted_) return false;
    sorted_ = true;
    // Row 1 is taken to be group 0, so Side::groups has to list it first. This happens once: if
    // the user switches group 0 on again, choosing a further group leaves it on.
    if (Group* unsorted = entry(kRowUnsorted)) unsorted->tag = 0;
    return true;
}

template <class Side>
bool FavGroupChoice<Side>::switchNew(bool on) {
    Group* fresh = entry(kRowNew);
    if (!fresh) return false;
    fresh->tag = on;
    if (!on) {
        fresh->name.clear();
        return false;
    }
    return deselectUnsorted();
}

template <class Side>
bool FavGroupChoice<Side>::switchUnsorted(bool on) {
    if (Group* unsorted = entry(kRowUnsorted)) unsorted->tag = on;
    return false;
}

template <class Side>
bool FavGroupChoice<Side>::switchGroup(int row, bool on) {
    if (row == kRowNew) return switchNew(on);
    if (row == kRowUnsorted) return switchUnsorted(on);
    Group* group = entry(row);
    if (!group) return false;
    group->tag = on;
    return on && deselectUnsorted();
}

template <class Side>
bool FavGroupChoice<Side>::typeNewName(const std::string& text) {
    Group* fresh = entry(kRowNew);
    if (!fresh) return false;
    fresh->name = text;
    // Typing switches the entry on and emptying the field switches it off.
    fresh->tag = !text.empty();
    return !text.empty() && deselectUnsorted();
}

template <class Side>
void FavGroupChoice<Side>::remove() {
    for (const auto& e : entries_) e->tag = 0;
}

template <class Side>
void FavGroupChoice<Side>::beginEditingGroups() {
    mustReload_ = true;
    oldTags_.clear();
    for (const auto& e : entries_) oldTags_.emplace_back(e->idn, e->tag);
}

template <class Side>
void FavGroupChoice<Side>::rebuildAfterEditing() {
    // Without a preceding beginEditingGroups the entries stay untouched, so choices not yet saved
    // survive an ordinary reappearance.
    if (!mustReload_) return;
    KVModel* kv = ctx_.data.kv();
    if (const auto item = Side::current(ctx_); kv && item) Side::loadLinks(*kv, *item);
    // The new-group entry is not among the groups: a name typed before is dropped.
    std::erase_if(oldTags_, [](const auto& kept) { return kept.first == -1; });
    build(&oldTags_);
    oldTags_.clear();
    mustReload_ = false;
}

template <class Side>
void FavGroupChoice<Side>::save() {
    Groups chosen;
    // After remove no entry passes this test, and the empty list goes to replaceLinks.
    for (const auto& e : entries_)
        if (e->tag != 0 && !e->name.empty()) chosen.push_back(e);
    favs_.replaceLinks(chosen);
}

// The method bodies are visible only here, so a further side needs its own line or it will not
// link.
template class FavGroupChoice<ExFavSide>;
template class FavGroupChoice<WkFavSide>;
