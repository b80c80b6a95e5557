/*
 * Runs the strength and the cardio report of a period as whole screens, once on a phone and once
 * on a tablet profile, against a log that each test fills itself. The fixture fixes the device and
 * the clock before a report is built. A test then logs its sessions, opens the report, and checks
 * the page's HTML, the model behind it and the calls that the test context has recorded. Periods
 * are changed through the dialog or by giving the model new dates, after which the report must be
 * loaded again. The last test works on the models alone, around the two clock changes of a year.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/PeriodWksController.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/ReportTestLog.h"
#include "tests/support/screens/DeviceMailSend.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::ReportTestLog;

// Seconds in a day without a clock change. The test around the clock changes takes its midnights
// by date from the test log instead, as this step would miss them by an hour.
constexpr double kReportDay = 86400;

// The name ends up in the test's name and in the snapshot files, and it also decides between the
// two ways a dialog is shown. The profile is kept as a function, so it is made only when a fixture
// is set up.
struct ReportDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// On Wednesday 18 June 2025, noon.
class WkLogReportTest : public ::testing::TestWithParam<ReportDevice> {
  protected:
    // The comma expression sets the device up before the context is constructed, since a
    // constructor's body would run too late for that. The log comes after the context because it
    // works on the context's model.
    WkLogReportTest() : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        ctx.clock().set(ReportTestLog::midnight(2025, 6, 18) + 12 * 3600);
        // The call takes no date, so the clock has to be set before it.
        periods = WsUtils::kvStandardPeriods();
    }
    // The screen was built on the context, so the fixture and then the window let go of it while
    // the context still exists.
    ~WkLogReportTest() override {
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
    // Static, because it runs while the fixture's members are not yet constructed. The layouts are
    // registered once the profile is in place.
    static void setUpDevice(const ReportDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    bool tablet() const { return std::string(GetParam().name) == "tablet"; }
    // Shows the report and lets its delayed first page be drawn.
    void open(std::shared_ptr<WkLogReportController> report) {
        // Opening a second report in the same test drops the fixture's hold on the first. A test
        // that needs the concrete type keeps its own pointer, as this one is of the common base.
        screen = std::move(report);
        ctx.show(screen);
        ctx.loop().advance(0.1);
        ctx.driver().settle();
    }
    std::string page() { return screen->webView()->html(); }
    // A phone presents the dialog over the navigation controller, a tablet puts it in the screen's
    // popover. A popover that exists but is hidden counts as no dialog, so null means closed on
    // both devices.
    ui::ViewController* dialog() {
        if (!tablet()) return ctx.navController()->presentedViewController();
        auto* popover = screen->popover();
        return popover && popover->isPopoverVisible() ? popover->contentViewController() : nullptr;
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the test goes on with
    // its next line.
    void tapNamed(const std::string& name) {
        auto* b = ctx.driver().find<ui::Button>(name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(ctx.driver().tap(*b)) << ctx.driver().lastError();
    }
    // Writes a picture such as WkLogReport-phone-pro.png and checks only that the writing worked;
    // nothing is compared with an earlier picture. The state has to differ within a test, or the
    // later picture replaces the earlier one.
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("WkLogReport-" + std::string(GetParam().name) + "-" + state + ".png"))
                .string()));
    }
    // Keeps the model's order, so comparing the titles checks the sorting as well as the choice of
    // sessions.
    std::vector<std::string> dayTitles(const WkLogProModel& model) {
        std::vector<std::string> titles;
        for (const auto& d : model.logDays()) titles.push_back(d->title);
        return titles;
    }

    // The order of these members matters: the log is built from the context, and destruction runs
    // backwards, so the context outlives whatever uses it.
    kvtest::TestScreenContext ctx;
    ReportTestLog log;
    KVPeriods periods;
    std::shared_ptr<WkLogReportController> screen;
};

}  // namespace

TEST_P(WkLogReportTest, PeriodReportOpensOnTheWeekAndFollowsTheDialog) {
    log.routine(-1, "Split", {"Push", "Pull"}, 7101);
    const double today = periods.today;
    // The date is a Wednesday, so the week's start and today are different days whether weeks
    // begin on Sunday or Monday. A passes each filter below, B belongs to the second routine day,
    // C is the second session of its day, and the fourth lies one day too early for the week.
    log.session(periods.weekStart, 1, ReportTestLog::kWeights, 7101, "A");
    log.session(today, 1, ReportTestLog::kWeights, 7102, "B");
    log.session(today, 2, ReportTestLog::kWeights, 7101, "C");
    log.session(periods.weekStart - kReportDay, 1, ReportTestLog::kWeights, 7101, "before");
    auto report = std::make_shared<WkLogProController>(ctx.context(), 12345);
    open(report);
    auto& model = report->model();
    EXPECT_EQ(screen->settingsButton()->title(ui::StateNormal),
              fnd::Bundle::main().localizedString("msrSwDatesWeek"));
    EXPECT_EQ(dayTitles(model), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ctx.callsNamed("makeWkDayLogHtml").back().args,
              (std::vector<std::string>{"1", "1", "0", "1", "3", "10", "1", "0"}));
    EXPECT_NE(page().find("<!--day C:"), std::string::npos);
    EXPECT_TRUE(ctx.called("hideActIndMsg"));
    EXPECT_EQ(WkLogReportController::title("exlogPro"), "PRO statistics");
    EXPECT_EQ(ctx.callsNamed("navigationItem").at(0).args.at(0), "PRO statistics");
    snapshot("pro");

    // The dialog: session 2 off, the sessions page shown and "Pull" left out.
    tapNamed("btnSettings");
    auto* wks = dynamic_cast<PeriodWksController*>(dialog());
    ASSERT_NE(wks, nullptr);
    ctx.driver().settle();
    snapshot("pro-dialog");
    auto* sessions = ctx.driver().find<ui::SegmentedControl>("sgmPerWks");
    // The second segment brings up the page with the sessions and routine days; the loop runs on
    // so that its controls can be used.
    ASSERT_TRUE(ctx.driver().tapSegment(*sessions, 1)) << ctx.driver().lastError();
    ctx.loop().advance(0.1);
    ASSERT_TRUE(
        ctx.driver().tapSegment(*ctx.driver().find<ui::SegmentedControl>("sgmSessions"), 1));
    // Both routine days start out selected, so the tap on the second row takes "Pull" out instead
    // of adding it.
    ASSERT_EQ(wks->selectedUids().size(), 2u);
    ASSERT_TRUE(ctx.driver().selectRow(*ctx.driver().find<ui::TableView>("tblWks"), {0, 1}));
    tapNamed("btnSave");
    ctx.loop().advance(0.1);
    ctx.driver().settle();
    EXPECT_EQ(dialog(), nullptr);
    // B went with its routine day 7102 and C with the second session, which leaves A.
    EXPECT_EQ(dayTitles(model), (std::vector<std::string>{"A"}));
    // The flags count from 0 while sessions count from 1, so index 1 is session 2.
    EXPECT_FALSE(model.sessions()[1]);

    // A one-day period, the routine-day filter kept: a session of no listed day stays out.
    log.session(today, 3, ReportTestLog::kWeights, 0, "free");
    // All four session flags are on again, so C returns. The kept filter holds 7101 alone, which
    // shuts out B with 7102 and the new session with 0.
    model.takeDialog(today, today, 100, model.ldayUids(), {true, true, true, true});
    screen->doRefresh();
    EXPECT_EQ(dayTitles(model), (std::vector<std::string>{"C"}));
    // Without the filter every session of the day.
    model.takeDialog(today, today, 100, {}, {true, true, true, true});
    screen->doRefresh();
    EXPECT_EQ(dayTitles(model), (std::vector<std::string>{"B", "C", "free"}));
}

TEST_P(WkLogReportTest, PeriodReportLinksOpenHistoriesAtTheFirstDay) {
    log.session(periods.today, 1, ReportTestLog::kWeights, 0, "A");
    auto report = std::make_shared<WkLogProController>(ctx.context(), 0);
    open(report);
    auto& web = *screen->webView();
    const int exIdn = log.weights()->idn;
    // The view type last used decides what a link opens: 1 leads to the table of dates, 0 to the
    // chart further down.
    ctx.historyState.lastExHistoryViewType = 1;
    ASSERT_TRUE(ctx.driver().clickLink(web, "end:mv:0:" + std::to_string(exIdn), 80));
    EXPECT_EQ(ctx.callsNamed("exLoadIdn").back().args,
              (std::vector<std::string>{std::to_string(exIdn), "2"}));
    // The session is of today, yet the table is opened at the week's start: the date comes from
    // the report's period and not from the move that was clicked.
    EXPECT_EQ(ctx.callsNamed("showExLogDates").back().args.at(0),
              std::to_string(static_cast<long long>(periods.weekStart)));
    // Opening a history marks the report as out of date. The page is not rebuilt until the screen
    // appears again.
    EXPECT_TRUE(report->model().needsRefresh());

    ctx.historyState.lastExHistoryViewType = 0;
    ASSERT_TRUE(ctx.driver().clickLink(web, "reload:wkcal:", 80));
    EXPECT_EQ(ctx.callsNamed("showWkTimeChartForType").back().args.at(0), "1");

    // Coming back rebuilds the page where it was.
    screen->viewWillAppear(false);
    ctx.loop().advance(0.1);
    ctx.driver().settle();
    EXPECT_FALSE(report->model().needsRefresh());
    EXPECT_EQ(web.scrollView().contentOffset().y, 80);

    // The detail level is not the report's to change; a link without its parts opens nothing.
    const size_t pages = ctx.callsNamed("makeWkDayLogHtml").size();
    ctx.clearCalls();
    ASSERT_TRUE(ctx.driver().clickLink(web, "reload:dtllvl:2", 0));
    ASSERT_TRUE(ctx.driver().clickLink(web, "end:mv:0", 0));
    EXPECT_TRUE(ctx.calls().empty());
    EXPECT_FALSE(report->model().needsRefresh());
    EXPECT_GT(pages, 0u);
}

TEST_P(WkLogReportTest, CardioReportSumsAnyLengthAndKeepsOnlyTheLastLoad) {
    // Three sessions with cardio, 400 and 30 days back and today. The report opens on the current
    // week, so its first count is 1; the tag of an exercise's sum is the number of its sessions.
    log.session(periods.today - 400 * kReportDay, 1, ReportTestLog::kCardio, 0);
    log.session(periods.today - 30 * kReportDay, 1, ReportTestLog::kBoth, 0);
    log.session(periods.today, 1, ReportTestLog::kCardio, 0);
    auto report = std::make_shared<WkLogCardioController>(ctx.context(), 0);
    open(report);
    auto& model = report->model();
    ASSERT_EQ(model.stats().exStats.size(), 1u);
    EXPECT_EQ(model.stats().exStats[0].tag, 1);
    snapshot("cardio");

    // The dialog has no limit: 400 days are summed whole.
    tapNamed("btnSettings");
    auto* period = dynamic_cast<PeriodController*>(dialog());
    ASSERT_NE(period, nullptr);
    // The cardio report uses the plain period dialog, without the choice of sessions and routine
    // days. Its day limit of 0 stands for no limit.
    EXPECT_EQ(dynamic_cast<PeriodWksController*>(period), nullptr);
    EXPECT_EQ(period->maxdays(), 0);
    tapNamed("btnCancel");
    ctx.loop().advance(0.5);
    EXPECT_EQ(dialog(), nullptr);
    model.takeDialog(periods.today - 400 * kReportDay, periods.today);
    model.load();
    // 400 days take in all three sessions. The next load covers a single day and must give 1; had
    // the sums been kept between loads, it would give 4.
    EXPECT_EQ(model.stats().exStats[0].tag, 3);
    model.takeDialog(periods.today - 30 * kReportDay, periods.today - 30 * kReportDay);
    model.load();
    EXPECT_EQ(model.stats().exStats[0].tag, 1);
    EXPECT_EQ(model.stats().tmFrom, periods.today - 30 * kReportDay);
    // Ending a day before today leaves the two older sessions, and the link below must then carry
    // the first day of this range.
    model.takeDialog(periods.today - 400 * kReportDay, periods.today - kReportDay);
    screen->doRefresh();
    snapshot("cardio-range");

    // An exercise link opens its table at the period's first day.
    ctx.historyState.lastExHistoryViewType = 1;
    const int exIdn = log.cardio()->idn;
    ASSERT_TRUE(ctx.driver().clickLink(*screen->webView(), "end:ex:" + std::to_string(exIdn), 0));
    EXPECT_EQ(ctx.callsNamed("exLoadIdn").back().args.at(0), std::to_string(exIdn));
    EXPECT_EQ(ctx.callsNamed("showExLogDates").back().args.at(0),
              std::to_string(static_cast<long long>(periods.today - 400 * kReportDay)));
}

TEST_P(WkLogReportTest, ReportsMailTheirPageUnderThePeriodsDates) {
    log.session(periods.today, 1, ReportTestLog::kBoth, 0, "A");
    // The cases hold functions rather than controllers, so a report is built only when its turn in
    // the loop comes.
    const struct {
        std::function<std::shared_ptr<WkLogReportController>()> make;
        const char* prefix;
        const char* temporary;
    } cases[] = {
        {[this] { return std::make_shared<WkLogProController>(ctx.context(), 0); },
         "Kalvora_PRO_Stats_", "export_prostats.txt"},
        {[this] { return std::make_shared<WkLogCardioController>(ctx.context(), 0); },
         "Kalvora_Cardio_Stats_", "export_carstats.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        open(c.make());
        tapNamed("btnEmail");
        // The tap makes the screen the exporter; the test then asks it for the file itself, as the
        // mailer would.
        ASSERT_EQ(ctx.emailExporter, static_cast<KVExportDelegate*>(screen.get()));
        KVExportRequest request;
        ASSERT_TRUE(screen->kvExportFile(request));
        const std::string dates =
            fnd::DateFormatter::withPattern("yyyyMMdd").format(periods.weekStart) + "-" +
            fnd::DateFormatter::withPattern("yyyyMMdd").format(periods.today);
        // The attachment's name carries the dates in digits, for example 20250616-20250618 for a
        // week that starts on Monday. The description must show them in the locale's medium style
        // and must not contain the digits.
        EXPECT_EQ(request.fileName, c.prefix + dates + ".html");
        // The mail's subject names the period as a person writes dates.
        const auto shown = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Medium,
                                                          fnd::DateFormatter::Style::None);
        EXPECT_NE(request.fileDescr.find(shown.format(periods.weekStart) + " – " +
                                         shown.format(periods.today)),
                  std::string::npos)
            << request.fileDescr;
        EXPECT_EQ(request.fileDescr.find(dates), std::string::npos) << request.fileDescr;
        // The file on disk has a fixed name without dates, unlike the name it is mailed under.
        const auto path = std::filesystem::path(ctx.model().fileInfo()->pathTmp()) / c.temporary;
        EXPECT_EQ(request.filePath, path.string());
        EXPECT_GT(std::filesystem::file_size(path), 0u);

        // A folder in the file's place: nothing is sent.
        std::filesystem::remove(path);
        // A file cannot be opened for writing where a folder stands, so the export has to report
        // failure. The inner folder keeps it from being empty, which is why it is cleared with
        // remove_all.
        std::filesystem::create_directories(path / "inside");
        KVExportRequest refused;
        EXPECT_FALSE(screen->kvExportFile(refused));
        std::filesystem::remove_all(path);
    }
}

TEST_P(WkLogReportTest, APeriodWithoutSessionsSaysHowToLogOne) {
    // The page holds its texts escaped for HTML, so the hint is escaped in the same way before it
    // is searched for.
    const std::string hint = htmlEscaped(fnd::localized("wkLogNoSessions"));
    const struct {
        std::function<std::shared_ptr<WkLogReportController>()> make;
        const char* name;
    } cases[] = {
        {[this] { return std::make_shared<WkLogProController>(ctx.context(), 0); }, "pro-empty"},
        {[this] { return std::make_shared<WkLogCardioController>(ctx.context(), 0); },
         "cardio-empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.make());
        EXPECT_NE(page().find(hint), std::string::npos) << page();
        snapshot(c.name);
        KVExportRequest request;
        // A period without sessions can still be exported, and the file must carry the same hint
        // as the page.
        ASSERT_TRUE(screen->kvExportFile(request));
        std::ifstream file(request.filePath);
        // The empty braces stand for the end-of-stream iterator, so the whole file is read.
        const std::string written((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(written.find(hint), std::string::npos);
    }
    // A weights session has no cardio move to sum: the page says so, and not how to log one.
    log.session(periods.today, 1, ReportTestLog::kWeights, 0, "A");
    open(cases[1].make());
    EXPECT_EQ(page().find(hint), std::string::npos) << page();
    EXPECT_NE(page().find(htmlEscaped(fnd::localized("wkLogNoCardio"))), std::string::npos)
        << page();
    snapshot("cardio-weights-only");
}

TEST_P(WkLogReportTest, WithAMailAccountReportsGoFromMyMail) {
    log.session(periods.today, 1, ReportTestLog::kBoth, 0, "A");
    // One mail helper serves both reports, so it is made before the loop and outlives the screens
    // opened there.
    kvtest::DeviceMailSend mail;
    const struct {
        std::function<std::shared_ptr<WkLogReportController>()> make;
        const char* prefix;
    } cases[] = {
        {[this] { return std::make_shared<WkLogProController>(ctx.context(), 0); },
         "Kalvora_PRO_Stats_"},
        {[this] { return std::make_shared<WkLogCardioController>(ctx.context(), 0); },
         "Kalvora_Cardio_Stats_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        open(c.make());
        tapNamed("btnEmail");
        const auto sent = mail.send(ctx, *screen, "friend@mail.example");
        EXPECT_TRUE(sent.offered);
        EXPECT_TRUE(sent.chosen);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // name begins with the prefix.
        EXPECT_EQ(sent.attachmentName.rfind(c.prefix, 0), 0u) << sent.attachmentName;
        EXPECT_FALSE(sent.attachment.empty());
        EXPECT_NE(sent.message.find(sent.attachmentName), std::string::npos);
    }
}

// Each test of the fixture runs once for each device, and the name at the end tells the two runs
// apart.
INSTANTIATE_TEST_SUITE_P(Devices, WkLogReportTest,
                         ::testing::Values(ReportDevice{"phone", &ui::DeviceProfile::phone375x667},
                                           ReportDevice{"tablet",
                                                        &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// A period cut to its days ends at the last midnight, across the autumn clock change too: the
// day after is not read.
TEST(WkLogReportDaysTest, APeriodEndsAtItsLastDaysMidnight) {
    // The zone is set before any midnight is worked out, since the dates below depend on it.
    ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin"));
    {
        // The inner block destroys the context, the log and the models before the zone is put
        // back.
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
        ReportTestLog log(ctx.model());
        ctx.clock().set(ReportTestLog::midnight(2025, 11, 5) + 12 * 3600);
        log.session(ReportTestLog::midnight(2025, 10, 26), 4, ReportTestLog::kBoth, 0, "last");
        log.session(ReportTestLog::midnight(2025, 10, 27), 1, ReportTestLog::kBoth, 0, "after");
        // Spring: the day of 23 hours does not reach the next day's first session.
        log.session(ReportTestLog::midnight(2025, 3, 30), 1, ReportTestLog::kCardio, 0, "spring");
        log.session(ReportTestLog::midnight(2025, 3, 31), 1, ReportTestLog::kCardio, 0, "next");

        WkLogProModel pro(ctx.context());
        pro.takeDialog(ReportTestLog::midnight(2025, 10, 20), ReportTestLog::midnight(2025, 11, 4),
                       7, {}, {true, true, true, true});
        // The dialog asks for 20 October to 4 November but is cut to 7 days, so the last is 26
        // October, which has 25 hours here. Its fourth session must be read, and the first one of
        // the 27th must not.
        EXPECT_EQ(pro.tmTo(), ReportTestLog::midnight(2025, 10, 26));
        pro.load();
        ASSERT_EQ(pro.logDays().size(), 1u);
        EXPECT_EQ(pro.logDays()[0]->title, "last");

        WkLogCardioModel cardio(ctx.context());
        // 30 March has 23 hours here, so midnight plus 86400 seconds would be 01:00 on the 31st. A
        // count of 2 would mean that the next day's session had been taken in.
        cardio.takeDialog(ReportTestLog::midnight(2025, 3, 30),
                          ReportTestLog::midnight(2025, 3, 30));
        cardio.load();
        ASSERT_EQ(cardio.stats().exStats.size(), 1u);
        EXPECT_EQ(cardio.stats().exStats[0].tag, 1);
    }
    fnd::TimeZone::useHost();
}
