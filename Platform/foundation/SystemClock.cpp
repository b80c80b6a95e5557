/*
 * Reads the wall clock as Unix seconds, fraction included, and shifts them to the 2001-based scale
 * of AbsTime.
 */
#include "Platform/foundation/SystemClock.h"

#include <chrono>

namespace fnd {

AbsTime SystemClock::now() const {
    using namespace std::chrono;
    const double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return absTimeFromUnix(unixSeconds);
}

SystemClock& SystemClock::shared() {
    static SystemClock instance;
    return instance;
}

}  // namespace fnd
