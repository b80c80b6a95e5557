/*
 * Checks that an override fixes the reachability answer both ways and that clearing it brings back
 * the answer read at the start.
 */
#include <gtest/gtest.h>

#include "Platform/net/NetworkStatus.h"

namespace {

TEST(NetworkStatus, TestsFixTheAnswerUntilTheyLetGo) {
    const bool system = net::NetworkStatus::isReachable();
    net::NetworkStatus::setOverride(false);
    EXPECT_FALSE(net::NetworkStatus::isReachable());
    net::NetworkStatus::setOverride(true);
    EXPECT_TRUE(net::NetworkStatus::isReachable());
    net::NetworkStatus::setOverride(std::nullopt);
    EXPECT_EQ(net::NetworkStatus::isReachable(), system);
}

}  // namespace
