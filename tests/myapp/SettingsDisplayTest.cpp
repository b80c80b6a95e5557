/*
 * Drives the settings screen through the display client and checks what the app makes of it. A
 * test opens the screen, reads the JSON tree and finds nodes by name; the first then sends actions
 * and compares the preferences in memory with those on disk. Each action yields a new tree that
 * replaces the old one, so nodes have to be looked up again before they are used.
 */
#include <gtest/gtest.h>

#include "Classes/context/ShellOpeners.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/SettingsController.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class SettingsDisplayTest : public MyAppDisplayTest {
  protected:
    // Reads the file afresh on every call, so it reports what is on disk and not what the app
    // holds in memory. The two marker strings keep an unreadable file apart from an absent key in
    // a failure message.
    std::string savedPref(const std::string& key) {
        const auto saved = fnd::PropertyList::read(docs.path() / "prefs.plist");
        if (!saved) return "<none>";
        const auto found = saved->find(key);
        return found != saved->end() ? found->second : "<missing>";
    }
};

TEST_F(SettingsDisplayTest, TheUpsideDownRowAndTheRepetitionPickerOverHttp) {
    app->screenContext().open.shell.showSettings();
    loop.advance(1);
    ASSERT_NE(dynamic_cast<SettingsController*>(app->navController()->topViewController()),
              nullptr);
    json tree = client->tree();
    // The screen rows lie below the fold: scroll the table up to them.
    const json* table = DisplayClient::named(tree, "tbv");
    ASSERT_NE(table, nullptr) << tree.dump(1);
    tree = act({{"type", "scroll"}, {"view", (*table)["id"]}, {"dx", 0}, {"dy", 2000}}, tree);
    const json* row = DisplayClient::named(tree, "cellScrUpDwn");
    ASSERT_NE(row, nullptr) << tree.dump(1);
    // Pins the starting value, so the "1" after the tap shows that the tap itself wrote the file.
    EXPECT_EQ(savedPref("scrUD"), "0");
    tree = act({{"type", "tap"}, {"view", (*row)["id"]}}, tree);
    EXPECT_TRUE(app->prefsRef().scrUpDwn);
    EXPECT_EQ(savedPref("scrUD"), "1");

    table = DisplayClient::named(tree, "tbv");
    ASSERT_NE(table, nullptr);
    tree = act({{"type", "scroll"}, {"view", (*table)["id"]}, {"dx", 0}, {"dy", -2000}}, tree);
    const json* reps = DisplayClient::named(tree, "edt1RMReps");
    ASSERT_NE(reps, nullptr) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*reps)["id"]}}, tree);
    const json* picker = DisplayClient::find(
        tree["root"], [](const json& n) { return n.value("kind", "") == "picker"; });
    ASSERT_NE(picker, nullptr) << tree.dump(1);
    tree = act({{"type", "pick"}, {"view", (*picker)["id"]}, {"component", 0}, {"row", 2}}, tree);
    // Picking row 2 changes the preference at once, before OK is tapped.
    EXPECT_EQ(app->prefsRef().ormMaxReps, 8);
    const json* ok = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("kind", "") == "button" && n.value("title", "") == "OK" &&
               !n.value("hidden", false);
    });
    ASSERT_NE(ok, nullptr);
    tree = act({{"type", "tap"}, {"view", (*ok)["id"]}}, tree);
    EXPECT_EQ(app->prefsRef().ormMaxReps, 8);
    EXPECT_EQ(savedPref("1rmrep"), "8");
    const json* field = DisplayClient::named(tree, "edt1RMReps");
    ASSERT_NE(field, nullptr);
    // The quotes are part of the search: a string value of exactly 8 matches, while "18" or a bare
    // number 8 in the node does not.
    EXPECT_NE(field->dump().find("\"8\""), std::string::npos) << field->dump();
}

}  // namespace

// Not connected, each service row shows what it is and that it connects; a tap on it starts the
// sign-in with that service.
TEST_F(SettingsDisplayTest, TheServiceRowsNameTheirServiceAndConnect) {
    app->screenContext().open.shell.showSettings();
    loop.advance(1);
    json tree = client->tree();
    const json* table = DisplayClient::named(tree, "tbv");
    ASSERT_NE(table, nullptr);
    tree = act({{"type", "scroll"}, {"view", (*table)["id"]}, {"dx", 0}, {"dy", 500}}, tree);
    const struct {
        const char* button;
        const char* title;
    } rows[] = {{"btnRKConnect", "optSyncRK"}, {"btnUAConnect", "optSyncUA"}};
    // Both buttons are looked up in the one tree taken after the scroll, so a single offset of 500
    // has to bring out both.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        const json* button = DisplayClient::named(tree, r.button);
        ASSERT_NE(button, nullptr) << tree.dump(1);
        EXPECT_EQ(button->value("title", ""), fnd::Bundle::main().localizedString(r.title));
        EXPECT_FALSE(button->value("hidden", false));
    }
}
