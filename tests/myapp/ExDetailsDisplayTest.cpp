#include <gtest/gtest.h>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/ui/DisplayClient.h"

using nlohmann::json;

namespace {

class ExDetailsAppTest : public MyAppTest {
  protected:
    void SetUp() override { ASSERT_TRUE(launch()); }

    ExDetailsController* topPage() {
        return dynamic_cast<ExDetailsController*>(app->navController()->topViewController());
    }
};

TEST_F(ExDetailsAppTest, AListIndexPastTheEndShowsTheLastExercise) {
    app->showExNameSearchInSameView(false);
    loop.advance(1);
    ASSERT_TRUE(app->state().exHeaders);
    ASSERT_GT(app->state().exHeaders->size(), 4u);
    app->showExerciseDetailsForListInd(1);
    loop.advance(1);
    auto* page = topPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->logic().exercise()->idn, (*app->state().exHeaders)[1]->idn);
    EXPECT_TRUE(page->prevButton()->isEnabled());

    // The list shrank while the page was hidden.
    app->state().exHeaders->resize(3);
    app->state().exHeaderInd = 7;
    page->viewWillAppear(false);
    EXPECT_EQ(app->state().exHeaderInd, 2);
    EXPECT_EQ(page->logic().exercise()->idn, (*app->state().exHeaders)[2]->idn);
    EXPECT_EQ(page->nameLabel()->text(), (*app->state().exHeaders)[2]->name);
    EXPECT_FALSE(page->nextButton()->isEnabled());
    page->btnNextTouchUpAction();
    EXPECT_EQ(app->state().exHeaderInd, 2);
    page->btnPrevTouchUpAction();
    EXPECT_EQ(page->logic().exercise()->idn, (*app->state().exHeaders)[1]->idn);
}

class ExDetailsDisplayTest : public ExDetailsAppTest {
  protected:
    void SetUp() override {
        ExDetailsAppTest::SetUp();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    void TearDown() override {
        client.reset();
        display.stop();
    }

    json act(const json& event, const json& before) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        return client->tree(before["version"].get<std::uint64_t>());
    }

    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(ExDetailsDisplayTest, RowNextAndTheMusclesLinkReachTheMuscleTable) {
    json tree = client->tree();
    const auto* search = DisplayClient::named(tree, "btnExNameSrch");
    ASSERT_TRUE(search) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*search)["id"]}}, tree);
    ASSERT_TRUE(dynamic_cast<ExercisesController*>(app->navController()->topViewController()));
    ASSERT_TRUE(app->state().exHeaders && !app->state().exHeaders->empty());
    const auto first = app->state().exHeaders->front();

    // The row that shows the list's first exercise.
    const json* row = DisplayClient::find(tree["root"], [&](const json& n) {
        return n.value("type", "") == "TableViewCell" && DisplayClient::find(n, [&](const json& c) {
                   return c.value("kind", "") == "label" && c.value("text", "") == first->name;
               });
    });
    ASSERT_TRUE(row) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*row)["id"]}}, tree);
    auto* page = topPage();
    ASSERT_TRUE(page) << tree.dump(1);
    EXPECT_EQ(page->logic().exercise()->idn, first->idn);

    const auto* next = DisplayClient::named(tree, "btnNext");
    ASSERT_TRUE(next) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*next)["id"]}}, tree);
    const auto second = (*app->state().exHeaders)[1];
    EXPECT_EQ(page->logic().exercise()->idn, second->idn);
    EXPECT_EQ(page->nameLabel()->text(), second->name);

    const auto* web = DisplayClient::named(tree, "webView");
    ASSERT_TRUE(web) << tree.dump(1);
    tree = act({{"type", "link"}, {"view", (*web)["id"]}, {"url", "mss:"}}, tree);
    EXPECT_TRUE(dynamic_cast<BodyTableController*>(app->navController()->topViewController()));
}

}  // namespace
