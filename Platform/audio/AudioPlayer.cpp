/*
 * Stands in for playback with a timer: play records and logs the file, then schedule queues finish
 * on the main loop for when the sound would end. The token of playback_ ties that callback to the
 * current playback, so pause and stop cancel it by dropping the lifetime. A remaining_ above zero
 * marks a paused playback and makes play resume instead of starting afresh.
 */
#include "Platform/audio/AudioPlayer.h"

#include <algorithm>

#include "Platform/audio/AudioPlayerDelegate.h"
#include "Platform/audio/CafFile.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"

namespace audio {

namespace {

std::vector<std::filesystem::path>& played() {
    static std::vector<std::filesystem::path> files;
    return files;
}

}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::withContentsOf(const std::filesystem::path& file) {
    const auto caf = CafFile::read(file);
    if (!caf) return nullptr;
    return std::unique_ptr<AudioPlayer>(new AudioPlayer(file, caf->duration()));
}

AudioPlayer::AudioPlayer(std::filesystem::path file, double duration)
    : file_(std::move(file)), duration_(duration) {}

bool AudioPlayer::play() {
    // Resuming does not add the file to played() again, so a sound paused midway counts once.
    if (!playing_ && remaining_ > 0) {
        playing_ = true;
        schedule(remaining_);
        remaining_ = 0;
        return true;
    }
    stop();
    playing_ = true;
    played().push_back(file_);
    fnd::logMessage("audio: " + file_.filename().string());
    schedule(duration_);
    return true;
}

void AudioPlayer::schedule(double seconds) {
    // A new lifetime per playback: a stopped or paused one never finishes.
    playback_ = std::make_unique<fnd::Lifetime>();
    // Backdated so that now minus startedAt_ is the place in the sound: resuming a 10 s file with
    // 4 s left sets it 6 s back, and a pause 1 s later leaves 10 - 7 = 3 s.
    startedAt_ = fnd::mainLoop().now() - (duration_ - seconds);
    fnd::mainLoop().performAfter(
        seconds, [this] { finish(); }, playback_->token());
}

void AudioPlayer::pause() {
    if (!playing_) return;
    playing_ = false;
    playback_.reset();
    // A pause at the very end still leaves a moment to play.
    remaining_ = std::max(duration_ - (fnd::mainLoop().now() - startedAt_), 0.001);
}

void AudioPlayer::stop() {
    playing_ = false;
    remaining_ = 0;
    playback_.reset();
}

void AudioPlayer::beginInterruption() {
    // Does nothing when no sound is playing, yet the delegate is still told.
    pause();
    if (delegate_) delegate_->audioPlayerBeginInterruption(*this);
}

void AudioPlayer::endInterruption() {
    if (delegate_) delegate_->audioPlayerEndInterruption(*this);
}

void AudioPlayer::finish() {
    // Cleared before the delegate is told, so that a play called from there is not undone
    // afterwards.
    playing_ = false;
    if (delegate_) delegate_->audioPlayerDidFinishPlaying(*this, true);
}

const std::vector<std::filesystem::path>& AudioPlayer::playedFiles() {
    return played();
}

void AudioPlayer::resetPlayed() {
    played().clear();
}

void AudioPlayer::setDelegate(AudioPlayerDelegate* d) {
    delegate_ = d;
}

}  // namespace audio
