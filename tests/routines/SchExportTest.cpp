/*
 * Checks how a weekly schedule becomes dated log days, and how those days become a mail
 * attachment: a page, or a zip holding that page. The tests build a schedule with weekly(), hand
 * it to a fresh SchExport on the fixture's context, and compare dates, request fields or files on
 * disk. The dates depend on the context's clock and on the current time zone, so the fixture sets
 * both before a test body runs.
 */
#include "Classes/routines/SchExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

namespace fs = std::filesystem;

// Built-in routine days of routine 2.
constexpr std::int32_t kSchPush = 0x4B580000 + 16 * 2 + 1;
constexpr std::int32_t kSchPull = 0x4B580000 + 16 * 2 + 2;
// A routine day that no longer exists.
constexpr std::int32_t kSchGone = 0x12345670;

fnd::AbsTime schAt(int year, int month, int day) {
    return fnd::Calendar::current().date({.year = year, .month = month, .day = day});
}

// A weekly schedule in Berlin; today is a Wednesday unless a test moves it.
class SchExportTest : public ::testing::Test {
  protected:
    SchExportTest() {
        // The zone is set before the context is built, so dates worked out during loading are
        // already Berlin dates. The destructor goes the other way round: the context ends first,
        // then the host's zone returns.
        fnd::TimeZone::setCurrent("Europe/Berlin");
        ctx = std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR);
        ctx->model().routines().loadWkHeaders();
        ctx->model().routines().wkLoadForIds({1, 2});
        setToday(2026, 10, 14);
    }
    ~SchExportTest() override {
        ctx.reset();
        fnd::TimeZone::useHost();
    }
    void setToday(int year, int month, int day) {
        // Midday keeps the clock well inside the date even when a day is not 24 hours long: on 25
        // October 2026, twelve hours after midnight is 11:00, still the same day.
        ctx->clock().set(schAt(year, month, day) + 12 * 3600);
        ctx->model().refreshCurrentDateIfNeeded();
    }
    // Sunday first, the sessions of each day.
    static Schedule weekly(const std::vector<std::vector<std::int32_t>>& days) {
        Schedule sch;
        sch.wkIds = {1, 2};
        for (std::size_t i = 0; i < days.size(); ++i) {
            auto day = std::make_shared<SchDay>();
            day->uid = static_cast<std::int32_t>(10 * (i + 1));
            // A session's place in its list becomes its slot, so {kSchPush, kSchPull} fills slots
            // 0 and 1. The slots of an empty day are left as SchDay creates them.
            for (std::size_t s = 0; s < days[i].size(); ++s) day->wdUids()[s] = days[i][s];
            sch.orderedDays.push_back(day);
        }
        return sch;
    }
    // Keeps the order logDays returns, so the comparisons check the order as well as the dates.
    std::vector<double> keys(const Schedule& sch) {
        std::vector<double> out;
        for (const auto& d : SchExport(ctx->context()).logDays(sch)) out.push_back(d->date);
        return out;
    }
    fs::path tmp() { return ctx->model().fileInfo()->pathTmp(); }

    std::unique_ptr<kvtest::TestScreenContext> ctx;
};

TEST_F(SchExportTest, EachSessionIsKeyedAtItsDayAndSlot) {
    // Monday (before today) holds two sessions, Thursday one, Friday a day that is gone.
    const Schedule sch = weekly({{}, {kSchPush, kSchPull}, {}, {}, {kSchPull}, {kSchGone}, {}});
    const double monday = schAt(2026, 10, 12);
    // Slot 1 is keyed 3600 seconds after slot 0, which keeps two sessions of one day apart. Monday
    // 12 October is before today and still counts, while Friday's missing routine day adds no key.
    EXPECT_EQ(keys(sch), (std::vector<double>{monday, monday + 3600, schAt(2026, 10, 15)}));
    // Every day is filled from its routine day.
    for (const auto& d : SchExport(ctx->context()).logDays(sch)) {
        ASSERT_TRUE(d->moves);
        EXPECT_FALSE(d->moves->empty());
    }
}

TEST_F(SchExportTest, AWeekAcrossTheAutumnClockChangeKeepsEachDate) {
    // This day has 25 hours. Six times 86400 seconds after its midnight would be 23:00 on Friday
    // the 30th, so Saturday's key has to come from calendar days.
    setToday(2026, 10, 25);  // the Sunday of the change
    const Schedule sch = weekly({{kSchPush}, {}, {}, {}, {}, {}, {kSchPull}});
    EXPECT_EQ(keys(sch), (std::vector<double>{schAt(2026, 10, 25), schAt(2026, 10, 31)}));
}

TEST_F(SchExportTest, ServerMailGetsThePageDeviceMailTheZip) {
    const Schedule sch = weekly({{}, {kSchPush}, {}, {}, {}, {}, {}});
    KVExportRequest byServer;
    ASSERT_TRUE(SchExport(ctx->context()).write(sch, byServer));
    EXPECT_EQ(fs::path(byServer.filePath), tmp() / "export_sch_wks.txt");
    EXPECT_EQ(byServer.fileName, "Kalvora_Scheduled_Workouts.html");
    EXPECT_EQ(byServer.fileDescr, "Kalvora Scheduled Workouts");
    // Read before the second write, because the zip route goes through the same page file.
    const auto page = fnd::FileSystem::readFile(byServer.filePath);
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<!--day "), std::string::npos);
    EXPECT_EQ(ctx->callsNamed("makeWkDayLogHtml").at(0).args,
              (std::vector<std::string>{"0", "0", "3", "2", "1", "0", "1", "0"}));

    KVExportRequest fromMe;
    fromMe.fromMe = true;
    ASSERT_TRUE(SchExport(ctx->context()).write(sch, fromMe));
    EXPECT_EQ(fromMe.fileName, "Kalvora_Scheduled_Workouts.html.zip");
    kvtest::TempDir out;
    ASSERT_TRUE(KVZip::extract(fromMe.filePath, out.path().string()).ok);
    EXPECT_EQ(fnd::FileSystem::contents(out.path()),
              std::vector<std::string>{"Kalvora_Scheduled_Workouts.html"});
    EXPECT_EQ(fnd::FileSystem::readFile(out.path() / "Kalvora_Scheduled_Workouts.html"), page);
}

TEST_F(SchExportTest, AFailedWriteAnswersNo) {
    const Schedule sch = weekly({{}, {kSchPush}, {}, {}, {}, {}, {}});
    for (const char* blocked : {"export_sch_wks.txt", "Kalvora_Scheduled_Workouts.html.zip"}) {
        SCOPED_TRACE(blocked);
        // A directory standing at the output path cannot be opened as a file, and the entry inside
        // it keeps a plain remove from clearing it away.
        fs::create_directories(tmp() / blocked / "inside");
        KVExportRequest request;
        request.fromMe = true;
        EXPECT_FALSE(SchExport(ctx->context()).write(sch, request));
        // Cleared so that the next round fails on its own blocked path and not on this one.
        fs::remove_all(tmp() / blocked);
    }
}

}  // namespace
