#include <algorithm>
#include <functional>
#include <string>

#include "Classes/context/CalcOpeners.h"
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/myapp/WalkCase.h"

namespace {

using Rule = ui::testing::LayoutFinding::Rule;

constexpr int kBodyWeight = 0;
constexpr int kBasalMetabolicRate = 20;
constexpr int kSevenSkinfolds = 104;
constexpr int kHomeCircuitIdn = 3001;

// Screens the walker from home does not reach (a routine, a log, a dialog), opened as a person
// opens them and read with the program's own fonts on the smallest phone and the tablet.
class ReadingScreensTest : public MyAppDisplayTest, public ::testing::WithParamInterface<WalkCase> {
  protected:
    void SetUp() override {
        gfx::setTextMeasurer(&fonts);
        const auto* device = ui::DeviceProfile::find(GetParam().device);
        ASSERT_TRUE(device);
        ui::Device::setProfile(device->make());
        ASSERT_TRUE(speak(GetParam().language));
        MyAppDisplayTest::SetUp();
        const std::string strings = std::string(KV_BUNDLE_DIR) + "/strings";
        reading.readAs(strings, GetParam().language);
    }
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        quit();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }
    // What is cut, small or foreign on the window now.
    std::string unread() {
        loop.advance(1);
        std::string out;
        for (const auto& f : unallowed(reading.run(*app->window()))) {
            if (f.rule == Rule::Cut || f.rule == Rule::Small || f.rule == Rule::Foreign)
                out += ui::testing::describe(f) + "\n";
        }
        return out;
    }
    // The scroll view the layout named, scrolled to its end.
    void scrollToEnd(const std::string& name) {
        std::function<ui::View*(ui::View&)> find = [&](ui::View& v) -> ui::View* {
            if (v.identifier() == name) return &v;
            for (const auto& sub : v.subviews())
                if (auto* found = find(*sub)) return found;
            return nullptr;
        };
        auto* scroll = dynamic_cast<ui::ScrollView*>(find(*app->window()));
        ASSERT_TRUE(scroll) << name;
        loop.advance(1);
        scroll->setContentOffset(
            {0, std::max(0.0, scroll->contentSize().height - scroll->frame().height)});
    }
    // The library's muscle table showing the groups of the exercise type on the segment.
    void openMuscleTable(int segment) {
        app->navController()->setNavigationBarHidden(false);
        app->screenContext().open.exlib.showBodyMapInSameView(false);
        loop.advance(1);
        std::function<ui::SegmentedControl*(ui::View&)> find = [&](ui::View& v) {
            if (auto* s = dynamic_cast<ui::SegmentedControl*>(&v)) return s;
            for (const auto& sub : v.subviews())
                if (auto* found = find(*sub)) return found;
            return static_cast<ui::SegmentedControl*>(nullptr);
        };
        auto* types = find(*app->window());
        ASSERT_TRUE(types);
        types->setSelectedSegmentIndex(segment);
        types->sendActions(ui::ValueChanged);
    }
    void home() {
        if (app->topMenuShown()) app->hideTopMenu();
        if (auto* root = app->window()->rootViewController(); root->presentedViewController())
            root->presentedViewController()->dismissViewController(false);
        app->navController()->popToRootViewController(false);
        loop.advance(1);
    }

    gfx::CairoTextMeasurer fonts;
    ui::testing::LayoutCheck reading;
};

TEST_P(ReadingScreensTest, EachScreenReadsWhole) {
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"home", [] {}},
        {"settings", [&] { app->screenContext().open.shell.showSettings(); }},
        // Not connected, a service row is its connect button.
        {"settings' service rows",
         [&] {
             app->screenContext().open.shell.showSettings();
             scrollToEnd("tbv");
         }},
        // The history of a measurement with a long name, as a table and as a chart.
        {"measurement table",
         [&] {
             app->navController()->setNavigationBarHidden(false);
             app->screenContext().open.measure.switchToMsrLogTableWithUnits(1, kBodyWeight, 0);
         }},
        {"measurement chart",
         [&] {
             app->navController()->setNavigationBarHidden(false);
             app->screenContext().open.measure.showLogChartForMsr(kBasalMetabolicRate, 1, 0);
         }},
        // The seven skinfold sites, whose long names wrap onto two lines.
        {"skinfolds",
         [&] {
             app->navController()->setNavigationBarHidden(false);
             app->screenContext().open.calc.showFatCalc(kSevenSkinfolds, 1, 0, 0, false, false);
         }},
        {"photo picker",
         [&] {
             auto picker = std::make_shared<ui::ImagePickerController>();
             app->navController()->presentViewController(picker, false);
         }},
        // Opened from its routine's page, whose name its back button reads ("Trainingsplan").
        {"schedule editor",
         [&] {
             app->navController()->setNavigationBarHidden(false);
             app->screenContext().open.routines.showWorkoutDetailsForIdn(2, false, false);
             loop.advance(1);
             app->screenContext().open.routines.showNewSchedule();
         }},
        // Its heart-rate and GPS strip idle: both halves side by side where the device has GPS.
        {"exercise log",
         [&] {
             app->prefs().prefs.gpsOn = true;
             openTodaysLog(weightsExercise());
         }},
        // The groups' long names with their short forms ("Выносливость на улице (На улице)").
        {"muscle table", [&] { openMuscleTable(0); }},
        {"cardio types", [&] { openMuscleTable(1); }},
        {"stretching groups", [&] { openMuscleTable(2); }},
        {"timer panel", [&] { app->doShowTopMenu(); }},
        // The shared picker's bar over the exercise editor, with Cancel and OK.
        {"exercise type picker",
         [&] {
             app->navController()->setNavigationBarHidden(false);
             app->screenContext().open.exlib.exEdit(weightsExercise()->idn);
             loop.advance(1);
             tapNamed("edtIso");
         }},
        {"1RM entry",
         [&] {
             auto* log = openTodaysLog(weightsExercise());
             ASSERT_TRUE(log);
             app->screenContext().open.exlog.presentORMActForMove(*log, log->session().wmove(),
                                                                  nullptr);
         }},
        // A routine's day at its last entry, whose name bar finishes the workout; home then offers
        // to resume it.
        {"workout's last entry",
         [&] {
             routinesSelection(app->routinesOpeners()).workout = app->kv()->routines().wkByIdn(2);
             app->screenContext().open.exlog.wkListExsForDayInd(2);
             exlibSelection(app->exlibOpeners()).exHeaderInd = 3;
             app->screenContext().open.exlog.addExLogMoveForDate(
                 ELDay::dateTimeForDate(app->kv()->tdDate(), 1), 0);
         }},
        // The history's bar, and its edit mode's "Cancel" and "Save".
        {"history", [&] { tapNamed("btnWkHist"); }},
        {"history editing",
         [&] {
             tapNamed("btnWkHist");
             tapNamed("btnEditSave");
         }},
        // A month's summary of a session of the weights exercise with the longest name in the
        // language: its row as tall as its name's lines and its detail line take.
        {"month summary",
         [&] {
             std::shared_ptr<Exercise> longest;
             for (int idn = 1; idn < 600; ++idn) {
                 auto ex = app->kv()->exercises().exByIdn(idn, true);
                 if (ex && ex->getExType() == 2 &&
                     (!longest || ex->getName().size() > longest->getName().size()))
                     longest = ex;
             }
             ASSERT_TRUE(longest);
             const auto now = fnd::Calendar::current().components(clock.now());
             ASSERT_TRUE(kvtest::ExHistoryTestLog(*app->kv(), longest)
                             .log(kvtest::ExHistoryTestLog::midnight(now.year, now.month, 1), 1,
                                  {{32.5, 8}, {35, 6}}));
             tapNamed("btnWkHist");
             tapNamed("cellMonth");
         }},
        // A session logged from a routine carries its name as the title, in the editor's field.
        {"day editor",
         [&] {
             const auto now = fnd::Calendar::current().components(clock.now());
             ASSERT_TRUE(kvtest::WkLogTestLog(*app->kv())
                             .log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), 1,
                                  kvtest::WkLogTestLog::kWeights,
                                  app->kv()->routines().wkByIdn(kHomeCircuitIdn)->name));
             tapNamed("btnWkHist");
             tapNamed("cellDay");
             tapNamed("btnEditDay");
         }},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        EXPECT_EQ(unread(), "");
        home();
    }
}

const WalkCase kScreenCases[] = {
    {"phone-320x480", "en"}, {"phone-320x480", "de"}, {"phone-320x480", "ru"},
    {"phone-320x480", "es"}, {"phone-320x480", "fr"}, {"phone-320x480", "ja"},
    {"tablet", "en"},        {"tablet", "de"},        {"tablet", "ru"},
    {"tablet", "es"},        {"tablet", "fr"},        {"tablet", "ja"},
};

INSTANTIATE_TEST_SUITE_P(Devices, ReadingScreensTest, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
