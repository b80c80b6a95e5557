#include "Classes/services/KVOAuthWebController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/screens/TestScreenContext.h"

namespace kvtest {
namespace {

const std::string kAuthorize =
    "https://runkeeper.example/apps/authorize?client_id=id&state=s1&response_type=code";

// The application as the platform hands it an address.
class HandedUrls : public ui::ApplicationDelegate {
  public:
    bool openURL(ui::Application&, const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> urls;
};

class OAuthWeb : public ::testing::TestWithParam<bool> {
  protected:
    OAuthWeb() {
        KVLayoutTypes::registerAll();
        ui::Device::setProfile(GetParam() ? ui::DeviceProfile::tablet768x1024()
                                          : ui::DeviceProfile::phone375x667());
        ctx = std::make_unique<TestScreenContext>(KV_BUNDLE_DIR);
        ui::Application::shared().setDelegate(&handed);
        // The settings screen it is opened over.
        ctx->show(std::make_shared<ui::ViewController>());
        page = std::make_shared<KVOAuthWebController>(ctx->context(), kAuthorize, "kv2rkid");
        ctx->navController()->presentViewController(page, false);
        ctx->loop().runUntilIdle();
    }
    ~OAuthWeb() override {
        ui::Application::shared().setDelegate(nullptr);
        page.reset();
        ctx.reset();
    }
    ui::WebView& web() { return *ctx->driver().find<ui::WebView>("webView"); }

    HandedUrls handed;
    std::unique_ptr<TestScreenContext> ctx;
    std::shared_ptr<KVOAuthWebController> page;
};

TEST_P(OAuthWeb, ShowsTheAuthorisationPageAndCancelClosesItWithoutARequest) {
    EXPECT_EQ(web().url(), kAuthorize);
    ui::testing::LayoutCheck check;
    check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
    const auto findings = check.run(ctx->window());
    EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ui::writeSnapshotPng(
        ctx->window(),
        (out / (std::string("OAuthWeb-") + (GetParam() ? "tablet" : "phone") + ".png")).string()));

    ASSERT_TRUE(ctx->driver().tap(*ctx->driver().find<ui::Button>("btnCancel")));
    ctx->loop().runUntilIdle();
    EXPECT_EQ(ctx->navController()->presentedViewController(), nullptr);
    EXPECT_TRUE(handed.urls.empty());
}

TEST_P(OAuthWeb, ALinkToTheRedirectSchemeIsHandedToTheApplicationOnce) {
    // An ordinary link stays in the page.
    ASSERT_TRUE(ctx->driver().clickLink(web(), "https://runkeeper.example/login"));
    EXPECT_TRUE(handed.urls.empty());
    const std::string redirect = "KV2rkid://oauth2?code=c1&state=s1";
    ASSERT_TRUE(ctx->driver().clickLink(web(), redirect));
    EXPECT_EQ(handed.urls, std::vector<std::string>{redirect});
    EXPECT_EQ(web().url(), "https://runkeeper.example/login");
}

INSTANTIATE_TEST_SUITE_P(Devices, OAuthWeb, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
}  // namespace kvtest
