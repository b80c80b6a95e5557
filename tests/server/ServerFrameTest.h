#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/foundation/Settings.h"
#include "Platform/ui/Device.h"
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

    VendorServerPeer server{kWord};
    std::unique_ptr<TestScreenContext> ctx;
};

}  // namespace kvtest
