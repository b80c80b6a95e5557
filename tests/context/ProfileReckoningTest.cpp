#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/LoggedRuns.h"
#include "tests/support/screens/TestScreenContext.h"

namespace profilereckoning {

constexpr int kBirthday = 1000;

// Runs logged three days ago, yesterday and today by a man of 30, 80 kg and 180 cm (the file's
// complete profile), then the profile changed: after each change the stored figures of every
// session are the reckoning with the profile as it now is, and a change the reckoning does not
// read (the age, once a birthday is stored) leaves them as they were.
TEST(ProfileReckoning, AChangeOfTheProfileReckonsTheSessionsItReaches) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    KVModel& kv = ctx.model();
    const fnd::AbsTime today = kv.tdDate();
    const int daysBack[] = {3, 1, 0};
    ASSERT_TRUE(kvtest::LoggedRuns::store(kv, {3, 1, 0}));
    const auto kcal = [&](int back) { return kvtest::LoggedRuns::storedKcal(kv, back); };
    ASSERT_GT(kcal(3), 0);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool reaches;  // whether the sessions' figures change
    };
    const Step steps[] = {
        {"female", [&] { ctx.setProfileGender(1); }, true},
        {"50 years, no birthday stored", [&] { ctx.setProfileAge(50); }, true},
        {"a birthday stored",
         [&] {
             auto birthday = Msr::msrWithIdn(kBirthday);
             birthday->date = 1.0;
             birthday->val = WsUtils::birthdayFromAge(40, today);
             birthday->units = 1;
             kv.measurements().msrSave(*birthday);
         },
         true},
        {"20 years beside the birthday", [&] { ctx.setProfileAge(20); }, false},
        {"male again", [&] { ctx.setProfileGender(0); }, true},
    };
    for (const Step& step : steps) {
        std::map<int, double> before;
        for (int back : daysBack) before[back] = kcal(back);
        step.change();
        EXPECT_EQ(kvtest::LogInvariants::broken(kv), std::vector<std::string>{}) << step.what;
        for (int back : daysBack)
            if (step.reaches)
                EXPECT_NE(kcal(back), before[back]) << step.what << ", " << back;
            else
                EXPECT_EQ(kcal(back), before[back]) << step.what << ", " << back;
    }
}

}  // namespace profilereckoning
