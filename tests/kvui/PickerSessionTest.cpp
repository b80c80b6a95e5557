/*
 * Runs KVPickerSession against real KVPickers in a 320 by 480 window, with a manual clock and a
 * driver that taps and picks as a user would. A session ties the shared pickers and their button
 * bar to one text field: picks are written into the field, and OK or Cancel ends the session and
 * calls the screen's action. The fixture's actions log what the screen heard together with the
 * field's text at that moment. Slides finish only when the loop is advanced, so the tests settle
 * or advance it before they look at what is hidden.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"

namespace {

// The same blank image answers to each name, so the theme and the controls need no picture files.
std::shared_ptr<gfx::Image> sessionPicture(const std::string&) {
    return gfx::Image::blank(20, 30);
}

// Twenty rows in one component, where row r reads r + 1: row 11 is "12" and row 4 is "5". As the
// delegate it also records the picked rows, which shows whether a screen's own delegate is still
// called during a session.
class Reps : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
  public:
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int) override { return 20; }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
        return std::to_string(row + 1);
    }
    void didSelectRow(ui::PickerView&, int row, int) override { picked.push_back(row); }
    std::vector<int> picked;
};

class PickerSessionTest : public ::testing::Test {
  protected:
    // The manual loop becomes the main loop before the window and the pickers are made, so that
    // their timed work runs on the test's clock.
    PickerSessionTest() : loop(clock) {
        fnd::setMainLoop(&loop);
        ui::Application::shared().reset();
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        // The pickers ask for the controls through a function that reads the fixture, so the
        // fixture must outlive them. The default Keyboard is enough here because these tests use
        // only the pickers.
        pickers = std::make_unique<KVPickers>(
            *window, [this]() -> const KVControlFactory& { return controls; },
            [] { return KVPickers::Keyboard{}; });
        field = std::make_shared<ui::TextField>(gfx::Rect{10, 40, 200, 30});
        field->setText("12");
        window->addSubview(field);
        driver = std::make_unique<ui::testing::Driver>(loop, *window);
    }
    // The driver and the pickers were built on the window, so they go before it. The loop then
    // runs dry while it is still the main loop, so work left over from one test cannot reach the
    // next.
    ~PickerSessionTest() override {
        driver.reset();
        pickers.reset();
        window.reset();
        loop.runUntilIdle();
        ui::Application::shared().reset();
        fnd::setMainLoop(nullptr);
    }

    // Actions that write down what the screen heard.
    KVPickerSession::Actions heard() {
        // The text is read when the action runs, not when it is made. That is how a test can tell
        // whether the field was put back before or after the screen was told.
        KVPickerSession::Actions a;
        a.ok = [this] { said.push_back("ok " + field->text()); };
        a.cancel = [this] { said.push_back("cancel " + field->text()); };
        return a;
    }
    KVPickerSession::PickerSetup reps() {
        KVPickerSession::PickerSetup setup;
        setup.dataSource = &source;
        setup.delegate = &source;
        // Row 11 reads "12", the text the fixture gives the field, so the picker opens on the
        // field's own value.
        setup.rows = {11};
        setup.text = [](ui::PickerView& p) { return std::to_string(p.selectedRow(0) + 1); };
        return setup;
    }
    // The backing can be unhidden and still wait below the 480-point window, so both its flag and
    // its place are checked.
    bool barShown() {
        return !pickers->bgndPcrBtn().isHidden() && pickers->bgndPcrBtn().frame().y < 480;
    }

    // The loop is built from the clock, and the controls from the theme, so this order of
    // declaration has to stay.
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    KVTheme theme{1, sessionPicture};
    KVControlFactory controls{theme, sessionPicture, 320};
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<KVPickers> pickers;
    std::shared_ptr<ui::TextField> field;
    std::unique_ptr<ui::testing::Driver> driver;
    Reps source;
    std::vector<std::string> said;
};

}  // namespace

TEST_F(PickerSessionTest, OkKeepsTheDateShownInTheFieldAndUnties) {
    KVPickerSession session(*pickers);
    KVPickerSession::DateSetup date;
    date.mode = ui::DatePicker::Mode::CountDownTimer;
    date.value = 120;
    date.text = [](fnd::AbsTime seconds) { return std::to_string(int(seconds)) + " s"; };
    session.beginDate(field, date, heard());
    driver->settle();
    EXPECT_FALSE(pickers->dtp().isHidden());
    EXPECT_TRUE(barShown());
    EXPECT_EQ(pickers->dtp().countDownDuration(), 120);

    ASSERT_TRUE(driver->pickDate(pickers->dtp(), 300)) << driver->lastError();
    EXPECT_EQ(field->text(), "300 s");
    ASSERT_TRUE(driver->tap(pickers->btnPickerOK())) << driver->lastError();
    EXPECT_EQ(said, (std::vector<std::string>{"ok 300 s"}));
    // The session ends with the tap itself; the picker and the bar are hidden only after their
    // slide, which the advance of one second lets finish.
    EXPECT_FALSE(session.isActive());
    loop.advance(1);
    EXPECT_TRUE(pickers->dtp().isHidden());
    EXPECT_TRUE(pickers->btnPickerOK().isHidden());
    // The picker no longer writes into the field.
    pickers->dtp().userPickCountDown(600);
    EXPECT_EQ(field->text(), "300 s");
}

TEST_F(PickerSessionTest, CancelPutsBackTheFieldsText) {
    KVPickerSession session(*pickers);
    session.beginPicker(field, reps(), heard());
    driver->settle();
    EXPECT_FALSE(pickers->pcr().isHidden());
    EXPECT_EQ(pickers->pcr().selectedRow(0), 11);
    ASSERT_TRUE(driver->pickRow(pickers->pcr(), 4)) << driver->lastError();
    EXPECT_EQ(field->text(), "5");
    EXPECT_EQ(source.picked, (std::vector<int>{4}));  // the screen's delegate still hears it
    ASSERT_TRUE(driver->tap(pickers->btnPickerCancel())) << driver->lastError();
    // The log says 12 and not the picked 5, so the old text was back in the field before the
    // cancel action ran.
    EXPECT_EQ(said, (std::vector<std::string>{"cancel 12"}));
    EXPECT_EQ(pickers->pcr().delegate(), nullptr);
    loop.advance(1);
    EXPECT_TRUE(pickers->pcr().isHidden());
}

TEST_F(PickerSessionTest, BarShowsExactlyTheButtonsAskedFor) {
    KVPickerSession session(*pickers);
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    session.beginPicker(field, reps(), heard(), bar);
    driver->settle();
    EXPECT_FALSE(pickers->btnPickerOK().isHidden());
    for (ui::View* v : std::vector<ui::View*>{&pickers->btnPickerCancel(), &pickers->btnPickerNow(),
                                              &pickers->btnPickerType(), &pickers->sgmPickerType()})
        EXPECT_TRUE(v->isHidden()) << v->typeName();
    // The driver refuses to tap a hidden button, which also shows that Cancel cannot be reached in
    // this bar.
    EXPECT_FALSE(driver->tap(pickers->btnPickerCancel()));

    int nows = 0;
    auto actions = heard();
    actions.now = [&nows] { ++nows; };
    bar.buttons = KVPickers::kCancel | KVPickers::kOK | KVPickers::kNow;
    // The same session begins again without OK or Cancel in between, and the new set of buttons
    // replaces the first.
    session.beginPicker(field, reps(), actions, bar);
    driver->settle();
    ASSERT_TRUE(driver->tap(pickers->btnPickerNow())) << driver->lastError();
    EXPECT_EQ(nows, 1);
    // Now only calls its action; unlike OK and Cancel it does not end the session.
    EXPECT_TRUE(session.isActive());
}

TEST_F(PickerSessionTest, OwnerGoingUntiesUnlessAnotherSessionTookThePickers) {
    // Held by pointer so that the session can be destroyed in the middle of the test, as when its
    // screen goes away.
    auto first = std::make_unique<KVPickerSession>(*pickers);
    first->beginPicker(field, reps(), heard());
    driver->settle();
    first.reset();
    loop.advance(1);
    EXPECT_FALSE(barShown());
    EXPECT_TRUE(pickers->pcr().isHidden());
    EXPECT_EQ(pickers->pcr().delegate(), nullptr);
    // An action left on the shared OK button would call into the session just destroyed.
    EXPECT_EQ(pickers->btnPickerOK().actionCount(ui::TouchUpInside), 0u);

    // The last to tie wins: the earlier owner going leaves the later one's pickers alone.
    auto earlier = std::make_unique<KVPickerSession>(*pickers);
    KVPickerSession later(*pickers);
    // The session begun second takes the pickers while the first is still active, with no call to
    // end the first.
    earlier->beginDate(field, {}, heard());
    later.beginPicker(field, reps(), heard());
    earlier.reset();
    loop.advance(1);
    EXPECT_TRUE(later.isActive());
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(pickers->pcr().isHidden());
    ASSERT_TRUE(driver->tap(pickers->btnPickerOK())) << driver->lastError();
    // Both sessions log in the same words, so the single entry shows that only the later one's
    // action ran.
    EXPECT_EQ(said, (std::vector<std::string>{"ok 12"}));
}
