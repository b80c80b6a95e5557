#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/ui/DisplayClient.h"

using nlohmann::json;

namespace {

class DisplayAppTest : public MyAppTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    void TearDown() override {
        client.reset();
        display.stop();
    }

    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(DisplayAppTest, TappingTheCalculatorsButtonThroughTheDisplayShowsTheNextScreen) {
    const json home = client->tree();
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
    httplib::Client raw("127.0.0.1", display.port());
    auto res = raw.Post("/input", R"({"type":"tap","x":100,"y":110})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    loop.advance(1);
    EXPECT_EQ(app->navController()->topViewController(), app->homeController());
}

TEST_F(DisplayAppTest, ANewExerciseIsNamedAndSavedThroughTheDisplay) {
    // The add button of the exercise list.
    app->addExAction();
    loop.advance(1);
    ASSERT_TRUE(dynamic_cast<ExEditController*>(app->navController()->topViewController()));
    json tree = client->tree();
    const auto* name = DisplayClient::named(tree, "edtName");
    ASSERT_TRUE(name) << tree.dump(1);
    const auto id = (*name)["id"];
    const std::string shown = (*name)["text"];
    ASSERT_EQ(client->post({{"type", "text"},
                            {"view", id},
                            {"start", 0},
                            {"length", shown.size()},
                            {"text", "Farmer walk"},
                            {"before", shown}}),
              204);
    ASSERT_EQ(client->post({{"type", "return"}, {"view", id}}), 204);
    loop.advance(1);
    const int idn = app->state().exercise->idn;
    EXPECT_LT(idn, 0);
    EXPECT_EQ(app->kv()->exByIdn(idn, false)->name, "Farmer walk");
}

}  // namespace
