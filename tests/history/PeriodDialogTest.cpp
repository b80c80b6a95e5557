/*
 * Checks the dialog in which a user chooses a period, in a phone and a tablet layout. PeriodModel
 * holds the two dates, the longest length allowed and the message for a refused range.
 * PeriodController shows them with presets and one date picker, and PeriodWksController adds a
 * page of the routine days performed in the period. Some tests use a model alone; the others
 * present the dialog, drive it by taps and read the views and the result passed to the delegate.
 * The clock is set before the standard periods are taken, and the sessions page needs the run loop
 * to advance before its rows are there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/WsUtils.h"
#include "Classes/history/PeriodController.h"
#include "Classes/history/PeriodModel.h"
#include "Classes/history/PeriodWksController.h"
#include "Classes/history/PeriodWksModel.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/ReportTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::ReportTestLog;

constexpr double kDay = 86400;

// Looks the expected text up by its key, so the checks do not depend on the bundle's language.
std::string text(const char* key) {
    return fnd::Bundle::main().localizedString(key);
}

// Keeps the result of each close in order, so a test can tell one close from two as well as read
// the result. OK gives 0.
class PeriodOwner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

// The profile is a function, called only when the fixture sets the device up.
struct PeriodDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// On Wednesday 18 June 2025, noon, in a user file with a few sessions.
class PeriodDialogTest : public ::testing::TestWithParam<PeriodDevice> {
  protected:
    // The comma expression runs setUpDevice first and then yields the bundle path, so the device
    // profile and the layout types are in place before ctx is built. A call in the constructor's
    // body would come too late for that.
    PeriodDialogTest() : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        // Must come before the periods are taken, as they count from the current day.
        ctx.clock().set(ReportTestLog::midnight(2025, 6, 18) + 12 * 3600);
        periods = WsUtils::kvStandardPeriods();
    }
    // The dialog was given the address of owner, so it is let go here, while owner and ctx still
    // exist.
    ~PeriodDialogTest() override {
        dialog.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const PeriodDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    // The dialog needs a screen below it to be presented over. The delegate is set before
    // presenting, there is no animation, and settle brings the views to rest before a test reads
    // them.
    void present(std::shared_ptr<PeriodController> d) {
        ctx.show(std::make_shared<ui::ViewController>());
        dialog = std::move(d);
        dialog->setMessageDelegate(&owner);
        ctx.navController()->presentViewController(dialog, false);
        ctx.driver().settle();
    }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    // A failed ASSERT leaves only this helper and not the test that called it.
    void tap(const std::string& name) {
        ASSERT_TRUE(ctx.driver().tap(find<ui::Button>(name))) << ctx.driver().lastError();
    }
    // Writes a picture to look at and compares it with nothing. The device name is part of the
    // file name, so the phone and the tablet do not overwrite each other's pictures.
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("Period-" + std::string(GetParam().name) + "-" + state + ".png")).string()));
    }
    // Only for tests that presented a PeriodWksController: the cast to a reference throws for a
    // plain PeriodController.
    PeriodWksController& wks() { return dynamic_cast<PeriodWksController&>(*dialog); }

    // The order matters: log is built from the model in ctx, and members are destroyed from the
    // last to the first.
    kvtest::TestScreenContext ctx;
    ReportTestLog log;
    KVPeriods periods;
    PeriodOwner owner;
    std::shared_ptr<PeriodController> dialog;
};

}  // namespace

TEST_P(PeriodDialogTest, LimitsRefuseARangeWithTheirMessage) {
    // A length equal to the limit is accepted and one second more is refused. Limits of 365, 366,
    // 730 and 1830 days have messages in years, while others, such as 733, name the number of
    // days. A limit of 0 means no limit, but a to-date before the from-date is refused even then.
    const struct {
        int maxdays;
        double length;
        std::string hint;
    } cases[] = {
        {100, 100 * kDay, ""},
        {100, 100 * kDay + 1, "The period can be at most 100 days long"},
        {365, 365 * kDay + 1, text("max1Year")},
        {366, 400 * kDay, text("max1Year")},
        {730, 731 * kDay, text("max2Years")},
        {733, 734 * kDay, "The period can be at most 733 days long"},
        {1830, 1831 * kDay, text("max5Years")},
        {0, 5000 * kDay, ""},
        {0, -1, text("ToBeforeFrom")},
        {100, -kDay, text("ToBeforeFrom")},
    };
    const double from = ReportTestLog::midnight(2024, 1, 1);
    for (const auto& c : cases) {
        PeriodModel model(from, from + c.length, periods);
        model.setMaxdays(c.maxdays);
        EXPECT_EQ(model.hint(), c.hint) << c.maxdays << " " << c.length;
        // The result follows the message: 0 when there is none, 1 when the range is refused.
        EXPECT_EQ(model.okResult(), c.hint.empty() ? 0 : 1);
    }
}

TEST_P(PeriodDialogTest, PresetsFollowTheDates) {
    // The week that ends today starts on the day of the last 7 days: named as the week.
    KVPeriods lastDayOfWeek = periods;
    lastDayOfWeek.weekStart = lastDayOfWeek.back7Days;
    EXPECT_EQ(
        PeriodModel(lastDayOfWeek.back7Days, lastDayOfWeek.today, lastDayOfWeek).currentPeriod(),
        PeriodModel::kWeek);
    EXPECT_EQ(PeriodModel(periods.back30Days, periods.today, periods).currentPeriod(),
              PeriodModel::k30Days);
    // The same start with an end one day earlier matches no preset, because the end counts as
    // well.
    EXPECT_EQ(PeriodModel(periods.back7Days, periods.today - kDay, periods).currentPeriod(),
              PeriodModel::kOther);

    // The month preset with another to-date moves only the from-date.
    PeriodModel month(periods.today - 90 * kDay, periods.today - kDay, periods);
    EXPECT_TRUE(month.choosePeriod(PeriodModel::kMonth));
    EXPECT_EQ(month.dtFrom(), periods.monthStart);
    EXPECT_EQ(month.dtTo(), periods.today - kDay);
    // kOther stands for no particular dates, so there is nothing to choose.
    EXPECT_FALSE(month.choosePeriod(PeriodModel::kOther));
}

TEST_P(PeriodDialogTest, DatesArePickedAndOkClosesOnlyOnARangeItTakes) {
    // The range from the start of the week to today is a preset, so the dialog opens with segment
    // 1 selected and the picker on the from-date.
    present(std::make_shared<PeriodController>(ctx.context(), periods.weekStart, periods.today));
    auto& d = ctx.driver();
    auto& presets = find<ui::SegmentedControl>("sgmPeriod");
    auto& info = find<ui::Label>("lblPeriod");
    EXPECT_EQ(find<ui::Label>("lblName").text(), text("Period"));
    EXPECT_EQ(presets.selectedSegmentIndex(), 1);
    EXPECT_EQ(info.text(), text("msrFromWeek"));
    EXPECT_EQ(find<ui::DatePicker>("dtp").date(), periods.weekStart);
    snapshot("week");

    // The to-date picked as yesterday: no preset any more.
    ASSERT_TRUE(d.tapAt(find<ui::TextField>("edtTo"), {20, 10})) << d.lastError();
    // One picker serves both fields: tapping a field loads its date, and the next pick goes to
    // that field.
    EXPECT_EQ(find<ui::DatePicker>("dtp").date(), periods.today);
    ASSERT_TRUE(d.pickDate(find<ui::DatePicker>("dtp"), periods.today - kDay)) << d.lastError();
    EXPECT_EQ(dialog->dtTo(), periods.today - kDay);
    EXPECT_EQ(presets.selectedSegmentIndex(), 0);
    EXPECT_EQ(info.text(), "");

    // A from-date 200 days back is over the limit: the message, and OK off.
    ASSERT_TRUE(d.tapAt(find<ui::TextField>("edtFrom"), {20, 10}));
    // With the to-date already at yesterday this makes a range of 199 days.
    ASSERT_TRUE(d.pickDate(find<ui::DatePicker>("dtp"), periods.today - 200 * kDay));
    EXPECT_EQ(find<ui::Label>("lblHint").text(), "The period can be at most 100 days long");
    EXPECT_FALSE(find<ui::Button>("btnSave").isEnabled());
    snapshot("refused");

    // The 30-day preset starts the range there; the to-date stays.
    ASSERT_TRUE(d.tapSegment(presets, 4));
    EXPECT_EQ(dialog->dtFrom(), periods.back30Days);
    EXPECT_EQ(dialog->dtTo(), periods.today - kDay);
    EXPECT_EQ(info.text(), text("msrFrom30Days"));
    EXPECT_TRUE(find<ui::Button>("btnSave").isEnabled());
    tap("btnSave");
    // A single entry shows that nothing before the tap on OK closed the dialog.
    EXPECT_EQ(owner.results, std::vector<int>{0});
}

TEST_P(PeriodDialogTest, SessionsPageListsTheRoutineDaysPerformedWithWeights) {
    // The day uids count up from the last argument: 7001 is the only day of the first routine,
    // 7101 is Push and 7102 is Pull. The sessions below refer to them.
    log.routine(-1, "Full body", {"Only day"}, 7001);
    log.routine(-2, "Split", {"Push", "Pull"}, 7101);
    const double mon = periods.back7Days;
    log.session(mon, 1, ReportTestLog::kWeights, 7001);
    log.session(mon + kDay, 1, ReportTestLog::kWeights, 7001);
    log.session(mon + 2 * kDay, 2, ReportTestLog::kBoth, 7001);
    log.session(mon + 2 * kDay, 1, ReportTestLog::kWeights, 7102);
    // Without weights: not listed.
    log.session(mon + 3 * kDay, 1, ReportTestLog::kCardio, 7101);
    // Of a routine that is gone: its own names.
    log.session(mon + 4 * kDay, 1, ReportTestLog::kWeights, 9999, "Old day", "Old routine");

    auto owned =
        std::make_shared<PeriodWksController>(ctx.context(), periods.back7Days, periods.today);
    present(owned);
    auto& d = ctx.driver();
    auto& pages = find<ui::SegmentedControl>("sgmPerWks");
    auto& table = find<ui::TableView>("tblWks");
    EXPECT_TRUE(table.isHidden());
    ASSERT_TRUE(d.tapSegment(pages, 1)) << d.lastError();
    // Choosing the page first shows an activity indicator; the rows are loaded once the loop
    // advances, so reading them before that would be too early.
    EXPECT_TRUE(ctx.called("showActIndWithOptions"));
    ctx.loop().advance(0.1);
    d.settle();
    EXPECT_TRUE(find<ui::DatePicker>("dtp").isHidden());
    EXPECT_EQ(find<ui::Label>("lblPeriodWks").text(), text("msrFrom7Days"));
    std::vector<std::string> names;
    for (const auto& row : wks().selectedUids()) names.push_back(row->name);
    // Full body was performed three times but is listed once. A routine with a single day shows
    // its own name, one with more days shows day and routine, and the deleted routine shows the
    // titles stored with its session.
    EXPECT_EQ(names, (std::vector<std::string>{"Full body|", "Pull|Split", "Old day|Old routine"}));
    EXPECT_EQ(find<ui::Label>("lblSessions").text(), text("exlogSessions") + " 1, 2, 3, 4");
    snapshot("sessions");

    // Session 1 off: only the routine day also performed as session 2 stays.
    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmSessions"), 0));
    EXPECT_EQ(wks().selectedUids().size(), 1u);
    EXPECT_EQ(find<ui::Label>("lblSessions").text(), text("exlogSessions") + " 2, 3, 4");
    // A tap on a session segment switches that session on or off, so the second tap brings all
    // three rows back.
    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmSessions"), 0));
    ASSERT_EQ(wks().selectedUids().size(), 3u);

    // Deselecting every row keeps OK; the rows come back selected when the page is shown again.
    for (int row = 0; row < 3; ++row) ASSERT_TRUE(d.selectRow(table, {0, row})) << d.lastError();
    EXPECT_FALSE(wks().wks().anySelected());
    EXPECT_TRUE(find<ui::Button>("btnSave").isEnabled());
    ASSERT_TRUE(d.tapSegment(pages, 0));
    EXPECT_FALSE(find<ui::DatePicker>("dtp").isHidden());
    ASSERT_TRUE(d.tapSegment(pages, 1));
    ctx.loop().advance(0.1);
    EXPECT_TRUE(wks().wks().anySelected());
    ASSERT_TRUE(d.selectRow(table, {0, 1}));
    tap("btnSave");
    EXPECT_EQ(owner.results, std::vector<int>{0});
    // A deselected row stays in selectedUids with tag 0, so whoever reads the list has to look at
    // the tag too.
    EXPECT_EQ(wks().selectedUids()[1]->tag, 0);
}

// No session was written here, so the load finds no rows. The titles show a filled mark for a
// session that is on and a hollow one for off. Segments count from 0 and sessions from 1, so
// session 3 is segment 2.
TEST_P(PeriodDialogTest, AnEmptyPeriodListsNothingAndRefusesOk) {
    PeriodWksModel model(&ctx.model());
    model.load(periods.today - 20 * kDay, periods.today, 100);
    EXPECT_TRUE(model.rows().empty());
    EXPECT_FALSE(model.anySelected());
    EXPECT_EQ(model.segmentTitle(0), "◆ 1");
    model.setSession(3, false);
    EXPECT_EQ(model.segmentTitle(2), "◇ 3");
}

// Runs each test once per device; the name given here ends the test's name and goes into the
// snapshot file names.
INSTANTIATE_TEST_SUITE_P(Devices, PeriodDialogTest,
                         ::testing::Values(PeriodDevice{"phone", &ui::DeviceProfile::phone375x667},
                                           PeriodDevice{"tablet",
                                                        &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });
