#pragma once

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"

// The part of the preferences the sensors write, and only that part; other subsystems read them
// through `KVAppData::prefsRef()` and change them through this subsystem's named calls. Not among
// the package's public headers, so that no other package can include it.
inline KVSensorsPrefs& sensorsPrefs(KVAppData& data) {
    return data.writablePrefs();
}
