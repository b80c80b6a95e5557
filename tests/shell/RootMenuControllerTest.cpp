#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/shell/KVPlaceholders.h"
#include "Classes/shell/KVPrefsStruct.h"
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
#include "tests/support/TempDir.h"

namespace {

using Tag = RootMenuController::ButtonTag;

// The application object as the home screen sees it: every call is recorded.
class FakeHost : public RootMenuController::Host {
  public:
    explicit FakeHost(int scheme) : theme_(scheme, KVImages::named) {}

    const KVTheme& theme() const override { return theme_; }
    KVModel* kv() const override { return model; }
    KVPrefsStruct& prefsRef() override { return prefs; }
    bool prefsSave() override { return rec("prefsSave"), true; }
    void wkFilterSetAllCustom(bool all) override {
        rec("wkFilterSetAllCustom", std::to_string(all));
    }
    void setWorkout(std::shared_ptr<Workout> w) override { rec("setWorkout", w ? "set" : "nil"); }
    int lang() const override { return language; }
    bool wkIsLogging() override { return false; }
    std::string currentFileTabNameWithMaxChars(int maxChars) override {
        rec("currentFileTabNameWithMaxChars", std::to_string(maxChars));
        return tabName;
    }
    bool needHintFiles() const override { return hintFiles; }
    void setNeedHintFiles(bool need) override { hintFiles = need; }
    unsigned supportedInterfaceOrientations() const override { return ui::MaskAll; }

    void showFavoriteExercisesInSameView(bool s) override { rec("showFavoriteExercises"); }
    void showBodyMapInSameView(bool s) override { rec("showBodyMap"); }
    void showExNameSearchInSameView(bool s) override { rec("showExNameSearch"); }
    void showFavoriteWorkoutsInSameView(bool s) override { rec("showFavoriteWorkouts"); }
    void showWorkoutsInSameView(bool s) override { rec("showWorkouts"); }
    void showWkHistory() override { rec("showWkHistory"); }
    void showCalculators() override { rec("showCalculators"); }
    void showTools() override { rec("showTools"); }
    void showProtein() override { rec("showProtein"); }
    void showFileMenu() override { rec("showFileMenu"); }
    void showHelpTopic(int topic) override { rec("showHelpTopic", std::to_string(topic)); }

    void hkRequestPermissions() override { rec("hkRequestPermissions"); }
    void hkSyncMeasurements() override { rec("hkSyncMeasurements"); }
    void hkCacheWorkouts() override { rec("hkCacheWorkouts"); }
    void awSendAppContextWithExtras() override { rec("awSendAppContextWithExtras"); }

    void hideFileNum() override { rec("hideFileNum"); }
    bool refreshCurrentDateIfNeeded() override { return false; }
    bool refreshLocaleIfNeeded() override { return false; }
    void setRestoringGUI(bool r) override { rec("setRestoringGUI", std::to_string(r)); }
    void saveNavState() override { rec("saveNavState"); }
    KVViewControllerProtocol* topMenuCtrl() override { return nullptr; }
    void showHintText(const std::string& text, const gfx::Rect& frame, std::int32_t arrow,
                      std::int32_t seconds, std::int32_t color, bool red,
                      std::int32_t wrap) override {
        hintFrame = frame;
        rec("showHintText", text);
    }
    void hideOneliners() override { rec("hideOneliners"); }
    bool isBgndPortrait() const override { return bgndPortrait; }
    void initClrBgndForFile(std::int32_t orientation) override {
        bgndPortrait = orientation == 1;
        rec("initClrBgndForFile", std::to_string(orientation));
    }
    gfx::Color clrBgnd() const override { return gfx::Color::rgb255(90, 60, 40); }

    // The names of the calls, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : calls.calls()) out.push_back(c.name);
        return out;
    }
    bool called(const std::string& name) const { return !calls.callsNamed(name).empty(); }

    KVModel* model = nullptr;
    int language = 0;
    KVPrefsStruct prefs;
    KVPlaceholders calls;
    std::string tabName = "Anna";
    bool hintFiles = false;
    bool bgndPortrait = true;
    gfx::Rect hintFrame;

  private:
    void rec(const std::string& name, std::string arg = {}) {
        calls.record(name, arg.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{std::move(arg)});
    }
    KVTheme theme_;
};

class RootMenuTest : public ::testing::Test {
  protected:
    RootMenuTest() : loop(clock) {
        fnd::setMainLoop(&loop);
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        ui::LayoutLoader::setFolder(std::string(KV_BUNDLE_DIR) + "/layouts");
        ui::Application::shared().reset();
    }
    ~RootMenuTest() override {
        hide();
        ui::Application::shared().reset();
        ui::Device::setOrientation(ui::InterfaceOrientation::Portrait);
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
        gfx::setTextMeasurer(nullptr);
        fnd::setMainLoop(nullptr);
    }

    void hide() {
        driver.reset();
        if (window) window->setRootViewController(nullptr);
        nav.reset();
        home.reset();
        window.reset();
        loop.runUntilIdle();
    }

    // Shows the home screen on the device in the layout the application picks for it.
    void show(const ui::DeviceProfile& profile, int scheme = 0,
              ui::InterfaceOrientation orientation = ui::InterfaceOrientation::Portrait) {
        hide();
        ui::Device::setProfile(profile);
        ui::Device::setOrientation(orientation);
        host = std::make_unique<FakeHost>(scheme);
        host->prefs.fileId = fileId;
        host->model = model.get();
        host->prefs.tipLastType = tipLastType;
        if (oneFile) host->tabName.clear();
        host->language = language;
        home = std::make_shared<RootMenuController>(layoutFor(profile), *host);
        nav = std::make_shared<ui::NavigationController>(home);
        window = std::make_shared<ui::Window>();
        window->setBackgroundColor(gfx::Color::rgb255(90, 60, 40));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        driver = std::make_unique<ui::testing::Driver>(loop, *window);
        driver->settle();
        ASSERT_FALSE(home->layoutFailed());
    }

    static std::string layoutFor(const ui::DeviceProfile& p) {
        if (p.isTablet) return "RootMenu-iPad";
        const double w = p.portraitSize.width;
        return w < 375 ? "RootMenu" : w < 414 ? "RootMenu6" : "RootMenu6P";
    }

    ui::Button& button(int tag) {
        return dynamic_cast<ui::Button&>(*home->view().viewWithTag(tag));
    }
    ui::View& named(const std::string& name) {
        ui::View* found = find(home->view(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static ui::View* find(ui::View& in, const std::string& name) {
        if (in.identifier() == name) return &in;
        for (const auto& sub : in.subviews()) {
            if (auto* f = find(*sub, name)) return f;
        }
        return nullptr;
    }
    ui::AlertController* shownAlert() {
        return dynamic_cast<ui::AlertController*>(nav->presentedViewController());
    }

    // A friend's file whose routines or measurements may be locked.
    void makeFriendFile(bool lockWk, bool lockMs) {
        fileId = RootMenuController::kFriendFileId;
        static int run = 0;
        const auto docs = dir / ("docs" + std::to_string(++run));
        auto file = std::make_shared<KVFileInfo>(fileId, docs.string());
        ASSERT_TRUE(file->checkOrMakePaths());
        std::filesystem::copy_file(KV_BUNDLE_DIR "/kv.db3", file->pathDb());
        model = std::make_unique<KVModel>(1, file, "", "");
        model->openUDbWithOptions(0);
        model->dbProp("lockwk", lockWk ? "1" : "0");
        model->dbProp("lockms", lockMs ? "1" : "0");
        model->openUDbWithOptions(0);
        ASSERT_EQ(model->lockWk(), lockWk);
    }

    kvtest::TempDir dir;
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    gfx::FixedTextMeasurer measurer;
    std::unique_ptr<KVModel> model;
    std::unique_ptr<FakeHost> host;
    std::shared_ptr<RootMenuController> home;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::testing::Driver> driver;
    int fileId = 0;
    int tipLastType = 0;
    int language = 0;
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
        EXPECT_EQ(host->calls.callsNamed("currentFileTabNameWithMaxChars").back().args,
                  std::vector<std::string>{std::to_string(c.tabChars)});
        // The panel ends above the protein button, and on a notched phone above the home bar.
        const gfx::Rect panel = named("imvSchBgnd").frame();
        EXPECT_GT(panel.y, button(Tag::TagWkHist).frame().maxY());
        EXPECT_LE(panel.maxY(), button(Tag::TagProtein).frame().y);
        EXPECT_EQ(button(Tag::TagProtein).frame().maxY() <= c.profile.portraitSize.height, true);
    }
}

TEST_F(RootMenuTest, NarrowerPhoneSplitsTheRowsInProportion) {
    ui::DeviceProfile narrow = ui::DeviceProfile::phone320x480();
    narrow.name = "phone 350";
    narrow.portraitSize = {350, 520};
    show(narrow);
    // 55 and 85 of 320 points become 60 and 93 of 350; the right pair ends at the margin.
    EXPECT_EQ(button(Tag::TagWkFav).frame(), (gfx::Rect{10, 55, 60, 44}));
    EXPECT_EQ(button(Tag::TagWkBrowse).frame(), (gfx::Rect{70, 55, 93, 44}));
    EXPECT_EQ(button(Tag::TagExNameSrch).frame(), (gfx::Rect{247, 55, 93, 44}));
    EXPECT_EQ(button(Tag::TagExFav).frame(), (gfx::Rect{187, 55, 60, 44}));
    EXPECT_EQ(button(Tag::TagXHelp).frame(), (gfx::Rect{187, 474, 153, 44}));
    EXPECT_EQ(button(Tag::TagWkHist).frame(), (gfx::Rect{10, 107, 153, 44}));
}

TEST_F(RootMenuTest, TabletStacksButtonsInLandscapeAndRestoresPortrait) {
    show(ui::DeviceProfile::tablet768x1024());
    EXPECT_TRUE(home->didPortraitLayout());
    EXPECT_EQ(button(Tag::TagWkFav).frame(), (gfx::Rect{40, 70, 80, 60}));
    EXPECT_EQ(named("imvSchBgnd").frame(), (gfx::Rect{40, 256, 400, 748}));
    EXPECT_EQ(host->calls.callsNamed("currentFileTabNameWithMaxChars").back().args,
              std::vector<std::string>{"30"});

    ui::Application::shared().rotate(ui::InterfaceOrientation::LandscapeLeft);
    driver->settle();
    EXPECT_TRUE(home->didLandscapeLayout());
    EXPECT_FALSE(home->didPortraitLayout());
    // Panels move to the right edge and rise to the buttons' top.
    EXPECT_EQ(named("imvSchBgnd").frame(), (gfx::Rect{296, 96, 400, 652}));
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
        EXPECT_EQ(button(r.tag).frame(), (gfx::Rect{r.x, 99.0 + 70 * r.row, r.width, 60})) << r.tag;
    }
    EXPECT_EQ(named("btnHelp").frame(), (gfx::Rect{952, 66, 32, 32}));
    EXPECT_EQ(named("vStatusBar").frame().width, 1024);

    ui::Application::shared().rotate(ui::InterfaceOrientation::Portrait);
    driver->settle();
    EXPECT_TRUE(home->didPortraitLayout());
    EXPECT_EQ(button(Tag::TagXHelp).frame(), (gfx::Rect{540, 140, 150, 60}));
    EXPECT_EQ(named("imvSchBgnd").frame(), (gfx::Rect{40, 256, 400, 748}));
}

TEST_F(RootMenuTest, MainButtonsOpenTheirFunctions) {
    show(ui::DeviceProfile::phone375x667());
    const struct {
        int tag;
        const char* opener;
    } cases[] = {
        {Tag::TagExFav, "showFavoriteExercises"}, {Tag::TagExBodyMap, "showBodyMap"},
        {Tag::TagExNameSrch, "showExNameSearch"}, {Tag::TagWkFav, "showFavoriteWorkouts"},
        {Tag::TagWkBrowse, "showWorkouts"},       {Tag::TagWkHist, "showWkHistory"},
        {Tag::TagXCalc, "showCalculators"},       {Tag::TagXHelp, "showTools"},
        {Tag::TagProtein, "showProtein"},
    };
    for (const auto& c : cases) {
        host->calls.clear();
        nav->setNavigationBarHidden(true);
        ASSERT_TRUE(driver->tap(button(c.tag))) << driver->lastError();
        EXPECT_TRUE(host->called(c.opener)) << c.tag;
        EXPECT_FALSE(nav->isNavigationBarHidden()) << c.tag;
        EXPECT_EQ(host->calls.callsNamed("setWorkout").at(0).args, std::vector<std::string>{"nil"});
        // The tools need no health data.
        EXPECT_EQ(host->called("hkRequestPermissions"), c.tag != Tag::TagXHelp) << c.tag;
        EXPECT_EQ(host->called("hkSyncMeasurements"), c.tag != Tag::TagXHelp) << c.tag;
        EXPECT_EQ(host->called("hkCacheWorkouts"), c.tag == Tag::TagWkHist) << c.tag;
    }

    host->calls.clear();
    home->gotoPageAction(99);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(host->names(), (std::vector<std::string>{"setWorkout", "hkRequestPermissions",
                                                       "hkSyncMeasurements"}));

    host->calls.clear();
    nav->setNavigationBarHidden(true);
    ASSERT_TRUE(driver->tap(dynamic_cast<ui::Control&>(named("btnFile")))) << driver->lastError();
    ASSERT_TRUE(driver->tap(dynamic_cast<ui::Control&>(named("btnHelp")))) << driver->lastError();
    EXPECT_EQ(host->calls.callsNamed("showFileMenu").size(), 1u);
    EXPECT_EQ(host->calls.callsNamed("showHelpTopic").at(0).args, std::vector<std::string>{"1"});
}

TEST_F(RootMenuTest, FavouriteHintsAreNotedOnceEach) {
    show(ui::DeviceProfile::phone320x480());
    host->calls.clear();
    home->gotoPageAction(Tag::TagExFav);
    EXPECT_EQ(host->prefs.favHintDone, 1);
    EXPECT_EQ(host->calls.callsNamed("prefsSave").size(), 1u);
    home->gotoPageAction(Tag::TagWkFav);
    EXPECT_EQ(host->prefs.favHintDone, 3);
    EXPECT_EQ(host->calls.callsNamed("prefsSave").size(), 2u);
    home->gotoPageAction(Tag::TagExFav);
    home->gotoPageAction(Tag::TagWkFav);
    EXPECT_EQ(host->calls.callsNamed("prefsSave").size(), 2u);
}

TEST_F(RootMenuTest, FriendFileLocksToolsAndLockedFunctions) {
    struct Case {
        bool lockWk, lockMs;
        int tag;
        bool refused;
        double alpha;
    };
    const Case cases[] = {
        {false, false, Tag::TagXHelp, true, 0.7}, {false, false, Tag::TagWkHist, false, 1.0},
        {true, false, Tag::TagWkHist, true, 0.7}, {false, false, Tag::TagXCalc, false, 1.0},
        {false, true, Tag::TagXCalc, true, 0.7},  {true, true, Tag::TagExFav, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.tag << " lockWk " << c.lockWk << " lockMs " << c.lockMs);
        makeFriendFile(c.lockWk, c.lockMs);
        show(ui::DeviceProfile::phone320x480());
        EXPECT_EQ(button(c.tag).alpha(), c.alpha);
        host->calls.clear();
        ASSERT_TRUE(driver->tap(button(c.tag))) << driver->lastError();
        EXPECT_EQ(shownAlert() != nullptr, c.refused);
        EXPECT_EQ(host->called("setWorkout"), !c.refused);
        if (c.refused) {
            EXPECT_EQ(shownAlert()->alertTitle(),
                      fnd::Bundle::main().localizedString("FeatureLockedTtl"));
            EXPECT_TRUE(nav->isNavigationBarHidden());
            ASSERT_TRUE(shownAlert()->answer(0));
            loop.runUntilIdle();
        }
        hide();
        model.reset();
    }
}

TEST_F(RootMenuTest, PanelSwitchStartsAtTheLastPanelShown) {
    for (const auto& [stored, shown] : {std::pair{2, 2}, std::pair{3, 0}, std::pair{-1, 0}}) {
        tipLastType = stored;
        show(ui::DeviceProfile::phone320x480());
        EXPECT_EQ(dynamic_cast<ui::SegmentedControl&>(named("sgmTip")).selectedSegmentIndex(),
                  shown)
            << stored;
    }
}

TEST_F(RootMenuTest, AppearingShowsTheFileHintOnceAndSavesTheState) {
    show(ui::DeviceProfile::phone320x480());
    host->hintFiles = true;
    host->calls.clear();
    home->viewDidAppear(false);
    loop.runUntilIdle();
    const gfx::Rect tab = named("btnFile").frame();
    EXPECT_EQ(host->hintFrame, (gfx::Rect{tab.x, tab.y + 20, tab.width, 50}));
    EXPECT_FALSE(host->hintFiles);
    EXPECT_EQ(host->names(), (std::vector<std::string>{"setRestoringGUI", "showHintText",
                                                       "saveNavState", "prefsSave"}));
}

TEST_F(RootMenuTest, RotationRebuildsTheBackgroundForTheNewShape) {
    show(ui::DeviceProfile::tablet768x1024());
    home->viewWillTransitionToSize({1024, 768});
    EXPECT_EQ(host->calls.callsNamed("initClrBgndForFile").at(0).args,
              std::vector<std::string>{"4"});
    EXPECT_EQ(window->backgroundColor(), host->clrBgnd());
    host->calls.clear();
    home->viewWillTransitionToSize({1024, 768});
    EXPECT_FALSE(host->called("initClrBgndForFile"));
}

TEST_F(RootMenuTest, SnapshotInEachColourScheme) {
    const std::filesystem::path out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    std::shared_ptr<gfx::Image> first;
    for (int scheme = 0; scheme < 4; ++scheme) {
        show(ui::DeviceProfile::phone320x480(), scheme);
        const std::string path =
            (out / ("RootMenu-scheme" + std::to_string(scheme) + ".png")).string();
        ASSERT_TRUE(ui::writeSnapshotPng(*window, path));
        auto image = gfx::Image::fromFile(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), 320);
        EXPECT_EQ(image->pixelHeight(), 480);
        EXPECT_EQ(image->pixel(300, 10), gfx::Color::rgb255(16, 16, 20));  // the status strip
        // The selected panel segment takes the scheme's tint.
        const gfx::Color face = image->pixel(20, 170);
        EXPECT_NE(face, gfx::Color::rgb255(90, 60, 40)) << scheme;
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
    for (const auto& c : {Case{0, 0, false, 0}, Case{3, 5, true, 14}}) {
        language = c.language;
        show(ui::DeviceProfile::tablet768x1024(), c.scheme);
        const KVTheme& theme = host->theme();
        auto& panel = dynamic_cast<ui::ImageView&>(named("imvSchBgnd"));
        EXPECT_EQ(panel.image(), c.dark ? theme.imGrpTips : theme.imGrpBoxSemiWhite);
        auto& title = dynamic_cast<ui::Label&>(named("lblSch"));
        EXPECT_EQ(title.textColor(), c.dark ? theme.clrTblSecText : theme.clrHdrText);
        EXPECT_EQ(title.text(), fnd::Bundle::main().localizedString("hmSch"));
        if (c.browseFontSize > 0) {
            EXPECT_EQ(button(Tag::TagWkBrowse).titleLabel().font(),
                      gfx::Font::system(c.browseFontSize));
        }
        EXPECT_NE(button(Tag::TagWkHist).image(ui::StateNormal), nullptr);
    }
}

TEST_F(RootMenuTest, FileTabComingAndGoingKeepsThePanelAboveTheHomeBar) {
    show(ui::DeviceProfile::notchedPhone375x812());
    const double bottom = named("imvSchBgnd").frame().maxY();
    EXPECT_LE(bottom, 812 - 20);
    for (const char* tab : {"", "Anna", ""}) {
        host->tabName = tab;
        home->customLayout();
        EXPECT_EQ(named("imvSchBgnd").frame().maxY(), bottom) << tab;
        EXPECT_EQ(button(Tag::TagWkFav).frame().y, *tab ? 90 : 63) << tab;
    }
}

}  // namespace
