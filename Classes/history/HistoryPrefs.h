#pragma once

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"

// The preferences as the histories write their own part of them; other subsystems read them through
// `KVAppData::prefsRef()` and change them through this subsystem's named calls. Not among the
// package's public headers, so that no other package can include it.
inline KVPrefsStruct& historyPrefs(KVAppData& data) {
    return data.writablePrefs();
}
