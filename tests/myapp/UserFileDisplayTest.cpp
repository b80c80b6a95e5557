/*
 * Changes the open file's scheme as a user would, with taps posted through the display client that
 * lead from the home screen over the tools to the file's properties. Every tap takes its target
 * from the latest tree, and that tree's version goes into the request for the next one. The new
 * scheme is then looked for in the record, the saved preferences, the theme, the shown control and
 * the drawn header.
 */
#include <gtest/gtest.h>

#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/UserController.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class UserFileDisplayTest : public MyAppDisplayTest {
  protected:
    // Taps the view of that name in the tree and answers the tree after it.
    json tapNamed(const json& tree, const std::string& name) {
        const auto* node = DisplayClient::named(tree, name);
        EXPECT_TRUE(node) << name;
        if (!node) return tree;
        // Status 204 means the tap was accepted and there is no body to read.
        EXPECT_EQ(client->post({{"type", "tap"}, {"view", (*node)["id"]}}), 204);
        loop.advance(1);
        loop.advance(1);
        return client->tree(tree["version"].get<std::uint64_t>());
    }
};

TEST_F(UserFileDisplayTest, TheOpenFilesSchemeIsChangedFromTheToolsScreen) {
    // Set before the tools screen opens, since its row is found by this name; slot 0 is listed as
    // number 1.
    app->prefs().userInfos[0]->fname = "Ada";
    const json home = client->tree();
    const json tools = tapNamed(home, "btnXHelp");
    // The open file's row of the tools screen leads to its properties; the tap lands on the
    // row's label, which passes it to the row.
    const auto* row = DisplayClient::find(
        tools["root"], [](const json& n) { return n.value("text", std::string()) == "1: Ada"; });
    ASSERT_TRUE(row) << tools.dump(1);
    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*row)["id"]}}), 204);
    loop.advance(1);
    loop.advance(1);
    const json props = client->tree(tools["version"].get<std::uint64_t>());
    const auto* header = DisplayClient::named(props, "vThemeBgnd");
    ASSERT_TRUE(header) << props.dump(1);
    // Taken before the scheme changes, to be compared with the header at the end.
    const auto lightHeader = client->pictureOf(props, *header);
    ASSERT_TRUE(lightHeader);

    auto* screen = dynamic_cast<UserController*>(app->navController()->topViewController());
    ASSERT_NE(screen, nullptr);
    auto& segments = *screen->theme();
    // A segment is tapped by position: the middle of the segment with index 3 is converted to
    // window coordinates, which the posted x and y use.
    const auto dark = segments.convertPointTo(segments.segmentFrame(3).center(), nullptr);
    ASSERT_EQ(client->post({{"type", "tap"}, {"x", dark.x}, {"y", dark.y}}), 204);
    loop.advance(1);
    loop.advance(1);

    EXPECT_EQ(app->prefs().userInfos[0]->scheme, 3);
    KVPrefs saved;
    saved.read(docs / "prefs.plist", {}, secrets);
    EXPECT_EQ(saved.userInfos[0]->scheme, 3);
    EXPECT_EQ(app->theme().scheme(), 3);
    const json shown = client->tree(props["version"].get<std::uint64_t>());
    const auto* scheme = DisplayClient::named(shown, "sgmTheme");
    ASSERT_TRUE(scheme);
    EXPECT_EQ((*scheme)["selectedIndex"], 3);
    const auto* darkHeader = DisplayClient::named(shown, "vThemeBgnd");
    ASSERT_TRUE(darkHeader);
    const auto darkPicture = client->pictureOf(shown, *darkHeader);
    ASSERT_TRUE(darkPicture);
    // Differing pixels show that the header was really redrawn, not just that the setting changed.
    EXPECT_NE(darkPicture->pngData(), lightHeader->pngData());
}

}  // namespace
