/*
 * Tests how a workout's start, end and length are edited, first as bare arithmetic in
 * WkTimeEditLogic, then through WkTimeEditController as taps and picker values reach it. The
 * fixture shows either the dialog alone, with an Owner that counts what it is told, or a log
 * screen that opens the editor itself. Time comes from the test context's clock and run loop, so
 * nothing waits on real time. The dialog, the log and the tests share one KVTimerInfo as the
 * workout clock, and the same button starts or stops it depending on its state. Times and lengths
 * are in seconds, and times count from the start of the current day.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/WkTimeEditController.h"
#include "Classes/exlog/WkTimeEditLogic.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/MessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using Field = WkTimeEditLogic::Field;

// Searches depth first, the view itself before its subviews, and returns the first web view met or
// null. The pointer is not owning, so it is good only while the view tree lives.
ui::WebView* wkTimeWebIn(ui::View& v) {
    if (auto* web = dynamic_cast<ui::WebView*>(&v)) return web;
    for (const auto& sub : v.subviews())
        if (auto* web = wkTimeWebIn(*sub)) return web;
    return nullptr;
}

// Expected texts go through the formatter instead of being written out, so they do not depend on
// how the locale writes a time.
std::string wkTimeShort(double t) {
    return fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::None,
                                          fnd::DateFormatter::Style::Short)
        .format(t);
}

class WkTimeEditTest : public ::testing::Test {
  protected:
    // Puts a fresh KVTimerInfo in each slot, since clock() dereferences slot 3 without a check.
    // The day is taken from the run loop's time, so it agrees with what the screens see.
    WkTimeEditTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // Drops both controllers while owner and ctx are still alive: the dialog was given the address
    // of owner as its delegate.
    ~WkTimeEditTest() override {
        dialog.reset();
        screen.reset();
    }

    // That time of the log's day.
    double at(int h, int m, int s = 0) const { return today + h * 3600.0 + m * 60.0 + s; }
    ui::testing::Driver& d() { return ctx.driver(); }
    // The field must be on screen under that name, since the result of find is dereferenced
    // unchecked.
    ui::TextField& field(const std::string& name) { return *d().find<ui::TextField>(name); }
    ui::Label& label(const std::string& name) { return *d().find<ui::Label>(name); }
    // The value is a point in time for the start and end fields, but a number of seconds for the
    // length. A failed ASSERT leaves only this helper; the calling test runs on.
    void pick(double value) {
        ASSERT_TRUE(d().pickDate(ctx.pickers().dtp(), value)) << d().lastError();
    }
    // The delegate is set before the dialog is shown, so nothing the dialog reports from then on
    // is missed.
    void showDialog(double start, double end) {
        dialog = std::make_shared<WkTimeEditController>(ctx.context(), today, start, end);
        dialog->setMessageDelegate(&owner);
        ctx.show(dialog);
    }
    // The workout clock. The tests read a tmStart of 0 as stopped; while it runs, tmStart is the
    // start of the workout, not the moment the button was tapped.
    KVTimerInfo& clock() { return *ctx.prefs.timerInfo[3]; }
    void openWorkout();

    // Counts calls, which is not the same as closings: stopping the clock tells the owner too,
    // while the dialog stays open.
    struct Owner : KVMessageDelegate {
        int told = 0;
        void kvMessageDidClose(KVMessageController&) override { ++told; }
    };

    // Declared before the controllers, so it is destroyed after them.
    kvtest::TestScreenContext ctx;
    double today = 0;
    Owner owner;
    std::shared_ptr<WkTimeEditController> dialog;
    std::shared_ptr<ExLogMoveController> screen;
};

// Runs the arithmetic without a screen. Each row starts from a fresh logic, applies one pick and
// checks the length, the end and the returned field, which is the one to flash because it moved as
// a result.
TEST_F(WkTimeEditTest, EachPickedValueMovesTheOthers) {
    // An end at or before the start's time of day counts as the next day's: 23:30 to 0:15 is 2700
    // s, and 18:00 to 17:00 is 23 hours, 82800 s. The stored end still keeps today's date. Moving
    // the start to 18:20 normally keeps the end and shortens the length to 2400; with no end field
    // the length of 3600 is kept and the end moves to 19:20, with nothing to flash.
    struct Case {
        const char* name;
        double start, end;
        Field picked;
        double value;
        bool hasEnd;
        int32_t length;
        double endAfter;
        Field flashes;
    } cases[] = {
        {"past midnight", at(23, 30), at(0, 15), Field::None, 0, true, 2700, at(0, 15),
         Field::None},
        {"length", at(18, 0), at(19, 0), Field::Length, 5400, true, 5400, at(19, 30), Field::End},
        {"end", at(18, 0), at(19, 0), Field::End, at(18, 45), true, 2700, at(18, 45),
         Field::Length},
        {"end before start", at(18, 0), at(19, 0), Field::End, at(17, 0), true, 82800, at(17, 0),
         Field::Length},
        {"start", at(18, 0), at(19, 0), Field::Start, at(18, 20), true, 2400, at(19, 0),
         Field::Length},
        {"start, no end field", at(18, 0), at(19, 0), Field::Start, at(18, 20), false, 3600,
         at(19, 20), Field::None},
    };
    for (const auto& c : cases) {
        WkTimeEditLogic logic(ctx.context().data, ctx.context().timers, today, c.start, c.end);
        EXPECT_EQ(logic.pickerChanged(c.picked, c.value, c.hasEnd), c.flashes) << c.name;
        EXPECT_EQ(logic.tmWkTtlMin, c.length) << c.name;
        EXPECT_EQ(logic.tmWkEnd, c.endAfter) << c.name;
    }
    // Committing puts the start on the log's day at its minute; the end follows the length.
    WkTimeEditLogic logic(ctx.context().data, ctx.context().timers, today, at(18, 0) + 86400 + 25,
                          at(19, 0));
    // The length is in seconds, whatever the name suggests. The start was given as 18:00:25 a day
    // late; both the extra day and the 25 seconds are dropped. The end becomes 18:00 plus 600 s,
    // 18:10, and the 19:00 passed in no longer counts.
    logic.tmWkTtlMin = 600;
    logic.saveTmpWkData();
    EXPECT_EQ(logic.wkStart(), at(18, 0));
    EXPECT_EQ(logic.wkEnd(), at(18, 10));
}

TEST_F(WkTimeEditTest, APickedLengthMovesTheEndWithAFlashAndCancelRestoresTheLastOK) {
    showDialog(at(23, 30), at(0, 15));
    EXPECT_EQ(field("edtWkTimeTtlMin").text(), "0:45");
    EXPECT_EQ(label("lblWkTimeTtlMinCap").text(), fnd::localized("min"));

    ASSERT_TRUE(d().tap(field("edtWkTimeFrom")));
    pick(at(18, 0));
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerOK()));
    ASSERT_TRUE(d().tap(field("edtWkTimeTtlMin")));
    // In this mode the picker's value is a duration, which is why 5400 is picked below and not a
    // time.
    EXPECT_EQ(ctx.pickers().dtp().mode(), ui::DatePicker::Mode::CountDownTimer);
    // The Now button makes no sense for a length. Hidden or moved off the left edge both count as
    // gone.
    EXPECT_TRUE(ctx.pickers().btnPickerNow().isHidden() ||
                ctx.pickers().btnPickerNow().frame().x < 0);
    pick(5400);
    auto& end = field("edtWkTimeTo");
    EXPECT_EQ(end.text(), wkTimeShort(at(19, 30)));
    // The flash is set by the pick itself, before the loop moves, and half a second of loop time
    // is enough for the black colour to come back.
    EXPECT_EQ(end.textColor(), gfx::Color::rgb(127.0 / 255, 0, 127.0 / 255));
    EXPECT_TRUE(end.font().bold);
    ctx.loop().advance(0.5);
    EXPECT_EQ(end.textColor(), gfx::Color::rgb(0, 0, 0));
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerOK()));
    EXPECT_EQ(dialog->wkEnd(), at(19, 30));

    // Several turns, then Cancel: the times of the last OK.
    ASSERT_TRUE(d().tap(field("edtWkTimeTo")));
    // Neither pick is confirmed. The second gives 18:00 to 22:05, shown as 4:05; Cancel must go
    // back past both to 19:30 and 1:30, not just to the 21:00 of the first.
    pick(at(21, 0));
    pick(at(22, 5));
    EXPECT_EQ(field("edtWkTimeTtlMin").text(), "4:05");
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerCancel()));
    EXPECT_EQ(field("edtWkTimeTo").text(), wkTimeShort(at(19, 30)));
    EXPECT_EQ(field("edtWkTimeTtlMin").text(), "1:30");
    EXPECT_EQ(dialog->logic().tmWkStart, at(18, 0));

    // "Now" puts the current minute of the log's day on the picked start.
    ctx.clock().set(at(7, 40, 30));
    ASSERT_TRUE(d().tap(field("edtWkTimeFrom")));
    // The clock stands at 7:40:30 and the seconds are cut off. No OK follows: Save below takes the
    // new start all the same.
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerNow()));
    EXPECT_EQ(dialog->logic().tmWkStart, at(7, 40));

    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnSave")));
    EXPECT_EQ(dialog->messageResult(), 0);
    EXPECT_EQ(owner.told, 1);
    EXPECT_EQ(dialog->wkStart(), at(7, 40));
}

// Drives the dialog's clock by hand, without the timer driver, to check which snaps it takes and
// what it shows for them.
TEST_F(WkTimeEditTest, TheRunningClockTicksOnceASecondAndStoppingItTellsTheOwner) {
    ctx.clock().set(at(18, 30));
    showDialog(at(18, 0), at(18, 10));
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnWkTimeTtl")));
    ASSERT_NE(clock().tmStart, 0);
    // The clock counts from the workout's start at 18:00, although it is started at 18:30.
    EXPECT_EQ(clock().tmStart, at(18, 0));
    EXPECT_EQ(clock().seconds, 172800);
    EXPECT_FALSE(clock().showElapsed);
    // The log's day travels with the clock as an hour count in variable 0.
    EXPECT_EQ(clock().getVarAtInd(0), WsUtils::hoursSince2000(today));
    // While the clock runs the end cannot be typed, so a label takes the field's place until the
    // stop.
    EXPECT_TRUE(field("edtWkTimeTo").isHidden());
    EXPECT_FALSE(label("lblWkTimeTo").isHidden());
    EXPECT_EQ(d().find<ui::Button>("btnWkTimeTtl")->title(ui::StateNormal),
              fnd::localized("kbdBtnSTOP"));
    EXPECT_EQ(owner.told, 0);

    // Nothing drives the clock yet: its snaps are made here as the driver would.
    ctx.clock().set(at(18, 42, 10));
    clock().snapToTime(at(18, 42, 10));
    dialog->wstimerDidSnap(clock());
    EXPECT_EQ(label("lblWkTimeTo").text(), wkTimeShort(at(18, 42)));
    EXPECT_EQ(label("lblWkTimeTtlMin").text(), "42:10");
    // The length label counts to the second, but the end is cut to its minute: 18:42:10 becomes
    // 18:42, and 42 minutes are 2520 s.
    EXPECT_EQ(dialog->wkEnd() - dialog->wkStart(), 2520);
    // The half-second snap between, and another timer's snap, change nothing.
    ctx.clock().set(at(18, 45, 0) + 0.5);
    clock().snapToTime(at(18, 45, 0) + 0.5);
    dialog->wstimerDidSnap(clock());
    dialog->wstimerDidSnap(*ctx.prefs.timerInfo[0]);
    // Had either snap been taken, the label would have moved on to 45:00.
    EXPECT_EQ(label("lblWkTimeTtlMin").text(), "42:10");

    ctx.clock().set(at(18, 50, 20));
    // The second tap stops the clock. The owner is told although the dialog stays open, the end
    // field comes back, and the end is 18:50 with the 20 seconds cut off.
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnWkTimeTtl")));
    EXPECT_EQ(clock().tmStart, 0);
    EXPECT_EQ(owner.told, 1);
    EXPECT_EQ(ctx.navController()->presentedViewController(), nullptr);  // shown at the root
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_FALSE(field("edtWkTimeTo").isHidden());
    EXPECT_EQ(dialog->wkEnd(), at(18, 50));
}

// Today's workout with one exercise performed, its clock stopped.
void WkTimeEditTest::openWorkout() {
    // Takes the first exercise of type 2, because the row is expected to be an ExLogWgtSetCell
    // further down.
    std::shared_ptr<Exercise> weights;
    for (int idn = 1; idn < 400 && !weights; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
            weights = ex;
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().inWorkout());
    auto* cell =
        dynamic_cast<ExLogWgtSetCell*>(d().cellAt(*d().find<ui::TableView>("tbl"), {0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(d().replaceText(*cell->field(1), "50"));
    // Editing ends before the clock is looked at, since the performed set may have started it.
    d().endEditing();
    // Performing may have started the clock.
    if (clock().tmStart != 0) screen->navBar().wkTimeStartStopAction();
    // Callers rely on this: their next tap on btnWkTimeTtl must start the clock, not stop it.
    ASSERT_EQ(clock().tmStart, 0);
}

TEST_F(WkTimeEditTest, TheLogTakesTheEditorsTimesOnlyWhileTheClockIsStopped) {
    openWorkout();
    // A failed ASSERT in openWorkout returns only from there, so each test checks for it before
    // using screen.
    if (HasFatalFailure()) return;

    // The day's page asks for the editor; the page goes first.
    screen->navBar().tableAction();
    auto* page = dynamic_cast<MessageController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(page);
    // The page keeps itself and hands the link on.
    auto* web = wkTimeWebIn(page->view());
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->userClickLink("reload:wktm:"));
    // Gives the loop time for the page to go and the editor to come; only then is the presented
    // controller the editor.
    ctx.loop().advance(1);
    auto* editor =
        dynamic_cast<WkTimeEditController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->logic().tmWkStart, screen->session().wkHeader().tmStart);

    // Worked out before the save, which rewrites the header. Saving cuts the start to its minute,
    // so 18:20:25 would come back as 18:20:00.
    const double start = std::floor(screen->session().wkHeader().tmStart / 60) * 60;
    ASSERT_TRUE(d().tap(field("edtWkTimeTtlMin")));
    pick(5400);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnSave")));
    ctx.loop().advance(0.5);
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    EXPECT_EQ(screen->session().wkHeader().tmStart, start);
    EXPECT_EQ(screen->session().wkHeader().tmEnd, start + 5400);
    EXPECT_EQ(screen->session().wkHeader().ttlTm, 5400);
    const std::string path = ctx.model().fileInfo()->pathDb();
    // Reads the database file itself, to show that the save got past the header in memory. The
    // cast below makes the difference of the two times print as a whole number.
    EXPECT_EQ(kvtest::storedText(path, "SELECT ttltm FROM wklog"), "5400");
    EXPECT_EQ(kvtest::storedText(path, "SELECT CAST(tmend - tmstart AS INTEGER) FROM wklog"),
              "5400");

    // Started in the editor, the clock measures the log's workout from its start on the
    // driver's ticks; the editor's unsaved length is not taken.
    screen->headerTyping().editWkTime();
    editor = dynamic_cast<WkTimeEditController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(d().tap(field("edtWkTimeTtlMin")));
    // OK confirms the 600 inside the editor only; the clock is started before anything is saved to
    // the log.
    pick(600);
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerOK()));
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnWkTimeTtl")));
    ASSERT_NE(clock().tmStart, 0);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnSave")));
    ctx.loop().advance(0.5);
    EXPECT_EQ(screen->session().wkHeader().tmStart, start);
    // With the clock running the length is the elapsed time cut to whole seconds, so 12.7 would
    // give 12.
    EXPECT_EQ(screen->session().wkHeader().ttlTm,
              static_cast<int32_t>(screen->session().wkHeader().elapsed()));
    EXPECT_NE(screen->session().wkHeader().ttlTm, 600);
}

TEST_F(WkTimeEditTest, WhileTheClockRunsTheEditorsLengthFollowsTheDriversTicks) {
    openWorkout();
    if (HasFatalFailure()) return;
    screen->headerTyping().editWkTime();
    auto* editor =
        dynamic_cast<WkTimeEditController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnWkTimeTtl")));
    ASSERT_NE(clock().tmStart, 0);
    // Without the driver, advancing the loop would move the time but bring no snaps to the editor.
    EXPECT_TRUE(ctx.timerMainRunning());
    const int32_t before = editor->logic().tmWkTtlMin;
    // No snap is made by hand here: three minutes of ticks must add exactly 180, as the length
    // counts seconds.
    ctx.loop().advance(180);
    EXPECT_EQ(editor->logic().tmWkTtlMin, before + 180);
    // The log's length follows the same ticks.
    EXPECT_EQ(screen->session().wkHeader().ttlTm,
              static_cast<int32_t>(screen->session().wkHeader().elapsed()));
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnWkTimeTtl")));
    EXPECT_EQ(clock().tmStart, 0);
}

// On a tablet the editor comes in a popover, which stays while the clock is stopped.
struct WkTimeEditTablet {
    // The device profile is global, so the phone is put back for the tests that follow.
    WkTimeEditTablet() { ui::Device::setProfile(ui::DeviceProfile::tablet768x1024()); }
    ~WkTimeEditTablet() { ui::Device::setProfile(ui::DeviceProfile::phone320x480()); }
};

class WkTimeEditTabletTest : public WkTimeEditTest {
  protected:
    // Built after the base fixture, so the context is made under the phone profile and the screens
    // are opened under the tablet's. It is destroyed first, before the base lets the screen go.
    WkTimeEditTablet tablet;
};

TEST_F(WkTimeEditTabletTest, StoppingTheClockKeepsThePopoverAndDoneClosesIt) {
    openWorkout();
    if (HasFatalFailure()) return;
    screen->headerTyping().editWkTime();
    // A popover is not a presented controller, so the editor is found through its buttons instead.
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    auto* start = d().find<ui::Button>("btnWkTimeTtl");
    ASSERT_TRUE(start);
    ASSERT_TRUE(d().tap(*start)) << d().lastError();
    // The first tap started the clock and this one stops it. The same pointer is used, so the
    // button has to outlive the first tap.
    ASSERT_TRUE(d().tap(*start)) << d().lastError();
    ctx.loop().advance(0.5);
    EXPECT_EQ(clock().tmStart, 0);
    auto* done = d().find<ui::Button>("btnSave");
    ASSERT_TRUE(done);
    ASSERT_TRUE(d().tap(*done)) << d().lastError();
    ctx.loop().advance(0.5);
    // The button can no longer be found, which is the sign that the popover has closed.
    EXPECT_FALSE(d().find<ui::Button>("btnSave"));
}

// An open day page follows the running clock in its workout-time link, without loading again.
TEST_F(WkTimeEditTest, TheDayPagesWorkoutTimeFollowsTheClock) {
    openWorkout();
    if (HasFatalFailure()) return;
    screen->navBar().wkTimeStartStopAction();
    ASSERT_NE(clock().tmStart, 0);
    screen->navBar().tableAction();
    auto* page = dynamic_cast<MessageController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(page);
    auto* web = wkTimeWebIn(page->view());
    ASSERT_TRUE(web);
    // The page must finish its own load before its HTML is replaced below.
    d().settle();
    ctx.loop().advance(0.2);
    ASSERT_TRUE(page->loaded());
    // The day's page as the history draws it (this context's stand-in draws a stub).
    web->loadHTMLString("<p><a id='lnkWkTime' href='reload:wktm:'>0:00</a></p>", "");
    ctx.loop().advance(0.2);
    const std::string loaded = web->html();
    // 61 seconds are sure to cross a minute, so a time shown in minutes has to change.
    ctx.loop().advance(61);
    ASSERT_TRUE(web->innerHTMLById().count("lnkWkTime"));
    const std::string shown = web->innerHTMLById().at("lnkWkTime");
    EXPECT_NE(shown.find(wkTimeShort(screen->session().wkHeader().tmStart)), std::string::npos)
        << shown;
    EXPECT_NE(web->currentHTML().find(shown), std::string::npos);
    // The new text shows in currentHTML while html still equals what was loaded, so the link was
    // changed in place.
    EXPECT_EQ(web->html(), loaded);
}

}  // namespace
