/*
 * Checks alerts and action sheets from the moment they are built until they are answered,
 * dismissed or refused. A test builds one, shows it, runs the manual loop so that the pending
 * presentation finishes, answers through the alert controller and runs the loop again to let the
 * dismissal through. The recorder turns each delegate call into a line of text, so both the order
 * and the button index are compared. Further tests cover where a tablet sheet points and who keeps
 * an alert alive while it is on screen.
 */
#include "Classes/ui/QZAlertManage.h"

#include <gtest/gtest.h>

#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace {

// Writes each call as name, tag and index, such as "clicked 7 0". Calls that carry no index get
// -9, which cannot be confused with -1, a real answer that means no button.
class Recorder : public QZAlertManageDelegate {
  public:
    void alertView(QZAlertManage& a, std::int64_t i) override { add("clicked", a, i); }
    void alertViewDidDismiss(QZAlertManage& a, std::int64_t i) override { add("dismissed", a, i); }
    void actionSheet(QZAlertManage& a, std::int64_t i) override { add("sheetClicked", a, i); }
    void actionSheetDidDismiss(QZAlertManage& a, std::int64_t i) override {
        add("sheetDismissed", a, i);
    }
    void willPresentAlertView(QZAlertManage& a) override { add("willPresent", a, -9); }
    void didPresentAlertView(QZAlertManage& a) override { add("didPresent", a, -9); }
    void add(const std::string& what, QZAlertManage& a, std::int64_t i) {
        events.push_back(what + " " + std::to_string(a.tag()) + " " + std::to_string(i));
    }
    std::vector<std::string> events;
};

class AlertManageTest : public ::testing::Test {
  protected:
    // The loop has to be the main one before the window is built, and the phone profile is set
    // anew for each test because some tests switch to a tablet.
    AlertManageTest() : loop(clock) {
        fnd::setMainLoop(&loop);
        ui::Application::shared().reset();
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
        window = std::make_shared<ui::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~AlertManageTest() override {
        // The window goes first, and the loop then runs what its release left pending. The main
        // loop is cleared last, since the loop object dies with the fixture.
        window.reset();
        loop.runUntilIdle();
        ui::Application::shared().reset();
        fnd::setMainLoop(nullptr);
    }
    // Shows the question, lets the caller drop it, and taps the button with that title.
    void showAndTap(std::shared_ptr<QZAlertManage> m, bool sheet, const std::string& title) {
        // Taken before m is reset below, as the controller is needed for the tap once this
        // reference is gone.
        auto* controller = m->alertController();
        sheet ? m->showInView(nullptr) : m->show();
        m.reset();
        // The presentation has to finish before the tap, and the tap's dismissal before the caller
        // reads the events.
        loop.runUntilIdle();
        ASSERT_TRUE(controller->answer(controller->indexOfAction(title)));
        loop.runUntilIdle();
    }

    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window;
    Recorder rec;
};

TEST_F(AlertManageTest, ButtonIndexesByKind) {
    struct Case {
        const char* name;
        bool sheet;
        std::optional<std::string> cancel, destructive;
        std::vector<std::string> others;
        std::vector<std::pair<std::string, int>> indexes;
        int cancelIndex, destructiveIndex;
    };
    // An alert counts its cancel button first; a sheet counts the destructive one first and cancel
    // last. A button that is absent has index -1 and shifts the others: without cancel, A is 0 and
    // not 1.
    const Case cases[] = {
        {"alert with cancel",
         false,
         "Cancel",
         {},
         {"A", "B"},
         {{"Cancel", 0}, {"A", 1}, {"B", 2}},
         0,
         -1},
        {"alert without cancel", false, {}, {}, {"A", "B"}, {{"A", 0}, {"B", 1}}, -1, -1},
        {"full sheet",
         true,
         "Cancel",
         "Delete",
         {"A", "B"},
         {{"Delete", 0}, {"A", 1}, {"B", 2}, {"Cancel", 3}},
         3,
         0},
        {"plain sheet", true, {}, {}, {"A"}, {{"A", 0}}, -1, -1},
    };
    for (const auto& c : cases) {
        // Each title gets a fresh alert, because one that has been answered cannot be shown again.
        for (const auto& [title, index] : c.indexes) {
            SCOPED_TRACE(std::string(c.name) + " " + title);
            rec.events.clear();
            auto m = c.sheet
                         ? QZAlertManage::actionSheet("T", &rec, c.cancel, c.destructive, c.others)
                         : QZAlertManage::alert("T", "M", &rec, c.cancel, c.others);
            m->setTag(7);
            EXPECT_EQ(m->cancelButtonIndex(), c.cancelIndex);
            EXPECT_EQ(m->destructiveButtonIndex(), c.destructiveIndex);
            showAndTap(m, c.sheet, title);
            const std::string i = std::to_string(index);
            // A sheet reports the tap and the dismissal only; an alert also reports that it is
            // about to appear and that it has appeared.
            const std::vector<std::string> want =
                c.sheet ? std::vector<std::string>{"sheetClicked 7 " + i, "sheetDismissed 7 " + i}
                        : std::vector<std::string>{"willPresent 7 -9", "didPresent 7 -9",
                                                   "clicked 7 " + i, "dismissed 7 " + i};
            EXPECT_EQ(rec.events, want);
        }
    }
}

TEST_F(AlertManageTest, AddedButtonsTakeCancelStyleByIndex) {
    auto m = QZAlertManage::actionSheet({}, &rec, {}, {}, {});
    for (const char* t : {"One", "Two", "Three"}) m->addButtonWithTitle(t);
    // Names index 3 as cancel while there are only buttons 0 to 2, so the style has to be applied
    // when the fourth button is added.
    m->setCancelButtonIndex(m->numberOfButtons());
    EXPECT_EQ(m->addButtonWithTitle("Cancel"), 3);
    EXPECT_EQ(m->alertController()->actions()[3].style, ui::AlertAction::Style::Cancel);
    showAndTap(m, true, "Cancel");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"sheetClicked 0 3", "sheetDismissed 0 3"}));
}

TEST_F(AlertManageTest, DismissReportsCancelIndexOnly) {
    for (bool withCancel : {true, false}) {
        rec.events.clear();
        auto m = QZAlertManage::actionSheet(
            {}, &rec, withCancel ? std::optional<std::string>("C") : std::nullopt, {}, {"A", "B"});
        m->showInView(nullptr);
        loop.runUntilIdle();
        // Index 1 is B, yet what gets reported is the cancel index: 2 with A, B and C, or -1
        // without a cancel button. No click is reported, since nobody tapped.
        m->dismissWithClickedButtonIndex(1, false);
        loop.runUntilIdle();
        EXPECT_EQ(rec.events, std::vector<std::string>{"sheetDismissed 0 " +
                                                       std::to_string(withCancel ? 2 : -1)});
        EXPECT_EQ(root->presentedViewController(), nullptr);
        // Answered: nothing more to add or show.
        EXPECT_EQ(m->numberOfButtons(), 0);
        EXPECT_EQ(m->addButtonWithTitle("X"), -1);
        m->dismissWithClickedButtonIndex(0, false);
        EXPECT_EQ(rec.events.size(), 1u);
    }
}

TEST_F(AlertManageTest, TextFieldsByStyle) {
    auto m = QZAlertManage::alert("T", "M", &rec, "Cancel", {"OK"});
    // Style 3 gives two fields, a plain one and then a secure one. Index -1 still answers a field,
    // while 2, just past the end, answers null.
    m->setAlertViewStyle(3);
    ASSERT_NE(m->textFieldAtIndex(-1), nullptr);
    EXPECT_FALSE(m->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(m->textFieldAtIndex(1)->isSecureTextEntry());
    EXPECT_EQ(m->textFieldAtIndex(2), nullptr);
}

TEST_F(AlertManageTest, TabletSheetPointsAtTopCentreWhenSourceUnusable) {
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    // The fixture's window was made for the phone, so a new one is needed after the profile
    // changes.
    window = std::make_shared<ui::Window>();
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    const auto bounds = root->view().frame();
    const struct {
        gfx::Rect source;
        bool kept;
    } cases[] = {
        {{10, 10, 40, 20}, true},
        {{10, 10, 0, 20}, false},
        {{bounds.width - 5, 10, 40, 20}, false},
        {{10, bounds.height - 5, 40, 20}, false},
    };
    for (const auto& c : cases) {
        auto m = QZAlertManage::actionSheet({}, &rec, "C", {}, {"A"});
        m->setSourceRect(c.source);
        auto* controller = m->alertController();
        m->showInView(nullptr);
        loop.runUntilIdle();
        const auto at = controller->popoverPresentation().sourceRect;
        // The fallback is a narrow strip in the middle of the top edge, at x = 384 for a width of
        // 768.
        const gfx::Rect want = c.kept ? c.source : gfx::Rect{bounds.width * 0.5, 0, 1, 30};
        EXPECT_EQ(at.x, want.x);
        EXPECT_EQ(at.y, want.y);
        EXPECT_EQ(at.width, want.width);
        m->dismissWithClickedButtonIndex(0, false);
        loop.runUntilIdle();
    }
}

TEST_F(AlertManageTest, TabletSheetWithoutSourcePointsAtTheButtonThatAsked) {
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    window = std::make_shared<ui::Window>();
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto holder = std::make_shared<ui::View>(gfx::Rect{100, 300, 400, 100});
    auto button = std::make_shared<ui::Button>(gfx::Rect{250, 20, 44, 30});
    holder->addSubview(button);
    root->view().addSubview(holder);
    gfx::Rect at;
    // No source is set: the sheet has to find the button from the touch being handled, so it must
    // be shown inside this handler.
    button->addTarget(this, ui::TouchUpInside, [&](ui::Control&) {
        auto m = QZAlertManage::actionSheet({}, &rec, std::nullopt, {}, {"A"});
        auto* controller = m->alertController();
        m->showInView(&root->view());
        at = controller->popoverPresentation().sourceRect;
    });
    button->sendActions(ui::TouchUpInside);
    loop.runUntilIdle();
    // The button's origin in window terms: 100 + 250 = 350 and 300 + 20 = 320, as its frame is
    // relative to the holder.
    EXPECT_EQ(at, (gfx::Rect{350, 320, 44, 30}));
    root->dismissViewController(false);
    loop.runUntilIdle();
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

// A menu whose answer asks a further question (pick one of these): on a tablet the second sheet
// points at the button the first one did, not at the top of the window.
TEST_F(AlertManageTest, TabletSheetAskedByASheetsAnswerPointsWhereThatSheetDid) {
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    window = std::make_shared<ui::Window>();
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto button = std::make_shared<ui::Button>(gfx::Rect{700, 20, 44, 30});
    root->view().addSubview(button);
    struct Asker : QZAlertManageDelegate {
        void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) override {
            // The second sheet has the same delegate, so without the tag check its own dismissal
            // would ask yet another question.
            if (sheet.tag() != 1 || index != 0) return;
            auto next = QZAlertManage::actionSheet({}, this, std::nullopt, {}, {"X", "Y"});
            next->setTag(2);
            second = next->alertController();
            // By now the button's touch is over and no view is given, so the place can only come
            // from the first sheet.
            next->showInView(nullptr);
        }
        ui::AlertController* second = nullptr;
    } asker;
    ui::AlertController* first = nullptr;
    button->addTarget(this, ui::TouchUpInside, [&](ui::Control&) {
        auto m = QZAlertManage::actionSheet({}, &asker, std::nullopt, {}, {"A"});
        m->setTag(1);
        first = m->alertController();
        m->showInView(&root->view());
    });
    button->sendActions(ui::TouchUpInside);
    loop.runUntilIdle();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->answer(0));
    loop.runUntilIdle();
    ASSERT_NE(asker.second, nullptr);
    // The second sheet has to be on screen at this point, which also means that its controller is
    // alive for the check below.
    EXPECT_EQ(root->presentedViewController(), asker.second);
    EXPECT_EQ(asker.second->popoverPresentation().sourceRect, (gfx::Rect{700, 20, 44, 30}));
    root->dismissViewController(false);
    loop.runUntilIdle();
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

TEST_F(AlertManageTest, TapBesideATabletSheetWithoutCancelAnswersCancel) {
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    auto m = QZAlertManage::actionSheet({}, &rec, std::nullopt, {}, {"A", "B"});
    auto* controller = m->alertController();
    m->showInView(nullptr);
    m.reset();
    loop.runUntilIdle();
    ASSERT_TRUE(controller->isPresentedInPopover());
    controller->tappedOutsidePopover();
    loop.runUntilIdle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // A tap outside counts as an answer, so both calls arrive, with -1 for want of a cancel
    // button. A dismissal by code reports only the second.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"sheetClicked 0 -1", "sheetDismissed 0 -1"}));
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

}  // namespace

TEST_F(AlertManageTest, UnansweredAlertGoesAwayWithItsPresenter) {
    // A weak pointer watches the lifetime without adding to it; m itself is gone at the end of the
    // block.
    std::weak_ptr<QZAlertManage> weak;
    {
        auto m = QZAlertManage::alert("Sure?", "", &rec, "Cancel", {"OK"});
        weak = m;
        m->show();
    }
    loop.runUntilIdle();
    ASSERT_FALSE(weak.expired());  // the shown alert keeps it
    // The alert is taken down without an answer, and whatever kept it while shown has to let go,
    // or it would leak.
    root->dismissViewController(false);
    loop.runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(AlertManageTest, RefusedShowLeavesTheAlertWithItsCaller) {
    // Sets up a chain of two presented screens, so that the alert finds its place already taken.
    root->presentViewController(std::make_shared<ui::ViewController>(), false);
    loop.runUntilIdle();
    auto* presented = root->presentedViewController();
    std::weak_ptr<QZAlertManage> weak;
    {
        auto m = QZAlertManage::alert("Sure?", "", nullptr, "Cancel", {});
        weak = m;
        // The presenter already shows a screen that is no alert's owner.
        presented->presentViewController(std::make_shared<ui::ViewController>(), false);
        loop.runUntilIdle();
        m->show();
        // A refused show leaves the controller in place, so the caller could still use the alert.
        // Nothing else holds it, and it ends with the block.
        EXPECT_NE(m->alertController(), nullptr);
    }
    EXPECT_TRUE(weak.expired());
}
