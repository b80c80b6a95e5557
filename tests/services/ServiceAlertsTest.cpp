#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/services/KVServiceAlerts.h"
#include "Platform/foundation/Bundle.h"

namespace {

class ServiceAlerts : public ::testing::Test {
  protected:
    ServiceAlerts() {
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::Bundle::main().setLanguage("en");
    }
};

TEST_F(ServiceAlerts, TitleAndMessageByOutcome) {
    const KVServiceError plain{"UnderArmourErrorDomain", 500, {}, {}, {}, {}};
    KVServiceError some = plain;
    some.success = "yes";
    struct Case {
        const char* name;
        KVServiceAlerts::Texts texts;
        const char* title;
        const char* messageKey;
    };
    const std::vector<Case> cases = {
        {"rk all", KVServiceAlerts::rkSaved(true, std::nullopt), "Success", "rkSavedAll"},
        {"rk some", KVServiceAlerts::rkSaved(true, plain), "Finished", "rkSavedSome"},
        {"rk none", KVServiceAlerts::rkSaved(false, std::nullopt), "Error", "rkNotSaved"},
        {"ua all", KVServiceAlerts::uaSaved(std::nullopt), "Success", "uaSavedAll"},
        {"ua some", KVServiceAlerts::uaSaved(some), "Finished", "uaSavedSome"},
        {"ua none", KVServiceAlerts::uaSaved(plain), "Error", "uaNotSaved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.texts.title, fnd::localized(c.title));
        EXPECT_EQ(c.texts.message, fnd::localized(c.messageKey) + "\n\n");
    }
}

// What failed and why, in words; the raw reply a failure brought is not shown.
TEST_F(ServiceAlerts, ErrorLinesFollowTheMessage) {
    const std::string head = fnd::localized("uaNotSaved") + "\n\n";
    const std::string description = fnd::localized("uaErOp_SaveWorkout");
    struct Case {
        const char* name;
        KVServiceError error;
        std::string lines;
    };
    const std::vector<Case> cases = {
        {"description only", {"d", 500, "uaErOp_SaveWorkout", {}, {}, {}}, description + "\n"},
        {"raw reply only", {"d", 500, {}, {}, "<html>Server down</html>", {}}, ""},
        {"both",
         {"d", 500, "uaErOp_SaveWorkout", "svcErFault", "<html>Server down</html>", {}},
         description + "\n" + fnd::localized("svcErFault")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KVServiceAlerts::uaSaved(c.error).message, head + c.lines);
        const auto failed = KVServiceAlerts::uaFailed(c.error);
        EXPECT_EQ(failed.title, "Error");
        EXPECT_EQ(failed.message, c.lines);
        EXPECT_FALSE(failed.reconnect);
    }
    EXPECT_EQ(KVServiceAlerts::uaFailed(KVServiceError{}).message, "");
}

// A RunKeeper import that failed says so, not that an export did; a refused sign-in offers to
// connect again.
TEST_F(ServiceAlerts, AFailedImportSaysWhatFailedAndARevokedSignInOffersToConnect) {
    const KVServiceError revoked{
        "RunKeeperErrorDomain",          401, "rkErOp_ListCardio", "svcErSignIn",
        R"({"reason":"Invalid token"})", {}};
    const auto texts = KVServiceAlerts::rkNotImported(revoked);
    EXPECT_EQ(texts.title, fnd::localized("Error"));
    EXPECT_EQ(texts.message, fnd::localized("rkNotImported") + "\n\n" +
                                 fnd::localized("rkErOp_ListCardio") + "\n" +
                                 fnd::localized("svcErSignIn"));
    EXPECT_TRUE(texts.reconnect);
    EXPECT_TRUE(KVServiceAlerts::uaFailed(revoked).reconnect);
    KVServiceError unreachable = revoked;
    unreachable.domain = KVServiceError::kTransportDomain;
    unreachable.reasonKey = "svcErUnreachable";
    EXPECT_FALSE(KVServiceAlerts::rkNotImported(unreachable).reconnect);
}

}  // namespace
