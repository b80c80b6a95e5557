/*
 * Plays the list's tracks one after another through two players, a file player for built-in sounds
 * and the device's player for library items. play() notes the track in nextCurInd_, and
 * notifyItemChanged() makes it current once it starts. The end of a track arrives as
 * audioPlayerDidFinishPlaying() or as a Stopped state in mpPlaybackChanged(), and both lead to
 * playNext() as long as curInd_ is not negative. Library tracks need the list to be tied to a
 * device player first.
 */
#include "Classes/timers/PlayList.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "Classes/entities/TextFormat.h"
#include "Classes/timers/PlayListDelegate.h"
#include "Platform/audio/AudioPlayer.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/media/MediaItem.h"
#include "Platform/media/MusicPlayer.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"

namespace {

// The wait between the notice that the person's own music has stopped and the first playNext().
constexpr double kPlayListNextDelay = 0.1;

}  // namespace

PlayList::PlayList(std::string path, std::string musPathFormat, std::string imgPathFormat)
    : filePath_(std::move(path)),
      musPathFormat_(std::move(musPathFormat)),
      imgPathFormat_(std::move(imgPathFormat)) {}

// The notification centre holds callbacks that capture this object, so they have to go before it
// does.
PlayList::~PlayList() {
    if (mPlayer_ != nullptr) untieFromPlayer(*mPlayer_);
}

// The object itself is sought first, so that of two entries with one idn the right one is found;
// the idn is the fallback for a copy.
std::int32_t PlayList::indexOf(const std::shared_ptr<MusicItem>& item) const {
    auto it = std::find(musicItems_.begin(), musicItems_.end(), item);
    if (it == musicItems_.end()) {
        const std::uint64_t idn = item->idn;
        it = std::find_if(musicItems_.begin(), musicItems_.end(),
                          [idn](const auto& m) { return m->idn == idn; });
    }
    return it == musicItems_.end() ? -1 : static_cast<std::int32_t>(it - musicItems_.begin());
}

// Looks a library track up on first use. A track the library lacks is still returned, with idn 0,
// which nextIndex() checks.
std::shared_ptr<MusicItem> PlayList::curItem() {
    if (curInd_ < 0 || curInd_ >= static_cast<std::int32_t>(musicItems_.size())) return nullptr;
    auto item = musicItems_[static_cast<std::size_t>(curInd_)];
    if (item->isLibraryTrack() && !item->mediaItem) loadMPMediaItem(*item);
    return item;
}

std::shared_ptr<const media::MediaItem> PlayList::curIpodItem() const {
    return mPlayer_ != nullptr ? mPlayer_->nowPlayingItem() : nullptr;
}

std::int64_t PlayList::playbackState() const {
    if (audioPlayer_) return audioPlayer_->isPlaying() ? 1 : 2;
    return mPlayer_ != nullptr ? static_cast<std::int64_t>(mPlayer_->playbackState()) : 0;
}

// A negative index counts as 0, and one past the end leaves the queue empty.
void PlayList::buildQueueFromInd(std::int32_t index) {
    queue_.clear();
    for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < musicItems_.size(); ++i)
        queue_.push_back(musicItems_[i]);
}

// ---- The device player

void PlayList::tieToIpod() {
    if (mPlayer_ != nullptr) return;
    auto& player = media::MusicPlayer::systemMusicPlayer();
    // Paused music counts as well: anything but Stopped makes playNext() stop it before the list's
    // first track.
    playingPreKV_ = player.playbackState() != media::MusicPlayer::Stopped;
    tieToPlayer(player);
}

void PlayList::tieToPlayer(media::MusicPlayer& player) {
    mPlayer_ = &player;
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.observe(media::MusicPlayer::kItemChanged, &player, this,
                   [this](const fnd::NotificationCenter::Notification&) { mpItemChanged(); });
    center.observe(media::MusicPlayer::kStateChanged, &player, this,
                   [this](const fnd::NotificationCenter::Notification&) { mpPlaybackChanged(); });
    player.beginGeneratingPlaybackNotifications();
}

// Removes both observers at once, as they were registered under this object, and ends the
// notifications that tieToPlayer() began.
void PlayList::untieFromPlayer(media::MusicPlayer& player) {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    player.endGeneratingPlaybackNotifications();
    if (mPlayer_ == &player) mPlayer_ = nullptr;
}

// ---- Playing

void PlayList::play(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(musicItems_.size())) return;
    // curInd_ keeps the old track until the player has really moved on.
    nextCurInd_ = index;
    MusicItem& item = *musicItems_[static_cast<std::size_t>(index)];
    // Whatever the platform throws while starting a track only leaves it silent.
    try {
        if (!item.isLibraryTrack()) {
            dropFilePlayer();
            audioPlayer_ = audio::AudioPlayer::withContentsOf(
                formatText(musPathFormat_, {std::to_string(item.idn)}));
            if (!audioPlayer_) return;
            audioPlayer_->setDelegate(this);
            audioPlayer_->play();
            // The file player sends no notice of a new item, so the change is told by hand.
            notifyItemChanged();
            return;
        }
        if (mPlayer_ == nullptr) return;
        // Without repeat the one-track queue ends in Stopped, the signal for the next track;
        // mpPlaybackChanged() then puts the old mode back.
        oldRepeatMode_ = mPlayer_->repeatMode();
        mPlayer_->setRepeatMode(kRepeatNone);
        if (!item.mediaItem && !loadMPMediaItem(item)) return;
        mPlayer_->setQueue({item.mediaItem});
        mPlayer_->play();
    } catch (const std::exception& e) {
        fnd::logMessage(std::string("A track could not be started: ") + e.what());
    }
}

// Takes the current track off the queue, refills an empty queue under repeat all, and picks the
// first or, under shuffle, a random entry. The index is worked out last, since removing broken
// tracks shifts the list.
std::int32_t PlayList::nextIndex() {
    if (auto current = curItem()) {
        // A track marked broken is not repeated, or it would be chosen again and again.
        if (repeatMode_ == kRepeatOne && current->idn != 0) return curInd_;
        std::erase(queue_, current);
    }
    if (queue_.empty() && repeatMode_ == kRepeatAll) {
        removeBrokenItems();
        buildQueueFromInd(0);
    }
    if (queue_.empty()) return -1;
    std::size_t pos = 0;
    if (queue_.size() > 1 && shuffleMode_ == kShuffleSongs)
        pos = static_cast<std::size_t>(std::rand()) % queue_.size();
    // Removing the broken track moves its follower into place: from A, B, C with B missing at 1, C
    // now stands at 1. If the last one was missing, repeat all goes on from the front and
    // otherwise the list ends.
    if (!loadMPMediaItem(*queue_[pos])) {
        removeBrokenItems();
        if (pos >= queue_.size()) {
            if (repeatMode_ != kRepeatAll || queue_.empty()) return -1;
            pos = 0;
        }
        loadMPMediaItem(*queue_[pos]);
        save();
    }
    return indexOf(queue_[pos]);
}

void PlayList::playNext() {
    dropFilePlayer();
    // Returns without a track: the Stopped notice clears the flag in mpPlaybackChanged(), which
    // calls this method again.
    if (playingPreKV_) {
        // The person's own music stops first; ours follows when it has.
        if (mPlayer_ != nullptr) mPlayer_->stop();
        return;
    }
    const std::int32_t next = nextIndex();
    if (next < 0) {
        curInd_ = -1;
        return;
    }
    auto& item = *musicItems_[static_cast<std::size_t>(next)];
    loadMPMediaItem(item);
    // Keeps a library track from sounding under a built-in one. Pausing does not give the Stopped
    // state that would start another track.
    if (mPlayer_ != nullptr && mPlayer_->playbackState() == media::MusicPlayer::Playing &&
        !item.isLibraryTrack())
        mPlayer_->pause();
    play(next);
}

void PlayList::stop() {
    // Cleared before the players are stopped, so that their notices do not start the next track.
    curInd_ = -1;
    if (audioPlayer_) {
        audioPlayer_->stop();
        notifyPlaybackChanged();
    } else if (mPlayer_ != nullptr) {
        mPlayer_->stop();
    }
}

void PlayList::pause() {
    if (audioPlayer_) {
        audioPlayer_->pause();
        notifyPlaybackChanged();
    } else if (mPlayer_ != nullptr) {
        mPlayer_->pause();
    }
}

void PlayList::resume() {
    if (audioPlayer_) {
        if (!audioPlayer_->isPlaying()) audioPlayer_->play();
        notifyPlaybackChanged();
    } else if (mPlayer_ != nullptr && mPlayer_->playbackState() != media::MusicPlayer::Playing) {
        mPlayer_->play();
    }
}

// Goes the way of a track that ended: the file player's finish is called directly, the device
// player's follows from its Stopped notice.
void PlayList::skip() {
    if (audioPlayer_)
        audioPlayerDidFinishPlaying(*audioPlayer_, true);
    else if (mPlayer_ != nullptr)
        mPlayer_->stop();
}

void PlayList::dropFilePlayer() {
    if (!audioPlayer_) return;
    // Detached before it is stopped, so the old player cannot report an end that would skip a
    // track.
    audioPlayer_->setDelegate(nullptr);
    audioPlayer_->stop();
    finishedPlayer_ = std::move(audioPlayer_);
}

// ---- Notices

void PlayList::notifyItemChanged() {
    // The track being started is now the current one.
    if (nextCurInd_ >= 0) {
        curInd_ = nextCurInd_;
        // Used up once, so later item notices leave curInd_ alone.
        nextCurInd_ = -1;
    }
    if (delegate_ != nullptr) delegate_->playlistItemChanged();
}

void PlayList::notifyPlaybackChanged() {
    if (delegate_ != nullptr) delegate_->playlistPlaybackChanged();
}

void PlayList::mpItemChanged() {
    notifyItemChanged();
}

void PlayList::mpPlaybackChanged() {
    notifyPlaybackChanged();
    if (mPlayer_ == nullptr || mPlayer_->playbackState() != media::MusicPlayer::Stopped) return;
    if (playingPreKV_) {
        playingPreKV_ = false;
        fnd::mainLoop().performAfter(
            kPlayListNextDelay, [this] { playNext(); }, lifetime_.token());
    } else if (curInd_ >= 0) {
        // Restored before playNext(), because play() saves the mode again and would otherwise save
        // its own kRepeatNone.
        mPlayer_->setRepeatMode(oldRepeatMode_);
        playNext();
    }
}

void PlayList::audioPlayerDidFinishPlaying(audio::AudioPlayer& /*player*/, bool /*successfully*/) {
    dropFilePlayer();
    notifyPlaybackChanged();
    if (curInd_ >= 0) playNext();
}

void PlayList::audioPlayerEndInterruption(audio::AudioPlayer& player) {
    player.play();
}

// ---- Showing a track

void PlayList::showItem(MusicItem& item, ui::Label* nameLabel, ui::Label* artistLabel,
                        ui::Label* albumLabel, ui::ImageView* imageView) {
    std::string name, artist, album;
    std::shared_ptr<gfx::Image> picture;
    const bool nameMissing = !item.name || *item.name == "(null)";
    // A library track whose name came from the file is shown without a look-up. If a look-up
    // fails, idn becomes 0 and the track is shown without a picture.
    if (item.isLibraryTrack() &&
        (item.mediaItem || (nameMissing && loadMPMediaItem(item) && item.mediaItem))) {
        name = item.mediaItem->title;
        artist = item.mediaItem->artist;
        album = item.mediaItem->albumTitle;
        picture = item.mediaItem->artwork;
    } else {
        name = item.name.value_or("");
        artist = item.artist.value_or("");
        album = item.album.value_or("");
        if (!item.isLibraryTrack() && item.idn != 0)
            picture =
                gfx::Image::fromFile(formatText(imgPathFormat_, {std::to_string(item.imgIdn)}));
    }
    if (nameLabel != nullptr) nameLabel->setText(name);
    if (artistLabel != nullptr && albumLabel != nullptr) {
        artistLabel->setText(artist);
        albumLabel->setText(album);
    } else if (auto* one = artistLabel != nullptr ? artistLabel : albumLabel) {
        one->setText(formatText("%@ - %@", {album, artist}));
    }
    if (imageView != nullptr) imageView->setImage(picture);
}
