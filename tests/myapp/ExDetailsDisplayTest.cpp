/*
 * Checks the exercise details page inside the running program: walking the exercise list, saving a
 * description, following links, adding a picture and laying out the play button. The first fixture
 * calls the controllers directly. The second adds a display and a client, so that taps and links
 * arrive as events and results are read from the view tree. The third measures text with real
 * fonts in a chosen language. The page takes its exercise from the shared exlib state, so each
 * test fills that state, by opening the list or loading an idn, before the page is opened.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class ExDetailsAppTest : public MyAppTest {
  protected:
    void SetUp() override { ASSERT_TRUE(launch()); }

    // Gives null when another kind of screen is on top, so callers check the result before using
    // it.
    ExDetailsController* topPage() {
        return dynamic_cast<ExDetailsController*>(app->navController()->topViewController());
    }
};

// Saves the page from an index the list no longer has: after the list shrinks to three entries,
// index 7 becomes 2, the last one, in the shared state as well as on the page.
TEST_F(ExDetailsAppTest, AListIndexPastTheEndShowsTheLastExercise) {
    // The search screen fills the header list, and the details are then opened by an index into
    // it.
    app->screenContext().open.exlib.showExNameSearchInSameView(false);
    loop.advance(1);
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    // More than four headers, so that cutting the list to three really shortens it.
    ASSERT_GT(app->exlibOpeners().exHeaders()->size(), 4u);
    app->screenContext().open.exlib.showExerciseDetailsForListInd(1);
    loop.advance(1);
    auto* page = topPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->logic().exercise()->idn, (*app->exlibOpeners().exHeaders())[1]->idn);
    EXPECT_TRUE(page->prevButton()->isEnabled());

    // The list shrank while the page was hidden.
    exlibSelection(app->exlibOpeners()).exHeaders.resize(3);
    exlibSelection(app->exlibOpeners()).exHeaderInd = 7;
    // Called directly, as a return to the page would do; this is where the index is brought back
    // into the list.
    page->viewWillAppear(false);
    EXPECT_EQ(app->exlibOpeners().state().exHeaderInd, 2);
    EXPECT_EQ(page->logic().exercise()->idn, (*app->exlibOpeners().exHeaders())[2]->idn);
    EXPECT_EQ(page->nameLabel()->text(), (*app->exlibOpeners().exHeaders())[2]->name);
    EXPECT_FALSE(page->nextButton()->isEnabled());
    // The action is called although the button is disabled: at the last entry it has to leave the
    // index at 2.
    page->btnNextTouchUpAction();
    EXPECT_EQ(app->exlibOpeners().state().exHeaderInd, 2);
    page->btnPrevTouchUpAction();
    EXPECT_EQ(page->logic().exercise()->idn, (*app->exlibOpeners().exHeaders())[1]->idn);
}

// The page walks the list it came from after a write of its own (a description saved).
TEST_F(ExDetailsAppTest, ADescriptionSavedOnThePageKeepsTheListItWalks) {
    app->screenContext().open.exlib.showExNameSearchInSameView(false);
    loop.advance(1);
    ASSERT_TRUE(app->exlibOpeners().exHeaders());
    // A copy taken before the save, so the expected neighbours do not depend on what the save does
    // to the live list.
    const ExerciseHdrList listed = *app->exlibOpeners().exHeaders();
    ASSERT_GT(listed.size(), 4u);
    app->screenContext().open.exlib.showExerciseDetailsForListInd(1);
    loop.advance(1);
    auto* page = topPage();
    ASSERT_TRUE(page);
    // The save happens at index 1, so the next entry has to be listed[2] and the one before it
    // listed[0].
    ASSERT_TRUE(page->logic().applyDescription("Keep the elbows still."));
    EXPECT_TRUE(page->nextButton()->isEnabled());
    page->btnNextTouchUpAction();
    EXPECT_EQ(page->logic().exercise()->idn, listed[2]->idn);
    page->btnPrevTouchUpAction();
    EXPECT_EQ(page->logic().exercise()->idn, listed[1]->idn);
    // Previous first after a save.
    ASSERT_TRUE(page->logic().applyDescription("Slowly."));
    page->btnPrevTouchUpAction();
    ASSERT_TRUE(page->logic().exercise());
    EXPECT_EQ(page->logic().exercise()->idn, listed[0]->idn);
}

// Popped up over a log, the page shows its information and history segments and, for an
// exercise with an animation, its play button: a finger reaches both, neither drawn over the
// other.
TEST_F(ExDetailsAppTest, APoppedUpPageKeepsItsPlayButtonOffItsSegments) {
    // Starts the program again as a small phone, where the buttons have the least room.
    ASSERT_TRUE(launchAs("phone-320x480", "en"));
    // The exercise is loaded before the page is built, because the page is handed only the screen
    // context and no exercise.
    app->screenContext().open.exlib.exLoadIdn(1, 0);
    auto page = std::make_shared<ExDetailsController>(app->screenContext(), true);
    app->navController()->presentViewController(page, false);
    loop.advance(1);
    // With a hidden button the overlap check would pass without testing anything.
    ASSERT_FALSE(page->playButton()->isHidden());
    std::string overlaps;
    // Findings of other rules are passed over. The overlaps are gathered into one string, so that
    // a failure prints them all at once.
    for (const auto& f : ui::testing::LayoutCheck().run(*app->window()))
        if (f.rule == ui::testing::LayoutFinding::Rule::Overlap)
            overlaps += ui::testing::describe(f) + "\n";
    EXPECT_EQ(overlaps, "");
}

// Puts a display over the launched program. A test keeps the latest tree and hands it to act,
// which returns the one that follows.
class ExDetailsDisplayTest : public ExDetailsAppTest {
  protected:
    void SetUp() override {
        ExDetailsAppTest::SetUp();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    // The client was built on the display, so it goes before the display stops.
    void TearDown() override {
        client.reset();
        display.stop();
    }

    // Posts one event, gives the loop a turn and asks for the tree with the earlier tree's
    // version, so that the answer shows the event's effect. Views are looked up again in the
    // returned tree before the next event.
    json act(const json& event, const json& before) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        return client->tree(before["version"].get<std::uint64_t>());
    }

    // Declared before the client, so that it is destroyed after it.
    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

// Goes from the home screen to the list, to its first exercise, on to the second with Next, and
// from there through the page's link to the muscle table.
TEST_F(ExDetailsDisplayTest, RowNextAndTheMusclesLinkReachTheMuscleTable) {
    json tree = client->tree();
    const auto* search = DisplayClient::named(tree, "btnExNameSrch");
    ASSERT_TRUE(search) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*search)["id"]}}, tree);
    ASSERT_TRUE(dynamic_cast<ExercisesController*>(app->navController()->topViewController()));
    ASSERT_TRUE(app->exlibOpeners().exHeaders() && !app->exlibOpeners().exHeaders()->empty());
    const auto first = app->exlibOpeners().exHeaders()->front();

    // The row that shows the list's first exercise.
    const json* row = DisplayClient::find(tree["root"], [&](const json& n) {
        return n.value("type", "") == "TableViewCell" && DisplayClient::find(n, [&](const json& c) {
                   return c.value("kind", "") == "label" && c.value("text", "") == first->name;
               });
    });
    // A cell is recognised by a label with exactly the exercise's name, so neither its position
    // nor its id has to be known.
    ASSERT_TRUE(row) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*row)["id"]}}, tree);
    auto* page = topPage();
    ASSERT_TRUE(page) << tree.dump(1);
    EXPECT_EQ(page->logic().exercise()->idn, first->idn);

    // Next changes the exercise inside the same page, so the page pointer is still good
    // afterwards.
    const auto* next = DisplayClient::named(tree, "btnNext");
    ASSERT_TRUE(next) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*next)["id"]}}, tree);
    const auto second = (*app->exlibOpeners().exHeaders())[1];
    EXPECT_EQ(page->logic().exercise()->idn, second->idn);
    EXPECT_EQ(page->nameLabel()->text(), second->name);

    const auto* web = DisplayClient::named(tree, "webView");
    ASSERT_TRUE(web) << tree.dump(1);
    // The link is posted as an event of the web view; the page answers the "mss:" address itself
    // by opening a screen.
    tree = act({{"type", "link"}, {"view", (*web)["id"]}, {"url", "mss:"}}, tree);
    EXPECT_TRUE(dynamic_cast<BodyTableController*>(app->navController()->topViewController()));
}

TEST_F(ExDetailsDisplayTest, APictureFromTheLibraryIsAddedOnTheDetailsPage) {
    kvtest::TempDir library;
    // Paints a plain picture and stores it as the library's only file, which the picker then
    // offers as "picture0".
    gfx::Canvas canvas({400, 300});
    canvas.setFillColor(gfx::Color::rgb255(40, 60, 160));
    canvas.fillRect({0, 0, 400, 300});
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "a.jpg",
                                                     *canvas.makeImage()->jpegData(0.8)));
    // The folder is set for the whole process, so it is cleared again as soon as the picture has
    // been chosen.
    ui::ImagePickerController::setLibraryFolder(library.path());
    auto ex = std::make_shared<Exercise>();
    ex->name = "Farmer walk";
    ex->exType = 2;
    ex->resetLogType();
    // Saving gives the exercise its idn, which the load below and the picture's file name need.
    ASSERT_TRUE(app->kv()->exercises().exSave(*ex));
    app->screenContext().open.exlib.exLoadIdn(ex->idn, 0);
    auto page = std::make_shared<ExDetailsController>(app->screenContext(), false);
    app->addViewController(page);
    loop.advance(1);
    json tree = client->tree();
    const auto* web = DisplayClient::named(tree, "webView");
    ASSERT_TRUE(web) << tree.dump(1);
    tree = act({{"type", "link"}, {"view", (*web)["id"]}, {"url", "pics:"}}, tree);
    const auto* picture = DisplayClient::named(tree, "picture0");
    ASSERT_TRUE(picture) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*picture)["id"]}}, tree);
    ui::ImagePickerController::setLibraryFolder({});

    // Choosing a picture closes the picker. After that the store's list, the file on disk and the
    // page's html all have to know the picture.
    EXPECT_FALSE(app->navController()->presentedViewController());
    ASSERT_EQ(app->kv()->exercises().exListPics(ex->idn).size(), 1u);
    // For an exercise with idn -5 the first picture is "mex-5_1.jpg".
    const std::string file = "mex" + std::to_string(ex->idn) + "_1.jpg";
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(app->kv()->fileInfo()->pathPics()) / file));
    EXPECT_NE(page->webView()->html().find(file), std::string::npos);
}

// The play button shows its whole title in the languages whose title is longer than the design's
// button, measured as the program measures it; the layout check of the display finds a cut title.
struct PlayCase {
    bool tablet;
    const char* language;
};

// Device, text measurer and language are chosen before the program starts, so its first layout
// already uses them.
class ExDetailsPlayButtonTest : public MyAppDisplayTest,
                                public ::testing::WithParamInterface<PlayCase> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(GetParam().tablet ? ui::DeviceProfile::tablet768x1024()
                                                 : ui::DeviceProfile::phone375x667());
        gfx::setTextMeasurer(&textMeasurer);
        ASSERT_TRUE(fnd::Bundle::main().setLanguage(GetParam().language));
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        // The program goes down while textMeasurer still exists. The global pointer then returns
        // to the fixture's usual measurer, since this one dies with the test and would leave the
        // pointer dangling.
        MyAppDisplayTest::TearDown();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }

    gfx::CairoTextMeasurer textMeasurer;
};

TEST_P(ExDetailsPlayButtonTest, ThePlayButtonShowsItsWholeTitle) {
    app->navController()->setNavigationBarHidden(false);
    app->screenContext().open.exlib.exLoadIdn(1, 0);
    auto page = std::make_shared<ExDetailsController>(app->screenContext(), false);
    app->addViewController(page);
    loop.advance(1);
    // A hidden button would make the frame checks below meaningless.
    ASSERT_FALSE(page->playButton()->isHidden());
    const auto frame = page->playButton()->frame();
    // The widened button keeps 10 points free on both sides: in a superview 375 points wide it
    // lies between 10 and 365.
    EXPECT_GE(frame.x, 10);
    EXPECT_LE(frame.maxX(), page->playButton()->superview()->bounds().width - 10);
}

INSTANTIATE_TEST_SUITE_P(Languages, ExDetailsPlayButtonTest,
                         ::testing::Values(PlayCase{false, "de"}, PlayCase{true, "de"},
                                           PlayCase{true, "ja"}));

}  // namespace
