/*
 * Walks the exercise library from the home screen as a user would: by name search, by body map and
 * by favourites. The tests hold a JSON tree of the display, look up nodes in it, and post taps or
 * text by node id or by window position; then they compare the outcome with the controllers and
 * the app's stored state. Pointers returned by a lookup point into the tree that was searched, so
 * a tree must outlive them, and an id is copied out before its tree is replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExercisesLogic.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class ExLibDisplayTest : public MyAppDisplayTest {
  protected:
    // The texts of the labels inside the table's rows.
    static std::vector<std::string> rowNames(const json& tree) {
        std::vector<std::string> names;
        const json* table = DisplayClient::find(
            tree["root"], [](const json& n) { return n.value("kind", "") == "table"; });
        if (!table) return names;
        // The walk needs a std::function because a lambda held by auto has no name to call itself
        // by. It goes through nested nodes and takes labels with tag 1, leaving other texts of a
        // row out.
        std::function<void(const json&)> visit = [&](const json& n) {
            if (n.value("kind", "") == "label" && n.value("tag", 0) == 1 && n.contains("text"))
                names.push_back(n["text"]);
            if (n.contains("children"))
                for (const auto& c : n["children"]) visit(c);
        };
        visit(*table);
        return names;
    }
};

TEST_F(ExLibDisplayTest, NameSearchFromHomeListsOnlyExercisesWithBothWords) {
    const json home = client->tree();
    const auto* button = DisplayClient::named(home, "btnExNameSrch");
    ASSERT_TRUE(button) << home.dump(1);
    json tree = act({{"type", "tap"}, {"view", (*button)["id"]}}, home);
    ASSERT_TRUE(dynamic_cast<ExercisesController*>(app->navController()->topViewController()));
    EXPECT_GT(rowNames(tree).size(), 5u);

    const json* field = DisplayClient::find(
        tree["root"], [](const json& n) { return n.value("kind", "") == "field"; });
    ASSERT_TRUE(field) << tree.dump(1);
    // The id is copied because the assignments below replace the tree that field points into.
    const auto id = (*field)["id"];
    tree = act({{"type", "tap"}, {"view", id}}, tree);
    // Start 0 with length 0 replaces nothing, so the text goes in at the front of the field. Its
    // mixed case checks that the search ignores case, as the names found are lowered before they
    // are compared.
    tree = act(
        {{"type", "text"}, {"view", id}, {"start", 0}, {"length", 0}, {"text", "Barbell PRESS"}},
        tree);
    tree = act({{"type", "return"}, {"view", id}}, tree);

    const auto names = rowNames(tree);
    ASSERT_FALSE(names.empty()) << tree.dump(1);
    for (std::string n : names) {
        // std::tolower is undefined for negative values other than EOF, so the bytes pass as
        // unsigned char; a name may hold bytes above 127.
        std::transform(n.begin(), n.end(), n.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(n.find("barbell"), std::string::npos) << n;
        EXPECT_NE(n.find("press"), std::string::npos) << n;
    }
    // The search state keeps the words as typed, capitals included.
    EXPECT_EQ(app->exlibOpeners().state().exNameSearched, "Barbell PRESS");
}

TEST_F(ExLibDisplayTest, BodyMapFromHomeListsTheShoulderExercises) {
    const json home = client->tree();
    const auto* button = DisplayClient::named(home, "btnExBodyMap");
    ASSERT_TRUE(button) << home.dump(1);
    json tree = act({{"type", "tap"}, {"view", (*button)["id"]}}, home);
    ASSERT_TRUE(dynamic_cast<BodyTableController*>(app->navController()->topViewController()));
    // The row (a cell; its labels take no touches) that shows the shoulders.
    const json* shoulders = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("type", "") == "TableViewCell" && DisplayClient::find(n, [](const json& c) {
                   return c.value("kind", "") == "label" && c.value("text", "") == "Shoulders";
               });
    });
    ASSERT_TRUE(shoulders) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*shoulders)["id"]}}, tree);
    auto* list = dynamic_cast<ExercisesController*>(app->navController()->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(app->exlibOpeners().state().exWgtFilter.msIdn, 15);
    const auto names = rowNames(tree);
    ASSERT_FALSE(names.empty()) << tree.dump(1);
    // Every listed exercise works a shoulder muscle.
    for (const auto& hdr : *app->exlibOpeners().exHeaders()) {
        auto ex = app->kv()->exercises().exByIdn(hdr->idn, false);
        ASSERT_TRUE(ex);
        bool shoulder = false;
        // A link may name a part of the shoulder rather than the shoulder itself, so the parents
        // are climbed up to the root. One chain that passes idn 15 is enough, since the flag stays
        // true once set.
        for (const auto& link : ex->muscles)
            for (const Muscle* m = link->ms; m; m = m->parent) shoulder |= m->idn == 15;
        EXPECT_TRUE(shoulder) << ex->name;
    }
    // The tree may show fewer rows than the list holds, so the number of names is bounded by the
    // headers and not equal to them.
    EXPECT_LE(names.size(), app->exlibOpeners().exHeaders()->size());
}

// The name search's type button shows the picture of the chosen type after each switch in its
// popup.
TEST_F(ExLibDisplayTest, TheTypeButtonShowsThePictureOfEachChosenType) {
    json tree = client->tree();
    const auto* button = DisplayClient::named(tree, "btnExNameSrch");
    ASSERT_TRUE(button);
    tree = act({{"type", "tap"}, {"view", (*button)["id"]}}, tree);
    auto* list = dynamic_cast<ExercisesController*>(app->navController()->topViewController());
    ASSERT_TRUE(list);
    // The header's type button: the segmented control of one segment with a picture.
    const auto typeButton = [](const json& t) {
        // Returns a pointer into the tree it is given, so it is called again after that tree is
        // replaced.
        return DisplayClient::find(t["root"], [](const json& n) {
            const json segments = n.value("segments", json::array());
            return segments.size() == 1 && segments[0].value("pictured", false);
        });
    };
    std::set<std::string> shown;
    // The numbers double as positions of the popup's four segments, where position 0 has the exWgt
    // title and is not picked here.
    for (const int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        const json* kind = typeButton(tree);
        ASSERT_TRUE(kind) << tree.dump(1);
        tree = act({{"type", "tap"}, {"view", (*kind)["id"]}}, tree);
        // The popup's segments carry the four type names; a pick goes through its own control.
        const json before = tree;
        // The popup is looked up in the copy, since the tap replaces tree while the copy's nodes
        // are still being walked.
        const json* popup = DisplayClient::find(before["root"], [](const json& n) {
            const json segments = n.value("segments", json::array());
            return segments.size() == 4 &&
                   segments[0].value("title", "") == fnd::localized("exWgt");
        });
        ASSERT_TRUE(popup) << before.dump(1);
        // The popup's segment of that type, at its place in the window.
        std::function<bool(const json&, double, double)> tapSegment = [&](const json& n, double x,
                                                                          double y) {
            // Frames are relative to the parent, so the origins are added up on the way down. With
            // the control at x 10 in the window, and a segment 80 into it and 40 wide, the tap
            // lands at 10 + 80 + 20 = 110.
            if (n.contains("frame")) {
                x += n["frame"][0].get<double>();
                y += n["frame"][1].get<double>();
            }
            if (n.value("id", json()) == (*popup)["id"]) {
                const auto& s = n["segments"][type]["frame"];
                tree = act({{"type", "tap"},
                            {"x", x + s[0].get<double>() + s[2].get<double>() / 2},
                            {"y", y + s[1].get<double>() + s[3].get<double>() / 2}},
                           tree);
                return true;
            }
            if (n.contains("children"))
                for (const auto& c : n["children"])
                    if (tapSegment(c, x, y)) return true;
            return false;
        };
        ASSERT_TRUE(tapSegment(before["root"], 0, 0));
        EXPECT_EQ(list->logic().filterType(), type);
        kind = typeButton(tree);
        ASSERT_TRUE(kind) << tree.dump(1);
        const auto picture = client->pictureOf(tree, *kind);
        ASSERT_TRUE(picture);
        shown.insert(picture->pngData().value_or(std::string()));
    }
    // The set drops duplicates, so a button that kept its former picture after a switch would
    // leave fewer than three entries.
    EXPECT_EQ(shown.size(), 3u);
}

// From the exercise favourites the source segments swap in the body map: the navigation bar
// stays on it, on the muscle's list and on an exercise's details, and Back leads home again.
TEST_F(ExLibDisplayTest, TheFavouritesBodyMapKeepsTheWayBackHome) {
    auto& nav = *app->navController();
    auto tapAt = [&](ui::View& view, gfx::Point local) {
        // A null target view converts to window coordinates, which is what a tap by position
        // takes.
        const gfx::Point p = view.convertPointTo(local, nullptr);
        post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
    };
    auto tapBack = [&] {
        // The bar is fetched on each call, because going back brings another screen's title view
        // to the top.
        auto* bar = app->topNavBarTitleView();
        ui::Button* back = bar ? bar->backButton() : nullptr;
        ASSERT_TRUE(back && !nav.isNavigationBarHidden());
        tapAt(*back, back->bounds().center());
    };
    tapNamed("btnExFav");
    auto* bar = app->topNavBarTitleView();
    auto* sources =
        bar ? dynamic_cast<ui::SegmentedControl*>(bar->rightView()->viewWithTag(1)) : nullptr;
    ASSERT_TRUE(sources);
    // Segment 1 is the body map; it takes the place of the favourites rather than being pushed
    // over them, which the count of four below relies on.
    tapAt(*sources, sources->segmentFrame(1).center());
    ASSERT_TRUE(dynamic_cast<BodyTableController*>(nav.topViewController()));
    EXPECT_FALSE(nav.isNavigationBarHidden());

    const json tree = client->tree();
    const json* shoulders = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("type", "") == "TableViewCell" && DisplayClient::find(n, [](const json& c) {
                   return c.value("kind", "") == "label" && c.value("text", "") == "Shoulders";
               });
    });
    ASSERT_TRUE(shoulders) << tree.dump(1);
    post({{"type", "tap"}, {"view", (*shoulders)["id"]}});
    auto* list = dynamic_cast<ExercisesController*>(nav.topViewController());
    ASSERT_TRUE(list);
    EXPECT_FALSE(nav.isNavigationBarHidden());
    ui::TableView* table = list->table();
    // Row 2 must exist before its rectangle is asked for, hence more than two rows.
    ASSERT_TRUE(table && table->numberOfRows(0) > 2);
    tapAt(*table, table->rectForRow({0, 2}).center());
    EXPECT_EQ(nav.viewControllers().size(), 4u) << "the details are pushed over the list";
    EXPECT_FALSE(nav.isNavigationBarHidden());

    // Each Back removes one controller: home, body map, list and details make four, which go down
    // to 3, 2 and 1, the last being home.
    for (const size_t left : {3u, 2u, 1u}) {
        tapBack();
        EXPECT_EQ(nav.viewControllers().size(), left);
    }
}

}  // namespace
