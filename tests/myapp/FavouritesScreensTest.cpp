/*
 * Checks the favourites screens of the launched application against groups and links written
 * straight to the database. The fixture's helpers prepare the rows, a screen is opened through the
 * screen context, and the result is read from the controller's table and logic or by SQL. One test
 * goes through the published display tree instead, working out where labels lie in the window so
 * that it can tap by coordinates. Data must be written before the screen is opened, and the loop
 * advanced after each step that pushes or pops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExFav.h"
#include "Classes/entities/ExFavGrp.h"
#include "Classes/entities/Exercise.h"
#include "Classes/routines/ExFavGroupsController.h"
#include "Classes/routines/ExFavoritesController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVCellFactory.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// The favourites screens in the launched application, over groups and links written through
// the data layer.
class FavouritesScreensTest : public MyAppTest {
  protected:
    KVModel& kv() { return *app->kv(); }
    // The rank counts from 0 in order of id, so builtIn(0) and builtIn(1) are the two lowest
    // positive ids. The result is 0 when the table has too few rows.
    int builtIn(int rank) {
        return kv().sqlInt(
            "SELECT id FROM exercise WHERE id>0 ORDER BY id LIMIT 1 OFFSET " + std::to_string(rank),
            0);
    }
    // A group's place in the list becomes its stored position: {{1, "Arms"}, {3, "Back"}} puts
    // "Arms" at 0 and "Back" at 1, whatever their ids.
    void exGroups(const std::vector<std::pair<int, std::string>>& groups) {
        for (size_t i = 0; i < groups.size(); ++i)
            ASSERT_TRUE(kv().favourites().exFavGrpInsert(
                ExFavGrp(groups[i].first, groups[i].second), static_cast<int>(i)));
        // Read back once after the last insert, so that screens opened later work from the new
        // groups.
        kv().favourites().exFavGrpLoad();
    }
    // Takes pairs of group and position for one exercise. The Exercise here carries just the id
    // and the links, which is what saving favourites is given to work with.
    void exLinks(int exIdn, const std::vector<std::pair<int, int>>& links) {
        Exercise ex;
        ex.idn = exIdn;
        for (const auto& [group, position] : links)
            ex.favs.push_back(std::make_shared<ExFav>(group, position));
        ASSERT_TRUE(kv().favourites().exSaveFavs(ex));
    }
    // The top screen once the push has finished and the window is laid out, with the
    // navigation bar that the home screen's buttons show.
    template <class T>
    T* top() {
        app->navController()->setNavigationBarHidden(false);
        loop.advance(1);
        driver().settle();
        // Null when the top screen is of another type, so a test learns here which screen the
        // opener chose.
        return dynamic_cast<T*>(app->navController()->topViewController());
    }
    ui::testing::Driver& driver() {
        // Waits for first use, so a test can still launch a second time before it asks for the
        // driver.
        if (!driver_) driver_ = std::make_unique<ui::testing::Driver>(loop, *app->window());
        return *driver_;
    }
    void TearDown() override { driver_.reset(); }

    std::unique_ptr<ui::testing::Driver> driver_;
};

// With no links and no custom exercise there is nothing to choose between, so the opener skips the
// list of groups and goes to group 0. Its table gives way to the page of information.
TEST_F(FavouritesScreensTest, WithoutFavouritesTheEmptyGroupZeroOpensWithItsInformationPage) {
    ASSERT_TRUE(launch());
    app->screenContext().open.routines.showFavoriteExercisesInSameView(false);
    auto* items = top<ExFavoritesController>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->logic().groupIdn(), 0);
    ASSERT_NE(items->infoPage(), nullptr);
    EXPECT_TRUE(items->table()->isHidden());
    EXPECT_NE(items->infoPage()->html().find("<h1>"), std::string::npos);
    // Its text is in the scheme's text colour, readable on the screen's background.
    EXPECT_NE(items->infoPage()->html().find("color: black;"), std::string::npos);
    EXPECT_EQ(items->infoPage()->html().find("#808080"), std::string::npos);
}

// The same opener as in the test above, but one custom exercise is enough to bring up the list of
// groups. The first section then has two rows, and the second of them is the custom group, with id
// -1.
TEST_F(FavouritesScreensTest, ACustomExerciseOpensTheGroupsScreenWithTheCustomGroup) {
    ASSERT_TRUE(launch());
    Exercise custom;
    custom.name = "My press";
    ASSERT_TRUE(kv().exercises().exSave(custom));
    app->screenContext().open.routines.showFavoriteExercisesInSameView(false);
    auto* groups = top<ExFavGroupsController>();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->table()->numberOfRows(0), 2);
    EXPECT_EQ(groups->logic().group({0, 1})->idn, -1);
    EXPECT_EQ(groups->logic().group({0, 1})->exCount, 1);
    EXPECT_NE(groups->btnEditSave(), nullptr);
}

TEST_F(FavouritesScreensTest, ASwipeDeleteOutsideEditModeIsStoredAtOnce) {
    ASSERT_TRUE(launch());
    exGroups({{1, "Arms"}, {3, "Back"}});
    exLinks(builtIn(0), {{3, -1}, {1, -1}});
    app->screenContext().open.routines.showFavExGroupsForEdit(false, false);
    auto* groups = top<ExFavGroupsController>();
    ASSERT_NE(groups, nullptr);
    // Section 1 holds the groups made here in stored order, so row 1 is "Back", id 3.
    ASSERT_TRUE(driver().swipeDelete(*groups->table(), {1, 1})) << driver().lastError();
    EXPECT_FALSE(groups->logic().editing());
    // The count is read from the database right after the swipe, with no save tapped. The default
    // of -1 keeps a failed query from passing as 0.
    EXPECT_EQ(kv().sqlInt("SELECT COUNT(*) FROM exfavgrp WHERE id=3", -1), 0);
    // The exercise was in both groups; removing one group must leave its link to the other.
    EXPECT_TRUE(kv().favourites().exIsFavorite(builtIn(0), 1));
    EXPECT_EQ(groups->table()->numberOfRows(1), 1);
}

// The stored positions 3, 1 and 2 list the exercises as b, c, a. Moving row 2 to row 0 gives a, b,
// c, and saving numbers the rows from 0, so a is stored with 0 and c with 2.
TEST_F(FavouritesScreensTest, EditMovesAndSaveStoreTheNewOrder) {
    ASSERT_TRUE(launch());
    exGroups({{1, "Arms"}});
    const int a = builtIn(0), b = builtIn(1), c = builtIn(2);
    exLinks(a, {{1, 3}});
    exLinks(b, {{1, 1}});
    exLinks(c, {{1, 2}});
    app->screenContext().open.routines.showFavExGrp(1, false);
    auto* items = top<ExFavoritesController>();
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->btnEditSave(), nullptr);
    ASSERT_TRUE(driver().tap(*items->btnEditSave())) << driver().lastError();
    EXPECT_TRUE(items->table()->isEditing());
    ASSERT_TRUE(driver().moveRow(*items->table(), {0, 2}, {0, 0})) << driver().lastError();
    // The same button as before: the first tap turned editing on, this one stores the order and
    // turns it off.
    ASSERT_TRUE(driver().tap(*items->btnEditSave())) << driver().lastError();
    EXPECT_FALSE(items->table()->isEditing());
    EXPECT_EQ(kv().sqlInt("SELECT exnum FROM exfav WHERE fav=1 AND ex=" + std::to_string(a), -1),
              0);
    EXPECT_EQ(kv().sqlInt("SELECT exnum FROM exfav WHERE fav=1 AND ex=" + std::to_string(c), -1),
              2);
}

TEST_F(FavouritesScreensTest, ACustomPictureChangedOnTheDetailsPageShowsInItsRow) {
    ASSERT_TRUE(launch());
    Exercise custom;
    custom.name = "My press";
    custom.exType = 2;
    ASSERT_TRUE(kv().exercises().exSave(custom));
    exLinks(custom.idn, {{0, 1}});
    app->screenContext().open.routines.showFavExGrp(0, false);
    auto* items = top<ExFavoritesController>();
    ASSERT_NE(items, nullptr);
    // Gives the PNG bytes shown in the first row, or nothing when the cell, its image view or the
    // image is missing. Comparing bytes shows a changed picture even when the row keeps its image
    // view.
    auto picture = [&] {
        auto* cell = items->table()->cellForRow({0, 0});
        auto* view = cell ? dynamic_cast<ui::ImageView*>(
                                cell->contentView().viewWithTag(KVCellFactory::TagExPicture))
                          : nullptr;
        return view && view->image() ? view->image()->pngData() : std::nullopt;
    };
    const auto before = picture();
    ASSERT_TRUE(before);
    // Selecting the row opens the details page; the picture has to change while that page is on
    // top, since the row is refreshed on the way back.
    ASSERT_TRUE(driver().selectRow(*items->table(), {0, 0})) << driver().lastError();
    loop.advance(1);
    ASSERT_NE(app->navController()->topViewController(), items);

    // The details page gives the exercise a picture of its own.
    const auto stored = fnd::FileSystem::readFile(std::string(KV_BUNDLE_DIR) + "/ex1s.jpg");
    // The bytes of a bundled picture serve as the custom one; they need to differ from what the
    // row showed at first.
    ASSERT_TRUE(stored);
    const std::string path = kv().exercises().exCustPicFileSml(custom.idn, 1);
    // The folder for custom pictures may not exist yet, and writing a file does not create it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(path, *stored));
    app->viewBackAction();
    // The same controller must come back, which shows that the row was updated in place and not by
    // building a new screen.
    ASSERT_EQ(top<ExFavoritesController>(), items);
    const auto after = picture();
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *before);
    EXPECT_EQ(after, app->screenContext()
                         .open.exlib.imgSmallForEx(*app->exlibOpeners().exHeaders()->front())
                         ->pngData());
    // Back on the list, no row is remembered as the one whose details are open.
    EXPECT_EQ(items->logic().lastDetailsRow(), -1);
}

TEST_F(FavouritesScreensTest, TheFriendsFileHasNoEditButton) {
    ASSERT_TRUE(launch());
    // The file id is read at launch, so it is saved to the preferences first and the application
    // launched again.
    app->prefs().prefs.fileId = 200;
    ASSERT_TRUE(app->prefsSave());
    ASSERT_TRUE(launch());
    ASSERT_EQ(app->fileInfo()->idn(), 200);
    app->screenContext().open.routines.showFavExGroupsForEdit(false, false);
    auto* groups = top<ExFavGroupsController>();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->btnEditSave(), nullptr);
}

// The shown labels of the published tree with the window point of their centres.
struct ShownLabel {
    gfx::Point centre;
    std::string text;
};
// Walks the tree depth first and adds up frames on the way, because a node's frame is relative to
// its parent.
void shownLabels(const json& node, gfx::Point origin, std::vector<ShownLabel>& out) {
    // Leaves out the whole subtree: children of a hidden view are not shown either, even if they
    // are not marked hidden themselves.
    if (node.value("hidden", false)) return;
    const auto& f = node["frame"];
    // With a parent origin of {10, 64} and a frame of [5, 20, 100, 30], the node starts at {15,
    // 84} and its centre is {65, 99}.
    const gfx::Point at{origin.x + f[0].get<double>(), origin.y + f[1].get<double>()};
    if (node.value("kind", std::string()) == "label" && node.contains("text"))
        out.push_back({{at.x + f[2].get<double>() / 2, at.y + f[3].get<double>() / 2},
                       node["text"].get<std::string>()});
    // A scrolled view gives its content offset as "origin", and its children move the opposite
    // way: an offset of 50 down puts them 50 higher in the window.
    const gfx::Point inner{at.x - (node.contains("origin") ? node["origin"][0].get<double>() : 0),
                           at.y - (node.contains("origin") ? node["origin"][1].get<double>() : 0)};
    if (node.contains("children"))
        for (const auto& child : node["children"]) shownLabels(child, inner, out);
}

TEST_F(FavouritesScreensTest, TheDisplayOpensAGroupAndShowsItsExercisesInStoredOrder) {
    ASSERT_TRUE(launch());
    exGroups({{1, "Arms"}});
    const int a = builtIn(0), b = builtIn(1);
    // The positions run against the order of the ids, so a list sorted by id would fail the last
    // check.
    exLinks(a, {{1, 2}});
    exLinks(b, {{1, 1}});
    const std::string nameA = kv().exercises().exByIdn(a, false)->name,
                      nameB = kv().exercises().exByIdn(b, false)->name;
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    DisplayClient client(display);

    const json home = client.tree();
    const auto* button = DisplayClient::named(home, "btnExFav");
    ASSERT_TRUE(button) << home.dump(1);
    ASSERT_EQ(client.post({{"type", "tap"}, {"view", (*button)["id"]}}), 204);
    loop.advance(1);
    // Passing the version of the tree before the tap asks for the state that follows it.
    const json groups = client.tree(home["version"].get<std::uint64_t>());
    std::vector<ShownLabel> labels;
    shownLabels(groups["root"], {0, 0}, labels);
    const auto arms = std::find_if(labels.begin(), labels.end(),
                                   [](const ShownLabel& l) { return l.text == "Arms"; });
    ASSERT_NE(arms, labels.end()) << groups.dump(1);
    // Labels take no touches: the finger lands on the row under the group's name.
    ASSERT_EQ(client.post({{"type", "tap"}, {"x", arms->centre.x}, {"y", arms->centre.y}}), 204);
    loop.advance(1);
    const json items = client.tree(groups["version"].get<std::uint64_t>());
    // The helper appends, so the labels of the previous screen have to be cleared first.
    labels.clear();
    shownLabels(items["root"], {0, 0}, labels);
    // Sorted by height in the window, because the order of nodes in the tree need not be the order
    // on the screen.
    std::sort(labels.begin(), labels.end(),
              [](const ShownLabel& a, const ShownLabel& b) { return a.centre.y < b.centre.y; });
    std::vector<std::string> names;
    // Other labels, such as titles, are passed over; what remains is the two exercise names from
    // top to bottom.
    for (const auto& label : labels)
        if (label.text == nameA || label.text == nameB) names.push_back(label.text);
    EXPECT_EQ(names, (std::vector<std::string>{nameB, nameA})) << items.dump(1);
    display.stop();
}

}  // namespace
