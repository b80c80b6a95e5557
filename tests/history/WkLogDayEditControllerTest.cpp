/*
 * Drives the editor of a logged session through its header, the shared pickers, the move table and
 * the dialogs it opens. Edits gather in the session copy held by the screen's logic, and Save
 * writes them to the store only after a short delay, so the tests compare the copy or the header
 * with storedTitle() before and after advancing the loop. The fixture logs one session with two
 * moves and a body weight, and each test opens the editor on a key of its choice. A derived
 * fixture repeats the layout check with German texts on one more phone width.
 */
#include "Classes/history/WkLogDayEditController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Classes/history/WkLogDayEditHeader.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/WkMoveCell.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;

// The name serves three ends: the test's name, the snapshot's file name and the test in tablet().
struct DayEditDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// The editor of "Legs" (a weights and a cardio move) logged on 3 June 2025, on a phone of 375
// points or a tablet; today is 15 June.
class WkLogDayEditControllerTest : public ::testing::TestWithParam<DayEditDevice> {
  protected:
    // setUpDevice runs inside the initializer of ctx, ahead of the context itself, so everything
    // built on it already sees the chosen device. log needs the model of ctx and must stay
    // declared after it.
    WkLogDayEditControllerTest() : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        ctx.clock().set(today + 12 * 3600);
        ctx.prefs.deviceUid = ctx.model().deviceUid();
        legs = log.log(day3, 1, WkLogTestLog::kBoth, "Legs");
        // Weighed in May: the body weight in force on the session's day.
        Msr weight;
        weight.date = WkLogTestLog::midnight(2025, 5, 1);
        weight.idn = 0;
        weight.val = 80;
        weight.units = 1;
        ctx.model().measurements().msrSave(weight);
    }
    ~WkLogDayEditControllerTest() override {
        // The body runs before the members are destroyed, so the editor goes while its context
        // still exists.
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const DayEditDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    // The key stands for a day and a session number, and it need not be stored yet: the empty
    // session of today is opened this way too.
    void open(double key) {
        screen = std::make_shared<WkLogDayEditController>(ctx.context(), key);
        ctx.show(screen);
        d().settle();
    }
    ui::testing::Driver& d() { return ctx.driver(); }
    WkLogDayEditHeader& hdr() { return *screen->header(); }
    ui::TableView& table() { return *screen->table(); }
    bool tablet() const { return std::string(GetParam().name) == "tablet"; }
    // On a failure the driver's own reason is printed. The ASSERT ends this helper, not the test
    // that called it.
    void tap(ui::Control& c) { ASSERT_TRUE(d().tap(c)) << d().lastError(); }
    void tapRowControl(int row, int tag) {
        // The row is brought on screen first, because the cell is asked for right afterwards and a
        // row without a cell fails the check.
        table().scrollToRow({0, row}, ui::TableView::ScrollPosition::Middle, false);
        d().settle();
        auto* cell = table().cellForRow({0, row});
        ASSERT_TRUE(cell) << row;
        // Controls in a cell are found by their tag; a view that has the tag but is no control
        // gives null here and fails as well.
        auto* c = dynamic_cast<ui::Control*>(cell->contentView().viewWithTag(tag));
        ASSERT_TRUE(c) << tag;
        tap(*c);
    }
    std::vector<std::string> sheetTitles() {
        std::vector<std::string> titles;
        if (auto* alert = d().alert())
            for (const auto& a : alert->actions()) titles.push_back(a.title);
        return titles;
    }
    // Returns the findings as one text, so a clean layout compares equal to "" and a failure
    // prints what was found.
    std::string layoutFaults() {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        auto findings = check.run(ctx.window());
        // Two kinds of finding are dropped: those that mention btnNavBack, and the Unreadable rule
        // on a segmented control. Findings of other rules on segmented controls still count.
        std::erase_if(findings, [](const ui::testing::LayoutFinding& f) {
            const auto text = ui::testing::describe(f);
            return text.find("btnNavBack") != std::string::npos ||
                   (f.rule == ui::testing::LayoutFinding::Rule::Unreadable &&
                    text.find("of SegmentedControl") != std::string::npos);
        });
        return ui::testing::describe(findings);
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("WkLogDayEdit-" + std::string(GetParam().name) + "-" + state + ".png"))
                .string()));
    }
    std::string storedTitle(double key) {
        auto day = ctx.model().log().exlogELDay(key, nullptr);
        return day && day->moves && !day->moves->empty() ? day->title : std::string("<none>");
    }

    kvtest::TestScreenContext ctx;
    WkLogTestLog log;
    // today and day3 are declared after ctx and log but have their values before the constructor's
    // body runs, which uses both.
    const double today = WkLogTestLog::midnight(2025, 6, 15);
    const double day3 = WkLogTestLog::midnight(2025, 6, 3);
    double legs = 0;
    std::shared_ptr<WkLogDayEditController> screen;
};

TEST_P(WkLogDayEditControllerTest, TimesFollowThePickersAndTheTitleIsSavedTrimmed) {
    open(legs);
    EXPECT_EQ(hdr().edtTitle->text(), "Legs");
    EXPECT_EQ(hdr().view()->frame().height, WkLogDayEditHeader::kHeight);
    EXPECT_EQ(hdr().view()->frame().width, table().frame().width);
    // Two logged moves and the row for adding.
    EXPECT_EQ(table().numberOfRows(0), 3);
    EXPECT_EQ(layoutFaults(), "");
    snapshot("session");

    // 23:30 to 00:15 is 45 minutes; the table rises while a time is picked.
    const double tableY = table().frame().y;
    tap(*hdr().edtWkTimeFrom);
    // The rise is measured from the height noted before the first picker opened; OK must bring the
    // table back to exactly that place.
    EXPECT_EQ(table().frame().y, tableY - WkLogDayEditController::kPickerRise);
    ASSERT_TRUE(d().pickDate(ctx.pickers().dtp(), day3 + 23.5 * 3600));
    tap(*hdr().edtWkTimeTo);
    // The end is picked as 0:15 of the same day, which lies before the start. The length has to
    // run over midnight: 30 minutes up to it and 15 after it give 0:45.
    ASSERT_TRUE(d().pickDate(ctx.pickers().dtp(), day3 + 0.25 * 3600));
    EXPECT_EQ(hdr().edtWkTimeTtlMin->text(), "0:45");
    snapshot("time");
    tap(ctx.pickers().btnPickerOK());
    EXPECT_EQ(table().frame().y, tableY);

    // A new length moves the end, which flashes for half a second.
    tap(*hdr().edtWkTimeTtlMin);
    // The Now button makes no sense for a length. Hidden or moved off the left edge are both
    // accepted.
    EXPECT_TRUE(ctx.pickers().btnPickerNow().isHidden() ||
                ctx.pickers().btnPickerNow().frame().x < 0);
    auto& dtp = ctx.pickers().dtp();
    dtp.setCountDownDuration(5400);
    // The duration was set in code, so the change is sent by hand in place of the user's turn of
    // the wheel; 5400 seconds read as 1:30.
    dtp.sendActions(ui::ValueChanged);
    EXPECT_EQ(hdr().edtWkTimeTtlMin->text(), "1:30");
    EXPECT_TRUE(hdr().edtWkTimeTo->font().bold);
    // Just past the half second of the flash, after which the end's font must be normal again.
    ctx.loop().advance(0.51);
    EXPECT_FALSE(hdr().edtWkTimeTo->font().bold);
    tap(ctx.pickers().btnPickerOK());
    EXPECT_TRUE(ctx.called("gpsCombo"));

    ASSERT_TRUE(d().replaceText(*hdr().edtTitle, "  Heavy legs  ")) << d().lastError();
    ASSERT_TRUE(d().endEditing());
    // The blanks are gone as soon as editing ends, before anything is saved.
    EXPECT_EQ(hdr().edtTitle->text(), "Heavy legs");
    tap(*screen->saveButton());
    EXPECT_TRUE(ctx.called("gpsDisconnect"));
    // Directly after the tap the store still has the old title; the write comes with the loop's
    // next 0.11 s.
    EXPECT_EQ(storedTitle(legs), "Legs");
    ctx.loop().advance(0.11);
    EXPECT_EQ(storedTitle(legs), "Heavy legs");
    // The key is unchanged, since only length and title were edited, and the length is the 1:30
    // picked above.
    EXPECT_EQ(ctx.model().log().exlogELDay(legs, nullptr)->ttltm, 5400);
    EXPECT_TRUE(ctx.called("switchToWkLog"));
}

TEST_P(WkLogDayEditControllerTest, DateEditingShowsTheSessionsAndMovesTheSession) {
    open(legs);
    tap(*hdr().edtDate);
    // While the date is edited, the session numbers take the place of the title, and Save stays
    // disabled until the picker is closed.
    EXPECT_FALSE(hdr().sgmSesNum->isHidden());
    EXPECT_TRUE(hdr().edtTitle->isHidden());
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    EXPECT_EQ(ctx.pickers().btnPickerOK().title(ui::StateNormal), fnd::localized("editMove"));
    EXPECT_EQ(layoutFaults(), "");
    snapshot("date");
    // Segments count from 0 and sessions from 1, so segment 1 is the second session.
    ASSERT_TRUE(d().tapSegment(*hdr().sgmSesNum, 1));
    EXPECT_NE(hdr().edtDate->text().find(fnd::localized("wkSesNum") + "2"), std::string::npos);

    // Moved to the day's second session: written there at once, gone from the first.
    tap(ctx.pickers().btnPickerOK());
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    ctx.loop().advance(0.11);
    // The key is derived from the day and the session number, so a new number means a new key and
    // the old one must be left empty.
    const double second = ELDay::dateTimeForDate(day3, 2);
    EXPECT_EQ(storedTitle(second), "Legs");
    EXPECT_EQ(storedTitle(legs), "<none>");

    // Duplicated onto an occupied key: asked first; Cancel keeps both.
    const double other =
        log.log(WkLogTestLog::midnight(2025, 6, 4), 1, WkLogTestLog::kCardio, "Run");
    tap(*hdr().edtDate);
    ASSERT_TRUE(d().pickDate(ctx.pickers().dtp(), WkLogTestLog::midnight(2025, 6, 4)));
    // Segment 0 with 4 June gives the very key under which "Run" was logged, which forces the
    // question.
    ASSERT_TRUE(d().tapSegment(*hdr().sgmSesNum, 0));
    // In date editing the picker's OK moves the session and its Now button duplicates it.
    tap(ctx.pickers().btnPickerNow());
    auto titles = sheetTitles();
    std::vector<std::string> expected{fnd::localized("Replace"), fnd::localized("Combine")};
    if (!tablet()) expected.push_back(fnd::localized("Cancel"));
    EXPECT_EQ(titles, expected);
    // The tablet's sheet has no Cancel entry to answer, so its run ends with the question still
    // open.
    if (!tablet()) {
        ASSERT_TRUE(d().answerAlert(fnd::localized("Cancel")));
        EXPECT_EQ(storedTitle(other), "Run");
        EXPECT_EQ(storedTitle(second), "Legs");
        // The title is back, so cancelling also ended the date editing.
        EXPECT_FALSE(hdr().edtTitle->isHidden());
    }
}

TEST_P(WkLogDayEditControllerTest, MoveListAddsOpensSetsAndSizesSupersets) {
    open(legs);
    ASSERT_EQ(table().numberOfRows(0), 3);
    EXPECT_EQ(table().rectForRow({0, 2}).height, 50);
    // Tag 12 is the add row's button for an exercise, tag 14 further down the one for a superset.
    tapRowControl(2, 12);
    EXPECT_EQ(ctx.callsNamed("addExToController").back().args,
              (std::vector<std::string>{"0", "2"}));
    EXPECT_TRUE(screen->addingExMulti());
    screen->addExIdn(log.weights()->idn);
    // The chooser's answers are played by hand. Two calls bring one new row, three becoming four:
    // -999 adds no move.
    screen->addExIdn(-999);
    d().settle();
    ASSERT_EQ(table().numberOfRows(0), 4);

    // A superset header lands before the add row and is sized there.
    tapRowControl(3, 14);
    d().settle();
    ASSERT_EQ(table().numberOfRows(0), 5);
    auto* counts = dynamic_cast<ui::SegmentedControl*>(
        table().cellForRow({0, 3})->contentView().viewWithTag(7));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->title(1), "2");
    // Segment 1 is titled "2", so segment 2 stands for three exercises, the count expected below.
    ASSERT_TRUE(d().tapSegment(*counts, 2));
    // The new size is taken over with a delay, so the loop has to move before the count is read.
    ctx.loop().advance(0.11);
    d().settle();
    EXPECT_EQ(screen->moves().supsetCountText(3), "3");
    snapshot("moves");
    EXPECT_EQ(layoutFaults(), "");

    // The sets of the added move open in the log over the session in memory.
    table().scrollToRow({0, 2}, ui::TableView::ScrollPosition::Middle, false);
    d().settle();
    // Rows 0 and 1 are the logged moves, so the added one is at index 2, both in the table and in
    // the session copy.
    auto* cell = dynamic_cast<WkMoveCell*>(table().cellForRow({0, 2}));
    ASSERT_TRUE(cell);
    tap(*cell->btnDtl());
    // This local hides the fixture's log up to the end of the test.
    auto* log = dynamic_cast<ExLogMoveController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(log);
    EXPECT_EQ(log->moveInd(), 2);
    EXPECT_EQ(screen->logic().eldCopy()->moves->at(2)->num, -1);
}

TEST_P(WkLogDayEditControllerTest, CaloriesSheetChoosesAnActivityOrTypedCalories) {
    open(legs);
    EXPECT_EQ(hdr().lblCalVal1->text(), "0 Cal");
    // An hour long.
    tap(*hdr().edtWkTimeTtlMin);
    // The activity's calories grow with the session's length, so the hour is set before an
    // activity is chosen.
    ctx.pickers().dtp().setCountDownDuration(3600);
    ctx.pickers().dtp().sendActions(ui::ValueChanged);
    tap(ctx.pickers().btnPickerOK());
    tap(*hdr().btnWkCalMet);
    auto titles = sheetTitles();
    ASSERT_GE(titles.size(), 7u);
    EXPECT_EQ(titles[6], fnd::localized("more___"));
    ASSERT_TRUE(d().answerAlert(fnd::localized("exCalWgtHigh")));
    // A chosen activity is kept as a positive code; typed calories share the same field as a
    // negative number.
    EXPECT_EQ(screen->logic().eldCopy()->metCode, 2050);
    EXPECT_NE(hdr().lblCalVal3->text(), "0 Cal");

    tap(*hdr().btnWkCalMet);
    // Answered by position, since the first entry is the one for typed calories; size_t makes
    // plain that an index is meant.
    ASSERT_TRUE(d().answerAlert(size_t{0}));
    // Presented on a phone, in the popover on a tablet.
    auto* dialog = dynamic_cast<WkCaloriesController*>(
        ui::Device::isTablet() && ctx.popover() ? ctx.popover()->contentViewController()
                                                : ctx.navController()->presentedViewController());
    ASSERT_TRUE(dialog);
    auto* typed = d().find<ui::TextField>("edtCal");
    ASSERT_TRUE(typed);
    ASSERT_TRUE(d().replaceText(*typed, "300")) << d().lastError();
    ASSERT_TRUE(d().endEditing());
    // The dialog's Save, over the editor's own.
    ui::Button* save = nullptr;
    // The editor's button has the same identifier. The loop doesn't stop at the first match, so
    // the last one found is pressed.
    for (auto* button : d().findAll<ui::Button>())
        if (button->identifier() == "btnSave") save = button;
    ASSERT_TRUE(save);
    tap(*save);
    d().settle();
    // The typed 300 is stored with its sign turned, which marks it as calories and not as an
    // activity.
    EXPECT_EQ(screen->logic().eldCopy()->metCode, -300);
    EXPECT_EQ(hdr().lblCalVal3->text(), "300 Cal");
}

// The editor stays with its edits and says so.
TEST_P(WkLogDayEditControllerTest, ARefusedSaveShowsAnErrorAndKeepsTheEdits) {
    open(legs);
    ASSERT_TRUE(d().replaceText(*hdr().edtTitle, "Kept"));
    ASSERT_TRUE(d().endEditing());
    // The trigger makes SQLite abort each insert into exlog, while reading still works, so the
    // stored title can be checked afterwards.
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        "CREATE TRIGGER refuse BEFORE INSERT ON exlog BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    tap(*screen->saveButton());
    // The save runs with the delay, so the error can't be expected before the loop has moved.
    ctx.loop().advance(0.11);
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->alertTitle(), fnd::localized("Error"));
    EXPECT_FALSE(ctx.called("switchToWkLog"));
    EXPECT_EQ(storedTitle(legs), "Legs");
    EXPECT_EQ(hdr().edtTitle->text(), "Kept");
    EXPECT_EQ(table().numberOfRows(0), 3);
}

TEST_P(WkLogDayEditControllerTest, TodaysEmptySessionAsksBeforeItIsDeleted) {
    const double key = ELDay::dateTimeForDate(today, 1);
    open(key);
    const auto& day = *screen->logic().eldCopy();
    // A session not stored before starts with a length of one hour and no moves, which leaves only
    // the add row in the table.
    EXPECT_EQ(day.ttltm, 3600);
    EXPECT_EQ(table().numberOfRows(0), 1);
    tap(*screen->saveButton());
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->alertTitle(), fnd::localized("wkEmptyLogDayMsgTtl"));
    // Cancel leaves the editor open, and the next Save must ask again.
    ASSERT_TRUE(d().answerAlert(fnd::localized("Cancel")));
    EXPECT_FALSE(ctx.called("switchToWkLog"));
    tap(*screen->saveButton());
    ASSERT_TRUE(d().answerAlert(fnd::localized("OK")));
    EXPECT_TRUE(ctx.called("hkSyncWorkouts"));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, WkLogDayEditControllerTest,
    ::testing::Values(DayEditDevice{"phone375", ui::DeviceProfile::phone375x667},
                      DayEditDevice{"tablet", ui::DeviceProfile::tablet768x1024}),
    [](const auto& info) { return std::string(info.param.name); });

// The editor's texts as the program draws them, in German with the real fonts: the header's
// captions and the calories block are read whole on every device.
class WkLogDayEditGermanTexts : public WkLogDayEditControllerTest {
  protected:
    // Built after the base fixture and before open() creates the screen, so the editor's texts are
    // made in German.
    MeasuredInLanguage german{"de"};
};

TEST_P(WkLogDayEditGermanTexts, TheHeaderIsReadWhole) {
    open(legs);
    EXPECT_EQ(hdr().lblCalName1->text(), "Kalorien gesamt");
    EXPECT_EQ(layoutFaults(), "");
    // Date editing shows other controls in the header, so the layout is checked a second time in
    // that state.
    tap(*hdr().edtDate);
    EXPECT_EQ(layoutFaults(), "");
}

// The derived fixture needs its own instantiation and runs only its own test. The narrow phone320
// appears in this list alone.
INSTANTIATE_TEST_SUITE_P(
    Devices, WkLogDayEditGermanTexts,
    ::testing::Values(DayEditDevice{"phone320", ui::DeviceProfile::phone320x480},
                      DayEditDevice{"phone375", ui::DeviceProfile::phone375x667},
                      DayEditDevice{"tablet", ui::DeviceProfile::tablet768x1024}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
