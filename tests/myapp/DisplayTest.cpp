/*
 * Drives the running app from outside, as a page showing its display would, and checks both what
 * the page is shown and what the app then holds. The usual round is to read the tree, look up a
 * view by name, post input on its id, advance the loop and read the tree again, passing the
 * version of the last one. Posting alone isn't enough: screen changes, sheets and saves finish on
 * loop turns. Some tests skip the way to a screen by calling the app's openers, then go on through
 * the display.
 */
#include <gtest/gtest.h>

#include "Classes/context/ExlibState.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/measure/MsrController.h"
#include "Classes/measure/MsrRootController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using DisplayAppTest = MyAppDisplayTest;

TEST_F(DisplayAppTest, TappingTheCalculatorsButtonThroughTheDisplayShowsTheNextScreen) {
    const json home = client->tree();
    // The lookup gives null when no view has the name, so it is asserted before use; the last
    // check of this test relies on that same null to show that the home screen's button is gone.
    const auto* button = DisplayClient::named(home, "btnXCalc");
    ASSERT_TRUE(button) << home.dump(1);
    EXPECT_EQ((*button)["kind"], "button");
    EXPECT_EQ(home["screen"]["width"], 375);

    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*button)["id"]}}), 204);
    // The push finishes on later turns; the display's timer publishes what they change.
    loop.advance(1);
    const json next = client->tree(home["version"].get<std::uint64_t>());
    EXPECT_NE(app->navController()->topViewController(), app->homeController());
    EXPECT_EQ(DisplayClient::named(next, "btnXCalc"), nullptr) << next.dump(1);
}

TEST_F(DisplayAppTest, TheDisplayRefusesRequestsWithoutItsToken) {
    EXPECT_EQ(client->status("/tree", true), 403);
    // A plain client, so the tap goes out without the token that the test's own client handles. A
    // failed connection gives an empty result, which must be ruled out before the status is read.
    httplib::Client raw("127.0.0.1", display.port());
    auto res = raw.Post("/input", R"({"type":"tap","x":100,"y":110})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    // Gives a tap wrongly let through the time to push a screen; without this turn the check below
    // could pass too early.
    loop.advance(1);
    EXPECT_EQ(app->navController()->topViewController(), app->homeController());
}

class DisplayFilesTest : public DisplayAppTest {
  protected:
    // The app is launched first because the prefs are reached through it, and the second file is
    // saved before the base set-up runs. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(launch());
        // A reference, so that the assignment fills the slot in the prefs and not a local copy.
        auto& slot = app->prefs().userInfos[1];
        slot = std::make_shared<KVUserInfo>(1);
        slot->enabled = true;
        slot->fname = "Ben";
        app->prefs().userInfos[0]->fname = "Anna";
        ASSERT_TRUE(app->prefsSave());
        DisplayAppTest::SetUp();
    }
};

TEST_F(DisplayFilesTest, TheFileTabOpensTheFileMenuAndTheChosenFileOpens) {
    const json home = client->tree();
    const auto* tab = DisplayClient::named(home, "btnFile");
    ASSERT_TRUE(tab) << home.dump(1);
    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*tab)["id"]}}), 204);
    // The home screen's hint over the file tab goes after 3 s.
    loop.advance(4);
    const json menu = client->tree(home["version"].get<std::uint64_t>());
    const auto* sheet = shownAlert(menu);
    ASSERT_TRUE(sheet) << menu.dump(1);
    // Titles count from one while slots count from zero: the file in slot 1 reads "2: Ben".
    ASSERT_EQ((*sheet)["alert"]["actions"][1]["title"], "2: Ben");

    ASSERT_EQ(client->post(sheetButton(*sheet, 1)), 204);
    // The sheet goes, then the switch runs 0.1 s after the answer.
    loop.advance(1);
    loop.advance(1);
    EXPECT_EQ(app->fileInfo()->idn(), 1);
    const json next = client->tree(menu["version"].get<std::uint64_t>());
    const auto* newTab = DisplayClient::named(next, "btnFile");
    ASSERT_TRUE(newTab) << next.dump(1);
    EXPECT_NE(next.dump().find("2: Ben"), std::string::npos);
}

TEST_F(DisplayAppTest, ANewFileAddedFromTheListShowsWithItsNumberAndName) {
    // The list is reached from the tools screen, which shows the navigation bar.
    app->screenContext().open.shell.showTools();
    loop.advance(1);
    app->screenContext().open.shell.showFiles();
    loop.advance(1);
    const json list = client->tree();
    const auto* add = DisplayClient::named(list, "btnAdd");
    ASSERT_TRUE(add) << list.dump(1);
    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*add)["id"]}}), 204);
    loop.advance(1);
    const json menu = client->tree(list["version"].get<std::uint64_t>());
    const auto* sheet = shownAlert(menu);
    ASSERT_TRUE(sheet) << menu.dump(1);
    ASSERT_EQ((*sheet)["alert"]["actions"][0]["title"], "New file");
    ASSERT_EQ(client->post(sheetButton(*sheet, 0)), 204);
    loop.advance(1);
    loop.advance(1);

    const json editor = client->tree(menu["version"].get<std::uint64_t>());
    const auto* name = DisplayClient::named(editor, "edtName1");
    ASSERT_TRUE(name) << editor.dump(1);
    // Start 0 and length 0 replace nothing, so the name is inserted into the field.
    ASSERT_EQ(client->post({{"type", "text"},
                            {"view", (*name)["id"]},
                            {"start", 0},
                            {"length", 0},
                            {"text", "Nora"}}),
              204);
    loop.advance(1);
    const json typed = client->tree(editor["version"].get<std::uint64_t>());
    const auto* ok = DisplayClient::named(typed, "btnSave");
    ASSERT_TRUE(ok) << typed.dump(1);
    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*ok)["id"]}}), 204);
    loop.advance(1);
    loop.advance(1);

    const json shown = client->tree(typed["version"].get<std::uint64_t>());
    // The first file holds slot 0, so the added one is expected in slot 1 and listed as number 2.
    ASSERT_NE(app->prefs().userInfos[1], nullptr);
    EXPECT_EQ(app->prefs().userInfos[1]->fname, "Nora");
    // The row's name is drawn in runs: the first name, a blank, the last name.
    EXPECT_NE(shown.dump().find("\"text\":\"Nora\""), std::string::npos) << shown.dump(1);
    // A dump without indent puts no blank after the colon, which this search needs; dump(1) would
    // not match. The closing quote keeps a run such as "20" from counting.
    EXPECT_NE(shown.dump().find("\"text\":\"2\""), std::string::npos);
}

TEST_F(DisplayAppTest, ANewExerciseIsNamedAndSavedThroughTheDisplay) {
    // The add button of the exercise list.
    app->exlibOpeners().addExAction();
    loop.advance(1);
    ASSERT_TRUE(dynamic_cast<ExEditController*>(app->navController()->topViewController()));
    json tree = client->tree();
    const auto* name = DisplayClient::named(tree, "edtName");
    ASSERT_TRUE(name) << tree.dump(1);
    const auto id = (*name)["id"];
    const std::string shown = (*name)["text"];
    // The range covers the whole text shown, so the typed name replaces it instead of being added
    // to it.
    ASSERT_EQ(client->post({{"type", "text"},
                            {"view", id},
                            {"start", 0},
                            {"length", shown.size()},
                            {"text", "Farmer walk"},
                            {"before", shown}}),
              204);
    ASSERT_EQ(client->post({{"type", "return"}, {"view", id}}), 204);
    loop.advance(1);
    // The test can't know beforehand which number the new exercise gets, so it takes it from the
    // openers' state, expects it below zero, and looks the name up in the exercise store by it.
    const int idn = app->exlibOpeners().state().exercise->idn;
    EXPECT_LT(idn, 0);
    EXPECT_EQ(app->kv()->exercises().exByIdn(idn, false)->name, "Farmer walk");
}

TEST_F(DisplayAppTest, AWeightTypedOnTheMeasurementsScreenIsStoredAndShown) {
    tapNamed("btnXCalc");
    ASSERT_TRUE(dynamic_cast<MsrRootController*>(app->navController()->topViewController()));
    // The first row is the body weight.
    tapNamed("btnValue", 0);
    ASSERT_TRUE(dynamic_cast<MsrController*>(app->navController()->topViewController()));
    typeInto("edtWgt", 0, "80");
    tapNamed("btnSave");
    loop.advance(1);
    ASSERT_TRUE(dynamic_cast<MsrRootController*>(app->navController()->topViewController()));
    const json tree = client->tree();
    const auto values = shown(tree, "btnValue");
    ASSERT_FALSE(values.empty());
    EXPECT_EQ((*values[0].node)["title"], "80.0");
    // Stored in kilograms with the unit system it was typed in, dated today and as the profile.
    const auto stored = rows("SELECT val, units FROM msr WHERE idn=0 ORDER BY dt");
    // Asserted first, since the loop below would pass without checking a thing if no rows came
    // back.
    ASSERT_EQ(stored.size(), 2u);
    for (const auto& row : stored) {
        // The expected weight follows the units in the row, so the test holds for either system:
        // with units 0 the 80 typed are pounds, 80 * 0.45359237 = 36.2874 kg; otherwise they are
        // already 80 kg.
        const double kg = row[1] == "0" ? 80 * 0.45359237 : 80;
        EXPECT_NEAR(std::stod(row[0]), kg, 1e-5);
    }
}

}  // namespace
