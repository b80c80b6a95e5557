#pragma once

#include <memory>
#include <string>

#include "Platform/bluetooth/StrapReplay.h"

class MyApp;
namespace bt {
class SimulatedRadio;
}
namespace fnd {
class ManualRunLoop;
}

namespace kvtest {

// Lets the application's monitor queue and the loop run until neither has work left (no time
// passes).
void settleHr(MyApp& app, fnd::ManualRunLoop& loop);

// Brings the recorded strap of the fixture file ("sensors/....strap") into range of the radio,
// as the monitor the application remembers, and lets the application find and connect it. The
// strap sends its values as the loop's time passes; it leaves range when dropped.
std::unique_ptr<bt::StrapReplay> connectStrap(MyApp& app, bt::SimulatedRadio& radio,
                                              fnd::ManualRunLoop& loop, const std::string& fixture);

}  // namespace kvtest
