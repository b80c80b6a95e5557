#include "Platform/audio/AudioPlayer.h"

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
    stop();
    playing_ = true;
    played().push_back(file_);
    fnd::logMessage("audio: " + file_.filename().string());
    // A new lifetime per playback: a stopped one never finishes.
    playback_ = std::make_unique<fnd::Lifetime>();
    fnd::mainLoop().performAfter(
        duration_, [this] { finish(); }, playback_->token());
    return true;
}

void AudioPlayer::stop() {
    playing_ = false;
    playback_.reset();
}

void AudioPlayer::finish() {
    playing_ = false;
    if (delegate_) delegate_->audioPlayerDidFinishPlaying(*this, true);
}

const std::vector<std::filesystem::path>& AudioPlayer::playedFiles() {
    return played();
}

void AudioPlayer::resetPlayed() {
    played().clear();
}

}  // namespace audio
