#pragma once

#include <thread>

namespace fnd {

class SystemRunLoop;

// While it lives, an interrupt or termination signal ends the loop's run. A signal handler may
// not take the loop's lock, so the handler only wakes a thread of this object's, which stops the
// loop: the loop itself never polls for it.
class SignalStop {
  public:
    explicit SignalStop(SystemRunLoop& loop);
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

  private:
    std::thread watcher_;
};

}  // namespace fnd
