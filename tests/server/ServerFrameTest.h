#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Settings.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/WaitFor.h"
#include "tests/support/screens/TestScreenContext.h"
#include "tests/support/web/VendorServerPeer.h"

namespace kvtest {

// A screen context, the vendor's server on the loopback interface and the settings that name
// it. The screens go first, then the context, then the server.
class ServerFrameTest : public ::testing::Test {
  protected:
    static constexpr const char* kWord = "qwerty";

    ServerFrameTest() {
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        configure(server.baseUrl());
        ctx = std::make_unique<TestScreenContext>(KV_BUNDLE_DIR);
    }
    ~ServerFrameTest() override {
        ctx.reset();
        fnd::Settings::shared().replace({});
    }
    static void configure(const std::string& serverUrl) {
        fnd::Settings::shared().replace({{"vendorServerUrl", serverUrl},
                                         {"vendorWebUrl", "https://www.example.com"},
                                         {"vendorMailSender", "mail@example.com"},
                                         {"vendorScrambleWord", kWord}});
    }
    // Runs the loop until `condition` holds, at most 20 s of real time.
    bool until(const std::function<bool()>& condition) {
        return waitFor(ctx->loop(), condition, 20);
    }
    // The message of the last "Error" the reply check showed, or nullopt when it showed none.
    std::optional<std::string> shownError() const {
        const auto shown = ctx->callsNamed("jsonRequestFinished");
        if (shown.empty()) return std::nullopt;
        const auto reply = nlohmann::json::parse(shown.back().args[0]);
        if (reply.value("rc", 0) == 0) return std::nullopt;
        return reply.value("em", std::string());
    }

    // The phone and the tablet, each in the light and the dark scheme.
    struct Look {
        const char* name;
        ui::DeviceProfile device;
        int scheme;
    };
    static std::vector<Look> looks() {
        return {{"phone", ui::DeviceProfile::phone375x667(), 0},
                {"phone", ui::DeviceProfile::phone375x667(), 3},
                {"tablet", ui::DeviceProfile::tablet768x1024(), 0},
                {"tablet", ui::DeviceProfile::tablet768x1024(), 3}};
    }
    // The test context's background is a stand-in colour and its bar's back button a recorded
    // stand-in: what is drawn over them is judged in the running program (SignInDisplayTest).
    void expectCleanLayout() {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        std::vector<ui::testing::LayoutFinding> findings;
        for (auto& f : check.run(ctx->window()))
            if (f.rule != ui::testing::LayoutFinding::Rule::Unreadable &&
                f.detail.find("btnNavBack") == std::string::npos)
                findings.push_back(f);
        EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
    }
    void snapshot(const std::string& name) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(ctx->window(), (out / (name + ".png")).string()));
    }

    VendorServerPeer server{kWord};
    std::unique_ptr<TestScreenContext> ctx;
};

}  // namespace kvtest
