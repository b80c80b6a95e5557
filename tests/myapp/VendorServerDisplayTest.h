/*
 * A test fixture that runs the application against a peer of the vendor's server. The peer is a
 * member, so it exists before SetUp, which stores its address in the settings and only then runs
 * the base SetUp. TearDown undoes this in reverse.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/server/KVServerLogin.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/Device.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/web/VendorServerPeer.h"

// The launched application with the vendor's server on the loopback interface, on the
// 375-point phone (false) or the tablet (true).
class VendorServerDisplayTest : public MyAppDisplayTest,
                                public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(GetParam() ? ui::DeviceProfile::tablet768x1024()
                                          : ui::DeviceProfile::phone375x667());
        fnd::Settings::shared().replace({{"vendorServerUrl", server.baseUrl()},
                                         {"vendorWebUrl", "https://www.example.com"},
                                         {"vendorMailSender", "mail@example.com"},
                                         {"vendorScrambleWord", "qwerty"}});
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        // The base teardown runs first; the login secret and the settings go after it, leaving
        // neither to the next test.
        MyAppDisplayTest::TearDown();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
        fnd::Settings::shared().replace({});
    }
    // Taps the shown view whose text is the localised key.
    void tapText(const std::string& key) {
        const json tree = client->tree();
        const std::string text = fnd::localized(key);
        const auto* node = DisplayClient::find(
            tree["root"], [&](const json& n) { return n.value("text", std::string()) == text; });
        // The pointer leads into the local tree, which must outlive it. A failed assertion leaves
        // only this helper, so the calling test runs on.
        ASSERT_TRUE(node) << key << "\n" << tree.dump(1);
        post({{"type", "tap"}, {"view", (*node)["id"]}});
    }
    ui::ViewController* top() { return app->navController()->topViewController(); }

    // Given the same word that SetUp stores as vendorScrambleWord; change the two together.
    kvtest::VendorServerPeer server{"qwerty"};
};
