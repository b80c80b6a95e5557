// The dark scheme read for contrast: its home screen, a list and a routine's log, on the
// smallest phone and the tablet, each text against the pixels under it at the floors every
// screen is read against; and the screens deep in the program where a text stood out too little
// in either scheme, in the language they were seen in.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Schedule.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"

namespace {

struct DarkCase {
    const char* device;
    const char* screen;
    // The taps from home, one after the other, as the screen walker names them.
    std::vector<std::string> taps;
    // A week's schedule of one routine, today's row with the others round it.
    bool schedule = false;
    // A switch turned on after the taps.
    const char* switchOn = nullptr;
    // Every exercise's weight is per side: the weight fields carry their "×2".
    bool perSide = false;
    // A weight exercise logged the day before: a session in the history.
    bool logged = false;
    // Read in the light scheme the program starts in rather than the dark one.
    bool light = false;
    const char* language = "en";
};

// The one day of the home circuit routine.
constexpr std::int32_t kScheduledCircuitDay = 0x4B580000 + 16 * 3001 + 1;

// The first routine's log: Routines, the routine, its log button, "Log" and the options' "Log".
const std::vector<std::string> kRoutineLog = {"button btnWkBrowse", "row tbl 0.0", "button btnLog",
                                              "alert * \"Log\"", "button btnTbLog"};

// Its first exercise's page, with its set rows.
const std::vector<std::string> kRoutineMove = [] {
    auto taps = kRoutineLog;
    taps.push_back("button btnNextEx");
    return taps;
}();

// Its options sheet, from the gear beside the exercise's name.
const std::vector<std::string> kMoveOptions = [] {
    auto taps = kRoutineMove;
    taps.push_back("button btnSettings");
    return taps;
}();

// A favourite exercise's log, its set's options dialog.
const std::vector<std::string> kSetOptions = {"button btnExFav", "segment  2", "button ",
                                              "button btnTbLog", "button btnPaste"};

const DarkCase kDarkCases[] = {
    {"phone-320x480", "home", {}},
    {"phone-320x480", "schedule", {}, true},
    {"phone-320x480", "routines", {"button btnWkBrowse"}},
    {"phone-320x480", "log", kRoutineLog},
    {"phone-320x480", "move", kRoutineMove, false, "swPerformed"},
    {"phone-320x480", "per_side_move", kRoutineMove, false, "swPerformed", true},
    {"phone-320x480", "move_options", kMoveOptions},
    // The dark scheme's white surfaces (the schedule editor's rows, the log options' balloon),
    // and a calculator's unit on its dark form.
    {"phone-320x480",
     "schedule_editor",
     {"button btnWkBrowse", "row tbl 0.0", "button btnSchedule"}},
    {"phone-320x480", "log_options_info", {"button btnExNameSrch", "button ", "button btnInfo"}},
    // The history's edit mode, its segments switched off.
    {"phone-320x480", "history_editing", {"button btnWkHist", "button btnEditSave"}},
    {"phone-320x480", "basal_metabolic_rate", {"button btnXCalc", "row tbl 0.8", "row tbl 1.2"}},
    {"tablet", "home", {}},
    {"tablet", "schedule", {}, true},
    {"tablet", "routines", {"button btnWkBrowse"}},
    {"tablet", "log", kRoutineLog},
    {"tablet", "move", kRoutineMove, false, "swPerformed"},
    // The log's start page while the workout's clock runs: its times are labels then.
    {"tablet", "log_clock_running",
     [] {
         auto taps = kRoutineLog;
         taps.push_back("button btnWkTimeTtl");
         return taps;
     }()},
    // Deeper, in German; the measurements' goal while the history is edited (its texts then
    // disabled) and the history's pages after a session.
    {.device = "phone-320x480",
     .screen = "set_details",
     .taps = kSetOptions,
     .light = true,
     .language = "de"},
    {.device = "phone-320x480", .screen = "set_details", .taps = kSetOptions, .language = "de"},
    {.device = "phone-320x480",
     .screen = "log_end",
     .taps = {"button btnExFav", "segment  1", "row tbl 0.0", "button ", "button btnTbLog",
              "button btnNextEx"},
     .language = "de"},
    {.device = "phone-320x480",
     .screen = "reminder_text",
     .taps = {"button btnWkFav", "button Bearbeiten", "segment  1", "button at 295,42",
              "button btnNote"},
     .light = true,
     .language = "de"},
    {.device = "phone-320x480",
     .screen = "skinfold_info",
     .taps = {"segment sgmTip 1", "button btnXCalc", "row tbl 1.0", "segment sgmType 2",
              "button btnSFInfo"},
     .light = true,
     .language = "de"},
    {.device = "phone-320x480",
     .screen = "measurement_goal_editing",
     .taps = {"segment sgmTip 1", "button btnXCalc", "button btnHistory", "segment sgmView 0",
              "button btnEditSave"},
     .light = true,
     .language = "de"},
    {.device = "phone-320x480",
     .screen = "period_weeks",
     .taps = {"button btnWkHist", "row tbl 0.4", "button btnSettings", "segment sgmPerWks 1"},
     .logged = true,
     .light = true,
     .language = "de"},
    {.device = "phone-320x480",
     .screen = "day_edit_move",
     .taps = {"button btnWkHist", "row tbl 0.1", "button btnEditDay", "button  #2"},
     .logged = true,
     .light = true,
     .language = "de"},
};

class DarkSchemeContrastTest : public MyAppTest, public ::testing::WithParamInterface<DarkCase> {
  protected:
    ~DarkSchemeContrastTest() override {
        quit();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }
    gfx::CairoTextMeasurer fonts;
};

TEST_P(DarkSchemeContrastTest, TextsStandOutFromWhatLiesUnderThem) {
    const DarkCase& c = GetParam();
    gfx::setTextMeasurer(&fonts);
    ASSERT_TRUE(launchAs(c.device, c.language));
    if (c.perSide) {
        ASSERT_EQ(sqlite3_exec(app->kv()->db(), "UPDATE exercise SET wgtx2 = 1", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(launchAs(c.device, c.language));
    }
    if (c.schedule) {
        Schedule sch;
        sch.setLength(7);
        for (int i = 0; i < 7; ++i) sch.orderedDays[i]->wdUids()[0] = kScheduledCircuitDay;
        sch.wkIds = {3001};
        ASSERT_TRUE(app->kv()->routines().schSave(sch));
        ASSERT_TRUE(launchAs(c.device, c.language));
    }
    if (c.logged) {
        const auto today = fnd::Calendar::current().components(fnd::mainLoop().now());
        ASSERT_TRUE(
            kvtest::ExHistoryTestLog(*app->kv(),
                                     kvtest::ExHistoryTestLog::firstOfType(*app->kv(), 2))
                .log(kvtest::ExHistoryTestLog::midnight(today.year, today.month, today.day) - 86400,
                     1, {{40, 10}, {45, 8}}));
        ASSERT_TRUE(launchAs(c.device, c.language));
    }
    if (!c.light) {
        app->prefs().userInfos[0]->scheme = KVTheme::kDarkScheme;
        app->reloadTheme();
    }
    ui::testing::Driver driver(loop, *app->window());
    driver.settle();
    ui::testing::LayoutCheck check;
    ScreenWalker walker(loop, driver, *app->window(), check, [&] { backHome(driver); });
    if (!c.taps.empty()) ASSERT_FALSE(walker.walkFrom(c.taps, 0, false).empty());
    if (c.switchOn) {
        auto* on = driver.find<ui::Switch>(c.switchOn);
        ASSERT_TRUE(on && driver.tap(*on)) << c.switchOn << driver.lastError();
        driver.settle();
    }
    ASSERT_EQ(app->theme().isDark(), !c.light);
    if (c.perSide) ASSERT_TRUE(driver.find<ui::Label>("imvEdtWeightX2"));

    check.requireContrast(ui::testing::LayoutCheck::kTextContrast,
                          ui::testing::LayoutCheck::kLargeTextContrast);
    std::vector<ui::testing::LayoutFinding> faint;
    for (const auto& f : unallowed(check.run(*app->window()))) {
        if (f.rule == ui::testing::LayoutFinding::Rule::Contrast ||
            f.rule == ui::testing::LayoutFinding::Rule::Unreadable)
            faint.push_back(f);
    }
    EXPECT_EQ(ui::testing::describe(faint), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, DarkSchemeContrastTest, ::testing::ValuesIn(kDarkCases),
                         [](const auto& info) {
                             std::string device = info.param.device;
                             for (auto& ch : device) {
                                 if (ch == '-') ch = '_';
                             }
                             const std::string language = info.param.language;
                             return std::string(info.param.screen) +
                                    (info.param.light ? "_light_" : "_") + device +
                                    (language == "en" ? "" : "_" + language);
                         });

}  // namespace
