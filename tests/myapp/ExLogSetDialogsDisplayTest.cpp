/*
 * Two tests fill set rows of today's log through the display, then change a set from a secondary
 * screen or bar and compare the exlogset rows. The session's dtPerformed() is the SQL key, so sets
 * of other sessions stay out of the result.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using ExLogSetDialogsDisplayTest = MyAppDisplayTest;

TEST_F(ExLogSetDialogsDisplayTest, ASetGetsANoteAndMovesDownThroughItsDetails) {
    const auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    auto* log = openTodaysLog(ex);
    ASSERT_NE(log, nullptr);
    const std::string key = std::to_string(log->session().dtPerformed());
    // Three different weights let the stored order show which set moved where.
    const char* weights[] = {"50", "55", "60"};
    for (size_t r = 0; r < 3; ++r) {
        typeInto("edtWeight", r, weights[r]);
        // The edited row rides above the keyboard until the edit ends.
        post({{"type", "endEditing"}});
        typeInto("edtReps", r, "5");
        post({{"type", "endEditing"}});
    }
    post({{"type", "endEditing"}});

    // The first set's number opens its details: a note, then the move tab's "down".
    tapNamed("btnPaste", 0);
    typeInto("edtNote", 0, "slow");
    const json tree = client->tree();
    const auto tabs = shown(tree, "sgmMore");
    ASSERT_EQ(tabs.size(), 1u);
    const auto& t = tabs[0];
    // The tap lands at 5/8 of the control's width, the middle of the third of four equal parts: at
    // a width of 320 that is 200, between 160 and 240.
    post({{"type", "tap"}, {"x", t.x + t.width * 5 / 8}, {"y", t.y + t.height / 2}});
    tapNamed("btnDown");

    // Moving the first set down swaps it with the second, so 50, 55, 60 becomes 55, 50, 60. The
    // note must travel with the 50, and the third set must stay as it was.
    EXPECT_EQ(
        rows("SELECT weight, note FROM exlogset WHERE dt = " + key +
             " AND movenum = 1 ORDER BY setnum"),
        (std::vector<std::vector<std::string>>{{"55.0", ""}, {"50.0", "slow"}, {"60.0", ""}}));
}

TEST_F(ExLogSetDialogsDisplayTest, AWorkingWeightIsAPercentOfTheMaximumFromTheBar) {
    const auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    auto* log = openTodaysLog(ex);
    ASSERT_NE(log, nullptr);
    const std::string key = std::to_string(log->session().dtPerformed());
    // A single repetition at 100 makes the maximum 100, so the 80 percent typed later must store
    // 80.0.
    typeInto("edtWeight", 0, "100");
    typeInto("edtReps", 0, "1");
    post({{"type", "endEditing"}});

    // The second set's weight field, then the bar's "% 1RM" button.
    tapNamed("edtWeight", 1);
    // The button is found by its localized title, so the lookup follows the bundle's language.
    const std::string title = fnd::Bundle::main().localizedString("Pcnt1RM");
    const json after = client->tree();
    const json* button = DisplayClient::find(after["root"], [&](const json& n) {
        return n.value("kind", "") == "button" && n.value("title", "") == title &&
               !n.value("hidden", false);
    });
    ASSERT_TRUE(button) << after.dump(1);
    post({{"type", "tap"}, {"view", (*button)["id"]}});
    typeInto("edtPcnt", 0, "80");
    tapNamed("btnRound");

    const auto stored =
        rows("SELECT weight FROM exlogset WHERE dt = " + key + " AND movenum = 1 ORDER BY setnum");
    // Guards the index below: the second set must have a row of its own.
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored[1][0], "80.0");
}

}  // namespace
