#include "Platform/ui/display/DisplayPublication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// A whole picture under the key whose encoder counts its calls.
ui::WindowPicture::Frame counted(const std::string& key, std::atomic<int>& calls) {
    ui::WindowPicture::Frame frame;
    frame.key = key;
    frame.whole = [&calls] {
        ++calls;
        return std::make_shared<const std::string>("png");
    };
    return frame;
}

}  // namespace

// A page that takes a tree may hold its picture already (its browser keeps every picture it
// fetched): the picture is encoded when a page asks for it, and once.
TEST(DisplayPublication, APictureIsEncodedOnlyWhenAPageAsksForIt) {
    ui::DisplayPublication publication;
    std::atomic<int> calls = 0;
    ASSERT_TRUE(publication.publish(R"({"n":1})", counted("first", calls)));
    EXPECT_EQ(publication.latest().version, 1u);
    ASSERT_TRUE(publication.publish(R"({"n":2})", counted("second", calls)));
    EXPECT_EQ(publication.latest().version, 2u);
    // Time enough for an encoding begun as the tree was taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(publication.image("second"));
    ASSERT_TRUE(publication.image("second"));
    EXPECT_EQ(calls, 1);
}
