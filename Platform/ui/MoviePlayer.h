#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Lifetime.h"

namespace gfx {
class Image;
}

namespace ui {

// The system's movie player, which plays nothing here: it records each address it was asked
// to play and, unless it repeats, "finishes" after its duration on the main run loop. Main
// thread only.
class MoviePlayer {
  public:
    explicit MoviePlayer(std::string url, bool repeats = false);

    const std::string& url() const { return url_; }
    bool repeats() const { return repeats_; }
    // How long the movie lasts: a few seconds unless told, since nothing reads the file.
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }

    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // Runs on the main run loop when a movie that does not repeat has played to its end.
    void setFinishedHandler(std::function<void()> handler) { finished_ = std::move(handler); }

    // For a file address: the picture beside the movie with its name and ".jpg" or ".png".
    std::shared_ptr<gfx::Image> posterFrame() const;

    // Every address played so far, oldest first.
    static const std::vector<std::string>& playedURLs();
    static void clearPlayedURLs();

  private:
    std::string url_;
    bool repeats_;
    double duration_ = 3;
    bool playing_ = false;
    int playSerial_ = 0;
    std::function<void()> finished_;
    fnd::Lifetime lifetime_;
};

}  // namespace ui
