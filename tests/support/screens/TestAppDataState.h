#pragma once

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"

// The shared state the test context hands out as the application's; a base of its own, so
// that the subsystems' openers can hand out their states under the same name.
class TestAppDataState : public KVAppData {
  public:
    KVAppState& state() override { return appState; }

    KVAppState appState;
};
