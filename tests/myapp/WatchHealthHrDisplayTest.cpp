#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/health/HealthStore.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/watch/SimulatedWatch.h"
#include "tests/myapp/MyAppDisplayTest.h"

namespace {

constexpr std::int32_t kHealthHrFullBody = 0x4B580000 + 16 * 1 + 1;
// Seconds from 1970 to the reference date of our times.
constexpr double kHealthHrEpochGap = 978307200;

// The running program handed a health store whose other sources' file a test appends to, as
// `--health FILE` does, and the computer's watch paired in reach.
class WatchHealthHrDisplayTest : public MyAppDisplayTest {
  protected:
    struct Beat {
        double at;
        int bpm;
        const char* device;
    };

    void SetUp() override {
        writeOthers({});
        store.setOthersFile(othersFile);
        healthStore = &store;
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        quit();
        watch::simulatedWatch().setPaired(false);
    }

    // The file as another source rewrites it, heart rates with their device names.
    void writeOthers(const std::vector<Beat>& beats) {
        std::string text = "{\"samples\": [";
        for (size_t i = 0; i < beats.size(); ++i) {
            const std::time_t t = static_cast<std::time_t>(beats[i].at + kHealthHrEpochGap);
            std::tm utc{};
            gmtime_r(&t, &utc);
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
            text += std::string(i ? ", " : "") +
                    "{\"type\": \"heartRate\", \"value\": " + std::to_string(beats[i].bpm) +
                    ", \"unit\": \"count/min\", \"start\": \"" + when + "\", \"device\": \"" +
                    beats[i].device + "\"}";
        }
        std::ofstream(othersFile, std::ios::trunc) << text << "]}";
    }
    void fromWatch(const json& message) { ASSERT_TRUE(watch::simulatedWatch().send(message)); }
    // The watch session's queue, the store's thread and the loop, for that many seconds.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            app->sensors().watchLink().session().barrier();
            store.waitUntilIdle();
            loop.advance(0.5);
        }
        store.waitUntilIdle();
        loop.runUntilIdle();
    }

    kvtest::TempDir storeDir;
    std::filesystem::path othersFile = storeDir / "health.json";
    health::HealthStore store{storeDir / "HealthStore.json", "local.kvtrainer"};
};

}  // namespace

// A session started and performed on the watch, whose heart rate then arrives through the
// health store: after "hrstart" the heart-rate clock polls the store every 5 s, and samples
// another source appends to the file reach the log's heart rate, a phone's skipped.
TEST_F(WatchHealthHrDisplayTest, WatchSamplesAppendedToTheHealthFileReachTheLogsHeartRate) {
    Schedule sch;
    sch.setLength(7);
    for (int i = 0; i < 7; ++i) sch.orderedDays[i]->wdUids()[0] = kHealthHrFullBody;
    sch.wkIds = {1};
    ASSERT_TRUE(app->kv()->routines().schSave(sch));
    routinesSelection(app->routinesOpeners()).schedule.reset();
    app->routinesOpeners().schLoadIfNeeded();
    const int sdUid = app->routinesOpeners().state().schedule->orderedDays[0]->uid;

    watch::simulatedWatch().setPaired(true);
    watch::simulatedWatch().setReachable(true);
    run(0.5);
    ASSERT_TRUE(app->sensors().awActive());
    fromWatch({{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", sdUid}});
    run(1);
    auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(store.watchAppStarts().size(), 1u);
    fromWatch({{"msg", "mvperform"}, {"i", 0}});
    run(1);
    const auto* day = dynamic_cast<const ELDay*>(log->cday().get());
    ASSERT_NE(day, nullptr);
    ASSERT_GT(day->tmStart, 0);

    fromWatch({{"msg", "hrstart"}});
    run(0.5);
    const auto& hrClock = app->prefsRef().timerInfo[4];
    ASSERT_TRUE(hrClock && hrClock->tmStart > 0);
    const double now = loop.now();
    writeOthers({{now + 1, 88, "Apple Watch"},
                 {now + 2, 93, "Apple Watch Series 9"},
                 {now + 2, 150, "iPhone"}});
    run(6);
    EXPECT_EQ(app->sensors().hrLastVal(), 93);
    const json tree = client->tree();
    EXPECT_NE(
        DisplayClient::find(
            tree["root"],
            [](const json& n) { return n.value("text", "") == "93" && !n.value("hidden", false); }),
        nullptr)
        << tree.dump(1);
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ui::writeSnapshotPng(*ui::Application::shared().keyWindow(),
                                     (out / "WatchHealthHr-phone.png").string()));
}
