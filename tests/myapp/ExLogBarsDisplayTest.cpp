#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/MessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/support/screens/LogInvariants.h"

using nlohmann::json;

namespace {

const json* cellWithText(const json& tree, const std::string& text) {
    return DisplayClient::find(tree["root"], [&](const json& n) {
        return n.value("type", "") == "TableViewCell" &&
               DisplayClient::find(n, [&](const json& c) { return c.value("text", "") == text; });
    });
}

class ExLogBarsDisplayTest : public MyAppDisplayTest {
  protected:
    // Logs the exercise four days ago, opens today's log with a first set typed and, through
    // the move settings, the actual maximum's dialog; the log, or null when a step failed.
    ExLogMoveController* openActualMaximum(const std::shared_ptr<Exercise>& ex) {
        const double today = fnd::Calendar::current().startOfDay(loop.now());
        ELDay earlier;
        earlier.setDateTimeForDate(today - 86400 * 4, 1);
        earlier.moves.emplace();
        auto old = std::make_shared<WMove>(earlier.date, 1, ex);
        old->sets = WMove::SetList{std::make_shared<WSet>()};
        old->sets->front()->weight = 80;
        old->sets->front()->reps = 3;
        earlier.moves->push_back(old);
        earlier.setDate(earlier.date);
        kvtest::LogInvariants::sumSets(earlier);
        if (!app->kv()->log().exlogELDayReplace(earlier)) return nullptr;

        auto* log = openTodaysLog(ex);
        if (log == nullptr) return nullptr;
        typeInto("edtWeight", 0, "100");
        typeInto("edtReps", 0, "1");
        post({{"type", "endEditing"}});

        tapNamed("btnSettings");
        const json tree = client->tree();
        const json* row = cellWithText(tree, fnd::localized("ex1RMActual"));
        if (row == nullptr) return nullptr;
        post({{"type", "tap"}, {"view", (*row)["id"]}});
        // Presented on a phone, in a popover on a tablet.
        return shown(client->tree(), "edtValue").empty() ? nullptr : log;
    }
};

// The move settings, opened by the name bar's gear, lead to the actual maximum of the day: typed
// there, it is stored with the logged move.
TEST_F(ExLogBarsDisplayTest, AnActualMaximumIsEnteredFromTheMoveSettings) {
    const auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    auto* log = openActualMaximum(ex);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(dynamic_cast<ORMActController*>(app->navController()->presentedViewController()));
    const std::string key = std::to_string(log->session().dtPerformed());
    typeInto("edtValue", 0, "110");
    post({{"type", "endEditing"}});
    tapNamed("btnSave");
    EXPECT_FALSE(app->navController()->presentedViewController());

    const auto stored = rows("SELECT ormact FROM exlog WHERE dt = " + key + " AND movenum = 1");
    ASSERT_EQ(stored.size(), 1u);
    const double kg = log->session().wmove()->wgtunit == 0 ? 110 * 0.45359237 : 110;
    EXPECT_NEAR(std::atof(stored[0][0].c_str()), kg, 1e-5);
}

struct ActualMaximumLook {
    ui::DeviceProfile (*device)();
    const char* language;
};

class ActualMaximumLookTest : public ExLogBarsDisplayTest,
                              public ::testing::WithParamInterface<ActualMaximumLook> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(GetParam().device());
        ExLogBarsDisplayTest::SetUp();
    }

    MeasuredInLanguage language{GetParam().language};
};

// The hint names a long exercise in three lines and the value's title, one long word in German,
// keeps it whole (the fixture's layout check finds a cut hint and a broken word).
TEST_P(ActualMaximumLookTest, TheHintAndTheTitlesReadWhole) {
    const auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    ex->name = "Bankdrücken mit der Langhantel auf der Schrägbank";
    ASSERT_NE(openActualMaximum(ex), nullptr);
    checkLayout();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ActualMaximumLookTest,
    ::testing::Values(ActualMaximumLook{ui::DeviceProfile::tablet768x1024, "de"},
                      ActualMaximumLook{ui::DeviceProfile::phone320x480, "de"}));

class ExLogMoveSettingsGermanTabletTest : public MyAppDisplayTest {
  protected:
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
        MyAppDisplayTest::SetUp();
    }

    MeasuredInLanguage language{"de"};
};

// The titles of the maximum's rows read whole in German (the fixture's layout check finds a cut
// title).
TEST_F(ExLogMoveSettingsGermanTabletTest, TheMaximumsRowTitlesAreWhole) {
    const auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    ASSERT_TRUE(openTodaysLog(ex));
    tapNamed("btnSettings");
    checkLayout();
    EXPECT_TRUE(cellWithText(client->tree(), fnd::localized("ex1RMActual")));
}

// In a workout the information button shows the exercise's details over the log, and the
// workout's time its day page.
TEST_F(ExLogBarsDisplayTest, TheNavigationButtonsOpenTheDetailsAndTheDaysPage) {
    const auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    ASSERT_TRUE(openTodaysLog(ex));

    tapNamed("btnInfo");
    auto* details =
        dynamic_cast<ExDetailsController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->logic().exercise()->idn, ex->idn);
    app->dismissPresentedViewController(*details, false, nullptr);
    loop.advance(0.5);

    typeInto("edtWeight", 0, "60");
    typeInto("edtReps", 0, "8");
    post({{"type", "endEditing"}});
    tapNamed("btnWkTtl");
    auto* page = dynamic_cast<MessageController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(page);
    // The day's page: the typed set under the exercise's link, the workout time and the switch
    // to the other detail level.
    const std::string html = page->msgHtml.value_or("");
    EXPECT_NE(html.find("<a href=end:mv:0:" + std::to_string(ex->idn) + ">"), std::string::npos)
        << html;
    EXPECT_NE(html.find(">60</td>"), std::string::npos);
    EXPECT_NE(html.find("× 8"), std::string::npos);
    EXPECT_NE(html.find("href='reload:wktm:'"), std::string::npos);
    EXPECT_NE(html.find("href='reload:dtllvl:"), std::string::npos);

    // Its link to more detail redraws it in place with the rest column.
    const bool more = app->prefsRef().wkHistDayMore;
    const json tree = client->tree();
    const auto webs = shown(tree, "webView");
    ASSERT_FALSE(webs.empty()) << tree.dump(1);
    post({{"type", "link"},
          {"view", (*webs[0].node)["id"]},
          {"url", more ? "reload:dtllvl:1" : "reload:dtllvl:2"}});
    loop.advance(0.5);
    EXPECT_EQ(app->prefsRef().wkHistDayMore, !more);
    EXPECT_EQ(page->msgHtml.value_or("").find(">Rest</td>") != std::string::npos, !more);
}

}  // namespace
