#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "tests/myapp/MyAppDisplayTest.h"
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
    const auto& user = *app->userInfosRef()[app->prefsRef().fileId];
    EXPECT_EQ(user.age, 34);
    EXPECT_EQ(user.gender, 1);
}

// On the phone the rows go up above the keyboard while a field is edited, and come back down
// when the keyboard goes: hidden from its panel or by the return key.
TEST_F(UserBasicStatsDisplayTest, TheRowsComeBackDownWhenTheKeyboardGoes) {
    ASSERT_NE(openTodaysLog(weightsExercise()), nullptr);
    const auto ageTop = [this] { return shown(client->tree(), "edtAge").at(0).y; };
    const double resting = ageTop();
    for (const std::string way : {"endEditing", "return"}) {
        typeInto("edtAge", 0, "34");
        EXPECT_EQ(ageTop(), resting - 140);
        json hide = {{"type", way}};
        if (way == "return") hide["view"] = (*shown(client->tree(), "edtAge").at(0).node)["id"];
        post(hide);
        EXPECT_EQ(ageTop(), resting) << way;
    }
}

}  // namespace
