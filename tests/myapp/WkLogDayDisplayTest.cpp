/*
 * Walks from the history button over the log list to a session's page, and from there to its
 * links, action menu, editor and totals table. Sessions are stored before the button is tapped,
 * because the list is opened from what the file holds. Taps and links go in through the display,
 * and the results are read back from the client's tree, the controller stack and the stored log.
 * The fixture's clock picks the month, and the sessions are logged on its first day.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/LogDay.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/HistorySelection.h"
#include "Classes/history/WkLogDayController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/history/WkTimeDatesController.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/myapp/DeviceDisplayTest.h"

using nlohmann::json;

namespace {

// A session of this month opened from the workout log list.
class WkLogDayDisplayTest : public DeviceDisplayTest {
  protected:
    void snapshot(const std::string& state) { DeviceDisplayTest::snapshot("WkLogDayApp", state); }
    // A session on the first of this month; its key, 0 when it was not stored.
    double logOnTheFirst(int session, int types, const std::string& title) {
        const auto now = fnd::Calendar::current().components(clock.now());
        return kvtest::WkLogTestLog(*app->kv())
            .log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), session, types, title);
    }
    // Returns a copy, so a result kept in a variable goes stale after the next post and has to be
    // fetched again. With no web view shown it is a null value, which is why callers check
    // is_object() before reading "html".
    json webNode() {
        // Kept in a local because the nodes found below point into this tree.
        const json tree = client->tree();
        const auto nodes = shown(tree, "webView");
        return nodes.empty() ? json() : *nodes[0].node;
    }
};

// Covers the page's detail link and its action menu. The link has to change the page, keep the
// scroll position and store the choice in the preferences.
TEST_P(WkLogDayDisplayTest, ADayRowOpensItsPageWhoseLinksWork) {
    kvtest::WkLogTestLog log(*app->kv());
    const auto now = fnd::Calendar::current().components(clock.now());
    ASSERT_TRUE(log.log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), 1,
                        kvtest::WkLogTestLog::kBoth, "Leg day"));
    tapNamed("btnWkHist");
    tapNamed("cellDay");
    auto* day = dynamic_cast<WkLogDayController*>(app->navController()->topViewController());
    ASSERT_NE(day, nullptr);
    json web = webNode();
    ASSERT_TRUE(web.is_object());
    EXPECT_NE(web["html"].get<std::string>().find("Leg day"), std::string::npos);
    snapshot("page");

    // The browser scrolled the page before the link was tapped: the new page comes back there.
    post({{"type", "link"}, {"view", web["id"]}, {"url", "reload:dtllvl:2"}, {"scrollY", 240}});
    // The copy taken before the link still holds the old html, so the page is read again.
    web = webNode();
    EXPECT_NE(web["html"].get<std::string>().find(fnd::localized("less___")), std::string::npos);
    EXPECT_EQ(web["scrollY"].get<double>(), 240);
    EXPECT_TRUE(app->prefsRef().wkHistDayMore);
    snapshot("more");

    // The action menu and the editor's button.
    tapNamed("btnActions");
    const json tree = client->tree();
    // The sheet points into tree, so tree has to stay alive while the actions are counted.
    const json* sheet = shownAlert(tree);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ((*sheet)["alert"]["actions"].size(), tablet() ? 3u : 4u);
    snapshot("menu");
    post({{"type", "answer"}, {"title", fnd::localized("wkLogDoEmail")}});
    // Choosing an action closes the sheet, and the mail form is then recognised by its address
    // field.
    EXPECT_EQ(shownAlert(client->tree()), nullptr);
    EXPECT_FALSE(shown(client->tree(), "txtEmail").empty());
}

// Joins two separate stores: the session's start and end come from the log, the readings from the
// recorder's database. The page has to match them by time and draw the picture inside a link that
// carries the same range.
TEST_P(WkLogDayDisplayTest, TheDayPageShowsTheHeartRateRecordedDuringTheSession) {
    kvtest::WkLogTestLog log(*app->kv());
    const auto now = fnd::Calendar::current().components(clock.now());
    const double key = log.log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), 1,
                               kvtest::WkLogTestLog::kBoth, "Intervals");
    ASSERT_NE(key, 0);
    // The session ran on this device from 9:00 for half an hour.
    auto session = app->kv()->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(session);
    session->devuid = app->prefsRef().deviceUid;
    session->tmStart = key + 9 * 3600;
    session->tmEnd = session->tmStart + 1800;
    session->ttltm = 1800;
    // The changed times count for the page only once they are written back, so this comes before
    // the list is opened.
    ASSERT_TRUE(app->kv()->log().exlogELDayReplace(*session));
    // A strap sent a reading every two seconds; the recorder stored them in "kvhr.db3".
    {
        KVHRRecorder strap(loop);
        strap.hrOpenDb(app->pathDbRoot(), KV_BUNDLE_DIR);
        // The rate rises by one each minute: s / 60 runs from 0 to 30, so the values go from 100
        // to 130. The remainder by 40 does not wrap in this range, and the last reading, at s =
        // 1800, gives the maximum of 130 checked below.
        for (int s = 0; s <= 1800; s += 2)
            strap.hrAddValues({HrValue(session->tmStart + s, 100 + (s / 60) % 40)});
        // The recorder lives only in this block, so its readings are saved and the database closed
        // before the page asks for them.
        strap.hrSave();
        strap.hrCloseDb();
    }

    tapNamed("btnWkHist");
    tapNamed("cellDay");
    ASSERT_NE(dynamic_cast<WkLogDayController*>(app->navController()->topViewController()),
              nullptr);
    const json web = webNode();
    ASSERT_TRUE(web.is_object());
    const std::string html = web["html"].get<std::string>();
    // The times are doubles, and the cast drops the fraction that std::to_string would otherwise
    // print as six decimals.
    const std::string link =
        "<a href='hr:" + std::to_string(static_cast<long long>(session->tmStart)) + "-" +
        std::to_string(static_cast<long long>(session->tmEnd)) + "'>";
    // Searching for paragraph, link and image as one string proves that the picture stands
    // directly inside the link.
    EXPECT_NE(html.find("<p>" + link + "<img style='max-width:100%;' src='data:image/png;base64,"),
              std::string::npos);
    EXPECT_NE(html.find("Max:</span> 130"), std::string::npos);
    snapshot("heartRate");
}

// The editor takes the page's place; a saved title shows on the new page and in the file.
TEST_P(WkLogDayDisplayTest, TheDayIsEditedAndSavedThroughTheDisplay) {
    kvtest::WkLogTestLog log(*app->kv());
    const auto now = fnd::Calendar::current().components(clock.now());
    const double key = log.log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), 1,
                               kvtest::WkLogTestLog::kBoth, "Leg day");
    ASSERT_TRUE(key);
    tapNamed("btnWkHist");
    tapNamed("cellDay");
    tapNamed("btnEditDay");
    auto* editor = dynamic_cast<WkLogDayEditController*>(app->navController()->topViewController());
    ASSERT_NE(editor, nullptr);
    // Three controllers, not four: the editor replaced the day's page instead of being pushed on
    // top of it. The same count after saving shows that the new page replaced the editor in turn.
    EXPECT_EQ(app->navController()->viewControllers().size(), 3u);
    snapshot("edit");
    typeInto("edtTitle", 0, "Heavy legs");
    post({{"type", "return"}, {"view", (*shown(client->tree(), "edtTitle")[0].node)["id"]}});
    snapshot("edit-title");
    tapNamed("btnSave");
    loop.advance(0.1);

    auto* day = dynamic_cast<WkLogDayController*>(app->navController()->topViewController());
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(app->navController()->viewControllers().size(), 3u);
    const json web = webNode();
    ASSERT_TRUE(web.is_object());
    EXPECT_NE(web["html"].get<std::string>().find("Heavy legs"), std::string::npos);
    EXPECT_EQ(app->kv()->log().exlogELDay(key, nullptr)->title, "Heavy legs");
    // The count is read as text. One row shows that the new title reached the table and was
    // written to a single session.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM wklog WHERE title='Heavy legs'").at(0).at(0), "1");
}

// The totals link of a day's page opens the table with that session's row chosen.
TEST_P(WkLogDayDisplayTest, TheTotalsLinkOpensTheTableAtThisSession) {
    ASSERT_TRUE(logOnTheFirst(1, kvtest::WkLogTestLog::kBoth, "First"));
    // Both sessions fall on the same date, so only the key tells them apart. It is kept to
    // identify the chosen row at the end.
    const double key = logOnTheFirst(2, kvtest::WkLogTestLog::kWeights, "Second");
    ASSERT_NE(key, 0);
    // With 1 the totals open as a table, which the cast to WkTimeDatesController below depends on.
    historySelection(app->historyOpeners()).lastExHistoryViewType = 1;
    tapNamed("btnWkHist");
    // Index 1 is the second day row. The check for "Second" below confirms that the right session
    // was opened before its link is followed.
    tapNamed("cellDay", 1);
    auto* day = dynamic_cast<WkLogDayController*>(app->navController()->topViewController());
    ASSERT_NE(day, nullptr);
    EXPECT_NE(webNode()["html"].get<std::string>().find("Second"), std::string::npos);
    post({{"type", "link"}, {"view", webNode()["id"]}, {"url", "reload:wktm:"}, {"scrollY", 0}});
    loop.advance(0.5);
    auto* totals = dynamic_cast<WkTimeDatesController*>(app->navController()->topViewController());
    ASSERT_NE(totals, nullptr);
    const auto selected = totals->table()->indexPathForSelectedRow();
    ASSERT_TRUE(selected);
    const LogDay* row = totals->logic().dayAt(selected->row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->date, key);
    snapshot("totals");
}

// The day editor's move log and exercise picker hide the editor under them.
TEST_P(WkLogDayDisplayTest, ScreensPresentedOverTheEditorAreOpaque) {
    ASSERT_TRUE(logOnTheFirst(1, kvtest::WkLogTestLog::kBoth, "Leg day"));
    tapNamed("btnWkHist");
    tapNamed("cellDay");
    tapNamed("btnEditDay");
    auto* editor = dynamic_cast<WkLogDayEditController*>(app->navController()->topViewController());
    ASSERT_NE(editor, nullptr);
    // Asks the navigation controller anew on each call, because the presented screen changes
    // during the test.
    auto presented = [&] { return app->navController()->presentedViewController(); };
    app->screenContext().open.exlog.presentExLogForDay(*editor, editor->logic().eldCopy(), 0, {});
    loop.advance(1);
    ASSERT_NE(presented(), nullptr);
    EXPECT_FALSE(presented()->view().backgroundColor().isClear());
    snapshot("edit-log");
    ui::ViewController* moveLog = presented();
    app->dismissPresentedViewController(*moveLog, false, {});
    loop.advance(1);
    // The move log has to be gone first, or the checks that follow could pass on it instead of on
    // the picker.
    ASSERT_EQ(presented(), nullptr);
    app->screenContext().open.exlib.addExToController(editor, 0, 2);
    loop.advance(1);
    ASSERT_NE(presented(), nullptr);
    EXPECT_NE(dynamic_cast<ui::NavigationController*>(presented()), nullptr);
    EXPECT_FALSE(presented()->view().backgroundColor().isClear());
    snapshot("edit-pick");
}

// GoogleTest runs the TEST_P bodies once per value listed here, and tablet() picks the expected
// action counts.
INSTANTIATE_TEST_SUITE_P(Devices, WkLogDayDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
