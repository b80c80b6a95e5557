/*
 * Receives the finish and interruption events of an AudioPlayer; the handlers do nothing by
 * default, so a delegate overrides just those it needs.
 */
#pragma once

#include "Platform/foundation/LinkTarget.h"

namespace audio {

class AudioPlayer;

class AudioPlayerDelegate : public fnd::LinkTarget {
  public:
    virtual ~AudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) {}
    virtual void audioPlayerBeginInterruption(AudioPlayer& player) {}
    virtual void audioPlayerEndInterruption(AudioPlayer& player) {}
};

}  // namespace audio
