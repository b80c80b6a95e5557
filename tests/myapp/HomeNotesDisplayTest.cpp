/*
 * Uses the home screen's notes as a person would: the display's taps and typing add one note,
 * which is then looked for both on the screen and in the notes table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/TextEditController.h"
#include "tests/myapp/MyAppDisplayTest.h"

using nlohmann::json;

namespace {

// The home screen's notes on the phone, as a person uses them through the display.
class HomeNotesDisplayTest : public MyAppDisplayTest {};

TEST_F(HomeNotesDisplayTest, ANoteTypedFromTheNewNoteRowIsListedFirstAndStored) {
    tapSegment("sgmTip", 1, 3);
    ASSERT_EQ(shown(client->tree(), "cellNewNote").size(), 1u);
    tapNamed("cellNewNote");
    ASSERT_TRUE(dynamic_cast<TextEditController*>(app->navController()->presentedViewController()));
    typeInto("edtMsg", 0, "Deload next week");
    tapNamed("btnDone");
    EXPECT_FALSE(app->navController()->presentedViewController());

    const json tree = client->tree();
    const auto notes = shown(tree, "cellNote");
    ASSERT_EQ(notes.size(), 1u);
    // A greater y puts the note beneath the new-note row. The size assertion before it guards the
    // access to notes[0].
    EXPECT_GT(notes[0].y, shown(tree, "cellNewNote").at(0).y);
    EXPECT_EQ(rows("SELECT note FROM notes"),
              (std::vector<std::vector<std::string>>{{"Deload next week"}}));
}

}  // namespace
