#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/timers/MusicItem.h"
#include "Platform/audio/AudioPlayerDelegate.h"
#include "Platform/foundation/Lifetime.h"

class PlayListDelegate;
namespace audio {
class AudioPlayer;
}
namespace media {
class MusicPlayer;
}
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A workout's music: tracks played one after another, with repeat and shuffle, the application's
// own sound files through a file player and the library's items through the device's music
// player. The list, its current track and its queue are kept in a small text file:
//   line 1:  "<current index>~<queued idn>|<queued idn>|..."
//   then one line a track: "<idn>~<imgIdn>~<name>~<album>~<artist>" ("(null)" for a missing
//   text; line breaks and "~" in texts become blanks).
// Nothing in the application makes one yet: it waits for a workout-music screen. Main thread
// only.
class PlayList : public audio::AudioPlayerDelegate {
  public:
    using Items = std::vector<std::shared_ptr<MusicItem>>;
    // The device player's modes: repeat 0 default, 1 none, 2 one, 3 all; shuffle 2 songs.
    static constexpr std::int64_t kRepeatNone = 1, kRepeatOne = 2, kRepeatAll = 3;
    static constexpr std::int64_t kShuffleSongs = 2;

    // `musPathFormat` and `imgPathFormat` take a built-in track's number ("%d") and give the
    // paths of its sound file and picture.
    PlayList(std::string path, std::string musPathFormat, std::string imgPathFormat);
    ~PlayList() override;
    PlayList(const PlayList&) = delete;
    PlayList& operator=(const PlayList&) = delete;

    // ---- The list and its file
    // An unreadable file leaves the list empty.
    void load();
    void save();
    void assignItems(Items items);
    // Removes the tracks marked as not found; true when any was.
    bool removeBrokenItems();
    // Finds a library track's item; false (and the track marked broken) when the library has
    // none.
    bool loadMPMediaItem(MusicItem& item);
    void loadMPMediaItems();
    // Drops the built-in tracks the master list does not have.
    void complyWithMasterList(const PlayList& master);

    // ---- Playing
    // Ties the list to the device's music player (once).
    void tieToIpod();
    void tieToPlayer(media::MusicPlayer& player);
    void untieFromPlayer(media::MusicPlayer& player);
    void play(std::int32_t index);
    void playNext();
    // The track to play after the current one, -1 for none.
    std::int32_t nextIndex();
    void stop();
    void pause();
    void resume();
    void skip();
    // The queue: the tracks from `index` to the end.
    void buildQueueFromInd(std::int32_t index);

    std::shared_ptr<MusicItem> curItem();
    std::shared_ptr<const media::MediaItem> curIpodItem() const;
    // 1 playing, 2 paused or stopped for the file player; else the device player's state.
    std::int64_t playbackState() const;
    // A track's name, artist and album (one label "album - artist" when only one is given)
    // and picture.
    void showItem(MusicItem& item, ui::Label* nameLabel, ui::Label* artistLabel,
                  ui::Label* albumLabel, ui::ImageView* imageView);

    // ---- The players' notices
    void mpItemChanged();
    void mpPlaybackChanged();
    void audioPlayerDidFinishPlaying(audio::AudioPlayer& player, bool successfully) override;
    void audioPlayerBeginInterruption(audio::AudioPlayer& player) override {}
    void audioPlayerEndInterruption(audio::AudioPlayer& player) override;

    const Items& musicItems() const { return musicItems_; }
    const Items& queue() const { return queue_; }
    std::int64_t repeatMode() const { return repeatMode_; }
    void setRepeatMode(std::int64_t mode) { repeatMode_ = mode; }
    std::int64_t shuffleMode() const { return shuffleMode_; }
    void setShuffleMode(std::int64_t mode) { shuffleMode_ = mode; }
    PlayListDelegate* delegate() const { return delegate_; }
    void setDelegate(PlayListDelegate* d) { delegate_ = d; }
    bool dirty() const { return dirty_; }
    std::int32_t curInd() const { return curInd_; }
    audio::AudioPlayer* audioPlayer() const { return audioPlayer_.get(); }

  private:
    // Removes from the list and the queue every track `drop` picks, keeping the current one
    // current (or none when it goes); true when any went.
    bool removeItemsIf(const std::function<bool(const MusicItem&)>& drop);
    std::int32_t indexOf(const std::shared_ptr<MusicItem>& item) const;
    void dropFilePlayer();
    void notifyItemChanged();
    void notifyPlaybackChanged();

    std::int32_t curInd_ = -1;
    std::int32_t nextCurInd_ = -1;
    bool dirty_ = false;
    std::int64_t repeatMode_ = 0, oldRepeatMode_ = 0, shuffleMode_ = 0;
    Items musicItems_;
    Items queue_;
    std::string filePath_, musPathFormat_, imgPathFormat_;
    media::MusicPlayer* mPlayer_ = nullptr;
    std::unique_ptr<audio::AudioPlayer> audioPlayer_;
    // A file player that finished, kept until the next one, as it may still be in its call.
    std::unique_ptr<audio::AudioPlayer> finishedPlayer_;
    PlayListDelegate* delegate_ = nullptr;
    bool playingPreKV_ = false;
    fnd::Lifetime lifetime_;
};
