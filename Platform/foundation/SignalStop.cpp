/*
 * Turns SIGINT and SIGTERM into a stop of the run loop through a semaphore that a watcher thread
 * sleeps on. The semaphore and flag are shared by the whole process.
 */
#include "Platform/foundation/SignalStop.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "Platform/foundation/SystemRunLoop.h"

namespace fnd {

namespace {

sem_t signalled;
std::atomic<bool> stopAsked{false};

// Async-signal-safe: a lock-free store and sem_post.
void onSignal(int) {
    stopAsked.store(true);
    sem_post(&signalled);
}

}  // namespace

SignalStop::SignalStop(SystemRunLoop& loop) {
    sem_init(&signalled, 0, 0);
    stopAsked.store(false);
    watcher_ = std::thread([&loop] {
        while (sem_wait(&signalled) == -1 && errno == EINTR) {
        }
        if (stopAsked.load()) loop.stop();
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

SignalStop::~SignalStop() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // Wakes the watcher without setting stopAsked, so that with no signal received it ends and
    // leaves the loop running.
    sem_post(&signalled);
    watcher_.join();
    sem_destroy(&signalled);
}

}  // namespace fnd
