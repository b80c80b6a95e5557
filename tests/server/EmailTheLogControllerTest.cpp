/*
 * Drives the mail screen through its controls and checks the two ways a log can leave: through the
 * server's /zmailfrwd service or through the device's mail composer. The exporter plays the screen
 * that supplies the file, and the owner collects the closing results. A test presents the screen
 * over a plain base controller, types an address and taps Send, then reads the server's recorded
 * call or the composer's message. Failures have to leave the screen open, enabled and uncounted.
 * Mail capability, language and device profile are set through static calls, so tests choose them
 * before they present the screen.
 */
#include "Classes/server/EmailTheLogController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/server/ServerFrameTest.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

// Keeps one entry for each closing, so a test can tell a screen still open (empty) from one closed
// once or twice. The tests expect 0 after a mail was sent or the composer ended, and 1 after
// Cancel.
class EmlOwner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

// An export screen: writes its page into the user file's temporary folder, or fails.
class EmlExporter : public KVExportDelegate {
  public:
    bool kvExportFile(KVExportRequest& request) override {
        // Copied before anything is filled in, so asked shows what the screen passed and counts
        // failed exports as well.
        asked.push_back(request);
        if (!succeeds) return false;
        const auto path = std::filesystem::path(folder) / name;
        // With writes off the export still reports success and names a path, which is how a test
        // gets a file that is missing at upload time.
        if (writes) std::ofstream(path, std::ios::binary) << bytes;
        request.filePath = path.string();
        request.fileName = name;
        request.fileDescr = descr;
        request.fromMeMsgBodyHtml = htmlBody;
        return true;
    }
    // Filled by present(), because the path belongs to the current model and relaunch() replaces
    // that.
    std::string folder;
    std::string name = "log.html";
    std::string bytes = "<html><body>" + std::string(300, 's') + "</body></html>";
    std::string descr = "Leg day";
    // When empty, a mail from the device gets a plain text body made by the screen.
    std::string htmlBody;
    bool succeeds = true;
    bool writes = true;
    std::vector<KVExportRequest> asked;
};

// A routine's day sent as a page or a routine file, for one day or all.
KVEmailSetup routineSetup() {
    KVEmailSetup setup;
    setup.info = "Pick a page or a routine file.";
    // The screen hands this number on unchanged in the export request, where a test looks for it.
    setup.tag = 1;
    setup.fromMe = false;
    // Two file types here and two options below: a row with fewer than two choices is hidden.
    setup.fileTypes = {"html", "kvr"};
    setup.optionsName = "Days";
    setup.options = {"1 day", "All days"};
    return setup;
}

class EmailTheLogControllerTest : public ServerFrameTest {
  protected:
    ~EmailTheLogControllerTest() override {
        // The context is reset here by hand, before the members would be destroyed, so the screens
        // built on it have to go first.
        screen.reset();
        base.reset();
        ctx.reset();
        ui::MailComposer::setCanSendMail(std::nullopt);
    }
    void present(KVEmailSetup setup) {
        // A second call in the same test replaces the open screen; it is dismissed without
        // animation so nothing of it is still moving when the new one appears.
        if (screen && screen->presentingViewController() != nullptr)
            screen->presentingViewController()->dismissViewController(false);
        screen.reset();
        base = std::make_shared<ui::ViewController>();
        ctx->show(base);
        // Set on each call, since tests replace the exporter with a new one that has no folder.
        exporter.folder = ctx->model().fileInfo()->pathTmp();
        // The screen gets the exporter's address. Assigning a new value to the exporter later
        // keeps that address valid.
        screen =
            std::make_shared<EmailTheLogController>(ctx->context(), std::move(setup), &exporter);
        screen->setMessageDelegate(&owner);
        base->presentViewController(screen, false);
        driver().settle();
    }
    void relaunch(const ui::DeviceProfile& device, int scheme) {
        screen.reset();
        base.reset();
        ctx.reset();
        // The profile comes before the new context, so that the context starts on the chosen
        // device. Preferences set on the old context are lost, which is why tests relaunch first
        // and arrange afterwards.
        ui::Device::setProfile(device);
        ctx = std::make_unique<TestScreenContext>(KV_BUNDLE_DIR,
                                                  TestScreenContext::Options{.scheme = scheme});
    }
    ui::testing::Driver& driver() { return ctx->driver(); }
    template <typename T>
    T* find(const std::string& name) {
        return driver().find<T>(name);
    }
    // Types the address and taps Send; the export runs 0.1 s later.
    void send(const std::string& address) {
        ASSERT_TRUE(driver().type(*find<ui::TextField>("txtEmail"), address));
        ASSERT_TRUE(driver().tap(*find<ui::Button>("btnStart"))) << driver().lastError();
        // Goes just past the delay, so the export has run on return. A server reply may still be
        // on its way, and callers wait for it themselves.
        ctx->loop().advance(0.15);
    }
    bool sendEnabled() { return find<ui::Button>("btnStart")->isEnabled(); }
    // A property that was never written and one that was cleared both read as empty.
    std::string stored() { return ctx->model().dbPropRead("logmailemail").value_or(""); }
    std::string alertTitle() {
        auto* alert = driver().alert();
        // A word of its own keeps a missing alert apart from one with an empty title.
        return alert != nullptr ? alert->alertTitle() : "<none>";
    }
    int mailsForwarded() {
        int n = 0;
        // Adds 1 for each matching call, also for those the server answered with an error. The
        // total runs over the whole test, so callers compare it with an earlier count.
        for (const auto& call : server.calls()) n += call.service == "/zmailfrwd";
        return n;
    }

    // The owner and the exporter are declared before the screen, which points to both, and so they
    // outlive it.
    EmlOwner owner;
    EmlExporter exporter;
    std::shared_ptr<ui::ViewController> base;
    std::shared_ptr<EmailTheLogController> screen;
};

std::string gunzip(const std::string& gz) {
    const auto bytes =
        dataWithGzippedData(std::span(reinterpret_cast<const std::uint8_t*>(gz.data()), gz.size()));
    // Bytes that do not inflate become a readable text, so the comparison fails with a clear
    // message instead of reading an empty optional.
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(no gzip)";
}

TEST_F(EmailTheLogControllerTest, ThroughTheServerThePageGoesGzippedAndTheScreenClosesCounted) {
    ui::MailComposer::setCanSendMail(false);
    // A recognizable number, found again in the data the server receives.
    ctx->prefs.deviceUid = 4711;
    const int before = ctx->prefs.emailDoneCount;
    present(routineSetup());
    ASSERT_TRUE(driver().tapSegment(*find<ui::SegmentedControl>("sgmOption"), 1));
    send("friend@mail.example");
    // Send stays disabled while the request runs, so a second tap cannot mail the log twice.
    EXPECT_FALSE(sendEnabled());
    EXPECT_TRUE(ctx->called("showActIndWithOptions"));
    EXPECT_EQ(ctx->callsNamed("showActIndWithOptions").back().args, std::vector<std::string>{"0"});
    ASSERT_TRUE(until([this] { return !owner.results.empty(); }));
    EXPECT_EQ(owner.results, std::vector<int>{0});

    ASSERT_EQ(exporter.asked.size(), 1u);
    EXPECT_EQ(exporter.asked[0].tag, 1);
    EXPECT_EQ(exporter.asked[0].option, 1);
    EXPECT_FALSE(exporter.asked[0].fromMe);
    const auto call = server.lastCall("/zmailfrwd");
    ASSERT_TRUE(call);
    const auto* file = call->request.part("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "log.html.gz");
    EXPECT_EQ(gunzip(file->bytes), exporter.bytes);
    // The address and the device number follow each other without a separator; bars divide off the
    // file name and the description.
    EXPECT_EQ(call->data, "friend@mail.example4711|log.html.gz|Leg day");
    // The gzipped copy was the send's own: it is gone, from the scratch and the user's folder.
    const auto& info = *ctx->model().fileInfo();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(info.pathTmp()) / "log.html.gz"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(info.path()) / "log.html.gz"));
    EXPECT_EQ(stored(), "friend@mail.example");
    EXPECT_EQ(ctx->prefs.emailDoneCount, before + 1);
    EXPECT_TRUE(ctx->called("prefsSave"));
    // The review prompt is delayed: it has not come when the owner hears of the closing, but it
    // has 0.3 s later.
    EXPECT_FALSE(ctx->called("showMsgReview"));
    ctx->loop().advance(0.3);
    EXPECT_TRUE(ctx->called("showMsgReview"));

    // A second mail, the file packed already and described in HTML: counted again, the
    // address comes back, and the subject the server gets is plain text.
    exporter.name = "r.kvr";
    // Tags go, the entity becomes a plain &, each break with its newline becomes one space and the
    // end is trimmed, which gives "Routine Legs & arms 1 day".
    exporter.descr = "Routine <b>Legs &amp; arms</b><br>\n1 day<br>\n";
    present(routineSetup());
    EXPECT_EQ(find<ui::TextField>("txtEmail")->text(), "friend@mail.example");
    ASSERT_TRUE(driver().tap(*find<ui::Button>("btnStart")));
    ctx->loop().advance(0.15);
    // The owner is the same as for the first mail, so the second closing makes two entries.
    ASSERT_TRUE(until([this] { return owner.results.size() == 2; }));
    // A .kvr file keeps its name and its bytes, whereas the page above was gzipped and got .gz
    // added.
    EXPECT_EQ(server.lastCall("/zmailfrwd")->request.part("file")->fileName, "r.kvr");
    EXPECT_EQ(server.lastCall("/zmailfrwd")->request.part("file")->bytes, exporter.bytes);
    EXPECT_EQ(server.lastCall("/zmailfrwd")->data,
              "friend@mail.example4711|r.kvr|Routine Legs & arms 1 day");
    EXPECT_EQ(ctx->prefs.emailDoneCount, before + 2);
}

// Whatever goes wrong, the screen stays usable and nothing is counted.
TEST_F(EmailTheLogControllerTest, AFailedSendLeavesTheScreenUsableAndCountsNothing) {
    ui::MailComposer::setCanSendMail(false);
    const struct Case {
        const char* what;
        // Runs after the exporter and the settings are back to normal and before the screen is
        // presented, so each case changes only what it names.
        std::function<void()> arrange;
        const char* address;
        // The alert shown, or the recorded connection error, or "check" for the recorded
        // "Error" of the reply check.
        std::string alert;
        // Whether the exporter is asked at all. A wrong address and missing settings are both
        // caught before the export.
        bool exported;
        // What the alert or the check says, when it matters.
        std::string message = {};
    } cases[] = {
        {"wrong address", [] {}, "a@b.c", fnd::localized("emlWrongFmtTtl"), false},
        {"export fails", [this] { exporter.succeeds = false; }, "friend@mail.example",
         fnd::localized("Error"), true},
        // The server was reached: its answer is what went wrong, and the alert says so.
        {"the server answers 500", [this] { server.answer("/zmailfrwd", PeerReply::garbage(500)); },
         "friend@mail.example", fnd::localized("Error"), true,
         formatText(fnd::localized("srvErStatus"), {"500"})},
        {"the server answers 20 MB",
         [this] { server.answer("/zmailfrwd", PeerReply::huge(20 << 20)); }, "friend@mail.example",
         "check", true, fnd::localized("srvErTooLarge")},
        {"the file is gone",
         [this] {
             // An earlier case may have left a file of this name in the folder, and the upload
             // would then find that one.
             exporter.writes = false;
             std::filesystem::remove(std::filesystem::path(ctx->model().fileInfo()->pathTmp()) /
                                     exporter.name);
         },
         "friend@mail.example", "showKVConnectionError", true},
        {"no server settings", [] { fnd::Settings::shared().replace({}); }, "friend@mail.example",
         fnd::localized("Error"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exporter = EmlExporter{};
        // Puts the server settings back, since a case may empty them.
        configure(server.baseUrl());
        c.arrange();
        // The mail counter and the server's calls carry on from case to case, so the checks
        // compare with the values from before the send.
        const int before = ctx->prefs.emailDoneCount;
        const auto calls = mailsForwarded();
        present({});
        send(c.address);
        if (c.alert == "showKVConnectionError") {
            ASSERT_TRUE(until([this] { return ctx->called("showKVConnectionError"); }));
            // A missing file is reported like a lost connection, yet no request reaches the
            // server: with writes off the count has to stay as it was.
            EXPECT_EQ(mailsForwarded(), static_cast<int>(calls) + (exporter.writes ? 1 : 0));
        } else if (c.alert == "check") {
            ASSERT_TRUE(until([this] { return ctx->called("jsonRequestFinished"); }));
            EXPECT_EQ(shownError(), c.message);
            EXPECT_FALSE(ctx->called("showKVConnectionError"));
        } else {
            // Only a case with a message depends on the server's reply and has to wait; the other
            // alerts are up when send() returns.
            if (!c.message.empty()) until([this] { return driver().alert() != nullptr; });
            EXPECT_EQ(alertTitle(), c.alert);
            // This combination is the case without settings, whose alert has to name the missing
            // one.
            if (c.alert == fnd::localized("Error") && !c.exported)
                EXPECT_NE(driver().alert()->message().find("vendorServerUrl"), std::string::npos);
            if (!c.message.empty()) EXPECT_EQ(driver().alert()->message(), c.message);
            ASSERT_TRUE(driver().answerAlert(0));
            // In this branch a message means the server answered, so one request more is expected;
            // the other cases stop before sending.
            EXPECT_EQ(mailsForwarded(), calls + (c.message.empty() ? 0 : 1));
            EXPECT_FALSE(ctx->called("showKVConnectionError"));
        }
        EXPECT_EQ(exporter.asked.size(), c.exported ? 1u : 0u);
        EXPECT_TRUE(sendEnabled());
        EXPECT_TRUE(find<ui::TextField>("txtEmail")->isEnabled());
        EXPECT_EQ(ctx->prefs.emailDoneCount, before);
        EXPECT_TRUE(owner.results.empty());
        // The address is stored once the export has succeeded, without waiting for the server. It
        // is therefore kept even when the server answers 500, but not after a wrong address or a
        // failed export.
        EXPECT_EQ(stored(), c.exported && exporter.succeeds ? c.address : "");
        // Without this, a call recorded in one case would satisfy the wait of the next.
        ctx->clearCalls();
        // A stored address would be filled into the field of the next screen.
        ctx->model().dbProp("logmailemail", "");
    }
}

TEST_F(EmailTheLogControllerTest, FromTheDeviceTheComposerGetsTheMailAndEveryEndButAFailureCloses) {
    ui::MailComposer::setCanSendMail(true);
    // Declared before the loop and still there when the folder setting is cleared at the end, so
    // the composer never works on a deleted directory.
    const TempDir documents;
    fnd::DocumentsFolder::set(documents.path());
    const struct Case {
        ui::MailComposeResult result;
        bool closes;
    } cases[] = {{ui::MailComposeResult::Sent, true},
                 {ui::MailComposeResult::Saved, true},
                 {ui::MailComposeResult::Cancelled, true},
                 {ui::MailComposeResult::Failed, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        owner.results.clear();
        ctx->model().dbProp("logmailemail", "");
        exporter.htmlBody = "<p>My leg day</p>";
        exporter.descr = "Routine <b>Legs &amp; arms</b><br>\n1 day<br>\n";
        KVEmailSetup setup = routineSetup();
        setup.fromMe = true;
        present(setup);
        // Segment 1 is the sender's own mail, segment 0 the server.
        EXPECT_EQ(find<ui::SegmentedControl>("sgmFrom")->selectedSegmentIndex(), 1);
        send("friend@mail.example");
        auto* composer =
            dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController());
        ASSERT_NE(composer, nullptr);
        EXPECT_TRUE(exporter.asked.back().fromMe);
        const auto mail = composer->message();
        EXPECT_EQ(mail.to, std::vector<std::string>{"friend@mail.example"});
        // The description was written for the server's HTML mail.
        EXPECT_EQ(mail.subject, "Routine Legs & arms 1 day");
        EXPECT_EQ(mail.body, "<p>My leg day</p>");
        EXPECT_TRUE(mail.bodyIsHTML);
        ASSERT_EQ(mail.attachments.size(), 1u);
        EXPECT_EQ(mail.attachments[0].fileName, "log.html");
        EXPECT_EQ(mail.attachments[0].mimeType, "text/html");
        EXPECT_EQ(mail.attachments[0].data, exporter.bytes);
        // Only this case goes through the composer's own send, which writes the mail to the
        // outbox. The others report their result straight to the screen.
        if (c.result == ui::MailComposeResult::Sent) {
            ASSERT_TRUE(composer->userSend());
            const auto outbox = ui::MailComposer::outboxFolder();
            // Sent is the first case and the only one that sends, so exactly one file is expected.
            ASSERT_EQ(fnd::FileSystem::contents(outbox).size(), 1u);
            const auto eml =
                fnd::FileSystem::readFile(outbox / fnd::FileSystem::contents(outbox)[0]);
            ASSERT_TRUE(eml);
            EXPECT_NE(eml->find("To: friend@mail.example"), std::string::npos);
            EXPECT_NE(eml->find("log.html"), std::string::npos);
        } else {
            // The text goes along with each of these results, but only the failure shows it in an
            // alert.
            screen->mailComposeController(*composer, c.result, "The outbox is full");
        }
        ctx->loop().advance(0.5);
        if (c.closes) {
            // Even a cancelled composer closes the screen with 0; the 1 is kept for the screen's
            // own Cancel button.
            EXPECT_EQ(owner.results, std::vector<int>{0});
        } else {
            EXPECT_TRUE(owner.results.empty());
            EXPECT_EQ(alertTitle(), fnd::localized("Error"));
            EXPECT_EQ(driver().alert()->message(), "The outbox is full");
            ASSERT_TRUE(driver().answerAlert(0));
            EXPECT_TRUE(sendEnabled());
        }
        // Mails from the device are left out of the counter, also when they were sent.
        EXPECT_EQ(ctx->prefs.emailDoneCount, 0);
        EXPECT_EQ(mailsForwarded(), 0);
    }
    fnd::DocumentsFolder::set({});
}

// A report's export sets no body: the mail says what it carries, and the attachment's type
// follows its name so that a page opens as a page.
TEST_F(EmailTheLogControllerTest, FromTheDeviceAMailWithoutABodySaysWhatIsAttached) {
    ui::MailComposer::setCanSendMail(true);
    const TempDir documents;
    fnd::DocumentsFolder::set(documents.path());
    // The ending decides the type whatever its case, so .ZIP counts as zip. An unknown ending and
    // a name without one both fall back to application/octet-stream.
    const struct Case {
        const char* name;
        const char* type;
    } cases[] = {{"Kalvora_Cardio_Stats_20250609-20250615.html", "text/html"},
                 {"Kalvora_Log.ZIP", "application/zip"},
                 {"Legs.kvr", "application/octet-stream"},
                 {"no-ending", "application/octet-stream"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exporter.name = c.name;
        exporter.htmlBody.clear();
        exporter.descr = "Kalvora Cardio stats for 20250609-20250615.";
        KVEmailSetup setup = routineSetup();
        setup.fromMe = true;
        present(setup);
        send("friend@mail.example");
        auto* composer =
            dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController());
        ASSERT_NE(composer, nullptr);
        const auto mail = composer->message();
        EXPECT_FALSE(mail.bodyIsHTML);
        // The sentence naming the file comes first, then an empty line and the export's
        // description.
        EXPECT_EQ(mail.body, formatText(fnd::localized("srvMailAttached"), {c.name}) + "\n\n" +
                                 exporter.descr);
        ASSERT_EQ(mail.attachments.size(), 1u);
        EXPECT_EQ(mail.attachments[0].mimeType, c.type);
        // Ends the composer and closes the screen, so the next case starts from a clean base.
        screen->mailComposeController(*composer, ui::MailComposeResult::Cancelled, "");
        ctx->loop().advance(0.5);
    }
    fnd::DocumentsFolder::set({});
}

TEST_F(EmailTheLogControllerTest, ADeviceThatCannotSendMailSendsThroughTheServer) {
    ui::MailComposer::setCanSendMail(false);
    KVEmailSetup setup = routineSetup();
    // Asks for the sender's own mail although the device has none: the choice is hidden, and the
    // export request below has to say false.
    setup.fromMe = true;
    present(setup);
    EXPECT_TRUE(find<ui::SegmentedControl>("sgmFrom")->isHidden());
    auto* sender = find<ui::Label>("lblFromKalvora");
    EXPECT_FALSE(sender->isHidden());
    EXPECT_EQ(sender->text(), "mail@example.com");
    send("friend@mail.example");
    ASSERT_TRUE(until([this] { return !owner.results.empty(); }));
    EXPECT_FALSE(exporter.asked.back().fromMe);
    EXPECT_EQ(mailsForwarded(), 1);
}

TEST_F(EmailTheLogControllerTest, RowsWithoutChoicesGoAndTheInfoMovesUpIntoTheirPlace) {
    ui::MailComposer::setCanSendMail(false);
    present(routineSetup());
    // The positions with both rows shown are the reference. The distance between the rows is what
    // the later ones move up by when a row goes.
    const double fileY = find<ui::SegmentedControl>("sgmFile")->frame().y;
    const double optionY = find<ui::SegmentedControl>("sgmOption")->frame().y;
    const double infoY = find<ui::Label>("lblInfo")->frame().y;
    const double row = optionY - fileY;
    ASSERT_GT(row, 0);
    const std::vector<std::string> two{"a", "b"}, one{"a"};
    // With one type and two options the file row goes, the options take its place and the info
    // rises by one row. With both rows gone the info still rises by only one row, not two.
    const struct Case {
        std::vector<std::string> types, options;
        bool fileShown, optionShown;
        double optionTop, infoTop;
    } cases[] = {
        {two, two, true, true, optionY, infoY},       {one, two, false, true, fileY, infoY - row},
        {{}, two, false, true, fileY, infoY - row},   {two, one, true, false, optionY, infoY - row},
        {two, {}, true, false, optionY, infoY - row}, {{}, {}, false, false, fileY, infoY - row},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.types.size()) + " types, " +
                     std::to_string(c.options.size()) + " options");
        KVEmailSetup setup;
        setup.fileTypes = c.types;
        setup.options = c.options;
        present(setup);
        EXPECT_EQ(!find<ui::SegmentedControl>("sgmFile")->isHidden(), c.fileShown);
        EXPECT_EQ(!find<ui::Label>("lblFile")->isHidden(), c.fileShown);
        auto* option = find<ui::SegmentedControl>("sgmOption");
        EXPECT_EQ(!option->isHidden(), c.optionShown);
        // Checked for a hidden row as well: without any choices the option row still moves up to
        // the file row's place.
        EXPECT_EQ(option->frame().y, c.optionTop);
        EXPECT_EQ(find<ui::Label>("lblInfo")->frame().y, c.infoTop);
        if (c.fileShown) EXPECT_EQ(find<ui::SegmentedControl>("sgmFile")->numberOfSegments(), 2);
        expectCleanLayout();
    }

    // The option segment starts under the sender choice when the row has a name.
    for (const std::string name : {"Days", ""}) {
        KVEmailSetup setup = routineSetup();
        setup.optionsName = name;
        present(setup);
        const double left = find<ui::SegmentedControl>("sgmOption")->frame().x;
        // Without a name the segment starts where the label would, using the free space.
        EXPECT_EQ(left, name.empty() ? find<ui::Label>("lblOption")->frame().x
                                     : find<ui::SegmentedControl>("sgmFrom")->frame().x)
            << name;
        EXPECT_EQ(find<ui::Label>("lblOption")->text(), name);
    }
}

TEST_F(EmailTheLogControllerTest, ALongInfoKeepsTheLayoutsLookAShortOneIsCentred) {
    ui::MailComposer::setCanSendMail(true);
    present(KVEmailSetup{.info = std::string(100, 'i')});
    auto* info = find<ui::Label>("lblInfo");
    // Copies, because the next present() destroys this label; the pointer is looked up again after
    // it.
    const gfx::Rect layoutFrame = info->frame();
    const gfx::Font layoutFont = info->font();
    EXPECT_EQ(info->textAlignment(), gfx::TextAlignment::Left);
    // Makes sure the layout's own height is not already 100, or the height check below would prove
    // nothing.
    EXPECT_NE(layoutFrame.height, 100);

    // One character fewer is on the other side of the limit: 100 keep the layout's look, 99 are
    // centred in a larger font. The place and width stay, only the height becomes 100.
    present(KVEmailSetup{.info = std::string(99, 'i')});
    info = find<ui::Label>("lblInfo");
    EXPECT_EQ(info->textAlignment(), gfx::TextAlignment::Center);
    EXPECT_EQ(info->frame(), (gfx::Rect{layoutFrame.x, layoutFrame.y, layoutFrame.width, 100}));
    EXPECT_EQ(info->font(), gfx::Font::system(17));
    EXPECT_NE(layoutFont, gfx::Font::system(17));

    // The standard text says which way the mail goes, and follows the choice.
    KVEmailSetup setup;
    setup.fromMe = false;
    present(setup);
    info = find<ui::Label>("lblInfo");
    EXPECT_EQ(info->text(),
              fnd::localized("srvEmailInfo") + "\n\n" + fnd::localized("srvEmailFromKVInfo"));
    ASSERT_TRUE(driver().tapSegment(*find<ui::SegmentedControl>("sgmFrom"), 1));
    EXPECT_EQ(info->text(),
              fnd::localized("srvEmailInfo") + "\n\n" + fnd::localized("srvEmailFromMeInfo"));
    EXPECT_TRUE(screen->logic().fromMe());
}

TEST_F(EmailTheLogControllerTest, AShortInfoThatTakesManyLinesIsDrawnWhole) {
    // Measured with the program's fonts: the Japanese info has few characters but, in 17
    // points, more lines than the centred frame holds.
    ASSERT_TRUE(fnd::Bundle::main().setLanguage("ja"));
    relaunch(ui::DeviceProfile::phone320x480(), 0);
    // Static because only its address is handed over, and that has to stay valid after this test
    // returns.
    static gfx::CairoTextMeasurer cairo;
    gfx::setTextMeasurer(&cairo);
    ui::MailComposer::setCanSendMail(true);
    present(KVEmailSetup{});
    ui::testing::LayoutCheck check;
    // The two ways show different texts, so each has to fit by itself.
    for (int way : {0, 1}) {
        ASSERT_TRUE(driver().tapSegment(*find<ui::SegmentedControl>("sgmFrom"), way));
        const auto findings = check.run(ctx->window());
        EXPECT_TRUE(findings.empty()) << way << ": " << ui::testing::describe(findings);
    }
    // The language is shared by the whole program, and later tests expect English.
    fnd::Bundle::main().setLanguage("en");
}

TEST_F(EmailTheLogControllerTest, CancelClosesWithOneAndSendsNothing) {
    present(routineSetup());
    ASSERT_TRUE(driver().tap(*find<ui::Button>("btnCancel")));
    ctx->loop().advance(0.5);
    EXPECT_EQ(owner.results, std::vector<int>{1});
    // Cancel ends the screen before any export, so the exporter must not have been asked.
    EXPECT_TRUE(exporter.asked.empty());
    EXPECT_EQ(base->presentedViewController(), nullptr);
}

TEST_F(EmailTheLogControllerTest, AStripBehindTheStatusBarOnlyOnThePhone) {
    // A tablet shows the screen only in its popover, which no status bar lies behind.
    const struct {
        ui::DeviceProfile device;
        bool strip;
    } cases[] = {{ui::DeviceProfile::phone375x667(), true},
                 {ui::DeviceProfile::tablet768x1024(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.name);
        relaunch(c.device, 0);
        present({});
        // On the tablet the strip is not merely hidden but absent, so the search by name finds
        // nothing.
        EXPECT_EQ(find<ui::View>("statusBarStrip") != nullptr, c.strip);
        // The content starts 18 points down to leave room for the strip, and at the top where
        // there is none.
        EXPECT_EQ(find<ui::View>("scrl")->frame().y, c.strip ? 18 : 0);
    }
}

TEST_F(EmailTheLogControllerTest, OnPhoneAndTabletInTheLightAndDarkSchemes) {
    for (const auto& look : looks()) {
        const std::string prefix =
            std::string("EmailTheLog-") + look.name + "-scheme" + std::to_string(look.scheme);
        SCOPED_TRACE(prefix);
        // Comes before the mail setting and the screen, since it replaces the context both
        // snapshots are taken from.
        relaunch(look.device, look.scheme);
        ui::MailComposer::setCanSendMail(true);
        present(routineSetup());
        expectCleanLayout();
        snapshot(prefix + "-routine");
        // The second picture shows the opposite state: no sender choice and no rows, as the
        // default setup offers neither types nor options.
        ui::MailComposer::setCanSendMail(false);
        present({});
        expectCleanLayout();
        snapshot(prefix + "-server");
    }
}

}  // namespace
}  // namespace kvtest
