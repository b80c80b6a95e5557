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
        {"reason text", {"d", 500, {}, {}, "Server down", {}}, "500 Server down"},
        {"both",
         {"d", 103, "uaErOp_SaveWorkout", "uaEr_103", {}, {}},
         description + "\n103 " + fnd::localized("uaEr_103")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KVServiceAlerts::uaSaved(c.error).message, head + c.lines);
        const auto failed = KVServiceAlerts::uaFailed(c.error);
        EXPECT_EQ(failed.title, "Error");
        EXPECT_EQ(failed.message, c.lines);
    }
    EXPECT_EQ(KVServiceAlerts::uaFailed(KVServiceError{}).message, "");
}

}  // namespace
