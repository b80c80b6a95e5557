/*
 * Plays three ten-second songs on the shared music player while the test moves the clock by hand,
 * so a song ends exactly when the test says. The fixture fills the shared library and writes the
 * player's item and state notifications as words into one list. The tests queue the songs, let
 * time pass or skip, and read which song is playing. Player and library are shared objects, so the
 * fixture resets them around each test.
 */
#include "Platform/media/MusicPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/media/MediaLibrary.h"

namespace {

class MusicPlayerTest : public testing::Test {
  protected:
    MusicPlayerTest() {
        fnd::setMainLoop(&loop);
        player.reset();
        for (std::uint64_t id : {1001, 1002, 1003})
            library.add({.persistentId = id,
                         .title = "Song " + std::to_string(id),
                         .playbackDuration = 10});
        auto& center = fnd::NotificationCenter::defaultCenter();
        center.observe(media::MusicPlayer::kItemChanged, &player, this,
                       [this](const auto&) { notices.push_back("item"); });
        center.observe(media::MusicPlayer::kStateChanged, &player, this,
                       [this](const auto&) { notices.push_back("state"); });
        player.beginGeneratingPlaybackNotifications();
    }
    // The observers capture this fixture and the main loop is one of its members, so both are
    // unhooked here, before the members are destroyed.
    ~MusicPlayerTest() override {
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        player.reset();
        library.clear();
        fnd::setMainLoop(nullptr);
    }
    void queueAll() {
        player.setQueue({library.itemWithPersistentId(1001), library.itemWithPersistentId(1002),
                         library.itemWithPersistentId(1003)});
    }
    std::uint64_t playing() const {
        auto item = player.nowPlayingItem();
        return item ? item->persistentId : 0;
    }

    fnd::ManualClock clock{500};
    fnd::ManualRunLoop loop{clock};
    media::MediaLibrary& library = media::MediaLibrary::shared();
    media::MusicPlayer& player = media::MusicPlayer::systemMusicPlayer();
    std::vector<std::string> notices;
};

TEST_F(MusicPlayerTest, PlaysItsQueueInTurnAndStopsAfterTheLast) {
    EXPECT_EQ(library.itemWithPersistentId(999), nullptr);
    queueAll();
    player.play();
    EXPECT_EQ(player.playbackState(), media::MusicPlayer::Playing);
    EXPECT_EQ(playing(), 1001u);
    loop.advance(5);
    player.pause();
    // Time spent paused must not count: 5 seconds before the pause and 5.01 after it make 10.01,
    // just past the first song's end.
    loop.advance(100);
    EXPECT_EQ(playing(), 1001u);
    player.play();
    loop.advance(5.01);
    EXPECT_EQ(playing(), 1002u);
    player.skipToNextItem();
    EXPECT_EQ(playing(), 1003u);
    loop.advance(10.01);
    EXPECT_EQ(player.playbackState(), media::MusicPlayer::Stopped);
    EXPECT_EQ(playing(), 0u);
    // In order: item and state for queueing and starting, state for the pause, state for resuming,
    // item when the first song runs out, item for the skip, then state and item at the stop.
    EXPECT_EQ(notices, (std::vector<std::string>{"item", "state", "state", "state", "item", "item",
                                                 "state", "item"}));
}

TEST_F(MusicPlayerTest, RepeatModesAndShuffle) {
    queueAll();
    player.setRepeatMode(media::MusicPlayer::RepeatOne);
    player.play();
    loop.advance(25);
    EXPECT_EQ(playing(), 1001u);
    player.setRepeatMode(media::MusicPlayer::RepeatAll);
    player.skipToNextItem();
    player.skipToNextItem();
    player.skipToNextItem();
    EXPECT_EQ(playing(), 1001u);
    player.setRepeatMode(media::MusicPlayer::RepeatNone);
    player.setShuffleMode(media::MusicPlayer::ShuffleSongs);
    std::srand(7);
    const int expected = std::rand() % 3;
    // Seeding again with 7 lets the player draw the number the test just drew; another call to
    // rand in between would break the match.
    std::srand(7);
    player.skipToNextItem();
    EXPECT_EQ(playing(), 1001u + static_cast<std::uint64_t>(expected));
    // Without notices nobody hears it.
    player.endGeneratingPlaybackNotifications();
    notices.clear();
    player.stop();
    EXPECT_TRUE(notices.empty());
}

}  // namespace
