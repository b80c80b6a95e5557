/*
 * Exercises the mail composer end to end: messages are composed on a presented screen, sent by a
 * tap or by userSend, and read back from the .eml file in the Outbox folder. A small MIME reader
 * turns that file into headers and decoded parts, so the tests can compare content and not its
 * encoding. The outcome arrives through MailRecorder, which also closes the screen. The documents
 * folder, the settings and the can-send override are shared state: the fixture prepares the first
 * two and clears all three afterwards.
 */
#include <openssl/evp.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "UiTest.h"
#include "tests/support/TempDir.h"

using namespace ui;

namespace {

// EVP_DecodeBlock wants whole groups of four characters and counts the zero bytes that '=' stands
// for in its result, so line breaks go first and the padding is cut off last. For "w5w=" it
// reports 3 bytes, one is taken off for the '=', and the 2 bytes of "Ü" remain. Undecodable text
// gives a marker string that shows up in the failed comparison.
std::string unbase64(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return "<bad base64>";
    out.resize(static_cast<size_t>(n));
    // For empty text find_last_not_of gives npos, and the unsigned arithmetic wraps round to a
    // padding of 0.
    const size_t padding = text.size() - text.find_last_not_of('=') - 1;
    out.resize(out.size() - padding);
    return out;
}

// One part of a message as a mail program reads it: headers (unfolded) and decoded content.
struct Part {
    std::map<std::string, std::string> headers;
    std::string content;
};

// Expects CRLF line ends and a blank line after the headers. A line starting with a space or tab
// continues the header named last, which is why the name is kept between rounds. A header that
// occurs twice keeps its last value.
Part parsePart(const std::string& text) {
    Part part;
    const size_t end = text.find("\r\n\r\n");
    std::string name;
    size_t at = 0;
    while (at < end) {
        size_t eol = text.find("\r\n", at);
        if (eol > end) eol = end;
        const std::string line = text.substr(at, eol - at);
        if (line[0] == ' ' || line[0] == '\t') {
            part.headers[name] += line;
        } else {
            const size_t colon = line.find(':');
            name = line.substr(0, colon);
            part.headers[name] = line.substr(colon + 2);
        }
        at = eol + 2;
    }
    part.content = text.substr(end + 4);
    // A missing header reads as an empty string here, and the content then stays as it was
    // written.
    if (part.headers["Content-Transfer-Encoding"] == "base64")
        part.content = unbase64(part.content);
    return part;
}

struct Message {
    Part head;
    std::vector<Part> parts;
};

// The whole text is first parsed as one part, because its headers name the boundary. Without a
// boundary the body stays in the head's content and the list of parts is empty.
Message parseMessage(const std::string& eml) {
    Message m;
    m.head = parsePart(eml);
    const std::string type = m.head.headers["Content-Type"];
    const size_t b = type.find("boundary=\"");
    if (b == std::string::npos) return m;
    // 10 is the length of the searched text. In multipart/mixed; boundary="ab" b is 17 and the
    // closing quote is at 29, so the 2 characters from 27 on give the delimiter "--ab".
    const std::string boundary = "--" + type.substr(b + 10, type.find('"', b + 10) - b - 10);
    size_t at = eml.find(boundary + "\r\n");
    while (at != std::string::npos) {
        const size_t start = at + boundary.size() + 2;
        const size_t next = eml.find("\r\n" + boundary, start);
        if (next == std::string::npos) break;
        // The + 2 keeps the line break before the delimiter, so that the blank line of a part with
        // no content is still found. In base64 content unbase64 drops that extra break.
        m.parts.push_back(parsePart(eml.substr(start, next - start + 2)));
        // A '-' straight after the delimiter marks the closing "--ab--"; otherwise the next part's
        // delimiter starts at next + 2.
        at = eml[next + 2 + boundary.size()] == '-' ? std::string::npos : next + 2;
    }
    return m;
}

// Both vectors grow by one per callback, so entries with the same index describe the same outcome.
class MailRecorder : public MailComposeDelegate {
  public:
    void mailComposeController(MailComposeViewController& c, MailComposeResult result,
                               const std::string& error) override {
        results.push_back(result);
        errors.push_back(error);
        c.dismissViewController(false);
    }
    std::vector<MailComposeResult> results;
    std::vector<std::string> errors;
};

}  // namespace

class MailComposerTest : public UiTest {
  protected:
    void SetUp() override {
        fnd::DocumentsFolder::set(documents.path());
        fnd::Settings::shared().replace({{"mailAccount", "me@example.org"}});
        window->setRootViewController(root);
        driver->settle();
    }
    void TearDown() override {
        fnd::Settings::shared().replace({});
        fnd::DocumentsFolder::set({});
        // Without a value the override is gone and canSendMail follows the setting again.
        MailComposer::setCanSendMail(std::nullopt);
    }

    std::shared_ptr<MailComposeViewController> present() {
        auto composer = std::make_shared<MailComposeViewController>();
        composer->setMailComposeDelegate(&recorder);
        root->presentViewController(composer, false);
        driver->settle();
        return composer;
    }

    kvtest::TempDir documents;
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    MailRecorder recorder;
};

TEST_F(MailComposerTest, SentMessageIsWrittenToTheOutboxAndReadsBack) {
    auto composer = present();
    composer->setToRecipients({"coach@example.org"});
    composer->setSubject("Übungen > Log");
    composer->setMessageBody("Sets of the week\r\nDone.", false);
    // The explicit length keeps the zero byte in the middle. 16 counts the 15 bytes written out
    // and the literal's closing zero, so the base64 form ends in two '=' and covers the padding
    // step of unbase64 as well.
    const std::string zip("PK\x03\x04\0\r\n\xff binary", 16);
    composer->addAttachmentData(zip, "application/octet-stream", "log week.zip");
    driver->settle();

    // The person adds a recipient before sending.
    auto* to = driver->find<TextField>("mailTo");
    ASSERT_TRUE(to);
    ASSERT_TRUE(driver->type(*to, ", me2@example.org"));
    ASSERT_TRUE(driver->tap(*driver->find<Button>("mailSend")));

    ASSERT_EQ(recorder.results, std::vector{MailComposeResult::Sent});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    const auto files = fnd::FileSystem::contents(documents / "Outbox");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(documents / "Outbox" / files[0], composer->sentFile());
    EXPECT_TRUE(files[0].ends_with(".eml"));

    const Message m = parseMessage(*fnd::FileSystem::readFile(composer->sentFile()));
    auto head = m.head.headers;
    EXPECT_EQ(head["From"], "me@example.org");
    EXPECT_EQ(head["To"], "coach@example.org, me2@example.org");
    // The non-ASCII "Ü" makes the subject an encoded word: its 14 UTF-8 bytes become 20 base64
    // characters.
    EXPECT_EQ(head["Subject"], "=?UTF-8?B?w5xidW5nZW4gPiBMb2c=?=");
    EXPECT_EQ(head["MIME-Version"], "1.0");
    // The time of sending varies, so only the length is compared: 31 characters, which needs a
    // two-digit day.
    EXPECT_EQ(head["Date"].size(), std::string("Mon, 01 Jan 2001 00:00:00 +0000").size());
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[0].headers.at("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(m.parts[0].content, "Sets of the week\r\nDone.");
    EXPECT_EQ(m.parts[1].headers.at("Content-Disposition"),
              "attachment; filename=\"log week.zip\"");
    EXPECT_EQ(m.parts[1].content, zip);
}

TEST_F(MailComposerTest, HtmlBodyAndTypedHeadersStayInTheirParts) {
    auto composer = present();
    // CR and LF each become a space, hence the two spaces expected below. If the break survived,
    // parsePart would list Bcc as a header of its own.
    composer->setSubject("Report\r\nBcc: everyone@example.org");
    composer->setMessageBody("<p>Week</p>", true);
    // The type with a line break is replaced by application/octet-stream. The name loses its
    // folders and is written as percent-encoded UTF-8, where "ä" becomes %C3%A4.
    composer->addAttachmentData("x", "text/html\r\nX: y", "../../Bericht März.html");
    ASSERT_TRUE(composer->userSend());

    const Message m = parseMessage(*fnd::FileSystem::readFile(composer->sentFile()));
    EXPECT_FALSE(m.head.headers.contains("Bcc"));
    EXPECT_EQ(m.head.headers.at("Subject"), "Report  Bcc: everyone@example.org");
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[0].headers.at("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(m.parts[0].content, "<p>Week</p>");
    EXPECT_EQ(m.parts[1].headers.at("Content-Type"),
              "application/octet-stream; name*=UTF-8''Bericht%20M%C3%A4rz.html");
}

TEST_F(MailComposerTest, CancelWritesNothingAndNoDocumentsFolderFails) {
    present();
    ASSERT_TRUE(driver->tap(*driver->find<Button>("mailCancel")));
    EXPECT_EQ(recorder.results, std::vector{MailComposeResult::Cancelled});
    EXPECT_FALSE(fnd::FileSystem::exists(documents / "Outbox"));

    fnd::DocumentsFolder::set({});
    auto composer = present();
    EXPECT_FALSE(composer->userSend());
    // The list still holds the earlier Cancelled, so the last entry is the one for this send.
    EXPECT_EQ(recorder.results.back(), MailComposeResult::Failed);
    EXPECT_FALSE(recorder.errors.back().empty());
}

TEST_F(MailComposerTest, AnAccountComesFromTheSettingUnlessOverridden) {
    EXPECT_TRUE(MailComposer::canSendMail());
    fnd::Settings::shared().replace({});
    EXPECT_FALSE(MailComposer::canSendMail());
    // The override wins in both directions: true without an account, then false with one.
    MailComposer::setCanSendMail(true);
    EXPECT_TRUE(MailComposer::canSendMail());
    fnd::Settings::shared().replace({{"mailAccount", "me@example.org"}});
    MailComposer::setCanSendMail(false);
    EXPECT_FALSE(MailComposer::canSendMail());
}

// A long subject shows its start in the title and its one-line field; a long attachment name takes
// a second line and is read whole.
TEST_F(MailComposerTest, OnlyALongSubjectIsShownCut) {
    auto composer = present();
    composer->setSubject("Training week 50: squats, presses, rows, intervals and a long run");
    composer->setToRecipients({"coach@example.org"});
    composer->addAttachmentData(std::string(3000, 'x'), "application/zip",
                                "Training log of the whole week with every set.zip");
    composer->addAttachmentData("x", "text/html", "Report.html");
    driver->settle();
    std::string faults;
    for (const auto& f : ui::testing::LayoutCheck().run(*window)) {
        // Faults on these two views are tolerated, not required; the rest are collected so that a
        // failure lists them together.
        const bool subject = f.detail.find("'mailTitle'") != std::string::npos ||
                             f.detail.find("'mailSubject'") != std::string::npos;
        if (!subject) faults += ui::testing::describe(f) + "\n";
    }
    EXPECT_EQ(faults, "");
}
