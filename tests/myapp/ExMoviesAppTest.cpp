/*
 * Checks how the running app plays exercise animations and introduction movies and how it opens
 * the manual, with the network forced on or off by an override. A test makes a request through the
 * screen openers or a page, advances the loop so that presentation and playing can happen, then
 * looks at the presented controller and at the lists of played or opened URLs. Those lists, the
 * override and the settings are shared beyond a single test, so they are cleared or counted with
 * care. A second fixture adds a display and its client over the same launched app, so that a
 * posted tap can be followed through to the player.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExMovies.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/MoviePlayer.h"
#include "Platform/ui/MoviePlayerViewController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/StandInBar.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class ExMoviesAppTest : public MyAppTest {
  protected:
    void SetUp() override { ASSERT_TRUE(launch()); }
    // The override and the settings are static or shared and outlast the fixture, so they are put
    // back here; otherwise the next test would start with this one's network state and web site.
    void TearDown() override {
        net::NetworkStatus::setOverride(std::nullopt);
        fnd::Settings::shared().replace({});
    }

    // The URL of a movie in the program's own resources: 12 and "en" give Intro/kvintro12_en.mov
    // under the bundle folder. Comparing with it tells a bundled movie from a downloaded one.
    std::string intro(int n, const std::string& lang) const {
        return ExMovies::fileUrl(std::filesystem::path(KV_BUNDLE_DIR) / "Intro" /
                                 ("kvintro" + std::to_string(n) + "_" + lang + ".mov"));
    }
    // Null both when nothing is presented and when something other than a player is, so it also
    // serves to check that a player has gone.
    ui::MoviePlayerViewController* shownPlayer() {
        return dynamic_cast<ui::MoviePlayerViewController*>(
            app->navController()->presentedViewController());
    }
    // The details page of built-in exercise 1, which has an animation among the resources.
    ExDetailsController* openAnimatedExercise() {
        // Details open by position in the header list, not by idn. The search screen is shown
        // first to have that list, and the list is then searched for idn 1.
        app->screenContext().open.exlib.showExNameSearchInSameView(false);
        loop.advance(1);
        if (!app->exlibOpeners().exHeaders()) return nullptr;
        for (size_t i = 0; i < app->exlibOpeners().exHeaders()->size(); ++i)
            if ((*app->exlibOpeners().exHeaders())[i]->idn == 1)
                app->screenContext().open.exlib.showExerciseDetailsForListInd(
                    static_cast<std::int64_t>(i));
        loop.advance(1);
        // If no header matched, no details page was opened and the cast gives null, which the
        // callers assert on.
        return dynamic_cast<ExDetailsController*>(app->navController()->topViewController());
    }
};

TEST_F(ExMoviesAppTest, ARepeatingMovieTakesTheNextRequestAtOnceAOnceOnlyOneWhenItEnds) {
    net::NetworkStatus::setOverride(false);
    // The list of played URLs is static. Emptied here, it lets the counts below run from zero
    // through the whole test.
    ui::MoviePlayer::clearPlayedURLs();
    auto* page = openAnimatedExercise();
    ASSERT_TRUE(page);
    page->btnPlayAction();
    loop.advance(0.5);
    ASSERT_TRUE(shownPlayer());
    EXPECT_TRUE(shownPlayer()->player()->repeats());
    // A repeating movie is shown without being kept as the openers' player, so it does not hold up
    // the next request.
    EXPECT_FALSE(app->exlibOpeners().playerViewController());
    page->btnPlayAction();
    loop.advance(0.5);
    EXPECT_EQ(ui::MoviePlayer::playedURLs().size(), 2u);
    // Takes the animation away so that the introduction movie starts with nothing presented.
    app->navController()->dismissViewController(false);
    loop.advance(0.5);

    app->exlibOpeners().getIntroMovie(11);
    loop.advance(0.5);
    ASSERT_TRUE(shownPlayer());
    EXPECT_TRUE(app->exlibOpeners().playerViewController());
    app->exlibOpeners().getIntroMovie(12);  // ignored: the first still plays
    loop.advance(0.5);
    // Two plays of the animation and movie 11 make 3; had the request for 12 been taken, there
    // would be 4.
    EXPECT_EQ(ui::MoviePlayer::playedURLs().size(), 3u);
    // The header says 12 s; the screen goes at its end.
    loop.advance(12);
    // The two half seconds and the 12 make 13 since the request, so the end has been passed.
    EXPECT_FALSE(app->exlibOpeners().playerViewController());
    EXPECT_FALSE(shownPlayer());

    // Closed before its end, a once-only movie's screen is released at once.
    app->exlibOpeners().getIntroMovie(12);
    loop.advance(0.5);
    ASSERT_TRUE(shownPlayer());
    // The bar is taken as the last subview of the player's view, and the cast makes the test stop
    // if something else comes to lie there.
    auto* bar = dynamic_cast<ui::StandInBar*>(shownPlayer()->view().subviews().back().get());
    ASSERT_TRUE(bar);
    bar->leftButton().sendActions(ui::TouchUpInside);
    loop.advance(1);
    // Were the closed player still held, the request for movie 20 below would be ignored as the
    // one for 12 was above.
    EXPECT_FALSE(app->exlibOpeners().playerViewController());
    app->exlibOpeners().getIntroMovie(20);
    loop.advance(0.5);
    EXPECT_TRUE(shownPlayer());
    // The 3 from before, then 12 and 20.
    EXPECT_EQ(ui::MoviePlayer::playedURLs().size(), 5u);
}

TEST_F(ExMoviesAppTest, IntroductionMovies) {
    net::NetworkStatus::setOverride(false);
    // 10 offers the two movies.
    app->screenContext().open.exlib.playIntroMovie(10);
    loop.advance(0.5);
    auto* sheet =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_GE(sheet->indexOfAction(fnd::Bundle::main().localizedString("intro11")), 0);
    EXPECT_GE(sheet->indexOfAction(fnd::Bundle::main().localizedString("intro12")), 0);
    // The index is looked up by title, so the order of the two movies on the sheet does not
    // matter.
    sheet->answer(
        static_cast<size_t>(sheet->indexOfAction(fnd::Bundle::main().localizedString("intro12"))));
    loop.advance(0.5);
    ASSERT_TRUE(shownPlayer());
    EXPECT_EQ(shownPlayer()->player()->url(), intro(12, "en"));
    // Lets the movie run out: while a once-only movie plays, the next request is ignored.
    loop.advance(13);

    // 20 plays at once; without network from the resources, with no message.
    app->screenContext().open.exlib.playIntroMovie(20);
    loop.advance(0.5);
    ASSERT_TRUE(shownPlayer());
    EXPECT_EQ(shownPlayer()->player()->url(), intro(20, "en"));
    loop.advance(13);

    // A download counts from 2000 bytes on.
    const auto downloaded = ExMovies::introDownloaded(app->pathDbRoot(), 20, "en");
    // An output stream does not create folders; without this the write would fail silently and
    // both sizes would play the bundled movie.
    std::filesystem::create_directories(downloaded.parent_path());
    // 1999 is one byte short and still gives the bundled movie, 2000 gives the downloaded file.
    for (const std::size_t size : {1999u, 2000u}) {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the movie is asked for. Opening it again for 2000 truncates the earlier content.
        std::ofstream(downloaded, std::ios::binary) << std::string(size, 'm');
        app->exlibOpeners().getIntroMovie(20);
        loop.advance(0.5);
        ASSERT_TRUE(shownPlayer());
        EXPECT_EQ(shownPlayer()->player()->url(),
                  size == 2000 ? ExMovies::fileUrl(downloaded) : intro(20, "en"));
        loop.advance(13);
    }
}

TEST_F(ExMoviesAppTest, ManualNeedsTheNetworkAndOpensTheLanguagesFile) {
    fnd::Settings::shared().replace({{"vendorWebUrl", "https://www.example.com"}});
    net::NetworkStatus::setOverride(false);
    app->screenContext().open.exlib.getManual();
    loop.advance(0.5);
    auto* alert =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), fnd::Bundle::main().localizedString("srvErCon"));
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    alert->answer(0);
    loop.advance(0.5);
    net::NetworkStatus::setOverride(true);
    app->screenContext().open.exlib.getManual();
    // Checked without advancing the loop: with the network there, the address is opened within the
    // call.
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedURLs().back(),
              "https://www.example.com/help/Kalvora%20User%20Manual.pdf");

    // Without the vendor's web site the person is told which setting is missing and where.
    fnd::Settings::shared().replace({});
    // The network override is still true, so this alert comes from the missing setting and not
    // from the connection.
    app->screenContext().open.exlib.getManual();
    loop.advance(0.5);
    alert = dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_NE(alert->message().find("\"vendorWebUrl\""), std::string::npos);
    EXPECT_NE(alert->message().find(KVServiceSettings::file().string()), std::string::npos);
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u);
    alert->answer(0);
    loop.advance(0.5);
}

class ExMoviesDisplayTest : public ExMoviesAppTest {
  protected:
    void SetUp() override {
        ExMoviesAppTest::SetUp();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    void TearDown() override {
        // The reverse of SetUp: the client goes before the display it was made from, and the app's
        // own clean-up comes last.
        client.reset();
        display.stop();
        ExMoviesAppTest::TearDown();
    }
    // Posts one event, lets the app work for a second and returns the tree, asked for with the
    // version of the one before.
    json act(const json& event, const json& before) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        return client->tree(before["version"].get<std::uint64_t>());
    }

    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(ExMoviesDisplayTest, TheAnimationOfAnExercisePlaysFromItsPage) {
    net::NetworkStatus::setOverride(false);
    ASSERT_TRUE(openAnimatedExercise());
    json tree = client->tree();
    const auto* play = DisplayClient::named(tree, "btnPlay");
    ASSERT_TRUE(play) << tree.dump(1);
    EXPECT_FALSE((*play).value("hidden", false));
    // The event copies the id before the tree is replaced. Afterwards `play` points into the old
    // tree and must not be used.
    tree = act({{"type", "tap"}, {"view", (*play)["id"]}}, tree);
    const json* name = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("kind", "") == "label" && n.value("text", "") == "ex1.mov";
    });
    EXPECT_TRUE(name) << tree.dump(1);
    EXPECT_TRUE(shownPlayer());
}

}  // namespace
