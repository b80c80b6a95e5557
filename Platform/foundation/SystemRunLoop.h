#pragma once

#include <condition_variable>
#include <mutex>

#include "Platform/foundation/RunLoop.h"

namespace fnd {

// The application's loop on real time: run() serves posted and timed work on the calling
// thread, sleeping in between, until stop(). post() and stop() may be called from any thread.
class SystemRunLoop final : public RunLoop {
  public:
    SystemRunLoop();
    // The application's main loop, which mainLoop() gives unless a test installed another.
    static SystemRunLoop& shared();

    void run();
    // Ends the current run(), or the next one when none is running.
    void stop();

  private:
    void wake() override;

    std::mutex wakeMutex_;
    std::condition_variable wakeup_;
    bool woken_ = false;
    bool stopped_ = false;
};

}  // namespace fnd
