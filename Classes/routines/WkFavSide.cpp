/*
 * Binds the shared favourites screens to routines by passing each call on to the data layer.
 * Groups, links and favourite rows come from the favourite store, while the lists and counts of
 * custom routines come from the routine store. The struct keeps no state: the shown group and the
 * current routine live in the routines state.
 */
#include "Classes/routines/WkFavSide.h"

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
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

// Answers a reference to the store's own list, unlike listCustom(), which hands the caller a list
// of its own.
const WkFavSide::Hdrs& WkFavSide::favHeaders(KVModel& kv) {
    return kv.favourites().wkFavHdrs();
}

std::uint64_t WkFavSide::favReads(const KVModel& kv) {
    return kv.favourites().wkFavHdrsReads();
}

WkFavSide::Hdrs WkFavSide::listCustom(KVModel& kv) {
    return kv.routines().wkListCustom();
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

// A reference, so assigning to the result changes the shown group in the shared state.
int& WkFavSide::groupIdn(RoutinesState& state) {
    return state.wkFavGrpIdn;
}

// The same object the routines state holds, so changes to it show there too.
std::shared_ptr<WkFavSide::Item> WkFavSide::current(const KVScreenContext& context) {
    return context.open.routines.state().workout;
}
