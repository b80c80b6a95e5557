/*
 * Imitates playback with a timer: play records the address in a list shared by all players and,
 * unless the movie repeats, schedules its end. playing_ and playSerial_ together decide whether a
 * scheduled end still counts when it arrives.
 */
#include "Platform/ui/MoviePlayer.h"

#include <filesystem>

#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"

namespace ui {
namespace {

std::vector<std::string>& played() {
    static std::vector<std::string> urls;
    return urls;
}

}  // namespace

MoviePlayer::MoviePlayer(std::string url, bool repeats) : url_(std::move(url)), repeats_(repeats) {}

void MoviePlayer::play() {
    if (playing_) return;
    playing_ = true;
    played().push_back(url_);
    if (repeats_) return;
    // After play, pause and play the serial is 3, so the first timer, holding 1, is ignored. A
    // repeating movie sets no timer and plays until paused.
    const int serial = ++playSerial_;
    fnd::mainLoop().performAfter(
        duration_,
        [this, serial] {
            // A pause or a later play replaces this run.
            if (!playing_ || serial != playSerial_) return;
            // Cleared before the handler runs, so that the handler can call play again.
            playing_ = false;
            if (finished_) finished_();
        },
        lifetime_.token());
}

void MoviePlayer::pause() {
    playing_ = false;
    ++playSerial_;
}

std::shared_ptr<gfx::Image> MoviePlayer::posterFrame() const {
    const std::string scheme = "file://";
    if (!url_.starts_with(scheme)) return nullptr;
    std::filesystem::path movie(url_.substr(scheme.size()));
    for (const char* ext : {".jpg", ".png"}) {
        auto poster = movie;
        poster.replace_extension(ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(poster, ec))
            return gfx::Image::fromFile(poster.string());
    }
    return nullptr;
}

const std::vector<std::string>& MoviePlayer::playedURLs() {
    return played();
}

void MoviePlayer::clearPlayedURLs() {
    played().clear();
}

}  // namespace ui
