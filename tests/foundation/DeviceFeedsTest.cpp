/*
 * Checks that DeviceFeeds passes a JSON request to the feed it names and hands back either a
 * refusal text or work to be done. A feed first judges the request in prepare; its state changes
 * only when the answer is applied. The registry is shared by the process, so the fixture adds its
 * counter before each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/foundation/DeviceFeeds.h"

namespace {

using nlohmann::json;

// A feed that takes "set" with a number and refuses anything else.
class CounterFeed : public fnd::DeviceFeed {
  public:
    // Checks only and changes nothing. The type is tested after contains, because reading a
    // missing key of a const object is undefined. The returned work copies the number but holds a
    // bare pointer to the feed.
    fnd::DeviceFeedAnswer prepare(const json& r) override {
        if (r.value("action", "") != "set" || !r.contains("to") || !r["to"].is_number_integer())
            return fnd::DeviceFeedAnswer::refused("line 1: no number");
        return {{}, [this, to = r["to"].get<int>()] { value = to; }};
    }
    json describe() const override { return {{"title", "Counter " + std::to_string(value)}}; }
    int value = 0;
};

class DeviceFeedsTest : public ::testing::Test {
  protected:
    void SetUp() override { fnd::DeviceFeeds::shared().add("counter", feed); }
    void TearDown() override { fnd::DeviceFeeds::shared().remove("counter"); }
    std::shared_ptr<CounterFeed> feed = std::make_shared<CounterFeed>();
};

TEST_F(DeviceFeedsTest, RequestsReachTheNamedFeedAndRefusalsChangeNothing) {
    auto& feeds = fnd::DeviceFeeds::shared();
    // No value means the request was carried out; otherwise the refusal text comes back and the 7
    // stays.
    EXPECT_EQ(feeds.apply({{"feed", "counter"}, {"action", "set"}, {"to", 7}}), std::nullopt);
    EXPECT_EQ(feed->value, 7);
    EXPECT_EQ(feeds.apply({{"feed", "counter"}, {"action", "set"}, {"to", "x"}}),
              "line 1: no number");
    EXPECT_EQ(feed->value, 7);
    EXPECT_EQ(feeds.apply({{"feed", "gps"}, {"action", "set"}}), "there is no device feed \"gps\"");
    EXPECT_EQ(feeds.apply({{"action", "set"}}), "the request names no device feed");
    const json described = feeds.describe();
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0]["feed"], "counter");
    EXPECT_EQ(described[0]["title"], "Counter 7");
}

TEST_F(DeviceFeedsTest, WorkOfARemovedFeedDoesNothing) {
    auto answer =
        fnd::DeviceFeeds::shared().prepare({{"feed", "counter"}, {"action", "set"}, {"to", 3}});
    ASSERT_TRUE(answer.accepted());
    fnd::DeviceFeeds::shared().remove("counter");
    std::weak_ptr<CounterFeed> weak = feed;
    feed.reset();
    // Neither the registry nor the prepared answer keeps the feed alive, so the work has to notice
    // by itself that its feed is gone.
    EXPECT_TRUE(weak.expired());
    answer.apply();  // must not touch the gone feed
}

}  // namespace
