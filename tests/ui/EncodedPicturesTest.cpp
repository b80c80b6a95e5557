#include "Platform/ui/display/EncodedPictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>

namespace {

// An encoder that counts its calls and makes `size` bytes.
ui::EncodedPictures::Encoder counting(std::atomic<int>& calls, size_t size = 10) {
    return [&calls, size] {
        ++calls;
        return std::make_shared<const std::string>(size, 'p');
    };
}

}  // namespace

// A key names its pixels for good: asked again, it is encoded once.
TEST(EncodedPictures, EachKeyIsEncodedOnce) {
    ui::EncodedPictures encoded;
    std::atomic<int> calls = 0;
    const auto first = encoded.get("a", counting(calls));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::string(10, 'p'));
    EXPECT_EQ(encoded.get("a", counting(calls)), first);
    EXPECT_EQ(encoded.get("b", counting(calls))->size(), 10u);
    encoded.get("b", counting(calls));
    EXPECT_EQ(calls, 2);
}

// An ask while another page's ask encodes the picture waits for it rather than encoding again.
TEST(EncodedPictures, AnAskDuringTheEncodingWaitsForIt) {
    ui::EncodedPictures encoded;
    std::promise<void> started, release;
    auto released = release.get_future().share();
    std::atomic<int> calls = 0;
    auto first = std::async(std::launch::async, [&] {
        return encoded.get("a", [&calls, &started, released] {
            started.set_value();
            released.wait();
            ++calls;
            return std::make_shared<const std::string>("first");
        });
    });
    started.get_future().wait();
    auto second = std::async(std::launch::async, [&] { return encoded.get("a", counting(calls)); });
    release.set_value();
    EXPECT_EQ(*first.get(), "first");
    EXPECT_EQ(*second.get(), "first");
    EXPECT_EQ(calls, 1);
}

// What is neither kept nor can be encoded is not there; a failed encoding is tried again.
TEST(EncodedPictures, AMissingOrFailedPictureIsNone) {
    ui::EncodedPictures encoded;
    EXPECT_FALSE(encoded.get("gone", nullptr));
    std::atomic<int> calls = 0;
    const auto failing = [&calls]() -> std::shared_ptr<const std::string> {
        ++calls;
        return nullptr;
    };
    EXPECT_FALSE(encoded.get("bad", failing));
    EXPECT_FALSE(encoded.get("bad", failing));
    EXPECT_EQ(calls, 2);
}

// Bytes past the budget let the least recently asked go: they are encoded again if asked.
TEST(EncodedPictures, TheLeastRecentlyUsedGoOverTheBudget) {
    ui::EncodedPictures encoded;
    std::atomic<int> calls = 0;
    const size_t third = ui::EncodedPictures::kBudget / 3 + 1;
    encoded.get("old", counting(calls, third));
    encoded.get("used", counting(calls, third));
    encoded.get("old", counting(calls, third));
    encoded.get("new", counting(calls, third));
    EXPECT_EQ(calls, 3);
    encoded.get("old", counting(calls, third));
    encoded.get("new", counting(calls, third));
    EXPECT_EQ(calls, 3);
    encoded.get("used", counting(calls, third));
    EXPECT_EQ(calls, 4);
}
