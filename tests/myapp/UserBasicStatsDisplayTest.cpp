#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// A new user's file: no age, gender, body weight or height yet.
class UserBasicStatsDisplayTest : public MyAppDisplayTest {
  protected:
    UserBasicStatsDisplayTest() { completeProfile = false; }
};

TEST_F(UserBasicStatsDisplayTest, ANewUsersFirstLogAsksForThemAndStoresWhatIsTyped) {
    auto* log = openTodaysLog(weightsExercise());
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(
        dynamic_cast<UserBasicStatsController*>(app->navController()->presentedViewController()));
    // Not to be cancelled: only OK, and that only once everything is given.
    EXPECT_TRUE(shown(client->tree(), "btnCancel").empty());

    tapSegment("sgmGender", 1, 2);
    tapSegment("sgmWgtUnit", 1, 2);
    typeInto("edtAge", 0, "34");
    typeInto("edtWgt", 0, "70.5");
    typeInto("edtHeightM", 0, "1");
    typeInto("edtHeightCm", 0, "80");
    tapNamed("btnSave");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    EXPECT_FALSE(log->basicStats().isWaiting());

    EXPECT_EQ(
        rows("SELECT idn, val, units FROM msr WHERE idn IN (0, 15) ORDER BY idn, dt"),
        (std::vector<std::vector<std::string>>{
            {"0", "70.5", "1"}, {"0", "70.5", "1"}, {"15", "180.0", "1"}, {"15", "180.0", "1"}}));
    EXPECT_EQ(rows("SELECT val FROM msr WHERE idn = 1001"),
              (std::vector<std::vector<std::string>>{{"1.0"}}));
    const auto& user = *app->prefs().userInfos[app->prefsRef().fileId];
    EXPECT_EQ(user.age, 34);
    EXPECT_EQ(user.gender, 1);
}

// On each phone, while a height is typed, a refused one and then a good one, the field and the
// prompt naming the refused value's range lie whole between the title bar and the keyboard;
// the rows come back when the keyboard goes: hidden from its panel or by the return key.
struct TypingCase {
    const char* device;
    const char* language;
};

class UserBasicStatsTypingDisplayTest : public UserBasicStatsDisplayTest,
                                        public ::testing::WithParamInterface<TypingCase> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::find(GetParam().device)->make());
        UserBasicStatsDisplayTest::SetUp();
    }
    // Whether the shown view of that name lies whole below the title bar and above the
    // keyboard.
    ::testing::AssertionResult inSight(const std::string& name) {
        const json tree = client->tree();
        const auto found = shown(tree, name);
        if (found.size() != 1) return ::testing::AssertionFailure() << name << " not shown";
        const auto bar = shown(tree, "vTtlBgnd").at(0);
        const double keyboardTop = tree["keyboard"]["frame"][1].get<double>();
        const auto& v = found[0];
        if (v.y >= bar.y + bar.height && v.y + v.height <= keyboardTop)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << name << " at " << v.y << ".." << v.y + v.height << ", in sight "
               << bar.y + bar.height << ".." << keyboardTop;
    }

    MeasuredInLanguage language{GetParam().language};
};

TEST_P(UserBasicStatsTypingDisplayTest, TheFieldAndTheRangeStayInSightAndTheRowsComeBack) {
    ASSERT_NE(openTodaysLog(weightsExercise()), nullptr);
    const auto top = [this](const std::string& name) {
        return shown(client->tree(), name).at(0).y;
    };
    const double ageTop = top("edtAge"), promptTop = top("lblPrompt");
    const std::string asked = (*shown(client->tree(), "lblPrompt").at(0).node)["text"];
    tapSegment("sgmWgtUnit", 0, 2);
    for (const std::string way : {"endEditing", "return"}) {
        SCOPED_TRACE(way);
        typeInto("edtHeightM", 0, "5");
        typeInto("edtHeightCm", 0, "80");
        EXPECT_TRUE(inSight("edtHeightCm"));
        EXPECT_TRUE(inSight("lblPrompt"));
        EXPECT_NE((*shown(client->tree(), "lblPrompt").at(0).node)["text"], asked);
        typeInto("edtHeightCm", 0, "9");
        EXPECT_TRUE(inSight("edtHeightCm"));
        EXPECT_TRUE(inSight("lblPrompt"));
        json hide = {{"type", way}};
        if (way == "return")
            hide["view"] = (*shown(client->tree(), "edtHeightCm").at(0).node)["id"];
        post(hide);
        EXPECT_EQ(top("edtAge"), ageTop);
        EXPECT_EQ(top("lblPrompt"), promptTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, UserBasicStatsTypingDisplayTest,
                         ::testing::Values(TypingCase{"phone-375x667", "en"},
                                           TypingCase{"phone-320x480", "en"},
                                           TypingCase{"phone-320x480", "de"}));

}  // namespace
