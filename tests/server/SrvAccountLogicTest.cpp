/*
 * Runs SrvAccountLogic against a scripted server peer and checks what it reads from a "freeac"
 * reply, what it sends with "freeacset" and what it then keeps on the device. The fixture stores a
 * login for "anna" first and builds the logic on the same context, so requests, replies and the
 * stored login can be compared. Calls are asynchronous: a test starts one, waits until the logic
 * is no longer busy, and only then looks at the peer's last call, the logic's state or the saved
 * counter. The view rules are checked apart from this, by handing ready-made states to the static
 * visibility function.
 */
#include "Classes/server/SrvAccountLogic.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Platform/foundation/SecretStore.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

using Account = VendorServerPeer::Account;

class SrvAccountLogicTest : public ServerFrameTest {
  protected:
    SrvAccountLogicTest() {
        KVServerLogin(ctx->model()).store("anna", "pw-1", "anna@mail.example");
        logic = std::make_unique<SrvAccountLogic>(ctx->context());
        logic->onIdle = [this] { ++idle; };
        logic->onLoaded = [this] { ++loaded; };
        logic->onSaved = [this](const SrvAccountLogic::Fields&) { ++saved; };
    }
    // The logic goes first, while the counters its callbacks write to still exist. The secret
    // store is reached through a static accessor and not through the fixture's context, so the
    // password stored by the constructor is removed here by hand.
    ~SrvAccountLogicTest() override {
        logic.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    // Waits by polling busy(), so it also works for a logic without callbacks. A fatal assertion
    // leaves only this function: after a timeout the test carries on with the failure recorded.
    void settle() {
        ASSERT_TRUE(until([this] { return !logic->busy(); }));
    }
    void load() {
        logic->load();
        settle();
    }
    // Builds a new reader on each call, so a test sees what has been stored and not what the logic
    // holds in memory.
    KVServerLogin stored() { return KVServerLogin(ctx->model()); }

    std::unique_ptr<SrvAccountLogic> logic;
    int idle = 0, loaded = 0, saved = 0;
};

// A switch counts as on for the number 1 or the text "1"; the boolean true is read as off. A reply
// without "rc" counts as success, and a password that is not a text, such as 7 or null, is read as
// empty.
TEST_F(SrvAccountLogicTest, RepliesAreReadByTheFrameRulesAndSavedWithAllTenMembers) {
    const struct Case {
        const char* what;
        std::string reply;
        bool ok;
        bool on, wkOn, msOn;
        std::string wkPsw, msPsw;
    } cases[] = {
        {"log not shared", R"({"rc":0,"s":1,"sw":0,"sm":1,"swp":"","smp":"m1","em":"a@b.example"})",
         true, true, false, true, "", "m1"},
        {"no measurements password", R"({"s":1,"sw":1,"sm":1,"swp":"w1","em":"a@b.example"})", true,
         true, true, true, "w1", ""},
        {"switches as texts", R"({"rc":"0","s":"1","sw":"1","sm":"0","swp":"w1","smp":7})", true,
         true, true, false, "w1", ""},
        {"switches as booleans", R"({"rc":0,"s":true,"sw":true,"sm":null,"swp":null})", true, false,
         false, false, "", ""},
        {"no object", R"([1,2,3])", false, false, false, false, "", ""},
        {"refused", R"({"rc":1,"em":"Wrong login or password"})", false, false, false, false, "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new logic, or switches read in the case before could hide a wrong
        // result. The new one has none of the fixture's callbacks, so the counters stand still in
        // this test.
        logic = std::make_unique<SrvAccountLogic>(ctx->context());
        server.answer("freeac", PeerReply{.body = c.reply});
        load();
        const auto call = server.lastCall("freeac");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->object, (nlohmann::json{{"lgn", "anna"}, {"psw", "pw-1"}}));
        // A reply that is no object and a reply with rc 1 end alike: the details stay hidden and
        // all switches and passwords keep their empty values.
        EXPECT_EQ(logic->detailsHidden(), !c.ok);
        const auto& sharing = logic->sharing();
        EXPECT_EQ(sharing.on, c.on);
        EXPECT_EQ(sharing.wkOn, c.wkOn);
        EXPECT_EQ(sharing.msOn, c.msOn);
        EXPECT_EQ(sharing.wkPsw, c.wkPsw);
        EXPECT_EQ(sharing.msPsw, c.msPsw);
        // Segment 1 is the log, so detail() must mirror wkOn and wkPsw; segment 2 stands for the
        // measurements.
        logic->setSegment(1);
        EXPECT_EQ(logic->detail().on, c.wkOn);
        EXPECT_EQ(logic->detail().password, c.wkPsw);
        const auto object = logic->saveObject({"anna2", "pw-2", "n@b.example"});
        // The save object is complete even after a refused load: ten members, with empty texts
        // where nothing is known.
        EXPECT_EQ(object.size(), 10u);
        // A password goes out only while its switch is on.
        EXPECT_EQ(object["smp"], c.msOn ? c.msPsw : "");
        // The reply may carry numbers, but each member sent back must be a text.
        for (const auto& [name, value] : object.items()) EXPECT_TRUE(value.is_string()) << name;
    }
}

TEST_F(SrvAccountLogicTest, ALogNoLongerSharedLosesItsPasswordInTheSave) {
    // No answer is scripted here: the peer replies from this account and applies the save to it,
    // which the end of the test reads back.
    server.addAccount("anna", Account{.password = "pw-1",
                                      .email = "anna@mail.example",
                                      .shared = 1,
                                      .sharesLog = 1,
                                      .sharesMeasurements = 1,
                                      .logPassword = "log-pw",
                                      .measurementsPassword = "ms-pw"});
    load();
    logic->setEditing(true);
    logic->setSegment(1);
    logic->setDetailOn(false);
    // Switching a part off clears its password in the logic at once, not only when the save object
    // is built.
    EXPECT_EQ(logic->sharing().wkPsw, "");
    logic->setSegment(2);
    logic->setDetailPassword("ms-new");
    // Segment 0 has no password of its own, so the text set here must turn up in neither "swp" nor
    // "smp" below.
    logic->setSegment(0);
    logic->setDetailPassword("ignored");
    const auto result = logic->save({"anna", "pw-1", "anna@mail.example"});
    EXPECT_TRUE(result.sent);
    settle();
    const auto call = server.lastCall("freeacset");
    ASSERT_TRUE(call);
    // The old login goes in "lgn" and "psw", the new one in "nlgn" and "npsw", even when nothing
    // changed. Comparing the whole object also catches a member too many.
    EXPECT_EQ(call->object, (nlohmann::json{{"lgn", "anna"},
                                            {"psw", "pw-1"},
                                            {"nlgn", "anna"},
                                            {"npsw", "pw-1"},
                                            {"em", "anna@mail.example"},
                                            {"s", "1"},
                                            {"sw", "0"},
                                            {"sm", "1"},
                                            {"swp", ""},
                                            {"smp", "ms-new"}}));
    const auto kept = server.account("anna");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->sharesLog, 0);
    EXPECT_EQ(kept->logPassword, "");
    EXPECT_EQ(kept->measurementsPassword, "ms-new");
}

TEST_F(SrvAccountLogicTest, ANewLoginIsStoredOnlyOnceTheServerTookIt) {
    server.addAccount("anna", Account{.password = "pw-1", .email = "anna@mail.example"});
    // This account exists only so that a change of login to "ben" meets a name already taken.
    server.addAccount("ben", Account{.password = "x"});
    load();
    logic->setEditing(true);
    // Input that fails a check sends nothing.
    const struct {
        SrvAccountLogic::Fields fields;
        // True means the field passed its check. Each row breaks one field, and the other two must
        // still be reported as passed, so one failure does not stop the remaining checks.
        std::optional<bool> login, password, email;
    } bad[] = {
        {{"", "pw-1", "anna@mail.example"}, false, true, true},
        {{"anna", "p w", "anna@mail.example"}, true, false, true},
        {{"anna", "pw-1", "a@b.c"}, true, true, false},
    };
    for (const auto& c : bad) {
        const auto result = logic->save(c.fields);
        EXPECT_FALSE(result.sent);
        EXPECT_EQ(result.login, c.login);
        EXPECT_EQ(result.password, c.password);
        EXPECT_EQ(result.email, c.email);
    }
    EXPECT_FALSE(server.lastCall("freeacset"));

    // A login taken by another account is refused: nothing is stored and editing goes on.
    EXPECT_TRUE(logic->save({"ben", "pw-2", "b@mail.example"}).sent);
    // "sent" only says that the request went out; the refusal arrives while this waits.
    settle();
    EXPECT_EQ(shownError(), "This login is taken");
    EXPECT_TRUE(logic->editing());
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(stored().login(), "anna");
    EXPECT_EQ(stored().password(), "pw-1");

    // The refusal left edit mode on and the old login in place, so a second save needs no new
    // load.
    EXPECT_TRUE(logic->save({"anna2", "pw-2", "new@mail.example"}).sent);
    settle();
    EXPECT_FALSE(logic->editing());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(stored().login(), "anna2");
    EXPECT_EQ(stored().password(), "pw-2");
    EXPECT_EQ(stored().email(), "new@mail.example");
    // The new password can be read through KVServerLogin, yet the user file must hold no property
    // of this name.
    EXPECT_EQ(ctx->model().dbPropRead("srvpsw"), std::nullopt);
    EXPECT_TRUE(server.account("anna2"));
}

TEST_F(SrvAccountLogicTest, WhichViewsShowInEachState) {
    using State = SrvAccountLogic::ViewState;
    // The account's rows as they read out of edit mode, and as they are edited.
    const std::set<std::string> read = {"vDark1",       "vLight1",    "lblLogin",    "edtLogin",
                                        "lblPsw",       "edtPsw",     "btnPswHide",  "lblEmail",
                                        "edtEmail",     "vDark2",     "vLight2",     "lblShare",
                                        "btnShareInfo", "lblShareOn", "lblShareInfo"};
    std::set<std::string> edited = read;
    edited.erase("lblShareOn");
    edited.insert({"lblLoginFormat", "lblPswFormat", "swShare"});
    // Takes the base set by value, so the rows shared by several cases stay unchanged.
    const auto with = [](std::set<std::string> base, std::initializer_list<const char*> more) {
        for (const char* name : more) base.insert(name);
        return base;
    };
    const struct Case {
        const char* what;
        // Filled by position: details hidden, editing, sharing on, the chosen part on, the
        // segment, and whether that part's password is empty.
        State state;
        // The views shown (every other view of both groups is hidden).
        std::set<std::string> shown;
        bool emailEnabled;
    } cases[] = {
        {"not loaded", {true, false, true, true, 1, false}, {}, true},
        {"sharing off", {false, false, false, true, 1, false}, read, false},
        {"log shared with a password",
         {false, false, true, true, 1, false},
         with(read, {"btnEmail", "sgmShare", "lblShareDetail", "lblShareDetailOn",
                     "lblShareDetailPsw", "edtShareDetailPsw", "btnShareDetailPswHide"}),
         true},
        {"log shared without a password",
         {false, false, true, true, 1, true},
         with(read, {"btnEmail", "sgmShare", "lblShareDetail", "lblShareDetailOn"}),
         true},
        {"editing the log",
         {false, true, true, true, 1, true},
         with(edited, {"sgmShare", "lblShareDetail", "swShareDetail", "lblShareDetailPsw",
                       "edtShareDetailPsw", "btnShareDetailPswHide"}),
         true},
        {"editing a log not shared",
         {false, true, true, false, 2, true},
         with(edited, {"sgmShare", "lblShareDetail", "swShareDetail"}),
         true},
        {"editing the part always shared",
         {false, true, true, true, 0, true},
         with(edited, {"sgmShare", "lblShareDetail", "lblShareDetailOn"}),
         true},
        {"editing with sharing off", {false, true, false, true, 1, true}, edited, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto v = SrvAccountLogic::visibility(c.state, false);
        std::set<std::string> shown;
        // Collecting the views that are not hidden makes an unexpected view fail the comparison as
        // well as a missing one.
        for (const auto& [name, hidden] : v.hidden)
            if (!hidden) shown.insert(name);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(v.emailEnabled, c.emailEnabled);
        EXPECT_EQ(v.fieldsEditable, c.state.editing);
        EXPECT_EQ(v.anchorIsSwitch, c.state.editing);
        // Each view of both groups needs an entry of its own; one left out would make the count
        // too small.
        EXPECT_EQ(v.hidden.size(),
                  SrvAccountLogic::headerViews().size() + SrvAccountLogic::sharingViews().size());
        // The invitation is never offered while editing.
        if (c.state.editing) EXPECT_EQ(shown.count("btnEmail"), 0u);
    }
}

TEST_F(SrvAccountLogicTest, TheNewAccountConfirmationShowsOnceBeforeTheDetails) {
    ctx->serverState.needMsgSrvAccOK = true;
    // The first call takes the flag out of the shared server state and remembers it in this logic,
    // which is why the flag is already cleared on the next line.
    EXPECT_TRUE(logic->enableControls(true).newAccountShown);
    EXPECT_FALSE(ctx->serverState.needMsgSrvAccOK);
    // A layout later the screen still shows it; another account screen does not.
    EXPECT_TRUE(logic->enableControls(true).newAccountShown);
    EXPECT_FALSE(SrvAccountLogic(ctx->context()).enableControls(true).newAccountShown);
    // Once the details are visible they win, even if the confirmation is still pending.
    EXPECT_FALSE(SrvAccountLogic::visibility({.detailsHidden = false}, true).newAccountShown);
}

TEST_F(SrvAccountLogicTest, TheInvitationsChoicesAreKeptOnlyWhenItWasSent) {
    EXPECT_TRUE(logic->invitation().tellWkPsw);
    EXPECT_TRUE(logic->invitation().tellMsPsw);
    // The first argument is the result of the invitation screen: 1 discards the choices, 0 keeps
    // them. The second call passes two different values, so swapped flags would be noticed.
    logic->invitationClosed(1, false, false);
    EXPECT_TRUE(logic->invitation().tellWkPsw);
    logic->invitationClosed(0, false, true);
    EXPECT_FALSE(logic->invitation().tellWkPsw);
    EXPECT_TRUE(logic->invitation().tellMsPsw);
}

TEST_F(SrvAccountLogicTest, LoggingOutTurnsAutomaticSignInOffAndKeepsTheLogin) {
    ctx->prefs.srvAutoLogin = true;
    logic->logOut();
    EXPECT_FALSE(ctx->prefs.srvAutoLogin);
    EXPECT_TRUE(ctx->called("prefsSave"));
    // Logging out changes the preference only; login and password stay stored.
    EXPECT_EQ(stored().login(), "anna");
    EXPECT_EQ(stored().password(), "pw-1");
}

}  // namespace
}  // namespace kvtest
