#include "Platform/foundation/SignalStop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "Platform/foundation/SystemRunLoop.h"

namespace {

// The loop sleeps up to its longest wait between turns; a signal must end the run at once.
TEST(SignalStop, ATerminationSignalEndsTheRunWithoutWaitingForATurn) {
    for (int signal : {SIGTERM, SIGINT}) {
        fnd::SystemRunLoop loop;
        const fnd::SignalStop stop(loop);
        loop.performAfter(0.05, [signal] { std::raise(signal); });
        const auto start = std::chrono::steady_clock::now();
        loop.run();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << signal;
    }
}

}  // namespace
