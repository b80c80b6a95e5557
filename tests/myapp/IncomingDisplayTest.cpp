/*
 * Follows a received data file through the display: a URL event hands it over, the sheet offers
 * the choices, and the third one opens it in the friend's slot. The checks then cover the open
 * file, the inbox and the file name shown on the home screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/context/KVPrefs.h"
#include "Classes/entities/KVZip.h"
#include "tests/myapp/MyAppDisplayTest.h"

namespace {

using IncomingDisplayTest = MyAppDisplayTest;

TEST_F(IncomingDisplayTest, AReceivedDataFileIsViewedAsTheFriendsDataFromTheSheet) {
    const auto inbox = docs / "Inbox";
    std::filesystem::create_directories(inbox);
    const auto received = inbox / "Anna Smith.kvf";
    ASSERT_TRUE(KVZip::writeArchive(received.string(), "kv.db3",
                                    (std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3").string()));

    // The page's "Hand to program" hands the running application the received file.
    const json home = client->tree();
    const json asked = act({{"type", "url"}, {"url", MyApp::fileUrlForPath(received)}}, home);
    const auto* sheet = shownAlert(asked);
    ASSERT_TRUE(sheet) << asked.dump(1);
    EXPECT_EQ((*sheet)["alert"]["title"], "Anna Smith.kvf");
    // Indices count from 0, so 2 is the third action. The title is asserted first because the tap
    // below goes by index alone.
    ASSERT_EQ((*sheet)["alert"]["actions"][2]["title"], "View as a friend's data");

    ASSERT_EQ(client->post(sheetButton(*sheet, 2)), 204);
    // The sheet goes, then the friend's file opens.
    loop.advance(1);
    loop.advance(1);
    EXPECT_EQ(app->fileInfo()->idn(), KVPrefs::kFriendSlot);
    // The copy in the inbox goes once its data has been taken over.
    EXPECT_FALSE(std::filesystem::exists(received));
    const json shown = client->tree(asked["version"].get<std::uint64_t>());
    const auto* tab = DisplayClient::named(shown, "btnFile");
    ASSERT_TRUE(tab) << shown.dump(1);
    EXPECT_NE(tab->dump().find("Anna Smith"), std::string::npos) << tab->dump(1);
}

}  // namespace
