/*
 * Covers the movie player on its own and inside its full screen controller. Playback is driven by
 * advancing the test's run loop, so no real movie file or waiting is needed: a set duration
 * decides when the finished handler runs. The screen tests present a player, then look at its
 * address, poster and title in the view tree, through the display and with the layout check.
 */
#include <memory>
#include <string>
#include <vector>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MoviePlayer.h"
#include "Platform/ui/MoviePlayerViewController.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "UiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;

class MoviePlayerTest : public UiTest {
  protected:
    void SetUp() override {
        // The list of played addresses is shared by all players, so entries from an earlier test
        // would break the exact comparison.
        MoviePlayer::clearPlayedURLs();
        window->setRootViewController(root);
        driver->settle();
    }

    // The screen gets its player before it is presented, and playback starts only after that. The
    // caller can keep its own pointer to check the player once the screen has closed.
    std::shared_ptr<MoviePlayerViewController> present(std::shared_ptr<MoviePlayer> player) {
        auto screen = std::make_shared<MoviePlayerViewController>();
        screen->setPlayer(player);
        root->presentViewController(screen, false);
        player->play();
        driver->settle();
        return screen;
    }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    kvtest::TempDir folder;
};

TEST_F(MoviePlayerTest, PlayingOnceIsRecordedAndFinishesOnTheRunLoop) {
    auto once = std::make_shared<MoviePlayer>("https://example.org/ex12.mp4");
    once->setDuration(2);
    int finished = 0;
    once->setFinishedHandler([&] { ++finished; });
    auto looping = std::make_shared<MoviePlayer>("file:///res/ex3.mp4", true);
    // Adding 100 keeps the two handlers apart in one counter: a total of 1 means the single run
    // ended once and the looping one never reported an end.
    looping->setFinishedHandler([&] { finished += 100; });
    once->play();
    looping->play();
    EXPECT_EQ(MoviePlayer::playedURLs(),
              (std::vector<std::string>{"https://example.org/ex12.mp4", "file:///res/ex3.mp4"}));
    EXPECT_TRUE(once->isPlaying());
    // 1.9 seconds is just short of the duration of 2, and the next 0.2 passes it.
    loop.advance(1.9);
    EXPECT_EQ(finished, 0);
    loop.advance(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(once->isPlaying());
    loop.advance(60);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(looping->isPlaying());

    // A pause stops the run; playing again starts a new one.
    once->play();
    once->pause();
    // 5 seconds would be more than enough for the 2 second run to end, so an unchanged count shows
    // that the pause stopped it.
    loop.advance(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(MoviePlayerTest, ScreenShowsAddressAndPosterInTheDisplayAndDoneCloses) {
    gfx::Canvas canvas({32, 18});
    canvas.setFillColor(gfx::Color::rgb(1, 0, 0));
    canvas.fillRect({0, 0, 32, 18});
    // Only the picture is written, never the movie: the poster comes from the image with the same
    // base name in the same folder. The web address further down has no such neighbour and gives
    // no poster.
    ASSERT_TRUE(canvas.makeImage()->writePng((folder / "intro11.png").string()));
    const std::string url = "file://" + (folder / "intro11.mp4").string();
    auto player = std::make_shared<MoviePlayer>(url);
    present(player);

    EXPECT_EQ(driver->find<Label>("movieAddress")->text(), url);
    ASSERT_TRUE(driver->find<ImageView>("moviePoster")->image());
    EXPECT_FALSE(MoviePlayer("https://example.org/a.mp4").posterFrame());

    Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    DisplayClient client(display);
    const auto tree = client.tree();
    EXPECT_EQ((*DisplayClient::named(tree, "movieAddress"))["text"], url);
    const auto* poster = DisplayClient::named(tree, "moviePoster");
    ASSERT_TRUE(poster);
    const auto picture = client.pictureOf(tree, *poster);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(DisplayClient::isPlain(*picture));

    ASSERT_TRUE(driver->tap(*driver->find<Button>("movieDone")));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Done has to stop the playback as well as close the screen.
    EXPECT_FALSE(player->isPlaying());
}

// A movie's title is its file's name, which may be long: it shrinks to fit the bar, and a name
// too long for the smallest readable size takes a second line, so that it is always read whole.
TEST_F(MoviePlayerTest, TheFileNameTitleReadsWhole) {
    for (const std::string name :
         {"ex3.mp4", "kvintro11_en.mp4", "kvintro11_en_with_a_much_longer_name_than_usual.mp4"}) {
        SCOPED_TRACE(name);
        auto screen = present(std::make_shared<MoviePlayer>("https://example.org/" + name));
        ui::testing::LayoutCheck check;
        EXPECT_EQ(ui::testing::describe(check.run(*window)), "");
        // Closing and settling before the next round leaves the window free for the next name, so
        // the layout check sees one movie screen at a time.
        screen->dismissViewController(false);
        driver->settle();
    }
}
