#pragma once

// What a play list tells the screen that shows it; both are optional.
class PlayListDelegate {
  public:
    virtual ~PlayListDelegate() = default;
    // Playing, paused or stopped.
    virtual void playlistPlaybackChanged() {}
    // Another track is current.
    virtual void playlistItemChanged() {}
};
