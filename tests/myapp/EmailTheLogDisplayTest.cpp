/*
 * Runs the e-mailing of one routine day through the whole program, by display events, on a phone
 * and on a tablet. The fixture points the settings at a test server and the documents folder at
 * its own directory, then starts the program. Each test first calls openEmailOfDay, which stores a
 * new routine and taps its way to the e-mail screen. One test then lets the server send the page,
 * the other switches to the device's mail composer and reads the mail back from the outbox. Both
 * compare the attachment's name with the idn that openEmailOfDay kept.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/server/EmailTheLogController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/VendorServerPeer.h"

namespace {

// A routine's day e-mailed from its day menu, on the 375-point phone and the tablet.
class EmailTheLogDisplayTest : public MyAppDisplayTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        // The profile, the settings and the documents folder are put in place before the base
        // SetUp, so that the program finds them when it starts.
        ui::Device::setProfile(tablet() ? ui::DeviceProfile::tablet768x1024()
                                        : ui::DeviceProfile::phone375x667());
        // The scramble word has to be the one the server member was built with. The server's
        // address is already known here, because members are constructed before SetUp runs.
        fnd::Settings::shared().replace({{"vendorServerUrl", server.baseUrl()},
                                         {"vendorWebUrl", "https://www.example.com"},
                                         {"vendorMailSender", "mail@example.com"},
                                         {"vendorScrambleWord", "qwerty"},
                                         {"mailAccount", "me@home.example"}});
        // As the program has it: the outbox is in the documents folder.
        fnd::DocumentsFolder::set(docs.path());
        // The setting above decides, whatever an earlier test told the mail service.
        ui::MailComposer::setCanSendMail(std::nullopt);
        MyAppDisplayTest::SetUp();
    }
    // The program goes down first, while its folder and settings still stand. Both belong to the
    // whole process, so they are then emptied for the tests that follow.
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        fnd::DocumentsFolder::set({});
        fnd::Settings::shared().replace({});
    }
    static bool tablet() { return GetParam(); }
    // The routine's screen, its day menu and the menu's e-mail entry, tapped where shown.
    void openEmailOfDay(const std::string& routine) {
        // The function returns void because the ASSERT_ macros can be used only in such functions.
        auto mine = commitNewRoutine(*app->kv(), routine, {{0}, {0, 0}});
        ASSERT_TRUE(mine);
        // Kept for the tests, since the attachment's name contains it.
        idn = mine->idn;
        // Home, the routine list, the routine's row where it is drawn.
        routinesSelection(app->routinesOpeners()).wkFilter =
            KVWkFilter{.split = -1, .equip = -1, .dif = -1};
        tapNamed("btnWkBrowse");
        auto* list = dynamic_cast<WorkoutsController*>(app->navController()->topViewController());
        ASSERT_NE(list, nullptr);
        // The row is looked up by name, so its place among the other routines does not matter.
        // When the name is missing the loop stops at rowCount, and the check below fails before a
        // row that does not exist is tapped.
        int row = 0;
        while (row < list->logic().rowCount() && list->logic().nameOf(row) != routine) ++row;
        ASSERT_LT(row, list->logic().rowCount());
        // The row's centre is in the table's coordinates, while a tap event takes a point of the
        // window; the null target asks for that conversion.
        const gfx::Point p =
            list->table()->convertPointTo(list->table()->rectForRow({0, row}).center(), nullptr);
        post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
        ASSERT_NE(dynamic_cast<WkDetailsController*>(app->navController()->topViewController()),
                  nullptr);
        tapNamed("btnDayMenu1");
        // The menu entry is chosen by its localized title, so the step does not depend on the
        // language.
        post({{"type", "answer"}, {"title", fnd::localized("wkDoEmail")}});
        ASSERT_FALSE(shown(client->tree(), "txtEmail").empty()) << client->tree().dump(1);
    }
    // The device is part of the file name, as in "EmailTheLog-app-sent-tablet.png", so the two
    // runs of a test do not overwrite each other's pictures.
    void snapshot(const std::string& name) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            *app->window(),
            (out / ("EmailTheLog-app-" + name + (tablet() ? "-tablet" : "-phone") + ".png"))
                .string()));
    }
    // Looks for the address field in a fresh tree, which works alike for the phone's screen and
    // the tablet's popover.
    bool screenGone() { return shown(client->tree(), "txtEmail").empty(); }

    kvtest::VendorServerPeer server{"qwerty"};
    int idn = 0;
};

TEST_P(EmailTheLogDisplayTest, ADayGoesThroughTheServerGzippedAndTheScreenCloses) {
    openEmailOfDay("Sent");
    snapshot("routine");
    typeInto("txtEmail", 0, "friend@mail.example");
    tapNamed("btnStart");
    // The request's arrival and the screen's closing are separate events, so the loop runs until
    // both have happened; the checks below need both.
    ASSERT_TRUE(kvtest::waitFor(
        loop, [this] { return server.lastCall("/zmailfrwd") && screenGone(); }, 20));

    const auto call = server.lastCall("/zmailfrwd");
    const auto* file = call->request.part("file");
    ASSERT_NE(file, nullptr);
    // For a routine with idn 57 this is "Kalvora_Routine_57_1.html.gz".
    const std::string name = "Kalvora_Routine_" + std::to_string(idn) + "_1.html.gz";
    EXPECT_EQ(file->fileName, name);
    const auto page = dataWithGzippedData(
        std::span(reinterpret_cast<const std::uint8_t*>(file->bytes.data()), file->bytes.size()));
    ASSERT_TRUE(page);
    // rfind with position 0 can match only at the start, so a result of 0 means that the unpacked
    // page begins with "<html>".
    EXPECT_EQ(std::string(page->begin(), page->end()).rfind("<html>", 0), 0u);
    ASSERT_TRUE(call->data);
    // The address and the device number follow each other with no separator, and the file name
    // stands between bars. What comes after the second bar is not compared.
    EXPECT_EQ(call->data->rfind("friend@mail.example" + std::to_string(app->prefsRef().deviceUid) +
                                    "|" + name + "|",
                                0),
              0u);
    // The address is kept in the database once the mail has gone.
    EXPECT_EQ(rows("SELECT value FROM dbprops WHERE name='logmailemail'"),
              (std::vector<std::vector<std::string>>{{"friend@mail.example"}}));
    // A mail sent through the server is counted; the composer's test below expects the count to
    // stay at 0.
    EXPECT_EQ(app->prefsRef().emailDoneCount, 1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    EXPECT_TRUE(!app->popover() || !app->popover()->isPopoverVisible());
    snapshot("sent");
}

TEST_P(EmailTheLogDisplayTest, FromTheDeviceTheComposersSendWritesTheMailIntoTheOutbox) {
    openEmailOfDay("Mailed");
    // With both controls switched the mail goes through the composer and carries a .kvr file in
    // place of the gzipped page.
    tapSegment("sgmFrom", 1, 2);
    tapSegment("sgmFile", 1, 2);
    snapshot("device");
    typeInto("txtEmail", 0, "friend@mail.example");
    tapNamed("btnStart");
    ASSERT_FALSE(shown(client->tree(), "mailSend").empty()) << client->tree().dump(1);
    snapshot("composer");
    tapNamed("mailSend");
    loop.advance(1);
    EXPECT_TRUE(screenGone());
    const auto outbox = ui::MailComposer::outboxFolder();
    const auto mails = fnd::FileSystem::contents(outbox);
    // With exactly one file in the outbox, mails[0] is the mail just sent.
    ASSERT_EQ(mails.size(), 1u);
    const auto eml = fnd::FileSystem::readFile(outbox / mails[0]);
    ASSERT_TRUE(eml);
    EXPECT_NE(eml->find("To: friend@mail.example"), std::string::npos);
    EXPECT_NE(eml->find("Kalvora_Routine_" + std::to_string(idn) + "_1.kvr"), std::string::npos);
    // The composer's way neither calls the server nor raises the count of mails done.
    EXPECT_TRUE(server.calls().empty());
    EXPECT_EQ(app->prefsRef().emailDoneCount, 0);

    // The day menu and the e-mail screen come again (on a tablet in a new popover).
    tapNamed("btnDayMenu1");
    post({{"type", "answer"}, {"title", fnd::localized("wkDoEmail")}});
    EXPECT_FALSE(screenGone());
}

INSTANTIATE_TEST_SUITE_P(Devices, EmailTheLogDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
