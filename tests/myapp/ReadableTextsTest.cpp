// Screens whose texts did not fit in some languages when measured with the program's own fonts:
// each is opened where it failed, on the smallest phone or the tablet, and read by the layout
// check as a person of that language reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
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
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadableTextsTest, ::testing::ValuesIn(kReadableCases),
                         [](const auto& info) {
                             return std::string(info.param.screen) + "_" +
                                    walkCaseName(info.param.where);
                         });

}  // namespace
