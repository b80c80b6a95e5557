/*
 * Shows the home screen on simulated phones and tablets and checks its layout, colours, button
 * actions and the locks of a friend's file. A test sets the fixture's fields first and then calls
 * show, which tears down the last screen, sets the device, builds a new context from those fields
 * and puts a RootMenuController on it. Frames are compared as exact numbers, and actions through
 * the calls the context records. Rotations and taps go through the driver, as a user would make
 * them. Device profile, orientation and bundle language are shared by the process and have to be
 * restored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using Tag = RootMenuLogic::ButtonTag;

// The plain fields at the end are inputs to show: changing one has no effect on a screen already
// up.
class RootMenuTest : public ::testing::Test {
  protected:
    // The screen goes first, so it does not see the device change under it; then the shared device
    // returns to its default for other tests.
    ~RootMenuTest() override {
        hide();
        ui::Device::setOrientation(ui::InterfaceOrientation::Portrait);
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }

    // The screens go before their context.
    void hide() {
        home.reset();
        ctx.reset();
    }

    // Shows the home screen on the device in the layout the application picks for it.
    void show(const ui::DeviceProfile& profile, int scheme = 0,
              ui::InterfaceOrientation orientation = ui::InterfaceOrientation::Portrait) {
        // A test may call show many times. The old screen and context are dropped before the
        // device changes, so neither reacts to the new profile.
        hide();
        ui::Device::setProfile(profile);
        ui::Device::setOrientation(orientation);
        ctx = std::make_unique<kvtest::TestScreenContext>(
            KV_BUNDLE_DIR, kvtest::TestScreenContext::Options{.scheme = scheme, .fileId = fileId});
        ctx->prefs.tipLastType = tipLastType;
        ctx->currentFileTab = oneFile ? "" : "Anna";
        ctx->language = language;
        // Runs after the plain fields are copied and before the controller exists, so it can
        // override them and the screen is built with the result.
        if (configure) configure(*ctx);
        home = std::make_shared<RootMenuController>(layoutFor(profile), ctx->context());
        ctx->show(home);
        // An ASSERT leaves only this function, not the test that called it; the test goes on after
        // the failure is recorded.
        ASSERT_FALSE(home->layoutFailed());
    }

    // Chooses by portrait width, whatever the orientation: 320 and 350 give "RootMenu", 375 gives
    // "RootMenu6", and 414 or more gives "RootMenu6P". Tablets share one layout.
    static std::string layoutFor(const ui::DeviceProfile& p) {
        if (p.isTablet) return "RootMenu-iPad";
        const double w = p.portraitSize.width;
        return w < 375 ? "RootMenu" : w < 414 ? "RootMenu6" : "RootMenu6P";
    }

    ui::testing::Driver& driver() { return ctx->driver(); }
    ui::NavigationController& nav() { return *ctx->navController(); }
    ui::Button& button(int tag) {
        // Casting to a reference throws when the tagged view is not a button, so a wrong tag
        // cannot pass silently.
        return dynamic_cast<ui::Button&>(*home->view().viewWithTag(tag));
    }
    ui::View& named(const std::string& name) {
        ui::View* found = driver().find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // The friend's file, whose routines or measurements may be locked.
    void lockFriendFile(bool lockWk, bool lockMs) {
        // Only prepares the next show, where the configure function writes the locks into the new
        // context's model. Calling it with a screen already up changes nothing there.
        fileId = RootMenuLogic::kFriendFileId;
        configure = [lockWk, lockMs](kvtest::TestScreenContext& c) {
            c.model().dbProp("lockwk", lockWk ? "1" : "0");
            c.model().dbProp("lockms", lockMs ? "1" : "0");
            // The file is opened again after both properties are written, so the opening finds
            // them in place.
            c.model().openUDbWithOptions(0);
        };
    }

    // Declared before the controller, so that on destruction the controller goes first even
    // without hide.
    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::shared_ptr<RootMenuController> home;
    std::function<void(kvtest::TestScreenContext&)> configure;
    int fileId = 0;
    int tipLastType = 0;
    int language = 0;
    // Leaves the name of the file tab empty, which is how the screen learns that there is no tab
    // to show.
    bool oneFile = false;
};

TEST_F(RootMenuTest, PhoneLayoutsFollowWidthNotchAndFileTab) {
    struct Case {
        ui::DeviceProfile profile;
        bool oneFile;
        double statusBarHeight, favTop;
        gfx::Rect calc;
        bool calcTitled;
        int tabChars;
    };
    // Without the file tab the buttons move up by 27 points, from 55 to 28 or from 90 to 63 on the
    // notched phone. On the 320-point phones the calculator button sits 46 points above the bottom
    // edge, 480 - 46 = 434 and 568 - 46 = 522. From 375 points on it is a small button without a
    // title at the right of the top row.
    const Case cases[] = {
        {ui::DeviceProfile::phone320x480(), false, 20, 55, {10, 434, 140, 40}, true, 15},
        {ui::DeviceProfile::phone320x480(), true, 20, 28, {10, 434, 140, 40}, true, 15},
        {ui::DeviceProfile::phone320x568(), false, 20, 55, {10, 522, 140, 40}, true, 15},
        {ui::DeviceProfile::phone375x667(), false, 20, 55, {318, 55, 47, 50}, false, 20},
        {ui::DeviceProfile::phone414x736(), false, 20, 55, {358, 55, 44, 54}, false, 20},
        {ui::DeviceProfile::notchedPhone375x812(), false, 44, 90, {318, 90, 47, 50}, false, 20},
        {ui::DeviceProfile::notchedPhone375x812(), true, 44, 63, {318, 63, 47, 50}, false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.name + (c.oneFile ? " one file" : ""));
        oneFile = c.oneFile;
        show(c.profile);
        EXPECT_EQ(named("vStatusBar").frame().height, c.statusBarHeight);
        // The tab keeps its place right below the status strip even while it is hidden.
        EXPECT_EQ(named("btnFile").frame().y, c.statusBarHeight);
        EXPECT_EQ(named("btnFile").isHidden(), c.oneFile);
        EXPECT_EQ(named("imvTopLine").isHidden(), c.oneFile);
        EXPECT_EQ(button(Tag::TagWkFav).frame().y, c.favTop);
        EXPECT_EQ(button(Tag::TagWkBrowse).frame().y, c.favTop);
        EXPECT_EQ(button(Tag::TagXCalc).frame(), c.calc);
        EXPECT_EQ(button(Tag::TagXCalc).title(ui::StateNormal).has_value(), c.calcTitled);
        EXPECT_EQ(button(Tag::TagXHelp).title(ui::StateNormal).has_value(), c.calcTitled);
        if (!c.calcTitled) {
            EXPECT_EQ(button(Tag::TagXHelp).contentEdgeInsets(), (gfx::EdgeInsets{0, 0, 0, 0}));
        }
        // The last call counts, as the name may be asked for more than once while the screen is
        // laid out. Wider screens have room for more characters.
        EXPECT_EQ(ctx->callsNamed("currentFileTabNameWithMaxChars").back().args,
                  std::vector<std::string>{std::to_string(c.tabChars)});
        // The panel ends above the protein button, and on a notched phone above the home bar.
        const gfx::Rect panel = named("imvSchBgnd").frame();
        // The rules for the panel are inequalities, because its exact height depends on the phone.
        EXPECT_GT(panel.y, button(Tag::TagWkHist).frame().maxY());
        EXPECT_LE(panel.maxY(), button(Tag::TagProtein).frame().y);
        EXPECT_EQ(button(Tag::TagProtein).frame().maxY() <= c.profile.portraitSize.height, true);
    }
}

// No stock device has this width, so it shows that positions are computed and not only read from
// the layout: 350 takes the 320-point layout and stretches its rows.
TEST_F(RootMenuTest, NarrowerPhoneSplitsTheRowsInProportion) {
    ui::DeviceProfile narrow = ui::DeviceProfile::phone320x480();
    narrow.name = "phone 350";
    narrow.portraitSize = {350, 520};
    show(narrow);
    // 55 and 85 of 320 points become 60 and 93 of 350; the right pair ends at the margin.
    EXPECT_EQ(button(Tag::TagWkFav).frame(), (gfx::Rect{10, 55, 60, 44}));
    // 55 * 350 / 320 is 60.2 and 85 * 350 / 320 is 93.0, hence 60 and 93. The right pair is
    // measured back from the margin at 350 - 10 = 340: 340 - 93 = 247, and 247 - 60 = 187. The
    // single buttons span a pair, 60 + 93 = 153.
    EXPECT_EQ(button(Tag::TagWkBrowse).frame(), (gfx::Rect{70, 55, 93, 44}));
    EXPECT_EQ(button(Tag::TagExNameSrch).frame(), (gfx::Rect{247, 55, 93, 44}));
    EXPECT_EQ(button(Tag::TagExFav).frame(), (gfx::Rect{187, 55, 60, 44}));
    EXPECT_EQ(button(Tag::TagXHelp).frame(), (gfx::Rect{187, 474, 153, 44}));
    EXPECT_EQ(button(Tag::TagWkHist).frame(), (gfx::Rect{10, 107, 153, 44}));
}

// Rotates there and back on one screen, so portrait must be restored from the landscape
// arrangement and not merely loaded.
TEST_F(RootMenuTest, TabletStacksButtonsInLandscapeAndRestoresPortrait) {
    show(ui::DeviceProfile::tablet768x1024());
    EXPECT_TRUE(home->didPortraitLayout());
    EXPECT_EQ(button(Tag::TagWkFav).frame(), (gfx::Rect{40, 70, 80, 60}));
    EXPECT_EQ(named("imvSchBgnd").frame(), (gfx::Rect{40, 256, 400, 748}));
    EXPECT_EQ(ctx->callsNamed("currentFileTabNameWithMaxChars").back().args,
              std::vector<std::string>{"30"});

    ASSERT_TRUE(driver().rotate(ui::InterfaceOrientation::LandscapeLeft)) << driver().lastError();
    EXPECT_TRUE(home->didLandscapeLayout());
    EXPECT_FALSE(home->didPortraitLayout());
    // Panels move to the right edge and rise to the buttons' top.
    EXPECT_EQ(named("imvSchBgnd").frame(), (gfx::Rect{296, 96, 400, 652}));
    // The right column ends at 716 + 268 = 984, 40 points from the edge. The notes start 40 points
    // below the tips, at 96 + 300 + 40 = 436, and end level with the large panel.
    EXPECT_EQ(named("imvFTipBgnd").frame(), (gfx::Rect{716, 96, 268, 300}));
    EXPECT_EQ(named("imvNotesBgnd").frame(), (gfx::Rect{716, 436, 268, 312}));
    EXPECT_EQ(named("lblSch").frame().y, 70);
    // One column at the left with rows 2 and 5 left empty.
    const struct {
        int tag;
        int row;
        double x, width;
    } rows[] = {
        {Tag::TagWkFav, 0, 40, 80},        {Tag::TagWkBrowse, 0, 120, 150},
        {Tag::TagWkHist, 1, 40, 230},      {Tag::TagExFav, 3, 40, 80},
        {Tag::TagExNameSrch, 3, 120, 150}, {Tag::TagExBodyMap, 4, 40, 230},
        {Tag::TagXCalc, 6, 40, 230},       {Tag::TagXHelp, 7, 40, 230},
    };
    for (const auto& r : rows) {
        // A row is 70 points high, 60 for the button and 10 for the gap, starting at 99. Row 3 is
        // thus at 99 + 210 = 309, and the empty row 2 separates the workouts from the exercises.
        EXPECT_EQ(button(r.tag).frame(), (gfx::Rect{r.x, 99.0 + 70 * r.row, r.width, 60})) << r.tag;
    }
    EXPECT_EQ(named("btnHelp").frame(), (gfx::Rect{952, 66, 32, 32}));
    EXPECT_EQ(named("vStatusBar").frame().width, 1024);

    ASSERT_TRUE(driver().rotate(ui::InterfaceOrientation::Portrait)) << driver().lastError();
    EXPECT_TRUE(home->didPortraitLayout());
    // The landscape column had moved this button to the left edge; here it must be back in its
    // portrait place.
    EXPECT_EQ(button(Tag::TagXHelp).frame(), (gfx::Rect{540, 140, 150, 60}));
    EXPECT_EQ(named("imvSchBgnd").frame(), (gfx::Rect{40, 256, 400, 748}));
}

TEST_F(RootMenuTest, MainButtonsOpenTheirFunctions) {
    show(ui::DeviceProfile::phone375x667());
    const struct {
        int tag;
        const char* opener;
    } cases[] = {
        {Tag::TagExFav, "showFavoriteExercisesInSameView"},
        {Tag::TagExBodyMap, "showBodyMapInSameView"},
        {Tag::TagExNameSrch, "showExNameSearchInSameView"},
        {Tag::TagWkFav, "showFavoriteWorkoutsInSameView"},
        {Tag::TagWkBrowse, "showWorkoutsInSameView"},
        {Tag::TagWkHist, "showWkHistory"},
        {Tag::TagXCalc, "showCalculators"},
        {Tag::TagXHelp, "showTools"},
        {Tag::TagProtein, "showProtein"},
    };
    for (const auto& c : cases) {
        ctx->clearCalls();
        // The screen normally hides the bar. It is hidden again before each tap, so that finding
        // it visible afterwards is the work of this tap and not of an earlier one.
        nav().setNavigationBarHidden(true);
        ASSERT_TRUE(driver().tap(button(c.tag))) << driver().lastError();
        EXPECT_TRUE(ctx->called(c.opener)) << c.tag;
        EXPECT_FALSE(nav().isNavigationBarHidden()) << c.tag;
    }

    ctx->clearCalls();
    nav().setNavigationBarHidden(true);
    ASSERT_TRUE(driver().tap(dynamic_cast<ui::Control&>(named("btnFile")))) << driver().lastError();
    ASSERT_TRUE(driver().tap(dynamic_cast<ui::Control&>(named("btnHelp")))) << driver().lastError();
    // The whole list is compared, so the two taps may cause no other recorded call, and their
    // order is checked as well.
    EXPECT_EQ(ctx->names(), (std::vector<std::string>{"showFileMenu", "showHelpTopic"}));
    EXPECT_EQ(ctx->callsNamed("showHelpTopic").at(0).args, std::vector<std::string>{"1"});
}

TEST_F(RootMenuTest, FriendFileDimsAndRefusesLockedFunctions) {
    struct Case {
        bool lockWk, lockMs;
        int tag;
        bool refused;
        double alpha;
    };
    // In a friend's file the tools are refused even without a lock. The history follows the
    // workout lock and the calculators the measurement lock, while the favourite exercises stay
    // open with both set.
    const Case cases[] = {
        {false, false, Tag::TagXHelp, true, 0.7}, {false, false, Tag::TagWkHist, false, 1.0},
        {true, false, Tag::TagWkHist, true, 0.7}, {false, false, Tag::TagXCalc, false, 1.0},
        {false, true, Tag::TagXCalc, true, 0.7},  {true, true, Tag::TagExFav, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.tag << " lockWk " << c.lockWk << " lockMs " << c.lockMs);
        // The locks have to be set before show, which writes them into the new model.
        lockFriendFile(c.lockWk, c.lockMs);
        show(ui::DeviceProfile::phone320x480());
        EXPECT_EQ(button(c.tag).alpha(), c.alpha);
        ctx->clearCalls();
        ASSERT_TRUE(driver().tap(button(c.tag))) << driver().lastError();
        EXPECT_EQ(driver().alert() != nullptr, c.refused);
        // Refusal and action exclude each other: a refused button shows the alert and calls
        // nothing, and an allowed one calls something and shows no alert.
        EXPECT_EQ(ctx->calls().empty(), c.refused);
        if (c.refused) {
            EXPECT_EQ(driver().alert()->alertTitle(),
                      fnd::Bundle::main().localizedString("FeatureLockedTtl"));
            // The refusal must come before the bar is brought back, as the user stays on the home
            // screen.
            EXPECT_TRUE(nav().isNavigationBarHidden());
            ASSERT_TRUE(driver().answerAlert(0)) << driver().lastError();
        }
    }
}

TEST_F(RootMenuTest, PanelSwitchStartsAtTheLastPanelShown) {
    // A stored 2 is taken as it is, while 3 and -1 name no panel and fall back to the first.
    for (const auto& [stored, shown] : {std::pair{2, 2}, std::pair{3, 0}, std::pair{-1, 0}}) {
        tipLastType = stored;
        show(ui::DeviceProfile::phone320x480());
        EXPECT_EQ(dynamic_cast<ui::SegmentedControl&>(named("sgmTip")).selectedSegmentIndex(),
                  shown)
            << stored;
    }
}

TEST_F(RootMenuTest, AppearingShowsTheFileHintOnceAndSavesTheState) {
    configure = [](kvtest::TestScreenContext& c) { c.shellState.needHintFiles = true; };
    show(ui::DeviceProfile::phone320x480());
    const gfx::Rect tab = named("btnFile").frame();
    // The hint begins 20 points below the top of the tab, is as wide as the tab and 50 points
    // high.
    EXPECT_EQ(ctx->lastHintFrame, (gfx::Rect{tab.x, tab.y + 20, tab.width, 50}));
    EXPECT_FALSE(ctx->shellState.needHintFiles);
    const auto names = ctx->names();
    // Calls made while the screen was being set up come before this one and are left out. The four
    // from here on must follow one another without anything between them.
    const auto from = std::find(names.begin(), names.end(), "setRestoringGUI");
    // Keeps the range below inside the list. If the first name was not found the distance is 0,
    // and the test stops here.
    ASSERT_GE(names.end() - from, 4);
    EXPECT_EQ(
        std::vector<std::string>(from, from + 4),
        (std::vector<std::string>{"setRestoringGUI", "showHintText", "saveNavState", "prefsSave"}));
}

TEST_F(RootMenuTest, RotationRebuildsTheBackgroundForTheNewShape) {
    show(ui::DeviceProfile::tablet768x1024());
    ASSERT_TRUE(driver().rotate(ui::InterfaceOrientation::LandscapeLeft)) << driver().lastError();
    // The first such call is checked, the one that turning from portrait to landscape is to bring
    // about.
    EXPECT_EQ(ctx->callsNamed("initClrBgndForFile").at(0).args, std::vector<std::string>{"4"});
    EXPECT_EQ(ctx->window().backgroundColor(), ctx->clrBgnd());
    ctx->clearCalls();
    ASSERT_TRUE(driver().rotate(ui::InterfaceOrientation::LandscapeRight)) << driver().lastError();
    // Turning from one landscape to the other leaves the shape the same, so the background is not
    // built again.
    EXPECT_FALSE(ctx->called("initClrBgndForFile"));
}

TEST_F(RootMenuTest, SnapshotInEachColourScheme) {
    // The pictures go to the build directory and stay there after the run, where they can be
    // looked at.
    const std::filesystem::path out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    std::shared_ptr<gfx::Image> first;
    for (int scheme = 0; scheme < 4; ++scheme) {
        show(ui::DeviceProfile::phone320x480(), scheme);
        const std::string path =
            (out / ("RootMenu-scheme" + std::to_string(scheme) + ".png")).string();
        ASSERT_TRUE(ui::writeSnapshotPng(ctx->window(), path));
        // The pixels are checked on the file read back, so the writing of the picture is tested
        // along with the drawing.
        auto image = gfx::Image::fromFile(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), 320);
        EXPECT_EQ(image->pixelHeight(), 480);
        // The point lies in the 20-point strip at the top, which has the same colour in the four
        // schemes.
        EXPECT_EQ(image->pixel(300, 10), gfx::Color::rgb255(16, 16, 20));  // the status strip
        // The selected panel segment takes the scheme's tint.
        const gfx::Color face = image->pixel(20, 170);
        EXPECT_NE(face, gfx::Color::rgb255(90, 60, 40)) << scheme;
        // The picture of scheme 0 is kept, and schemes 1 to 3 are compared with it but not with
        // one another.
        if (!first)
            first = image;
        else
            EXPECT_NE(face, first->pixel(20, 170)) << scheme;
    }
}

TEST_F(RootMenuTest, ReThemingFollowsTheSchemeAndLanguage) {
    struct Case {
        int scheme, language;
        bool dark;
        double browseFontSize;
    };
    // A font size of 0 means that the size is not checked. The second case combines the dark
    // scheme with language 5, where the browse button must use a 14-point font.
    for (const auto& c : {Case{0, 0, false, 0}, Case{3, 5, true, 14}}) {
        language = c.language;
        show(ui::DeviceProfile::tablet768x1024(), c.scheme);
        // Belongs to the context of this pass; the next show replaces that context, so the
        // reference must not be kept longer.
        const KVTheme& theme = ctx->theme();
        auto& panel = dynamic_cast<ui::ImageView&>(named("imvSchBgnd"));
        // Compares with the theme's own image, so the panel must use that one and not merely one
        // that looks alike.
        EXPECT_EQ(panel.image(), c.dark ? theme.imGrpTips : theme.imGrpBoxSemiWhite);
        auto& title = dynamic_cast<ui::Label&>(named("lblSch"));
        EXPECT_EQ(title.textColor(), c.dark ? theme.clrTblSecText : theme.clrHdrText);
        // Without a schedule the panel introduces the program.
        EXPECT_EQ(title.text(), fnd::Bundle::main().localizedString("introHdr"));
        if (c.browseFontSize > 0) {
            EXPECT_EQ(button(Tag::TagWkBrowse).titleLabel().font(),
                      gfx::Font::system(c.browseFontSize));
        }
        EXPECT_NE(button(Tag::TagWkHist).image(ui::StateNormal), nullptr);
    }
}

// The layouts' titles are English: the protein button reads the user's language too.
TEST_F(RootMenuTest, TheProteinButtonReadsTheUsersLanguage) {
    const std::string before = fnd::Bundle::main().language();
    // Set before the screen is built, so that the titles are read in Spanish.
    ASSERT_TRUE(fnd::Bundle::main().setLanguage("es"));
    show(ui::DeviceProfile::tablet768x1024());
    EXPECT_EQ(button(Tag::TagProtein).currentTitle(), "Proteína");
    // The main bundle is shared, and later tests compare texts from it, so the former language is
    // put back.
    fnd::Bundle::main().setLanguage(before);
}

TEST_F(RootMenuTest, FileTabComingAndGoingKeepsThePanelAboveTheHomeBar) {
    show(ui::DeviceProfile::notchedPhone375x812());
    const double bottom = named("imvSchBgnd").frame().maxY();
    // At least 20 points stay free below the panel, so it ends at 792 or higher on this 812-point
    // phone.
    EXPECT_LE(bottom, 812 - 20);
    // The tab goes, comes and goes again on one screen. The layout runs on its own earlier result,
    // so an offset that added up would show in the second or third pass.
    for (const char* tab : {"", "Anna", ""}) {
        ctx->currentFileTab = tab;
        home->customLayout();
        EXPECT_EQ(named("imvSchBgnd").frame().maxY(), bottom) << tab;
        // Only the buttons move with the tab, between 90 and 63; the panel takes up the 27 points
        // in its height and its lower edge stays put.
        EXPECT_EQ(button(Tag::TagWkFav).frame().y, *tab ? 90 : 63) << tab;
    }
}

}  // namespace
