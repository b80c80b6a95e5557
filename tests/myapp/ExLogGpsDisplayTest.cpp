#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVLocation.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/TimerController.h"
#include "Platform/location/LocationFeed.h"
#include "Platform/ui/TableView.h"
#include "tests/myapp/DeviceDisplayTest.h"
#include "tests/myapp/GpsFeedScope.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

constexpr int kGpsRunningIdn = 31;

// A ride along a parallel at 8 m/s with a fix every 10 s, as a bike computer records by default,
// and the sum of its legs on the program's sphere.
struct GpsSparseRide {
    static constexpr int kFixes = 24;
    static constexpr double kGap = 10;
    std::string gpx;
    std::vector<KVLocation> points;
    GpsSparseRide() {
        gpx =
            "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bike computer\" "
            "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
        for (int i = 0; i < kFixes; ++i) {
            const double lat = 48.137, lon = 11.575 + i * 0.0010763;  // 80 m a fix
            points.emplace_back(i * kGap, lat, lon, 520, 5, 10);
            char line[200];
            std::snprintf(line, sizeof line,
                          "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>520</ele>"
                          "<time>2026-05-03T09:%02d:%02dZ</time></trkpt>\n",
                          lat, lon, i * 10 / 60, i * 10 % 60);
            gpx += line;
        }
        gpx += "</trkseg></trk></gpx>\n";
    }
    // Metres between the fixes of offsets from..to.
    double metres(double from, double to) const {
        double sum = 0;
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i - 1].time >= from && points[i].time <= to)
                sum += GpsCombo::metersFromLocation(points[i - 1], points[i]);
        return sum;
    }
};

// A cardio move of a session timed with the stopwatch while GPS records a ride, on the 375-point
// phone and the tablet with a GPS receiver.
class ExLogGpsDisplayTest : public DeviceDisplayTest {
  protected:
    void SetUp() override {
        withGps = true;
        DeviceDisplayTest::SetUp();
        app->prefs().prefs.gpsOn = true;
        ASSERT_EQ(client->post({{"type", "device"},
                                {"feed", "location"},
                                {"action", "load"},
                                {"name", "ride.gpx"},
                                {"text", ride.gpx}}),
                  204);
    }
    const json* shownButton(const json& tree, int tag) {
        return DisplayClient::find(tree["root"], [tag](const json& n) {
            return n.value("kind", "") == "button" && n.value("tag", 0) == tag &&
                   !n.value("hidden", false);
        });
    }
    void tapTag(int tag) {
        const json tree = client->tree();
        const json* button = shownButton(tree, tag);
        ASSERT_TRUE(button) << tag << "\n" << tree.dump(1);
        post({{"type", "tap"}, {"view", (*button)["id"]}});
    }
    // The profile the log asks for on its first opening.
    void answerBasicStats() {
        if (!dynamic_cast<UserBasicStatsController*>(presented())) return;
        typeInto("edtAge", 0, "35");
        post({{"type", "endEditing"}});
        typeInto("edtWgt", 0, "70");
        post({{"type", "endEditing"}});
        typeInto("edtHeightM", 0, "5");
        post({{"type", "endEditing"}});
        typeInto("edtHeightCm", 0, "9");
        post({{"type", "endEditing"}});
        tapNamed("btnSave");
    }
    ui::ViewController* presented() { return app->navController()->presentedViewController(); }
    // History, "+", Log: the session editor; "+ Exercise", running picked in the list; its row
    // opens the move's log over the editor.
    ExLogMoveController* logRunningFromHistory() {
        tapNamed("btnWkHist");
        tapNamed("btnNew");
        tapNamed("btnTbLog");
        auto* editor =
            dynamic_cast<WkLogDayEditController*>(app->navController()->topViewController());
        if (!editor) {
            ADD_FAILURE() << "step 1";
            return nullptr;
        }
        tapTag(12);
        auto* picker = dynamic_cast<ui::NavigationController*>(presented());
        if (!picker) {
            ADD_FAILURE() << "step 2";
            return nullptr;
        }
        // Cardio, then its outdoor group.
        app->exlibOpeners().showExSearchControllerForType(1, 4);
        loop.advance(1);
        {
            const json tree = client->tree();
            const json* group = DisplayClient::find(tree["root"], [&](const json& n) {
                return n.value("kind", "") == "label" &&
                       n.value("text", "").rfind("Outdoor endurance", 0) == 0;
            });
            if (!group) {
                ADD_FAILURE() << tree.dump(1);
                return nullptr;
            }
            post({{"type", "tap"}, {"view", (*group)["id"]}});
        }
        auto* list = dynamic_cast<ExercisesController*>(picker->topViewController());
        if (!list) {
            ADD_FAILURE() << "step 3";
            return nullptr;
        }
        int row = -1;
        for (int r = 0; r < list->logic().numberOfRows() && row < 0; ++r)
            if (auto hdr = list->logic().exHdrForRow(r); hdr && hdr->idn == kGpsRunningIdn) row = r;
        if (row < 0) {
            ADD_FAILURE() << "step 4";
            return nullptr;
        }
        ui::TableView& table = *list->table();
        table.scrollToRow({0, row}, ui::TableView::ScrollPosition::Middle, false);
        loop.advance(0.5);
        const gfx::Point p = table.convertPointTo(table.rectForRow({0, row}).center(), nullptr);
        post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
        if (presented()) app->navController()->dismissViewController(false);
        loop.advance(1);
        // The move's row, below its name.
        auto ex = app->kv()->exercises().exByIdn(kGpsRunningIdn, true);
        const json tree = client->tree();
        const json* name = DisplayClient::find(tree["root"], [&](const json& n) {
            return n.value("kind", "") == "label" && n.value("text", "") == ex->getName();
        });
        if (!name) {
            ADD_FAILURE() << tree.dump(1);
            return nullptr;
        }
        const auto placed = shown(tree, "");
        double x = 0, y = 0;
        for (const auto& p : placed)
            if (p.node == name) {
                x = p.x + p.width / 2;
                y = p.y + p.height + 12;
            }
        post({{"type", "tap"}, {"x", x}, {"y", y}});
        loop.advance(1);
        answerBasicStats();
        return dynamic_cast<ExLogMoveController*>(presented());
    }
    // GPS "Connect" in the banner, a few seconds to START, "Stopwatch from now"; the timer's
    // screen closed to the log.
    void connectAndStart() {
        tapTag(205);
        loop.advance(1);  // the person allows
        ASSERT_TRUE(app->sensors().gpsActive());
        loop.advance(25);
        tapNamed("btnTimeTtl");
        const json tree = client->tree();
        const json* sheet = shownAlert(tree);
        ASSERT_TRUE(sheet) << tree.dump(1);
        post({{"type", "answer"}, {"title", (*sheet)["alert"]["actions"][0]["title"]}});
        ASSERT_NE(app->prefsRef().timerInfo[0]->tmStart, 0);
    }

    GpsSparseRide ride;
    GpsFeedScope feedScope;
};

// Whatever opened the log, the stopwatch's move takes the distance recorded while it ran.
TEST_P(ExLogGpsDisplayTest, AMoveOfAHistorySessionTakesTheRecordedDistance) {
    auto* log = logRunningFromHistory();
    ASSERT_TRUE(log);
    connectAndStart();
    const double started = app->prefsRef().timerInfo[0]->tmStart;
    loop.advance(GpsSparseRide::kFixes * GpsSparseRide::kGap);
    // STOP where the ride ends.
    if (log->presentedViewController()) log->dismissViewController(false);
    tapNamed("btnTimeTtl");
    loop.advance(1);
    ASSERT_EQ(app->prefsRef().timerInfo[0]->tmStart, 0);
    // The ride's offsets count from when the updates started: its last fix tells when.
    const auto last = app->sensors().gpsLocLast();
    ASSERT_TRUE(last);
    const double base = last->time - (GpsSparseRide::kFixes - 1) * GpsSparseRide::kGap;
    const double expected = ride.metres(started - base, 1e9);
    const auto& c = log->session().cardio;
    EXPECT_TRUE(c.dstauto);
    ASSERT_LE(c.ttlDstUnits, 1);
    EXPECT_NEAR(c.ttlDst * (c.ttlDstUnits == 0 ? 1609.343989 : 1000), expected, expected * 0.02);

    // Done, and the session's Save: the move's row keeps that distance.
    tapNamed("btnDone");
    tapNamed("btnSave");
    const auto stored = rows("SELECT ttldst, dstunit FROM exlog WHERE movenum = 1");
    ASSERT_EQ(stored.size(), 1u);
    const double metres = std::stod(stored[0][0]) * (stored[0][1] == "0" ? 1609.343989 : 1000);
    EXPECT_NEAR(metres, expected, expected * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Devices, ExLogGpsDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
