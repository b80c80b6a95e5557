#pragma once

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"

// The part of the preferences the web services write, and only that part; other subsystems read
// them through `KVAppData::prefsRef()`. Not among the package's public headers, so that no other
// package can include it.
inline KVServicesPrefs& servicesPrefs(KVAppData& data) {
    return data.writablePrefs();
}
