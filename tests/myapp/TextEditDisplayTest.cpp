/*
 * Drives the program from its home screen to an exercise's details, through the edit sheet into
 * the text editor, and checks the typed description both in the store and on the page shown
 * behind. Taps and typing go through act(), which posts an event, runs the loop for a second and
 * replaces the kept tree. Lookups read that kept tree, so it has to be fetched before the first
 * tap and again after any step that calls the application directly.
 */
#include <gtest/gtest.h>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// The centre of an action sheet's button on a phone: the box sits 10 points above the bottom,
// its rows 44 high under 90 points of title and message.
json textEditSheetButton(const json& node, size_t index) {
    // The sheet's buttons are reached by position, reckoned from the node's frame. With a height
    // of 667 and three actions the box starts at 667 - 222 - 10 = 435, so the first button's
    // centre is at 435 + 90 + 22 = 547.
    const auto& frame = node["frame"];
    const double height = frame[3].get<double>();
    const double rows = static_cast<double>(node["alert"]["actions"].size());
    const double top = height - (90 + rows * 44) - 10;
    return {{"type", "tap"},
            {"x", frame[2].get<double>() / 2},
            {"y", top + 90 + static_cast<double>(index) * 44 + 22}};
}

class TextEditDisplayTest : public MyAppDisplayTest {
  protected:
    void act(const json& event) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        // Replacing the tree leaves earlier node pointers dangling; a node must be looked up again
        // after each act().
        tree = client->tree(tree["version"].get<std::uint64_t>());
    }
    // The first shown control of that name (the page below the editor has a "btnDone" too).
    void tapNamed(const std::string& name) {
        const json* node = DisplayClient::find(tree["root"], [&](const json& n) {
            return n.value("name", std::string()) == name && !n.value("hidden", false);
        });
        // A failed ASSERT returns from this helper only, so the test itself goes on without the
        // tap.
        ASSERT_TRUE(node) << name << "\n" << tree.dump(1);
        act({{"type", "tap"}, {"view", (*node)["id"]}});
    }

    json tree;
};

TEST_F(TextEditDisplayTest, ABuiltInExercisesDescriptionIsRewrittenInTheNoteEditor) {
    // From the home screen to the exercise list, as a person goes.
    tree = client->tree();
    tapNamed("btnExNameSrch");
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    std::int64_t ind = -1;
    // Takes the first header whose idn is at least 1. The list position is kept, not the idn,
    // because the details are opened by position; -1 remains if there is no such header.
    for (size_t i = 0; i < app->exlibOpeners().exHeaders()->size() && ind < 0; ++i)
        if ((*app->exlibOpeners().exHeaders())[i]->idn >= 1) ind = static_cast<std::int64_t>(i);
    ASSERT_GE(ind, 0);
    app->screenContext().open.exlib.showExerciseDetailsForListInd(ind);
    loop.advance(1);
    auto* page = dynamic_cast<ExDetailsController*>(app->navController()->topViewController());
    ASSERT_TRUE(page);
    const auto idn = page->logic().exercise()->idn;
    // The screen was opened by a direct call and not by act(), so the kept tree still shows the
    // home screen and must be fetched anew.
    tree = client->tree();

    tapNamed("btnTbEdit");
    const json* sheet =
        DisplayClient::find(tree["root"], [](const json& n) { return n.contains("alert"); });
    ASSERT_TRUE(sheet) << tree.dump(1);
    act(textEditSheetButton(*sheet, 0));
    ASSERT_TRUE(dynamic_cast<TextEditController*>(app->navController()->presentedViewController()))
        << tree.dump(1);

    tapNamed("btnClear");
    tapNamed("btnPlaceholder");
    const json* text = DisplayClient::named(tree, "edtMsg");
    ASSERT_TRUE(text) << tree.dump(1);
    // Start 0 with length 0 replaces nothing: the words go in at the front of the field, which
    // btnClear has emptied.
    act({{"type", "text"},
         {"view", (*text)["id"]},
         {"start", 0},
         {"length", 0},
         {"text", "Keep the back straight"}});
    tapNamed("btnDone");
    EXPECT_FALSE(app->navController()->presentedViewController());
    EXPECT_EQ(app->kv()->exercises().exByIdn(idn, true)->descr, "Keep the back straight");
    EXPECT_NE(page->webView()->html().find("Keep the back straight"), std::string::npos);
}

}  // namespace
