/*
 * Plays a queue by timing each item on the main loop: schedule() sets the end of the current item,
 * and itemFinished() picks the next one and schedules it, or stops the player when there is none.
 * The token of playback_ belongs to the pending end, so dropping playback_ calls that end off.
 * setState() and setIndex() post the notices while these are on.
 */
#include "Platform/media/MusicPlayer.h"

#include <cstdlib>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/RunLoop.h"

namespace media {

MusicPlayer& MusicPlayer::systemMusicPlayer() {
    static MusicPlayer player;
    return player;
}

std::shared_ptr<const MediaItem> MusicPlayer::nowPlayingItem() const {
    if (state_ == Stopped || index_ < 0 || index_ >= static_cast<int>(queue_.size()))
        return nullptr;
    return queue_[static_cast<std::size_t>(index_)];
}

void MusicPlayer::setQueue(std::vector<std::shared_ptr<const MediaItem>> items) {
    playback_.reset();
    queue_ = std::move(items);
    remaining_ = 0;
    if (state_ != Stopped) {
        setState(Stopped);
        setIndex(-1);
    }
    index_ = -1;
}

void MusicPlayer::play() {
    if (state_ == Playing || queue_.empty()) return;
    // Only a fresh start has a negative index. After a pause the index and the time left are kept,
    // and the item goes on from there.
    if (index_ < 0) {
        setIndex(0);
        remaining_ = queue_.front()->playbackDuration;
    }
    setState(Playing);
    schedule();
}

void MusicPlayer::pause() {
    if (state_ != Playing) return;
    // An item of 180 seconds paused after 50 keeps 130, which the next schedule() waits for.
    remaining_ -= fnd::mainLoop().now() - startedAt_;
    playback_.reset();
    setState(Paused);
}

void MusicPlayer::stop() {
    playback_.reset();
    remaining_ = 0;
    if (state_ == Stopped) return;
    setState(Stopped);
    index_ = -1;
    if (notices_ > 0) fnd::NotificationCenter::defaultCenter().post(kItemChanged, this);
}

void MusicPlayer::skipToNextItem() {
    if (state_ == Stopped) return;
    // Takes the path of an item that ended by itself, so RepeatOne starts the same item again, and
    // a skip with no next item stops the player.
    itemFinished();
}

void MusicPlayer::reset() {
    playback_.reset();
    queue_.clear();
    index_ = -1;
    state_ = Stopped;
    repeatMode_ = RepeatDefault;
    shuffleMode_ = ShuffleDefault;
    notices_ = 0;
    remaining_ = 0;
}

void MusicPlayer::beginGeneratingPlaybackNotifications() {
    ++notices_;
}

void MusicPlayer::endGeneratingPlaybackNotifications() {
    if (notices_ > 0) --notices_;
}

void MusicPlayer::setState(PlaybackState state) {
    if (state == state_) return;
    state_ = state;
    if (notices_ > 0) fnd::NotificationCenter::defaultCenter().post(kStateChanged, this);
}

void MusicPlayer::setIndex(int index) {
    if (index == index_) return;
    index_ = index;
    if (index >= 0 && index < static_cast<int>(queue_.size()))
        fnd::logMessage("music: " + queue_[static_cast<std::size_t>(index)]->title);
    if (notices_ > 0) fnd::NotificationCenter::defaultCenter().post(kItemChanged, this);
}

void MusicPlayer::schedule() {
    // A new lifetime per item played: a paused or stopped one never finishes.
    playback_ = std::make_unique<fnd::Lifetime>();
    startedAt_ = fnd::mainLoop().now();
    // The time left is negative when a pause came after the item's length had passed but before
    // its end was handled; the wait is then zero.
    fnd::mainLoop().performAfter(
        remaining_ > 0 ? remaining_ : 0, [this] { itemFinished(); }, playback_->token());
}

int MusicPlayer::nextIndex() const {
    const int count = static_cast<int>(queue_.size());
    if (count == 0) return -1;
    if (repeatMode_ == RepeatOne) return index_;
    // Draws from the whole queue, the current item included, and gives no -1, so a shuffled queue
    // of two or more items does not end by itself.
    if (shuffleMode_ == ShuffleSongs && count > 1) return std::rand() % count;
    // With three items, index 1 leads to 2; index 2 leads to 0 under RepeatAll and otherwise to
    // -1, the end of the queue.
    if (index_ + 1 < count) return index_ + 1;
    return repeatMode_ == RepeatAll ? 0 : -1;
}

void MusicPlayer::itemFinished() {
    // After a skip the old item's end is still pending and must not fire into the new item.
    playback_.reset();
    const int next = nextIndex();
    if (next < 0) {
        stop();
        return;
    }
    if (next == index_) {
        // The same item again: a new start of it counts as a change of item.
        index_ = -1;
    }
    setIndex(next);
    remaining_ = queue_[static_cast<std::size_t>(next)]->playbackDuration;
    // A paused player moves to the new item with its full length but stays paused until play().
    if (state_ == Playing) schedule();
}

}  // namespace media
