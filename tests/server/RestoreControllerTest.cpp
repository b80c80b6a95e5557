/*
 * Drives the restore screen against the local test server, from the choice between one's own and a
 * friend's backups to the list that opens. The fixture stores a login and puts the screen above a
 * placeholder on the navigation stack. The tests then act through the driver, run the loop until
 * the reply has moved the stack, and compare the request sent with the screen that is on top.
 */
#include "Classes/server/RestoreController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/server/KVServerLogin.h"
#include "Classes/server/RestoreListController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

using nlohmann::json;

class RestoreControllerTest : public ServerFrameTest {
  protected:
    RestoreControllerTest() {
        KVLayoutTypes::registerAll();
        server.addAccount("anna", {.password = "pw"});
        KVServerLogin(ctx->model()).store("anna", "pw", "");
        screen = std::make_shared<RestoreController>(ctx->context());
        // Below it the tools screen, which the restore screen goes back to.
        ctx->show(std::make_shared<KVPlaceholderController>("Tools", 0, ""));
        ctx->navController()->pushViewController(screen, false);
        driver().settle();
    }
    // The screen goes before the context it was built from. The secret store is reached through a
    // global accessor and not through the context, so the password stored for file 0 is removed by
    // hand or a later test could find it.
    ~RestoreControllerTest() override {
        screen.reset();
        ctx.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    ui::testing::Driver& driver() { return ctx->driver(); }
    ui::ViewController* top() { return ctx->navController()->viewControllers().back().get(); }

    std::shared_ptr<RestoreController> screen;
};

TEST_F(RestoreControllerTest, TheCaptionIsInTheSchemesTextColour) {
    const auto* caption = driver().find<ui::Label>("lblWhoDescr");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->textColor(), ctx->theme().clrText);
}

TEST_F(RestoreControllerTest, AFriendsListOpensWithItsSharingAndAnEmptyListClosesTheScreen) {
    // The reply carries only sw and smp, so the sharing flags are told apart: sw sets wk, smp sets
    // msPsw, and ms and wkPsw stay false because their keys are absent.
    server.answer("listextbackups",
                  json{{"rc", 0}, {"nm", {"ben_1_2", "ben_3_4"}}, {"sw", 1}, {"smp", 1}});
    ASSERT_TRUE(driver().tapSegment(*driver().find<ui::SegmentedControl>("sgmWho"), 1));
    ASSERT_TRUE(driver().type(*driver().find<ui::TextField>("edtFriendLogin"), "ben"));
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnLogin")));
    ASSERT_TRUE(until([this] { return dynamic_cast<RestoreListController*>(top()) != nullptr; }));
    // A friend's request goes out with the typed login and an empty password, not with anna's
    // stored one.
    EXPECT_EQ(server.lastCall("listextbackups")->object, (json{{"lgn", "ben"}, {"psw", ""}}));
    auto* list = dynamic_cast<RestoreListController*>(top());
    EXPECT_FALSE(list->myFiles());
    EXPECT_EQ(list->rows().size(), 2u);
    const auto& s = list->sharing();
    EXPECT_TRUE(s.wk && s.msPsw);
    EXPECT_FALSE(s.ms || s.wkPsw);

    ctx->navController()->popViewController(false);
    driver().settle();
    ASSERT_EQ(top(), screen.get());
    server.answer("listextbackups", json{{"rc", 0}, {"nm", json::array()}});
    ASSERT_TRUE(driver().tapSegment(*driver().find<ui::SegmentedControl>("sgmWho"), 0));
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnLogin")));
    ASSERT_TRUE(until([this] { return driver().alert() != nullptr; }));
    EXPECT_EQ(server.lastCall("listextbackups")->object, (json{{"lgn", "anna"}, {"psw", "pw"}}));
    ASSERT_TRUE(driver().answerAlert(0));
    // The fixture still holds the screen after the pop, so comparing pointers cannot be fooled by
    // a new controller at the same address.
    EXPECT_TRUE(until([this] { return top() != screen.get(); }));
}

}  // namespace
}  // namespace kvtest
