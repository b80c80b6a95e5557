#include "Classes/routines/ExFavSide.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVScreenContext.h"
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

ExFavSide::Hdrs ExFavSide::listFavs(KVModel& kv) {
    return kv.favourites().exHdrListFavs();
}

void ExFavSide::listCustomInto(KVModel& kv, const KVScreenContext& ctx) {
    setHeaders(ctx, kv.exercises().exHdrListCustom());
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

std::optional<ExFavSide::Hdrs>& ExFavSide::favHeaders(KVAppState& state) {
    return state.favExHeaders;
}

int& ExFavSide::groupIdn(KVAppState& state) {
    return state.exFavGrpIdn;
}

ExFavSide::Hdrs ExFavSide::headers(const KVScreenContext& ctx) {
    const Hdrs* list = ctx.data.kv() ? ctx.data.kv()->exercises().exHdrs() : nullptr;
    return list ? *list : Hdrs();
}

void ExFavSide::setHeaders(const KVScreenContext& ctx, Hdrs list) {
    if (KVModel* kv = ctx.data.kv()) kv->exercises().setExHdrs(std::move(list));
}

std::shared_ptr<ExFavSide::Item> ExFavSide::current(const KVScreenContext& ctx) {
    return ctx.open.exlib.state().exercise;
}
