#include "Classes/routines/ExFavSide.h"

#include "Classes/context/KVAppState.h"
#include "Classes/data/KVModel.h"

const ExFavSide::Groups& ExFavSide::groups(const KVModel& kv) {
    return kv.exFavGroups();
}

void ExFavSide::loadGroups(KVModel& kv) {
    kv.exFavGrpLoad();
}

bool ExFavSide::applyGroups(KVModel& kv, const Groups& groups) {
    return kv.exFavGrpApplyChanges(groups);
}

bool ExFavSide::insertGroup(KVModel& kv, const Group& group, int ordno) {
    return kv.exFavGrpInsert(group, ordno);
}

ExFavSide::Hdrs ExFavSide::listFavs(KVModel& kv) {
    return kv.exHdrListFavs();
}

void ExFavSide::listCustomInto(KVModel& kv, KVAppState& state) {
    headers(state) = kv.exHdrListCustom();
}

int ExFavSide::countCustom(KVModel& kv) {
    return kv.exCountCustom();
}

bool ExFavSide::saveGroupItems(KVModel& kv, std::int32_t groupIdn, const Hdrs& items) {
    return kv.exFavGrpSaveExHdrs(groupIdn, items);
}

void ExFavSide::loadLinks(KVModel& kv, Item& item) {
    kv.exLoadFavs(item);
}

bool ExFavSide::saveLinks(KVModel& kv, Item& item) {
    return kv.exSaveFavs(item);
}

bool ExFavSide::addLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn) {
    return kv.exAddToFavorites(itemIdn, groupIdn);
}

bool ExFavSide::removeLink(KVModel& kv, std::int32_t itemIdn, std::int32_t groupIdn) {
    return kv.exRemoveFromFavorites(itemIdn, groupIdn);
}

std::optional<ExFavSide::Hdrs>& ExFavSide::favHeaders(KVAppState& state) {
    return state.favExHeaders;
}

int& ExFavSide::groupIdn(KVAppState& state) {
    return state.exFavGrpIdn;
}

ExFavSide::Hdrs& ExFavSide::headers(KVAppState& state) {
    return state.exHeaders ? *state.exHeaders : state.exHeaders.emplace();
}

std::shared_ptr<ExFavSide::Item> ExFavSide::current(KVAppState& state) {
    return state.exercise;
}
