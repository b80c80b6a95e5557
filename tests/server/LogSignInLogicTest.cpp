/*
 * Checks the sign-in rules without a screen: which input is refused, what is sent to the server,
 * what is stored afterwards and which rows each form shows. login() and forgotLogin() return at
 * once with what they did; if a request was sent, settle() runs the loop until it has ended. The
 * outcome then shows in the recorded callbacks, the server's calls and the stored login. The
 * segment decides whether login() signs in or registers.
 */
#include "Classes/server/LogSignInLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

using Outcome = LogSignInLogic::Outcome;

class LogSignInLogicTest : public ServerFrameTest {
  protected:
    // The callbacks are just recorded. closed stays empty until onClose has fired, which tells a
    // form still open from one closed with 0.
    LogSignInLogicTest() {
        logic = std::make_unique<LogSignInLogic>(ctx->context());
        logic->onIdle = [this] { ++idle; };
        logic->onFormChanged = [this] { ++formChanged; };
        logic->onClose = [this](int result) { closed = result; };
    }
    ~LogSignInLogicTest() override {
        // The logic goes first: its callbacks write to members declared after it, which would
        // otherwise be destroyed while it still exists.
        logic.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    // Runs the loop until the request in flight has ended.
    void settle() {
        ASSERT_TRUE(until([this] { return !logic->busy(); }));
    }
    KVServerLogin stored() { return KVServerLogin(ctx->model()); }

    std::unique_ptr<LogSignInLogic> logic;
    int idle = 0;
    int formChanged = 0;
    std::optional<int> closed;
};

TEST_F(LogSignInLogicTest, SignInSendsExactlyWhatWasTypedAndStoresItOnSuccess) {
    // The account has this very password, so the refusal comes from the check made before sending.
    // Each checked field has its own result: the login passes, the password fails.
    server.addAccount("anna", {.password = " p&w=;/?+", .email = "anna@mail.example"});
    // A password that starts with a blank fails the check: nothing goes out.
    auto result = logic->login({"anna", " p&w=;/?+", ""});
    EXPECT_EQ(result.outcome, Outcome::BadInput);
    EXPECT_EQ(result.login, true);
    EXPECT_EQ(result.password, false);
    EXPECT_TRUE(server.calls().empty());

    // The same login again, now with a password that passes the check but holds signs that need
    // encoding in an address.
    server.addAccount("anna", {.password = "p&w=;/?+é", .email = "anna@mail.example"});
    result = logic->login({"anna", "p&w=;/?+é", "typed@mail.example"});
    EXPECT_EQ(result.outcome, Outcome::Sent);
    settle();
    const auto call = server.lastCall("freelogin");
    ASSERT_TRUE(call);
    // The typed address is not part of the call, yet it is what gets stored below, and not the
    // address of the server's account.
    EXPECT_EQ(call->object, (nlohmann::json{{"lgn", "anna"}, {"psw", "p&w=;/?+é"}}));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(stored().login(), "anna");
    EXPECT_EQ(stored().password(), "p&w=;/?+é");
    EXPECT_EQ(stored().email(), "typed@mail.example");
    EXPECT_EQ(ctx->model().dbPropRead("srvpsw"), std::nullopt);
    EXPECT_FALSE(ctx->serverState.needMsgSrvAccOK);
}

TEST_F(LogSignInLogicTest, ARefusedSignInShowsTheServersWordsAndStoresNothing) {
    // No account was added, so the server refuses. The form becomes idle but stays open for
    // another try.
    EXPECT_EQ(logic->login({"anna", "wrong", ""}).outcome, Outcome::Sent);
    settle();
    EXPECT_EQ(shownError(), "Wrong login or password");
    EXPECT_EQ(idle, 1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(stored().login(), "");
    EXPECT_EQ(stored().password(), "");
}

TEST_F(LogSignInLogicTest, RegistrationChecksTheAddressFirstAndAsksForTheConfirmation) {
    logic->setSegment(1);
    auto result = logic->login({"ben", "secret", "a@b.c"});
    EXPECT_EQ(result.outcome, Outcome::BadInput);
    EXPECT_EQ(result.email, false);
    EXPECT_TRUE(server.calls().empty());

    EXPECT_EQ(logic->login({"ben", "secret", "ben@mail.example"}).outcome, Outcome::Sent);
    settle();
    const auto call = server.lastCall("freereg");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->object,
              (nlohmann::json{{"lgn", "ben"}, {"psw", "secret"}, {"em", "ben@mail.example"}}));
    EXPECT_EQ(closed, 0);
    // Set after a registration, but not after a plain sign-in.
    EXPECT_TRUE(ctx->serverState.needMsgSrvAccOK);
    EXPECT_EQ(server.account("ben")->email, "ben@mail.example");
}

TEST_F(LogSignInLogicTest, TheForgotButtonTwiceMailsTheLoginAndConfirmsTheAddress) {
    server.addAccount("anna", {.password = "pw", .email = "anna@mail.example"});
    logic->setSegment(1);
    // The first call opens the form and sends nothing; the second one sends the address.
    EXPECT_EQ(logic->forgotLogin("").outcome, Outcome::FormShown);
    EXPECT_EQ(logic->form(), LogSignInLogic::Form::Forgot);
    EXPECT_TRUE(server.calls().empty());

    EXPECT_EQ(logic->forgotLogin("anna@mail.example").outcome, Outcome::Sent);
    settle();
    EXPECT_EQ(server.lastCall("emaillogin")->object, (nlohmann::json{{"em", "anna@mail.example"}}));
    const auto shown = ctx->callsNamed("jsonRequestFinished");
    ASSERT_EQ(shown.size(), 1u);
    const std::string confirmation = shown[0].args[1];
    EXPECT_NE(confirmation.find("anna@mail.example"), std::string::npos);
    // A "%@" left in the text would mean that the address was not filled in.
    EXPECT_EQ(confirmation.find("%@"), std::string::npos);
    // Back to the segment's rows; the forgot button keeps the title that sends.
    EXPECT_EQ(logic->form(), LogSignInLogic::Form::New);
    // Counted once, for the return after the reply. Opening the form is reported by the outcome
    // FormShown instead.
    EXPECT_EQ(formChanged, 1);
    EXPECT_EQ(logic->rows({}).forgotTitleKey, "srvEmailLogin");
    EXPECT_FALSE(closed);
}

TEST_F(LogSignInLogicTest, NoServerShowsTheConnectionAlertAndClosesWithOne) {
    int closedPort = 0;
    {
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    // The logic exists already, so it has to pick up the new address when it builds the request.
    configure("https://127.0.0.1:" + std::to_string(closedPort));
    EXPECT_EQ(logic->login({"anna", "pw", ""}).outcome, Outcome::Sent);
    settle();
    EXPECT_TRUE(ctx->called("showKVConnectionError"));
    // The form closes here too, but with 1, where success gives 0.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(stored().login(), "");
}

TEST_F(LogSignInLogicTest, LeavingWhileTheServerThinksLeavesNothingBehind) {
    server.addAccount("anna", {.password = "pw"});
    // The delay leaves time to destroy the logic between the request's arrival and the reply. The
    // wait of 1.5 seconds then outlasts it, so a late reply that still closed the form or stored
    // the login would show.
    server.answer("freelogin", PeerReply{.body = R"({"rc":0})", .delay = 1});
    EXPECT_EQ(logic->login({"anna", "pw", ""}).outcome, Outcome::Sent);
    ASSERT_TRUE(until([this] { return !server.calls().empty(); }));
    logic.reset();
    waitFor(
        ctx->loop(), [] { return false; }, 1.5);
    EXPECT_FALSE(closed);
    EXPECT_EQ(idle, 0);
    EXPECT_TRUE(ctx->callsNamed("jsonRequestFinished").empty());
    EXPECT_EQ(stored().login(), "");
    EXPECT_EQ(stored().password(), "");
}

TEST_F(LogSignInLogicTest, RowsOfTheThreeForms) {
    const LogSignInLogic::Anchor anchor{100, 31, 133};
    struct Case {
        int segment;
        bool forgot;
        bool login, loginHint, password, passwordHint, email, forgotButton, main;
        double passwordY, passwordHintY, emailY, buttonsY;
        const char* description;
        const char* mainTitle;
    };
    // Positions depend on the segment and not on the forgot form, so the last two cases repeat the
    // numbers of the first two. With segment 0 the address takes the password's place at 151, as
    // the two are not shown together; with segment 1 both are shown, at 158 and 214. The
    // password's hint lies 31 below its field: 151 + 31 = 182 and 158 + 31 = 189.
    const Case cases[] = {
        {0, false, true, false, true, false, false, true, true, 151, 182, 151, 202, "srvEnterLogin",
         "doLogIn"},
        {1, false, true, true, true, true, true, false, true, 158, 189, 214, 254, "srvRegister",
         "OK"},
        {0, true, false, false, false, false, true, true, false, 151, 182, 151, 202,
         "srvEnterLogin", "doLogIn"},
        {1, true, false, false, false, false, true, true, false, 158, 189, 214, 254, "srvRegister",
         "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.segment) + (c.forgot ? " forgot" : ""));
        logic->setSegment(c.segment);
        // An empty address is enough, as this call is just meant to open the form.
        if (c.forgot) logic->forgotLogin("");
        const auto rows = logic->rows(anchor);
        EXPECT_EQ(rows.login, c.login);
        EXPECT_EQ(rows.loginHint, c.loginHint);
        EXPECT_EQ(rows.password, c.password);
        EXPECT_EQ(rows.passwordHint, c.passwordHint);
        EXPECT_EQ(rows.email, c.email);
        EXPECT_EQ(rows.forgot, c.forgotButton);
        EXPECT_EQ(rows.main, c.main);
        EXPECT_EQ(rows.passwordY, c.passwordY);
        EXPECT_EQ(rows.passwordLabelY, c.passwordY + 3);
        EXPECT_EQ(rows.passwordHintY, c.passwordHintY);
        EXPECT_EQ(rows.emailY, c.emailY);
        EXPECT_EQ(rows.emailLabelY, c.emailY + 3);
        EXPECT_EQ(rows.buttonsY, c.buttonsY);
        EXPECT_EQ(rows.descriptionKey, c.description);
        EXPECT_EQ(rows.mainTitleKey, c.mainTitle);
    }
}

}  // namespace
}  // namespace kvtest
