#pragma once

#include <functional>

namespace fnd {
class ManualRunLoop;
}

namespace kvtest {

// Runs the loop's posted and due work until `condition` holds or `seconds` of real time have
// passed; returns whether it holds. For work that other threads post to the loop.
bool waitFor(fnd::ManualRunLoop& loop, const std::function<bool()>& condition, double seconds);

}  // namespace kvtest
