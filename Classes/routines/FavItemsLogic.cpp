/*
 * Holds the ordered list behind one group's screen and turns edits of it into a stored group.
 * resetData fills table_ through FavLibrary, which also updates the shared selection; commitDelete
 * and move then change only this list. leaveEditing joins the removed items to the list again,
 * marked, so that FavLibrary can clear them out, and reads the group back.
 */
#include "Classes/routines/FavItemsLogic.h"

#include <algorithm>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkFavSide.h"
#include "Platform/foundation/Bundle.h"

template <class Side>
FavItemsLogic<Side>::FavItemsLogic(const KVScreenContext& context)
    : ctx_(context),
      favs_(context),
      groupIdn_(Side::groupIdn(routinesSelection(context.open.routines))) {
    if constexpr (Side::kIsExercise) cacheFilter();
}

template <class Side>
std::string FavItemsLogic<Side>::title() const {
    const auto& bundle = fnd::Bundle::main();
    if (groupIdn_ < 0) return bundle.localizedString(Side::kCustTitle);
    if (KVModel* kv = ctx_.data.kv()) {
        const auto& groups = Side::groups(*kv);
        // A group's own name is used only when there are at least two groups; with group 0 alone
        // the general favourites title is shown.
        if (groups.size() >= 2) {
            for (const auto& group : groups)
                if (group->idn == groupIdn_) return group->name;
        }
    }
    return bundle.localizedString(Side::kFavTitle);
}

template <class Side>
void FavItemsLogic<Side>::resetData() {
    table_ = favs_.listGroup(groupIdn_);
    // Notes the current read count, so that a later reloadIfNeeded reports only reads made after
    // this list was built.
    favs_.reloadIfNeeded();
    tableDeleted_.clear();
}

template <class Side>
std::shared_ptr<typename FavItemsLogic<Side>::Hdr> FavItemsLogic<Side>::item(int row) const {
    if (row < 0 || row >= rows()) return nullptr;
    return table_[static_cast<size_t>(row)];
}

template <class Side>
bool FavItemsLogic<Side>::commitDelete(int row) {
    auto taken = item(row);
    if (!taken || !canEdit()) return false;
    // The item is not tagged yet: FavLibrary::items rewrites tags while sorting, and a listing
    // made before Save would wipe the mark.
    tableDeleted_.push_back(taken);
    table_.erase(table_.begin() + row);
    return true;
}

template <class Side>
void FavItemsLogic<Side>::move(int from, int to) {
    auto taken = item(from);
    if (!taken || to < 0 || to >= rows()) return;
    table_.erase(table_.begin() + from);
    table_.insert(table_.begin() + to, std::move(taken));
}

template <class Side>
void FavItemsLogic<Side>::leaveEditing() {
    editing_ = false;
    if (!canEdit()) return;
    for (auto it = tableDeleted_.rbegin(); it != tableDeleted_.rend(); ++it) {
        (*it)->tag = 1;
        table_.push_back(*it);
    }
    // applyGroupItemsChanges takes its target from the shared selection, which another screen may
    // have changed, so this screen's group is set again first.
    Side::groupIdn(routinesSelection(ctx_.open.routines)) = groupIdn_;
    favs_.applyGroupItemsChanges(&table_);
    resetData();
}

template <class Side>
void FavItemsLogic<Side>::cacheFilter() {
    const auto& state = ctx_.open.exlib.state();
    cachedWgtFilter_ = state.exWgtFilter;
    cachedCarFilter_ = state.exCarFilter;
    // Which filter is current is known by address, so it is kept as a flag beside the two copies.
    cachedCurIsWeights_ = state.exCurFilter == &state.exWgtFilter;
}

template <class Side>
bool FavItemsLogic<Side>::applyCachedFilterIfNeeded() {
    return ctx_.open.exlib.putBackFilters(cachedWgtFilter_, cachedCarFilter_, cachedCurIsWeights_);
}

template class FavItemsLogic<ExFavSide>;
template class FavItemsLogic<WkFavSide>;
