/*
 * Connects the shared favourites code to the exercise data. Groups and links go to the favourites
 * store, custom exercises to the exercise store, and the current exercise and shown list to the
 * exercise library's openers. The functions keep no data and pass results on unchanged, so a false
 * from a store reaches the caller as it is.
 */
#include "Classes/routines/ExFavSide.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"

const ExFavSide::Groups& ExFavSide::groups(const KVModel& kv) {
    return kv.favourites().exFavGroups();
}

void ExFavSide::loadGroups(KVModel& kv) {
    kv.favourites().exFavGrpLoad();
}

bool ExFavSide::applyGroups(KVModel& kv, const Groups& groups) {
    return kv.favourites().exFavGrpApplyChanges(groups);
}

bool ExFavSide::insertGroup(KVModel& kv, const Group& group, int ordno) {
    return kv.favourites().exFavGrpInsert(group, ordno);
}

// The reference is to the data layer's own list, not a copy made here.
const ExFavSide::Hdrs& ExFavSide::favHeaders(KVModel& kv) {
    return kv.favourites().exFavHdrs();
}

// Comparing this with an earlier value tells a caller whether the list has been read again.
std::uint64_t ExFavSide::favReads(const KVModel& kv) {
    return kv.favourites().exFavHdrsReads();
}

// The caller gets its own vector, but the exercises in it are held by shared pointers.
ExFavSide::Hdrs ExFavSide::listCustom(KVModel& kv) {
    return kv.exercises().exHdrListCustom();
}

int ExFavSide::countCustom(KVModel& kv) {
    return kv.exercises().exCountCustom();
}

bool ExFavSide::saveGroupItems(KVModel& kv, std::int32_t groupIdn, const Hdrs& items) {
    return kv.favourites().exFavGrpSaveExHdrs(groupIdn, items);
}

void ExFavSide::loadLinks(KVModel& kv, Item& item) {
    kv.favourites().exLoadFavs(item);
}

bool ExFavSide::saveLinks(KVModel& kv, Item& item) {
    return kv.favourites().exSaveFavs(item);
}

bool ExFavSide::addLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn) {
    return kv.favourites().exAddToFavorites(itemIdn, groupIdn);
}

bool ExFavSide::removeLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn) {
    return kv.favourites().exRemoveFromFavorites(itemIdn, groupIdn);
}

// Returns the field itself, so assigning to the result changes the group held in the shared state.
int& ExFavSide::groupIdn(RoutinesState& state) {
    return state.exFavGrpIdn;
}

void ExFavSide::share(const KVScreenContext& context, const Hdrs& items) {
    context.open.exlib.putExHeaders(items);
}

// May be null when no exercise is current, so callers must test it.
std::shared_ptr<ExFavSide::Item> ExFavSide::current(const KVScreenContext& context) {
    return context.open.exlib.state().exercise;
}
