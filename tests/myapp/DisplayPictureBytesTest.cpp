#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Platform/graphics/TextMeasurer.h"
#include "tests/myapp/TabletDisplayTest.h"

using nlohmann::json;

namespace {

// What the page receives for a screen it never saw: the tablet at two pixels a point with real
// fonts, where nearly the whole window changes over the theme's background photo and the page
// fetches the changed squares in bands of rows.
class DisplayPictureBytesTest : public TabletDisplayTest {
  protected:
    void SetUp() override {
        TabletDisplayTest::SetUp();
        display.setPictureScale(2);
    }

    // The bytes of the pictures a page showing `before` fetches to show `after`: the patches
    // over the picture it shows, or else the picture whole.
    size_t fetched(const json& before, const json& after) {
        const json& picture = after["picture"];
        std::set<std::string> sources;
        if (picture.value("base", std::string()) == before["picture"]["src"]) {
            for (const auto& patch : picture["patches"]) sources.insert(patch["src"]);
        } else {
            sources.insert(picture["src"].get<std::string>());
        }
        size_t bytes = 0;
        for (const auto& src : sources) {
            const std::string png = client->body("img/" + src + ".png");
            EXPECT_FALSE(png.empty()) << src;
            bytes += png.size();
        }
        return bytes;
    }

};

TEST_F(DisplayPictureBytesTest, AScreenNeverSeenCostsThePageUnderHalfAMegabyte) {
    const json home = client->tree();
    tapNamed("btnWkBrowse");
    const json routines = client->tree();
    ASSERT_EQ(routines["picture"]["scale"], 2);
    // The trees and the pressed button's patch take the rest of the half megabyte.
    EXPECT_LT(fetched(home, routines), 480u * 1024);
}

}  // namespace
