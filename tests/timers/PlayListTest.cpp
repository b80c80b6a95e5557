/*
 * Exercises the play list against a clock and run loop that move only when told, so a song's end
 * arrives at an exact moment. The fixture installs both as globals, puts two songs in the shared
 * media library and builds a list over a file in a temporary directory. The tests follow the
 * list's path: tracks are assigned, a queue is built from an index, a track is played, and the
 * loop is advanced to see what comes next. The library and the system music player are
 * process-wide, so they are cleared before and after each test.
 */
#include "Classes/timers/PlayList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/timers/PlayListDelegate.h"
#include "Platform/audio/AudioPlayer.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/media/MediaLibrary.h"
#include "Platform/media/MusicPlayer.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "tests/support/TempDir.h"

namespace {

// Counts the two delegate calls separately, so a test can tell a change of track from a change of
// playback state.
class PlayListEvents : public PlayListDelegate {
  public:
    void playlistPlaybackChanged() override { ++playback; }
    void playlistItemChanged() override { ++items; }
    int playback = 0, items = 0;
};

// The tilde in the album and the newline in the artist are there for the save test, which reads
// both back as spaces. A missing name stands for a track that the library has to name.
std::shared_ptr<MusicItem> playListTrack(std::uint64_t idn, std::optional<std::string> name,
                                         std::int32_t imgIdn = 1) {
    auto m = std::make_shared<MusicItem>();
    m->idn = idn;
    m->imgIdn = imgIdn;
    m->name = std::move(name);
    m->album = "Album~1";
    m->artist = "Artist\nTwo";
    return m;
}

class PlayListTest : public testing::Test {
  protected:
    // The list already exists when this body runs, because its member initializer calls make().
    // The clock and loop are therefore installed after the list is built but before a test uses
    // it.
    PlayListTest() {
        fnd::setClock(&clock);
        fnd::setMainLoop(&loop);
        media::MediaLibrary::shared().clear();
        media::MusicPlayer::systemMusicPlayer().reset();
        media::MediaLibrary::shared().add({.persistentId = 5000,
                                           .title = "Library song",
                                           .artist = "Band",
                                           .albumTitle = "Record",
                                           .playbackDuration = 120});
        media::MediaLibrary::shared().add(
            {.persistentId = 6000, .title = "Other song", .playbackDuration = 60});
    }
    // The list goes first, while the clock, the loop and the library it may use are still in
    // place. The globals are then set to null, since the objects they point to die with the
    // fixture.
    ~PlayListTest() override {
        list.reset();
        media::MusicPlayer::systemMusicPlayer().reset();
        media::MediaLibrary::shared().clear();
        fnd::setMainLoop(nullptr);
        fnd::setClock(nullptr);
    }
    // Lists made by one fixture share the same music.txt, which is how one list can load what
    // another saved. Nothing is read here; a test calls load() itself.
    std::unique_ptr<PlayList> make() {
        return std::make_unique<PlayList>((dir.path() / "music.txt").string(),
                                          std::string(KV_BUNDLE_DIR) + "/tm1_%d_1.caf",
                                          std::string(KV_BUNDLE_DIR) + "/Volume%d.png");
    }
    std::vector<std::uint64_t> ids(const PlayList::Items& items) {
        std::vector<std::uint64_t> out;
        for (const auto& m : items) out.push_back(m->idn);
        return out;
    }

    // Members are built in this order: the loop needs the clock, and make() needs the directory,
    // so list has to stay last.
    fnd::ManualClock clock{1000};
    fnd::ManualRunLoop loop{clock};
    kvtest::TempDir dir;
    std::unique_ptr<PlayList> list = make();
};

TEST_F(PlayListTest, SaveThenLoadGivesTheSameTracksIndexAndQueue) {
    list->assignItems(
        {playListTrack(1, "One"), playListTrack(5000, std::nullopt), playListTrack(2, "Two", 3)});
    EXPECT_TRUE(list->dirty());
    // The queue begins at index 1, so track 1 is left out and the saved queue is 5000, 2.
    list->buildQueueFromInd(1);
    list->play(2);
    ASSERT_EQ(list->curInd(), 2);
    list->save();
    EXPECT_FALSE(list->dirty());

    auto again = make();
    again->load();
    EXPECT_EQ(ids(again->musicItems()), (std::vector<std::uint64_t>{1, 5000, 2}));
    EXPECT_EQ(ids(again->queue()), (std::vector<std::uint64_t>{5000, 2}));
    EXPECT_EQ(again->curInd(), 2);
    const auto& two = *again->musicItems()[2];
    EXPECT_EQ(two.imgIdn, 3);
    EXPECT_EQ(two.album, "Album 1");
    EXPECT_EQ(two.artist, "Artist Two");
    // A track saved without a name reads back "(null)", which counts as no name: the library
    // names it.
    auto& unnamed = *again->musicItems()[1];
    EXPECT_EQ(unnamed.name, "(null)");
    auto name = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 20});
    auto artistAlbum = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 20});
    again->showItem(unnamed, name.get(), artistAlbum.get(), nullptr, nullptr);
    EXPECT_EQ(name->text(), "Library song");
    EXPECT_EQ(artistAlbum->text(), "Record - Band");
    auto picture = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 30, 30});
    again->showItem(*again->musicItems()[2], name.get(), nullptr, artistAlbum.get(), picture.get());
    EXPECT_EQ(name->text(), "Two");
    EXPECT_NE(picture->image(), nullptr);

    // A file that cannot be read leaves the list empty.
    auto missing = std::make_unique<PlayList>((dir.path() / "none.txt").string(), "", "");
    missing->load();
    EXPECT_TRUE(missing->musicItems().empty());
    EXPECT_EQ(missing->curInd(), -1);
}

TEST_F(PlayListTest, RemovingBrokenTracksKeepsTheCurrentOne) {
    // Track 2, at index 1, is playing in each case. Breaking track 1 shifts it down to index 0,
    // breaking track 2 itself leaves no current track (-1), and breaking track 3 behind it changes
    // nothing.
    const struct {
        std::uint64_t broken;  // the idn made broken
        std::int32_t curInd;
    } cases[] = {{1, 0}, {2, -1}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken);
        list->assignItems({playListTrack(1, "a"), playListTrack(2, "b"), playListTrack(3, "c")});
        list->buildQueueFromInd(0);
        list->play(1);
        ASSERT_EQ(list->curInd(), 1);
        // An idn of 0 marks a track as broken. The idns run from 1 in list order, so idn 3 sits at
        // index 2.
        list->musicItems()[c.broken - 1]->idn = 0;
        EXPECT_TRUE(list->removeBrokenItems());
        EXPECT_EQ(list->curInd(), c.curInd);
        EXPECT_EQ(list->musicItems().size(), 2u);
        EXPECT_EQ(list->queue().size(), 2u);
        // The result tells whether something was removed, so a second pass over the cleaned list
        // gives false.
        EXPECT_FALSE(list->removeBrokenItems());
        list->stop();
    }
    // A library track the library no longer has is broken at its look-up.
    list->assignItems({playListTrack(7000, "Gone"), playListTrack(5000, "Here")});
    list->loadMPMediaItems();
    EXPECT_EQ(ids(list->musicItems()), (std::vector<std::uint64_t>{5000}));
    // The look-up also replaces the stored name "Here" with the library's title.
    EXPECT_EQ(list->musicItems()[0]->name, "Library song");
}

TEST_F(PlayListTest, RepeatOneReplaysRepeatAllRebuildsAndShuffleUsesTheSeed) {
    list->assignItems({playListTrack(1, "a"), playListTrack(2, "b"), playListTrack(3, "c")});
    list->buildQueueFromInd(0);
    list->play(0);
    list->setRepeatMode(PlayList::kRepeatOne);
    EXPECT_EQ(list->nextIndex(), 0);
    // The file plays to its end and starts again.
    EXPECT_EQ(audio::AudioPlayer::playedFiles().size() > 0, true);
    const double length = list->audioPlayer()->duration();
    // Emptying the record here makes the count below stand for the replay alone, not the first
    // start.
    audio::AudioPlayer::resetPlayed();
    loop.advance(length + 0.01);
    EXPECT_EQ(list->curInd(), 0);
    EXPECT_EQ(audio::AudioPlayer::playedFiles().size(), 1u);

    list->setRepeatMode(PlayList::kRepeatNone);
    list->play(2);
    EXPECT_EQ(list->nextIndex(), 0);  // 3 has played; 1 and 2 are left
    list->play(0);
    EXPECT_EQ(list->nextIndex(), 1);
    list->play(1);
    EXPECT_EQ(list->nextIndex(), -1);
    // Repeating all, the queue starts again from the first track.
    list->setRepeatMode(PlayList::kRepeatAll);
    // This call is more than a query: with the queue used up it rebuilds it, which the next line
    // checks.
    EXPECT_EQ(list->nextIndex(), 0);
    EXPECT_EQ(ids(list->queue()), (std::vector<std::uint64_t>{1, 2, 3}));

    list->setShuffleMode(PlayList::kShuffleSongs);
    list->stop();
    std::srand(42);
    // The seed is set twice so that the test and nextIndex() draw the same first number. This
    // holds as long as nextIndex() takes one rand() modulo the three queued tracks; an extra draw
    // before it would break the match.
    const int expected = std::rand() % 3;
    std::srand(42);
    EXPECT_EQ(list->nextIndex(), expected);
}

TEST_F(PlayListTest, PlaysFilesAndLibraryTracksInTurnAndTellsTheDelegate) {
    PlayListEvents events;
    list->setDelegate(&events);
    list->tieToIpod();
    auto& player = media::MusicPlayer::systemMusicPlayer();
    list->assignItems({playListTrack(1, "a"), playListTrack(5000, std::nullopt)});
    list->buildQueueFromInd(0);
    list->play(0);
    EXPECT_EQ(list->curInd(), 0);
    EXPECT_EQ(list->playbackState(), 1);
    list->pause();
    EXPECT_EQ(list->playbackState(), 2);
    // Time passing while paused must not bring the end of the file nearer, so the whole duration
    // is still to run after resume().
    loop.advance(30);
    EXPECT_EQ(list->curInd(), 0);
    list->resume();
    // The file ends: the library track follows on the device player.
    loop.advance(list->audioPlayer()->duration() + 0.01);
    EXPECT_EQ(list->curInd(), 1);
    EXPECT_EQ(player.playbackState(), media::MusicPlayer::Playing);
    ASSERT_NE(list->curIpodItem(), nullptr);
    EXPECT_EQ(list->curIpodItem()->title, "Library song");
    EXPECT_EQ(player.repeatMode(), PlayList::kRepeatNone);
    // It ends too: nothing is left, and the player's repeat mode is back.
    loop.advance(121);
    EXPECT_EQ(list->curInd(), -1);
    EXPECT_EQ(player.playbackState(), media::MusicPlayer::Stopped);
    EXPECT_EQ(player.repeatMode(), 0);
    EXPECT_GE(events.items, 2);
    EXPECT_GE(events.playback, 3);

    // Music that was playing before the list is stopped first; the list's own follows.
    list.reset();
    player.setQueue({media::MediaLibrary::shared().itemWithPersistentId(6000)});
    player.play();
    list = make();
    list->assignItems({playListTrack(2, "b")});
    list->buildQueueFromInd(0);
    list->tieToIpod();
    // The other song is stopped at once, but the list's own track starts a moment later on the
    // loop. Until then curInd() stays at -1.
    list->playNext();
    EXPECT_EQ(player.playbackState(), media::MusicPlayer::Stopped);
    EXPECT_EQ(list->curInd(), -1);
    loop.advance(0.2);
    EXPECT_EQ(list->curInd(), 0);
    EXPECT_EQ(list->playbackState(), 1);
}

}  // namespace
