#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/WeakLink.h"

namespace audio {

class AudioPlayerDelegate;

// Plays one sound file. There is no speaker here: playing records the file and finishes, on the
// main run loop, after the file's length. Main thread only.
class AudioPlayer {
  public:
    // None when the file is no readable sound file.
    static std::unique_ptr<AudioPlayer> withContentsOf(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    double duration() const { return duration_; }
    AudioPlayerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AudioPlayerDelegate* d);
    bool isPlaying() const { return playing_; }
    // Plays from the start, or on from where it was paused.
    bool play();
    // Keeps the place, for play to go on from there.
    void pause();
    // Stops without telling the delegate.
    void stop();
    // Something else takes the sound (a call): the player pauses and tells its delegate; at
    // the end of it the delegate decides whether to play on.
    void beginInterruption();
    void endInterruption();

    // Every file played since the last reset, first first.
    static const std::vector<std::filesystem::path>& playedFiles();
    static void resetPlayed();

  private:
    AudioPlayer(std::filesystem::path file, double duration);
    void finish();
    void schedule(double seconds);

    std::filesystem::path file_;
    double duration_ = 0;
    fnd::WeakLink<AudioPlayerDelegate> delegate_;
    bool playing_ = false;
    // The time left of a paused playback; 0 when none is paused.
    double remaining_ = 0;
    double startedAt_ = 0;
    std::unique_ptr<fnd::Lifetime> playback_;
};

}  // namespace audio
