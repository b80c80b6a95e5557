/*
 * Checks how NotificationCenter picks the handlers for a post and how it copes with handlers being
 * removed, even while a post is being delivered. Handlers count their calls in local variables,
 * and each test has its own center, so registrations are not shared between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/foundation/NotificationCenter.h"

namespace {

using fnd::NotificationCenter;

TEST(NotificationCenter, DeliversByNameAndSender) {
    NotificationCenter center;
    int a = 0, b = 0;
    std::string heard;
    // Both hold the same value, so the addresses are what tells the senders apart.
    const int senderA = 0, senderB = 0;
    // The post from senderB carries no "key", so at() would throw if this handler were called for
    // it.
    center.observe("changed", &senderA, &a, [&](const auto& n) {
        ++a;
        heard = n.userInfo.at("key");
    });
    // A null sender matches posts from whichever sender, so b counts the posts of senderA and
    // senderB.
    center.observe("changed", nullptr, &b, [&](const auto&) { ++b; });
    center.post("changed", &senderA, {{"key", "value"}});
    center.post("changed", &senderB);
    center.post("other", &senderA);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(heard, "value");
}

TEST(NotificationCenter, RemovedObserversHearNothing) {
    NotificationCenter center;
    int first = 0, second = 0, third = 0;
    const int observer = 0;
    NotificationCenter::Token secondToken = 0;
    // The first handler removes the second during the same post.
    center.observe("n", nullptr, &first, [&](const auto&) {
        ++first;
        center.remove(secondToken);
    });
    // The first handler captured secondToken by reference and reads it during the post, so it sees
    // the value assigned here.
    secondToken = center.observe("n", nullptr, &second, [&](const auto&) { ++second; });
    center.observe("n", nullptr, &observer, [&](const auto&) { ++third; });
    center.observe("m", nullptr, &observer, [&](const auto&) { ++third; });
    // One call drops both registrations made for this observer, under "n" and under "m".
    center.removeObserver(&observer);
    center.post("n");
    center.post("m");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
}

TEST(NotificationCenter, HandlerMayRemoveItself) {
    NotificationCenter center;
    int calls = 0;
    NotificationCenter::Token token = 0;
    token = center.observe("n", nullptr, nullptr, [&](const auto&) {
        ++calls;
        center.remove(token);
    });
    center.post("n");
    center.post("n");
    EXPECT_EQ(calls, 1);
}

}  // namespace
