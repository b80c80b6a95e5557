#pragma once

namespace audio {

class AudioPlayer;

class AudioPlayerDelegate {
  public:
    virtual ~AudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) {}
};

}  // namespace audio
