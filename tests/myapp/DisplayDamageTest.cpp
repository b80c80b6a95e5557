#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Classes/shell/KVPlaceholderController.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/WindowPicture.h"
#include "tests/myapp/TabletDisplayTest.h"

using nlohmann::json;

namespace {

// The display draws again only the parts of the window whose views changed. Its picture, drawn
// at every turn the loop goes idle as the display draws it, is checked after each step against
// the whole window drawn afresh, on the tablet at its two pixels a point and with real fonts.
class DisplayDamageTest : public TabletDisplayTest {
  protected:
    void SetUp() override {
        TabletDisplayTest::SetUp();
        loop.observeIdle([this] { picture.draw(*app->window()); }, drawing_.token());
    }

    // How many pixels of the picture differ from the window drawn whole.
    long differing() {
        ui::Window& window = *app->window();
        picture.draw(window);
        const gfx::Canvas* drawn = picture.picture();
        if (!drawn) return -1;
        gfx::Canvas whole(window.frame().size(), picture.scale());
        {
            ui::WebView::PagesShownOver pages;
            ui::drawSnapshot(window, whole);
        }
        if (whole.pixelWidth() != drawn->pixelWidth() ||
            whole.pixelHeight() != drawn->pixelHeight())
            return -1;
        long count = 0;
        const auto a = whole.pixels(), b = drawn->pixels();
        for (int y = 0; y < whole.pixelHeight(); ++y) {
            const char* rowA = a.data() + static_cast<size_t>(y) * whole.rowBytes();
            const char* rowB = b.data() + static_cast<size_t>(y) * drawn->rowBytes();
            for (int x = 0; x < whole.pixelWidth(); ++x)
                count += std::memcmp(rowA + x * 4, rowB + x * 4, 4) != 0;
        }
        return count;
    }

    ui::WindowPicture picture;

  private:
    fnd::Lifetime drawing_;
};

TEST_F(DisplayDamageTest, ThePictureDrawnWhereItChangedEqualsTheWholeWindowAfterEachStep) {
    EXPECT_EQ(differing(), 0) << "home";
    // The home screen's hint goes on a timer's turn.
    loop.advance(4);
    EXPECT_EQ(differing(), 0) << "timer";

    tapNamed("btnXCalc");
    EXPECT_EQ(differing(), 0) << "push";
    tapNamed("btnValue", 0);
    EXPECT_EQ(differing(), 0) << "second push";
    typeInto("edtWgt", 0, "80");
    EXPECT_EQ(differing(), 0) << "keyboard and typing";
    post({{"type", "endEditing"}});
    EXPECT_EQ(differing(), 0) << "keyboard gone";
    post({{"type", "tap"}, {"x", 30}, {"y", 42}});
    EXPECT_EQ(differing(), 0) << "pop";

    const json tree = client->tree();
    const auto tables = shown(tree, "tbl");
    ASSERT_EQ(tables.size(), 1u) << tree.dump(1);
    const json table = (*tables[0].node)["id"];
    post({{"type", "scroll"}, {"view", table}, {"dx", 0}, {"dy", 3000}});
    EXPECT_EQ(differing(), 0) << "scrolled table";
    post({{"type", "scroll"}, {"view", table}, {"dx", 0}, {"dy", -120}});
    EXPECT_EQ(differing(), 0) << "scrolled back a little";

    app->presentInPopover(std::make_shared<KVPlaceholderController>("Content", 0, ""));
    loop.advance(1);
    EXPECT_EQ(differing(), 0) << "popover";
    post({{"type", "tap"}, {"x", 20}, {"y", 1000}});
    EXPECT_EQ(differing(), 0) << "popover closed";
    loop.advance(30);
    EXPECT_EQ(differing(), 0) << "idle turns";
}

}  // namespace
