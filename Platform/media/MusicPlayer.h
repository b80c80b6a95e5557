#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/foundation/Lifetime.h"
#include "Platform/media/MediaItem.h"

namespace media {

// The device's music player. There is no speaker here: an item "plays" for its length on the
// main run loop, then the player goes on through its queue by its repeat and shuffle modes and
// stops after the last item. While notices are on, every change of the now-playing item and of
// the playback state is posted to the default notification centre (kItemChanged,
// kStateChanged) with the player as sender. Main thread only.
class MusicPlayer {
  public:
    enum PlaybackState : std::int64_t {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
        Interrupted = 3,
        SeekingForward = 4,
        SeekingBackward = 5
    };
    enum RepeatMode : std::int64_t {
        RepeatDefault = 0,
        RepeatNone = 1,
        RepeatOne = 2,
        RepeatAll = 3
    };
    enum ShuffleMode : std::int64_t {
        ShuffleDefault = 0,
        ShuffleOff = 1,
        ShuffleSongs = 2,
        ShuffleAlbums = 3
    };
    static constexpr const char* kItemChanged = "MPMusicPlayerControllerNowPlayingItemDidChange";
    static constexpr const char* kStateChanged = "MPMusicPlayerControllerPlaybackStateDidChange";

    // The one player of the device.
    static MusicPlayer& systemMusicPlayer();

    void setQueue(std::vector<std::shared_ptr<const MediaItem>> items);
    const std::vector<std::shared_ptr<const MediaItem>>& queue() const { return queue_; }
    void play();
    void pause();
    void stop();
    void skipToNextItem();

    PlaybackState playbackState() const { return state_; }
    // Null when nothing is playing or paused.
    std::shared_ptr<const MediaItem> nowPlayingItem() const;
    std::int64_t repeatMode() const { return repeatMode_; }
    void setRepeatMode(std::int64_t mode) { repeatMode_ = mode; }
    std::int64_t shuffleMode() const { return shuffleMode_; }
    void setShuffleMode(std::int64_t mode) { shuffleMode_ = mode; }

    void beginGeneratingPlaybackNotifications();
    void endGeneratingPlaybackNotifications();
    bool isGeneratingPlaybackNotifications() const { return notices_ > 0; }

    // Back to a stopped player with an empty queue and default modes, telling no one.
    void reset();

  private:
    void setState(PlaybackState state);
    void setIndex(int index);
    void schedule();
    void itemFinished();
    int nextIndex() const;

    std::vector<std::shared_ptr<const MediaItem>> queue_;
    int index_ = -1;
    PlaybackState state_ = Stopped;
    std::int64_t repeatMode_ = RepeatDefault;
    std::int64_t shuffleMode_ = ShuffleDefault;
    int notices_ = 0;
    // The time left of the item when paused; its whole length when it starts.
    double remaining_ = 0;
    double startedAt_ = 0;
    std::unique_ptr<fnd::Lifetime> playback_;
};

}  // namespace media
