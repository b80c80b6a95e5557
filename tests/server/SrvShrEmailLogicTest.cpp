/*
 * Checks the invitation mail that SrvShrEmailLogic builds and sends with "emlinviteshare", and
 * what is remembered afterwards. A test makes the logic from a setup, hands it the screen's input
 * with keep(), then either composes the mail directly or calls send() and waits for the reply. The
 * peer's decoded copy of the request is compared with payload(), which joins address, device
 * number, subject and body with bars. The remembered address lives in the preferences and the
 * message in a file of the user folder, so both can be read back without the logic.
 */
#include "Classes/server/SrvShrEmailLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/server/KVServerLogin.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

// The round brackets matter: with braces this would be a text of two characters, code 40 and "-".
const std::string kShrLine(40, '-');

// Steps on by one character, so overlapping finds count: a row of 41 "-" holds the 40 character
// line twice.
std::size_t shrCount(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class SrvShrEmailLogicTest : public ServerFrameTest {
  protected:
    // The bar in the login is deliberate, because the payload is split at bars. The device number
    // 4711 is expected as its second field.
    SrvShrEmailLogicTest() {
        AppShared::setUserFolder(ctx->model().fileInfo()->path());
        KVServerLogin(ctx->model()).store("anna|k", "pw-1", "anna@mail.example");
        server.addAccount("anna|k", {.password = "pw-1"});
        ctx->prefs.deviceUid = 4711;
    }
    // The user folder and the secret store are reached statically and outlive the fixture, so both
    // are reset for the tests that follow.
    ~SrvShrEmailLogicTest() override {
        logic.reset();
        AppShared::setUserFolder({});
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    // Replaces the logic made before, so a reference from an earlier call must not be used
    // afterwards. The idle count and the close result carry over.
    SrvShrEmailLogic& make(SrvShrEmailSetup setup) {
        logic = std::make_unique<SrvShrEmailLogic>(ctx->context(), std::move(setup));
        logic->onIdle = [this] { ++idle; };
        logic->onClose = [this](int result) { closed = result; };
        return *logic;
    }
    void settle() {
        ASSERT_TRUE(until([this] { return !logic->busy(); }));
    }

    std::unique_ptr<SrvShrEmailLogic> logic;
    int idle = 0;
    // Empty while the screen stays open, which a plain number could not tell from closing with
    // result 0.
    std::optional<int> closed;
};

TEST_F(SrvShrEmailLogicTest, RowsAndBodyTellOnlyThePasswordsSharedSetAndSwitchedOn) {
    const struct Case {
        const char* what;
        // Filled by position: log shared, measurements shared, the two passwords, then whether to
        // tell each of them.
        SrvShrEmailSetup setup;
        std::string msg;
        // A row depends on its part being shared with a password, not on its switch: "log switched
        // off" still shows the log's row, but the mail leaves the password out. The measurements'
        // row moves up only when the log's row is missing.
        SrvShrEmailLogic::Rows rows;
        bool wkLine, msLine;
    } cases[] = {
        {"measurements alone",
         {true, true, "", "ms-Secret", true, true},
         "",
         {false, true, true},
         false,
         true},
        {"log switched off",
         {true, true, "wk-Secret", "ms-Secret", false, true},
         "",
         {true, true, false},
         false,
         true},
        {"log not shared",
         {false, true, "wk-Secret", "", true, true},
         "",
         {true, false, false},
         false,
         false},
        {"both told, with a message",
         {true, true, "wk-Secret", "ms-Secret", true, true},
         "See you | soon\nBye",
         {true, true, false},
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& shr = make(c.setup);
        shr.keep("friend@mail.example", c.msg, c.setup.tellWkPsw, c.setup.tellMsPsw);
        const auto rows = shr.rows();
        EXPECT_EQ(rows.wkShown, c.rows.wkShown);
        EXPECT_EQ(rows.msShown, c.rows.msShown);
        EXPECT_EQ(rows.msInWkPlace, c.rows.msInWkPlace);
        const auto mail = shr.compose("anna");
        EXPECT_EQ(mail.subject, formatText(fnd::localized("srvEmlShrSubj"), {"anna"}));
        EXPECT_EQ(mail.body.find("wk-Secret") != std::string::npos, c.wkLine);
        EXPECT_EQ(mail.body.find("ms-Secret") != std::string::npos, c.msLine);
        // The last goodbye text must start exactly its own length before the end, so nothing may
        // follow it.
        EXPECT_EQ(mail.body.rfind(fnd::localized("srvEmlShrMsgBye")),
                  mail.body.size() - fnd::localized("srvEmlShrMsgBye").size());
        if (c.msg.empty()) {
            EXPECT_EQ(shrCount(mail.body, kShrLine), 0u);
        } else {
            // The message stands between two lines of exactly 40 "-".
            const std::string framed = "\n" + kShrLine + "\n" +
                                       formatText(fnd::localized("srvEmlShrMsgUsr"), {"anna"}) +
                                       c.msg + "\n\n" + kShrLine + "\n\n";
            EXPECT_NE(mail.body.find(framed), std::string::npos) << mail.body;
            // A row of 41 would mean that a line is longer than 40, which the search for the
            // framed text alone might miss.
            EXPECT_EQ(shrCount(mail.body, std::string(41, '-')), 0u);
        }
    }
}

TEST_F(SrvShrEmailLogicTest, TheServerReadsTheFourFieldsBackWithTheKeyOfTheUtf16Length) {
    auto& shr = make({true, false, "wk|1", "", true, true});
    // Bars and line breaks in the subject and body, and characters of more bytes than UTF-16
    // units.
    const std::string msg = "Grüße | 5 €\nline two";
    shr.keep("friend@mail.example", msg, true, true);
    // Sent means that the request was started; the result comes through onClose after the wait.
    ASSERT_EQ(shr.send(), SrvShrEmailLogic::Outcome::Sent);
    settle();
    EXPECT_EQ(closed, 0);
    const auto call = server.lastCall("emlinviteshare");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->object["lgn"], "anna|k");
    EXPECT_EQ(call->object["psw"], "pw-1");
    // The form carried nothing in the clear but the login.
    ASSERT_TRUE(call->request.formField("o"));
    EXPECT_EQ(call->request.formField("o")->find("wk|1"), std::string::npos);
    // Composing again from the same kept input must give the mail that was sent.
    const auto mail = shr.compose("anna|k");
    const std::string clear = SrvShrEmailLogic::payload("friend@mail.example", 4711, mail);
    // Guards the test itself: "ü" and "ß" take two bytes and "€" three, each for one UTF-16 unit,
    // so a key made from the byte count would differ. With equal lengths the test could not tell.
    ASSERT_NE(utf16Length(clear), static_cast<std::int32_t>(clear.size()));
    ASSERT_TRUE(call->data);
    EXPECT_EQ(*call->data, clear);
    // Split as the server does: three bars, the body keeps the rest.
    const std::string& data = *call->data;
    const auto a = data.find('|');
    const auto b = data.find('|', a + 1);
    EXPECT_EQ(data.substr(0, a), "friend@mail.example");
    EXPECT_EQ(data.substr(a + 1, b - a - 1), "4711");
    // The subject may hold bars itself, so it is cut by its known length and not by searching for
    // the third bar.
    EXPECT_EQ(data.substr(b + 1, mail.subject.size()), mail.subject);
    // The 2 skips the bar before the subject and the one after it.
    EXPECT_EQ(data.substr(b + 2 + mail.subject.size()), mail.body);
    EXPECT_NE(mail.body.find(msg), std::string::npos);
    EXPECT_NE(mail.body.find("wk|1"), std::string::npos);
}

TEST_F(SrvShrEmailLogicTest, AddressAndMessageAreRememberedOnlyWhenTheServerSentTheMail) {
    ctx->prefsAll.srvShrEml = "old@mail.example";
    ASSERT_TRUE(AppShared::strToUsrTxtFile("old message", "shrmsg"));

    auto& shr = make({});
    EXPECT_EQ(shr.eml(), "old@mail.example");
    EXPECT_EQ(shr.msg(), "old message");
    // A bad address goes nowhere.
    shr.keep("a@b.c", "new message", true, true);
    EXPECT_EQ(shr.send(), SrvShrEmailLogic::Outcome::BadAddress);
    EXPECT_TRUE(server.calls().empty());

    server.answer("emlinviteshare", nlohmann::json{{"rc", 3}, {"em", "Mail refused"}});
    shr.keep("new@mail.example", "new message", true, true);
    ASSERT_EQ(shr.send(), SrvShrEmailLogic::Outcome::Sent);
    settle();
    EXPECT_EQ(shownError(), "Mail refused");
    EXPECT_FALSE(closed);
    // The bad address started no request and so raised no idle callback; the one counted belongs
    // to the refused mail.
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(ctx->prefsAll.srvShrEml, "old@mail.example");
    EXPECT_EQ(AppShared::strFromUsrTxtFile("shrmsg"), "old message");

    server.answer("emlinviteshare", nlohmann::json{{"rc", 0}});
    // No second keep(): the input must survive a refusal so that the user can simply try again.
    ASSERT_EQ(shr.send(), SrvShrEmailLogic::Outcome::Sent);
    settle();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ctx->prefsAll.srvShrEml, "new@mail.example");
    EXPECT_TRUE(ctx->called("prefsSave"));
    EXPECT_EQ(AppShared::strFromUsrTxtFile("shrmsg"), "new message");
    auto& next = make({});
    EXPECT_EQ(next.eml(), "new@mail.example");
    EXPECT_EQ(next.msg(), "new message");
}

TEST_F(SrvShrEmailLogicTest, NoServerShowsTheConnectionAlertAndTheScreenStays) {
    ctx->prefsAll.srvShrEml = "old@mail.example";
    // The peer lives just long enough to be given a port. After the block nothing listens there,
    // so the connection is refused.
    int closedPort = 0;
    {
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    configure("https://127.0.0.1:" + std::to_string(closedPort));
    auto& shr = make({});
    shr.keep("new@mail.example", "hello", true, true);
    // A missing server is not known yet at this point, so send() still reports Sent.
    ASSERT_EQ(shr.send(), SrvShrEmailLogic::Outcome::Sent);
    settle();
    EXPECT_TRUE(ctx->called("showKVConnectionError"));
    EXPECT_EQ(idle, 1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(ctx->prefsAll.srvShrEml, "old@mail.example");
    // The file was never written, which reads as no value and not as an empty text.
    EXPECT_EQ(AppShared::strFromUsrTxtFile("shrmsg"), std::nullopt);
}

}  // namespace
}  // namespace kvtest
