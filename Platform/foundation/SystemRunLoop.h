#pragma once

#include <condition_variable>
#include <csignal>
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
    // Ends run() within a second of `*flag` becoming non-zero: a flag that a signal handler
    // sets, since stop() takes a lock. Watching it is no work of the loop's.
    void stopWhenSet(const volatile std::sig_atomic_t* flag) { stopFlag_ = flag; }

  private:
    void wake() override;

    std::mutex wakeMutex_;
    std::condition_variable wakeup_;
    bool woken_ = false;
    bool stopped_ = false;
    const volatile std::sig_atomic_t* stopFlag_ = nullptr;
};

}  // namespace fnd
