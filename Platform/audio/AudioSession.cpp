/*
 * Holds the one shared session; setActive stores its arguments and reports success without
 * touching a device.
 */
#include "Platform/audio/AudioSession.h"

namespace audio {

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

bool AudioSession::setActive(bool active, bool notifyOthers) {
    active_ = active;
    notifiedOthers_ = notifyOthers;
    return true;
}

}  // namespace audio
