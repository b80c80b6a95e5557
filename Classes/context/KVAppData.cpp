/*
 * Finds the open file's profile by using the preferences' file id as an index into the user slots,
 * and changes it in place; a new gender or age is then passed on to the log store.
 */
#include "Classes/context/KVAppData.h"

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/KVUserInfo.h"

std::shared_ptr<const KVUserInfo> KVAppData::openProfile() const {
    const int fileId = prefsRef().fileId;
    // Ids outside 0 to kUserSlots - 1 give null before the slots are indexed.
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots) return nullptr;
    return userInfosRef()[static_cast<std::size_t>(fileId)];
}

// Returns the slot's address, not the profile, so that makeProfileIfMissing can fill an empty
// slot; the setters therefore test both pointers.
std::shared_ptr<KVUserInfo>* KVAppData::openProfileSlot() {
    const int fileId = prefsRef().fileId;
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots) return nullptr;
    return &writableUserSlots()[static_cast<std::size_t>(fileId)];
}

void KVAppData::setProfileGender(int gender) {
    if (auto* slot = openProfileSlot(); slot != nullptr && *slot) (*slot)->gender = gender;
    reckonWithProfile();
}

void KVAppData::setProfileAge(std::int64_t age) {
    if (auto* slot = openProfileSlot(); slot != nullptr && *slot) (*slot)->age = age;
    reckonWithProfile();
}

void KVAppData::reckonWithProfile() {
    if (KVModel* model = kv()) model->log().exlogReckonProfile();
}

void KVAppData::setProfileLastPage(int page, const std::string& info) {
    auto* slot = openProfileSlot();
    if (slot == nullptr || !*slot) return;
    (*slot)->lastPage = page;
    (*slot)->lastPageInfo = info;
}

void KVAppData::makeProfileIfMissing() {
    auto* slot = openProfileSlot();
    // A profile already in the slot is left untouched.
    if (slot == nullptr || *slot) return;
    *slot = std::make_shared<KVUserInfo>(prefsRef().fileId);
    (*slot)->enabled = true;
}
