#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Schedule.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/SchTableCells.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/WalkCase.h"

namespace {

using Rule = ui::testing::LayoutFinding::Rule;

// The one day of the home circuit routine, whose name is long in every language.
constexpr std::int32_t kHomeCircuitDay = 0x4B580000 + 16 * 3001 + 1;

// The home screen's schedule rows read with the program's own fonts: a routine's long name is
// read whole on the phones and the tablet, its row growing for the lines it takes.
class HomeScheduleReadingTest : public MyAppTest, public ::testing::WithParamInterface<WalkCase> {
  protected:
    ~HomeScheduleReadingTest() override {
        quit();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }
    // The program with the program's own fonts, started again on a schedule of the home circuit
    // every day of the week.
    bool launchWithTheCircuitEveryDay(const WalkCase& c) {
        gfx::setTextMeasurer(&fonts);
        if (!launchAs(c.device, c.language)) return false;
        Schedule sch;
        sch.setLength(7);
        for (int i = 0; i < 7; ++i) sch.orderedDays[i]->wdUids()[0] = kHomeCircuitDay;
        sch.wkIds = {3001};
        if (!app->kv()->routines().schSave(sch) || !launchAs(c.device, c.language)) return false;
        loop.advance(0.5);
        return true;
    }

    gfx::CairoTextMeasurer fonts;
};

TEST_P(HomeScheduleReadingTest, ALongRoutineNameReadsWholeInItsRow) {
    const WalkCase& c = GetParam();
    ASSERT_TRUE(launchWithTheCircuitEveryDay(c));

    ui::testing::LayoutCheck check;
    check.readAs(std::string(KV_BUNDLE_DIR) + "/strings", c.language);
    const std::string nameLabel = "Label tag " + std::to_string(SchTableCells::TagName) + " ";
    std::string cut;
    for (const auto& f : unallowed(check.run(*app->window()))) {
        const std::string text = ui::testing::describe(f);
        if (f.rule == Rule::Cut && text.find(nameLabel) != std::string::npos) cut += text + "\n";
    }
    EXPECT_EQ(cut, "");
}

// The buttons under the schedule while its hint on replacing a routine shows: each title reads
// whole, however long the language's words.
TEST_P(HomeScheduleReadingTest, TheScheduleFooterButtonsReadWhole) {
    const WalkCase& c = GetParam();
    ASSERT_TRUE(launchWithTheCircuitEveryDay(c));
    // Where the footer is the list's own (a short phone), the list is scrolled to its end.
    ui::TableView& table = *app->homeController()->tblSch();
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height)},
                           false);
    loop.advance(0.5);

    ui::testing::LayoutCheck check;
    check.readAs(std::string(KV_BUNDLE_DIR) + "/strings", c.language);
    std::string faults;
    for (const auto& f : unallowed(check.run(*app->window()))) {
        for (const char* key : {"schAdjust", "schEditWk", "Email", "schReplWk"}) {
            // A title's first line starts with its first word.
            const std::string title = fnd::localized(key);
            if (f.detail.find("\"" + title.substr(0, title.find(' '))) == std::string::npos)
                continue;
            faults += ui::testing::describe(f) + "\n";
            break;
        }
    }
    EXPECT_EQ(faults, "");
}

const WalkCase kCases[] = {
    {"phone-375x667", "en"}, {"phone-375x667", "de"}, {"phone-375x667", "ru"},
    {"phone-375x667", "es"}, {"phone-375x667", "fr"}, {"phone-375x667", "ja"},
    {"phone-320x480", "en"}, {"phone-320x480", "de"}, {"phone-320x480", "ru"},
    {"phone-320x480", "es"}, {"phone-320x480", "fr"}, {"phone-320x480", "ja"},
    {"tablet", "es"},        {"tablet", "ru"},
};

INSTANTIATE_TEST_SUITE_P(Devices, HomeScheduleReadingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
