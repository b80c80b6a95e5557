/*
 * Opens today's log on an exercise whose sets hold a time, picks 2 min 30 s in the first set's
 * picker, then checks the field's text and, after OK, the exlogset row. The fixture finds the
 * exercise and looks up display nodes by kind and title. Each tree is a snapshot, so it is fetched
 * again after the picks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Platform/foundation/Bundle.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class ExLogRowTimeDisplayTest : public MyAppDisplayTest {
  protected:
    // A built-in exercise logged by sets whose sets hold a time in hours, minutes and seconds.
    std::shared_ptr<Exercise> timedExercise() {
        // Ids that give no exercise are skipped, as are those of another type or with a nonzero
        // getTmType(). The scratch move's actLogVals is read only after collectActLogVals().
        for (int idn = 1; idn < 500; ++idn) {
            auto ex = app->kv()->exercises().exByIdn(idn, true);
            if (!ex || (ex->getExType() != 2 && ex->getExType() != 5) || ex->getTmType() != 0)
                continue;
            WMove m(0, 0, ex);
            m.collectActLogVals();
            if (m.actLogVals & 32) return ex;
        }
        // Null ends the test at its first assertion, before a log is opened.
        return nullptr;
    }
    // The shown view of that kind and title, or null.
    static const json* shownTitled(const json& tree, const std::string& kind,
                                   const std::string& title) {
        // The result points into the caller's tree, which must outlive it.
        return DisplayClient::find(tree["root"], [&](const json& n) {
            return n.value("kind", "") == kind && n.value("title", "") == title &&
                   !n.value("hidden", false);
        });
    }
};

TEST_F(ExLogRowTimeDisplayTest, ATimePickedInASetRowReachesTheLog) {
    auto ex = timedExercise();
    ASSERT_TRUE(ex);
    auto* log = openTodaysLog(ex);
    ASSERT_NE(log, nullptr);
    const std::string key = std::to_string(log->session().dtPerformed());

    // The first set's time opens the picker (no keyboard): 0 h 2 min 30 s, then OK.
    tapNamed("edtTime", 0);
    const json tree = client->tree();
    const json* picker = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("kind", "") == "picker" && !n.value("hidden", false);
    });
    ASSERT_TRUE(picker) << tree.dump(1);
    // Component 0, the hours, is left alone, so the expected 0:02:30 also relies on the picker
    // opening at zero hours.
    for (auto [component, row] : {std::pair{1, 2}, std::pair{2, 30}})
        post({{"type", "pick"}, {"view", (*picker)["id"]}, {"component", component}, {"row", row}});
    const json picked = client->tree();
    const auto fields = shown(picked, "edtTime");
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0].node->value("text", ""), "0:02:30");
    const json* ok = shownTitled(picked, "button", fnd::Bundle::main().localizedString("OK"));
    ASSERT_TRUE(ok) << picked.dump(1);
    post({{"type", "tap"}, {"view", (*ok)["id"]}});

    // 2 * 60 + 30 = 150 seconds, read back as the text of a real number.
    EXPECT_EQ(rows("SELECT tm FROM exlogset WHERE dt = " + key + " AND movenum = 1 AND setnum = 1"),
              (std::vector<std::vector<std::string>>{{"150.0"}}));
}

}  // namespace
