#pragma once

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefs.h"

// The user slots as the user files' screens write them (profiles made, edited and dropped);
// other subsystems read them through `KVAppData::userInfosRef()` and change the open file's
// profile through its named calls. Not among the package's public headers, so that no other
// package can include it.
inline KVPrefs::UserSlots& shellUserSlots(KVAppData& data) {
    return data.writableUserSlots();
}
