// Screens whose texts did not fit in some languages when measured with the program's own fonts:
// each is opened where it failed, on the smallest phone or the tablet, and read by the layout
// check as a person of that language reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/KVTimerCenter.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/WalkCase.h"

namespace {

struct ReadableCase {
    WalkCase where;
    const char* screen;
    // Opens the screen from home; false when it cannot.
    std::function<bool(MyApp&, ui::testing::Driver&)> open;
    // Its list's rows are names the program gives (types, not the person's own names): they are
    // read whole too.
    bool rowsWhole = false;
    // Its bar's title reads at the size the bar's titles are made at, as the next screen's does.
    bool titleAtFullSize = false;
    // The labels of that name in its list's rows hold their texts whole at the size they are
    // drawn at (the check lets a row's text end in an ellipsis).
    const char* wholeInRows = nullptr;
};

bool readableTapNamed(ui::testing::Driver& driver, const std::string& name) {
    auto* button = driver.find<ui::Button>(name);
    return button != nullptr && driver.tap(*button);
}

bool readableTapSegment(ui::testing::Driver& driver, const std::string& name, int segment) {
    auto* segments = driver.find<ui::SegmentedControl>(name);
    return segments != nullptr && driver.tapSegment(*segments, segment);
}

bool openUser(MyApp& app, ui::testing::Driver&) {
    // As the tools' screen opens it, under the navigation bar.
    app.navController()->setNavigationBarHidden(false);
    app.shellOpeners().showFileProps(0, true);
    return true;
}
bool openExercises(MyApp&, ui::testing::Driver& driver) {
    return readableTapNamed(driver, "btnExNameSrch");
}
bool openCardioTypes(MyApp&, ui::testing::Driver& driver) {
    return readableTapNamed(driver, "btnExBodyMap") && readableTapSegment(driver, "sgmType", 1);
}
bool openImperialMeasurements(MyApp&, ui::testing::Driver& driver) {
    return readableTapNamed(driver, "btnXCalc") && readableTapSegment(driver, "sgmUnit", 0);
}

// The log's page after its last exercise, as a person reaches it from an exercise's page: the
// log's options for it, Log, and the next page.
bool openLogsLastPage(MyApp& app, ui::testing::Driver& driver) {
    if (!readableTapNamed(driver, "btnExNameSrch")) return false;
    auto* table = driver.find<ui::TableView>("tbl");
    if (!table || !driver.selectRow(*table, {0, 0})) return false;
    app.screenContext().open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
    if (auto* loop = dynamic_cast<fnd::ManualRunLoop*>(&fnd::mainLoop())) loop->advance(1);
    driver.settle();
    if (!readableTapNamed(driver, "btnTbLog")) return false;
    if (auto* loop = dynamic_cast<fnd::ManualRunLoop*>(&fnd::mainLoop())) loop->advance(1);
    driver.settle();
    return readableTapNamed(driver, "btnNextEx");
}

// The history's reports, as the log list's closing rows open them.
template <class Report, class... Args>
bool openReport(MyApp& app, ui::testing::Driver& driver, Args... args) {
    if (!readableTapNamed(driver, "btnWkHist")) return false;
    app.navController()->pushViewController(std::make_shared<Report>(app.screenContext(), args...),
                                            false);
    if (auto* loop = dynamic_cast<fnd::ManualRunLoop*>(&fnd::mainLoop())) loop->advance(1);
    driver.settle();
    return true;
}
// The view of that name inside the root, or null.
template <class T>
T* namedIn(ui::View& root, const std::string& name) {
    if (root.identifier() == name) return dynamic_cast<T*>(&root);
    for (const auto& sub : root.subviews())
        if (auto* found = namedIn<T>(*sub, name)) return found;
    return nullptr;
}

// The row of the log's first set: the topmost set row shown.
ExLogWgtSetCell* firstSetRow(ui::testing::Driver& driver) {
    ExLogWgtSetCell* first = nullptr;
    double top = 0;
    for (auto* row : driver.findAll<ExLogWgtSetCell>()) {
        const double y = row->convertRectTo(row->bounds(), nullptr).y;
        if (!first || y < top) {
            first = row;
            top = y;
        }
    }
    return first;
}

// The first routine's log, its first exercise done and its first set's weight and repetitions
// typed, as the day's session `session` (0 the first).
bool logRoutinesFirstSet(MyApp& app, ui::testing::Driver& driver, int session) {
    const auto settled = [&driver](bool done) {
        if (auto* loop = dynamic_cast<fnd::ManualRunLoop*>(&fnd::mainLoop())) loop->advance(1);
        driver.settle();
        return done;
    };
    app.navController()->popToRootViewController(false);
    auto* routines = settled(readableTapNamed(driver, "btnWkBrowse"))
                         ? driver.find<ui::TableView>("tbl")
                         : nullptr;
    auto* done = routines && settled(driver.selectRow(*routines, {0, 0})) &&
                         settled(readableTapNamed(driver, "btnDayMenu0")) &&
                         settled(driver.answerAlert(fnd::localized("exDoLog"))) &&
                         (session == 0 || settled(readableTapSegment(driver, "sgmSes", session))) &&
                         settled(readableTapNamed(driver, "btnTbLog")) &&
                         settled(readableTapNamed(driver, "btnNextEx"))
                     ? driver.find<ui::Switch>("swPerformed")
                     : nullptr;
    auto* row = done && settled(driver.toggle(*done)) ? firstSetRow(driver) : nullptr;
    auto* weight = row ? namedIn<ui::TextField>(*row, "edtWeight") : nullptr;
    auto* reps = row ? namedIn<ui::TextField>(*row, "edtReps") : nullptr;
    return weight && reps && driver.replaceText(*weight, "143,75") &&
           driver.replaceText(*reps, "12") && settled(driver.endEditing());
}

// The line of a set's earlier results under it ("↲ 43,75 kg × 10 ◁ 43,75 kg × 10 ◁ …"), in the
// routine's log opened the fourth time the same day, the exercise logged the day before too:
// the line's four earlier results.
bool openSetHistory(MyApp& app, ui::testing::Driver& driver) {
    for (int session = 0; session < 4; ++session) {
        if (!logRoutinesFirstSet(app, driver, session)) return false;
        auto* log = dynamic_cast<ExLogMoveController*>(app.navController()->topViewController());
        if (session > 0 || !log || !log->session().wmove()) continue;
        const auto today = fnd::Calendar::current().components(fnd::mainLoop().now());
        const double midnight =
            kvtest::ExHistoryTestLog::midnight(today.year, today.month, today.day);
        if (!kvtest::ExHistoryTestLog(*app.kv(), app.kv()->exercises().exByIdn(
                                                     log->session().wmove()->ex->getIdn(), true))
                 .log(midnight - 86400, 1, {{143.75, 12}}))
            return false;
    }
    auto* row = firstSetRow(driver);
    auto* line = row ? namedIn<ui::Label>(*row, "lblInfo") : nullptr;
    return line && line->text().find("↲") != std::string::npos;
}

// A timer's clock on the bar's name button ("12:44" beside its picture), over the exercise
// details, whose bar leaves the name its narrowest room.
bool openExDetailsWithTimer(MyApp& app, ui::testing::Driver& driver) {
    if (!readableTapNamed(driver, "btnExNameSrch")) return false;
    auto* table = driver.find<ui::TableView>("tbl");
    if (!table || !driver.selectRow(*table, {0, 0})) return false;
    auto& timer = *app.prefs().prefs.timerInfo[0];
    timer.seconds = 12 * 60 + 45;
    timer.repeat = 0;
    app.timers().startTimer(0, 0);
    if (auto* loop = dynamic_cast<fnd::ManualRunLoop*>(&fnd::mainLoop())) loop->advance(1);
    driver.settle();
    const auto* bar = app.topNavBarTitleView();
    return bar && bar->showingTimer() == 1;
}

// A routine of the library's taken up for editing, as its Edit button and the message's Yes
// open it: the back button reads "Abbrechen".
bool openRoutineTakenUp(MyApp&, ui::testing::Driver& driver) {
    const auto settled = [&driver](bool done) {
        if (auto* loop = dynamic_cast<fnd::ManualRunLoop*>(&fnd::mainLoop())) loop->advance(1);
        driver.settle();
        return done;
    };
    if (!settled(readableTapNamed(driver, "btnWkFav"))) return false;
    ui::SegmentedControl* sources = nullptr;
    for (auto* s : driver.findAll<ui::SegmentedControl>())
        if (!s->isHidden() && s->numberOfSegments() >= 3 && !sources) sources = s;
    if (!sources || !settled(driver.tapSegment(*sources, 2))) return false;
    auto* routines = driver.find<ui::TableView>("tbl");
    return routines && settled(driver.selectRow(*routines, {0, 0})) &&
           settled(readableTapNamed(driver, "btnEditSave")) &&
           settled(readableTapNamed(driver, "btnYes"));
}

bool openHistory(MyApp&, ui::testing::Driver& driver) {
    return readableTapNamed(driver, "btnWkHist");
}
bool openProReport(MyApp& app, ui::testing::Driver& driver) {
    return openReport<WkLogProController>(app, driver, fnd::mainLoop().now());
}
bool openCardioReport(MyApp& app, ui::testing::Driver& driver) {
    return openReport<WkLogCardioController>(app, driver, fnd::mainLoop().now());
}

const ReadableCase kReadableCases[] = {
    {{"phone-320x480", "de"}, "pro", openProReport},
    {{"phone-320x480", "ru"}, "pro", openProReport},
    {{"phone-320x480", "es"}, "pro", openProReport},
    {{"phone-320x480", "fr"}, "pro", openProReport},
    {{"phone-320x480", "ja"}, "cardioReport", openCardioReport},
    {{"phone-320x480", "ru"}, "logEnd", openLogsLastPage},
    {{"phone-320x480", "es"}, "logEnd", openLogsLastPage},
    {{"phone-320x480", "de"}, "logEnd", openLogsLastPage},
    {{"phone-320x480", "ja"}, "logEnd", openLogsLastPage},
    {{"tablet", "ru"}, "logEnd", openLogsLastPage},
    {{"phone-320x480", "ru"}, "user", openUser},
    {{"phone-320x480", "ru"}, "exercises", openExercises},
    {{"phone-320x480", "ru"}, "cardio", openCardioTypes, true},
    {{"phone-320x480", "fr"}, "cardio", openCardioTypes},
    {{"phone-320x480", "ru"}, "measurements", openImperialMeasurements},
    {{"phone-320x480", "ja"}, "measurements", openImperialMeasurements},
    {{"tablet", "ru"}, "measurements", openImperialMeasurements},
    // "Verlauf" between "Zurück" and "Bearbeiten" with two pictures.
    {{"phone-320x480", "de"}, "history", openHistory, false, true},
    {{"phone-320x480", "de"}, "setHistory", openSetHistory, false, false, "lblInfo"},
    {{"phone-320x480", "de"}, "timerOverExDetails", openExDetailsWithTimer},
    {{"phone-320x480", "de"}, "routineTakenUp", openRoutineTakenUp},
};

class ReadableTextsTest : public MyAppTest, public ::testing::WithParamInterface<ReadableCase> {
  protected:
    ~ReadableTextsTest() override {
        quit();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }
    gfx::CairoTextMeasurer fonts;
};

TEST_P(ReadableTextsTest, TheScreensTextsAreWholeAndReadable) {
    const ReadableCase& c = GetParam();
    gfx::setTextMeasurer(&fonts);
    ASSERT_TRUE(launchAs(c.where.device, c.where.language));
    ui::testing::Driver driver(loop, *app->window());
    driver.settle();
    ASSERT_TRUE(c.open(*app, driver)) << driver.lastError();
    driver.settle();

    ui::testing::LayoutCheck check;
    const std::string strings = std::string(KV_BUNDLE_DIR) + "/strings";
    check.forbidStringKeys(strings, c.where.language);
    check.readAs(strings, c.where.language);
    EXPECT_EQ(ui::testing::describe(unallowed(check.run(*app->window()))), "");
    if (c.rowsWhole) {
        ui::testing::LayoutCheck rows;
        EXPECT_EQ(ui::testing::describe(unallowed(rows.run(*app->window()))), "");
    }
    if (c.wholeInRows) {
        for (const auto* label : driver.findAll<ui::Label>()) {
            if (label->identifier() != c.wholeInRows || label->isHidden()) continue;
            SCOPED_TRACE(label->text());
            EXPECT_LE(gfx::textMeasurer().width(label->text(), label->fittedFont()),
                      label->frame().width);
        }
    }
    if (c.titleAtFullSize) {
        const auto* bar = app->topNavBarTitleView();
        ASSERT_TRUE(bar && bar->nameButton());
        const auto* name = bar->nameButton();
        EXPECT_EQ(name->titleFont(name->bounds()).size, app->theme().fntBtnBarName.size)
            << name->currentTitle();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadableTextsTest, ::testing::ValuesIn(kReadableCases),
                         [](const auto& info) {
                             return std::string(info.param.screen) + "_" +
                                    walkCaseName(info.param.where);
                         });

}  // namespace
