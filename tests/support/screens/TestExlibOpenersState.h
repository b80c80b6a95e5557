#pragma once

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"

// The exercise library's state the test context hands out as the library's openers; tests set
// it directly.
class TestExlibOpenersState : public ExlibOpeners {
  public:
    ExlibState& state() override { return exlibState; }

    ExlibState exlibState;
};
