#pragma once

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"

// The preferences as the web services write their own part of them; other subsystems read them
// through `KVAppData::prefsRef()`. Not among the package's public headers, so that no other
// package can include it.
inline KVPrefsStruct& servicesPrefs(KVAppData& data) {
    return data.writablePrefs();
}
