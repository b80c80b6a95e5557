#include "Classes/routines/WkFavSide.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"

const WkFavSide::Groups& WkFavSide::groups(const KVModel& kv) {
    return kv.favourites().wkFavGroups();
}

void WkFavSide::loadGroups(KVModel& kv) {
    kv.favourites().wkFavGrpLoad();
}

bool WkFavSide::applyGroups(KVModel& kv, const Groups& groups) {
    return kv.favourites().wkFavGrpApplyChanges(groups);
}

bool WkFavSide::insertGroup(KVModel& kv, const Group& group, int ordno) {
    return kv.favourites().wkFavGrpInsert(group, ordno);
}

WkFavSide::Hdrs WkFavSide::listFavs(KVModel& kv) {
    return kv.favourites().wkHdrListFavs();
}

void WkFavSide::listCustomInto(KVModel& kv, const KVScreenContext& ctx) {
    KVAppState& state = ctx.data.state();
    const KVWkFilter kept = state.wkFilter;
    state.wkFilter.split = -1;
    state.wkFilter.equip = -1;
    state.wkFilter.dif = -1;
    state.wkFilter.allCustom = true;
    state.wkFilter.extype = 0;
    kv.routines().wkListFiltered(state.wkFilter, state.wkHeaders.emplace());
    state.wkFilter.assign(kept);
}

int WkFavSide::countCustom(KVModel& kv) {
    return kv.routines().wkCountCustomInDb();
}

bool WkFavSide::saveGroupItems(KVModel& kv, std::int32_t groupIdn, const Hdrs& items) {
    return kv.favourites().wkFavGrpSaveWkHdrs(groupIdn, items);
}

void WkFavSide::loadLinks(KVModel& kv, Item& item) {
    kv.favourites().wkLoadFavs(item);
}

bool WkFavSide::saveLinks(KVModel& kv, Item& item) {
    return kv.favourites().wkSaveFavs(item);
}

bool WkFavSide::addLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn) {
    return kv.favourites().wkAddToFavorites(itemIdn, groupIdn);
}

bool WkFavSide::removeLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn) {
    return kv.favourites().wkRemoveFromFavorites(itemIdn, groupIdn);
}

std::optional<WkFavSide::Hdrs>& WkFavSide::favHeaders(KVAppState& state) {
    return state.favWkHeaders;
}

int& WkFavSide::groupIdn(KVAppState& state) {
    return state.wkFavGrpIdn;
}

WkFavSide::Hdrs WkFavSide::headers(const KVScreenContext& ctx) {
    return ctx.data.state().wkHeaders.value_or(Hdrs());
}

void WkFavSide::setHeaders(const KVScreenContext& ctx, Hdrs list) {
    ctx.data.state().wkHeaders = std::move(list);
}

std::shared_ptr<WkFavSide::Item> WkFavSide::current(const KVScreenContext& ctx) {
    return ctx.data.state().workout;
}
