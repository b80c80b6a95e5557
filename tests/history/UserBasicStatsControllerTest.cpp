/*
 * Drives the dialog that asks a user for age, weight, height and gender, from opening it to what
 * it has stored after it closes. The fixture starts from an empty profile, presents the dialog
 * over a plain screen and records the result passed to the delegate. The tests type and tap
 * through the driver and then read captions, prompt, OK button, profile and measurements. Derived
 * fixtures repeat the setup on other devices or in German, because the place and the length of the
 * texts depend on them.
 */
#include "Classes/history/UserBasicStatsController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Collects the results in the order in which dialogs close: 0 after OK, 1 after Cancel.
class StatsOwner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

// The dialog presented over a screen of a new user's file (no profile, no measurements).
class UserBasicStatsControllerTest : public ::testing::Test {
  protected:
    // The device is a parameter so that derived fixtures can choose another one. The comma
    // expression sets it up before ctx is built and then yields the bundle path.
    explicit UserBasicStatsControllerTest(
        ui::DeviceProfile (*device)() = ui::DeviceProfile::phone375x667)
        : ctx((setUpDevice(device), KV_BUNDLE_DIR), {.completeProfile = false}) {
        ctx.model().measurements().msrLoadCache();
        // The profile object the dialog works on: tests fill it before opening to give the fields
        // their first values, and read it after OK.
        ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
        // Midnight by the main loop's clock, not the time of day, since the measurements are
        // looked up by day.
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // Lets the dialog go while owner, whose address it was given, and ctx still exist.
    ~UserBasicStatsControllerTest() override {
        dialog.reset();
        ctx.window().setRootViewController(nullptr);
    }
    // Static, because it runs while the fixture's first member is still being built.
    static void setUpDevice(ui::DeviceProfile (*device)()) {
        ui::Device::setProfile(device());
        KVLayoutTypes::registerAll();
    }
    // Everything the dialog depends on is set before it is presented. Without canCancel there is
    // no Cancel button to see, and a date of 0 leaves the captions without a day.
    void open(bool canCancel, double date) {
        ctx.show(std::make_shared<ui::ViewController>());
        dialog = std::make_shared<UserBasicStatsController>(ctx.context());
        dialog->setCanCancel(canCancel);
        dialog->setDtPerformed(date);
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

    // While each field is typed in, a refused value and then a good one, the field and the prompt
    // naming the refused value's range lie whole between the title bar and the keyboard; when
    // the keyboard goes, the rows and the prompt come back to their places.
    void expectTypingInSight() {
        open(false, today);
        auto& d = ctx.driver();
        auto& prompt = find<ui::Label>("lblPrompt");
        auto& scrl = find<ui::ScrollView>("scrl");
        // Taken before the first field is edited, to compare with once the keyboard has gone.
        const gfx::Rect promptHome = prompt.frame();
        // Positions are converted to window coordinates, since the field, the prompt and the
        // keyboard have no common parent to measure in.
        const double top = scrl.superview()->convertRectTo(scrl.frame(), nullptr).y;
        const double keyboardTop = ctx.window().bounds().height - ui::Device::keyboardHeight();
        // Checks only top and bottom: the view must lie whole between the two edges, and touching
        // an edge is allowed.
        const auto inSight = [&](const ui::View& v) {
            const gfx::Rect r = v.superview()->convertRectTo(v.frame(), nullptr);
            return r.y >= top && r.maxY() <= keyboardTop;
        };
        // Segment 0 means pounds, feet and inches, so the values below are in those units.
        ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmWgtUnit"), 0));
        // With 5 feet entered, the second height field takes inches: 80 is beyond its bound of
        // 11.9 and 9 is within it.
        ASSERT_TRUE(d.type(find<ui::TextField>("edtHeightM"), "5"));
        const struct {
            const char *field, *refused, *good;
        } cases[] = {
            {"edtAge", "141", "35"}, {"edtWgt", "9000", "160"}, {"edtHeightCm", "80", "9"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field);
            auto& field = find<ui::TextField>(c.field);
            ASSERT_TRUE(d.type(field, c.refused)) << d.lastError();
            // Red shows that the prompt now carries the message about the refused value, which is
            // the text that has to stay in sight.
            EXPECT_EQ(prompt.textColor(), ctx.theme().clrRedText) << prompt.text();
            EXPECT_TRUE(inSight(field));
            EXPECT_TRUE(inSight(prompt)) << prompt.text();
            ASSERT_TRUE(d.replaceText(field, c.good)) << d.lastError();
            EXPECT_TRUE(inSight(field));
            EXPECT_TRUE(inSight(prompt)) << prompt.text();
        }
        // Takes the keyboard away; only then are the scroll offset and the prompt expected back
        // where they began.
        ASSERT_TRUE(d.endEditing());
        d.settle();
        EXPECT_EQ(scrl.contentOffset().y, 0);
        EXPECT_EQ(prompt.frame(), promptHome);
    }

    kvtest::TestScreenContext ctx;
    StatsOwner owner;
    std::shared_ptr<UserBasicStatsController> dialog;
    double today = 0;
};

TEST_F(UserBasicStatsControllerTest, OkWaitsForValidEntriesAndAGender) {
    // Yesterday, so that the captions name a day and the weight has to be stored under that day
    // and not under today.
    open(false, today - 86400);
    auto& d = ctx.driver();
    auto& ok = find<ui::Button>("btnSave");
    EXPECT_TRUE(find<ui::Button>("btnCancel").isHidden());
    // A new profile has no gender, and the dialog leaves the choice open instead of preselecting
    // one.
    EXPECT_EQ(find<ui::SegmentedControl>("sgmGender").selectedSegmentIndex(),
              ui::SegmentedControl::NoSegment);
    EXPECT_FALSE(ok.isEnabled());
    const auto& bundle = fnd::Bundle::main();
    EXPECT_EQ(find<ui::Label>("lblPrompt").text(), bundle.localizedString("srvStatsUserNeedInfo") +
                                                       " " +
                                                       bundle.localizedString("srvStatsUserWgt"));
    // Another day than today names it in the captions.
    EXPECT_NE(find<ui::Label>("lblAgeCap").text().find(" ("), std::string::npos);
    EXPECT_NE(find<ui::Label>("lblWgtCap").text().find(" ("), std::string::npos);

    const auto& theme = ctx.theme();
    ASSERT_TRUE(d.type(find<ui::TextField>("edtAge"), "141")) << d.lastError();
    EXPECT_EQ(find<ui::Label>("lblAgeCap").textColor(), theme.clrRedText);
    ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtAge"), "35")) << d.lastError();
    EXPECT_EQ(find<ui::Label>("lblAgeCap").textColor(), theme.clrText);
    // Typed before the unit is chosen: switching the unit keeps the number, so 70.5 then counts as
    // kilograms.
    ASSERT_TRUE(d.type(find<ui::TextField>("edtWgt"), "70.5"));
    auto& units = find<ui::SegmentedControl>("sgmWgtUnit");
    ASSERT_TRUE(d.tapSegment(units, 1));
    ASSERT_TRUE(d.type(find<ui::TextField>("edtHeightM"), "1"));
    ASSERT_TRUE(d.type(find<ui::TextField>("edtHeightCm"), "80"));
    // Age, weight and height are valid by now, so the gender alone keeps OK off.
    EXPECT_FALSE(ok.isEnabled());
    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmGender"), 1));
    EXPECT_TRUE(ok.isEnabled());
    // The unit switch relabels the height; the numbers stay, and 80 in beside a foot is
    // refused with the bound.
    ASSERT_TRUE(d.tapSegment(units, 0));
    EXPECT_EQ(find<ui::Label>("lblHeightCmUnit").text(), bundle.localizedString("in"));
    EXPECT_EQ(find<ui::TextField>("edtHeightCm").text(), "80");
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_EQ(find<ui::Label>("lblPrompt").text(), "Height: enter a value from 0 to 11.9 in.");
    // Back in metric units the same 80 is valid again as 1 m 80, which OK needs before it can be
    // tapped.
    ASSERT_TRUE(d.tapSegment(units, 1));

    ASSERT_TRUE(d.tap(ok)) << d.lastError();
    d.settle();
    EXPECT_EQ(owner.results, std::vector<int>{0});
    EXPECT_EQ(ctx.userInfos[0]->age, 35);
    EXPECT_EQ(ctx.userInfos[0]->gender, 1);
    // Read from the day the dialog was opened for. The value is the typed number, as it was
    // entered in kilograms.
    auto weight = ctx.model().measurements().msrLoad(0, today - 86400);
    ASSERT_TRUE(weight);
    EXPECT_DOUBLE_EQ(weight->val, 70.5);
}

TEST_F(UserBasicStatsControllerTest, TheFieldAndTheRangeAreInSightWhileTyping) {
    expectTypingInSight();
}

// The shorter screen leaves less room above the keyboard for the field and the prompt, so the same
// check is harder to meet here.
class UserBasicStatsOnNarrowPhone : public UserBasicStatsControllerTest {
  protected:
    UserBasicStatsOnNarrowPhone() : UserBasicStatsControllerTest(ui::DeviceProfile::phone320x480) {}
};

TEST_F(UserBasicStatsOnNarrowPhone, TheFieldAndTheRangeAreInSightWhileTyping) {
    expectTypingInSight();
}

// The profile is filled before opening, so the age field starts at 30. A weight is typed and then
// cancelled: the owner gets 1, and no measurement exists for today.
TEST_F(UserBasicStatsControllerTest, CancelStoresNothing) {
    ctx.userInfos[0]->age = 30;
    ctx.userInfos[0]->gender = 0;
    open(true, 0);
    auto& d = ctx.driver();
    EXPECT_EQ(find<ui::Label>("lblAgeCap").text(), fnd::Bundle::main().localizedString("Age"));
    EXPECT_EQ(find<ui::TextField>("edtAge").text(), "30");
    ASSERT_TRUE(d.type(find<ui::TextField>("edtWgt"), "80"));
    ASSERT_TRUE(d.tap(find<ui::Button>("btnCancel"))) << d.lastError();
    d.settle();
    EXPECT_EQ(owner.results, std::vector<int>{1});
    EXPECT_FALSE(ctx.model().measurements().msrLoad(0, today));
}

// The prompt in German with the real fonts, 320 points wide as on the narrow phone and in the
// tablet's popover: both sentences are read whole.
class UserBasicStatsGermanPrompt : public UserBasicStatsControllerTest {
  protected:
    UserBasicStatsGermanPrompt() : UserBasicStatsControllerTest(ui::DeviceProfile::phone320x480) {}
    // Built after the base fixture and before the test body opens the dialog, so the dialog's
    // texts are already German when they are laid out.
    MeasuredInLanguage german{"de"};
};

TEST_F(UserBasicStatsGermanPrompt, BothSentencesAreReadWhole) {
    open(false, today);
    // Makes sure that the German text is really shown, as a short or foreign prompt would pass the
    // check for cut text without proving anything.
    EXPECT_NE(find<ui::Label>("lblPrompt").text().find("Kalorienschätzung genauer."),
              std::string::npos);
    // Only findings about cut text count here. Their descriptions are gathered in one string, so a
    // failure prints which views are cut.
    std::string cut;
    for (const auto& f : ui::testing::LayoutCheck().run(ctx.window()))
        if (f.rule == ui::testing::LayoutFinding::Rule::Cut) cut += ui::testing::describe(f) + "\n";
    EXPECT_EQ(cut, "");
}

// A phone's dialog covers the screen and keeps a black strip behind the status bar; on a tablet
// it shows only in the popover, away from the status bar, and starts with its title bar.
class UserBasicStatsOnTablet : public UserBasicStatsControllerTest {
  protected:
    UserBasicStatsOnTablet() : UserBasicStatsControllerTest(ui::DeviceProfile::tablet768x1024) {}
};

TEST_F(UserBasicStatsControllerTest, AStripBehindTheStatusBarOnThePhone) {
    open(false, today);
    EXPECT_TRUE(ctx.driver().find<ui::View>("statusBarStrip"));
    // The title bar starts 18 points down, leaving that height to the strip; on the tablet it
    // starts at 0.
    EXPECT_EQ(find<ui::View>("vTtlBgnd").frame().y, 18);
}

TEST_F(UserBasicStatsOnTablet, NoStripAboveTheTitleBar) {
    open(false, today);
    // The lookup must come back empty, so it goes to the driver directly: the fixture's find would
    // report a view that is not there as a failure.
    EXPECT_FALSE(ctx.driver().find<ui::View>("statusBarStrip"));
    EXPECT_EQ(find<ui::View>("vTtlBgnd").frame().y, 0);
}

}  // namespace
