/*
 * Builds the HTML that shows a video clip, using a player address from the service settings.
 * address is empty while the service is not configured, and frameHtml answers an empty player with
 * a bordered box of the asked size that holds the clip id.
 */
#include "Classes/exlib/ExVideoPlayer.h"

#include <cstdio>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVUtils.h"

namespace {

KVServiceSettings videoSettings() {
    return KVServiceSettings(KVServiceSettings::Feature::VideoService);
}

}  // namespace

std::string ExVideoPlayer::address() {
    const auto settings = videoSettings();
    return settings.isConfigured() ? KVServiceSettings::value(KVServiceSettings::Key::VideoEmbedUrl)
                                   : std::string();
}

std::string ExVideoPlayer::clipUrl(const std::string& player, const std::string& clipId) {
    return player + "/" + KVUtils::stringByAddingPercentEscapesForUrl(clipId);
}

std::string ExVideoPlayer::notConfiguredMessage() {
    return videoSettings().notConfiguredMessage();
}

std::string ExVideoPlayer::frameHtml(const std::string& player, int mvi, const std::string& clipId,
                                     int width, int height) {
    char size[64];
    if (player.empty()) {
        std::snprintf(size, sizeof size, "width:%dpx;height:%dpx", width, height);
        return std::string("<div class=noplayer style='") + size +
               ";overflow:hidden;word-wrap:break-word;border:1px solid #b2b2b2'>" +
               htmlEscaped(clipId) + "</div>";
    }
    char id[32];
    std::snprintf(id, sizeof id, "%d", mvi);
    // The fixed text is 40 characters and the numbers take up to 11 each, so 62 plus the
    // terminator just fits; a longer text needs a larger buffer.
    std::snprintf(size, sizeof size, "' width=%d height=%d frameborder=0></iframe>", width, height);
    // The clip id is percent-escaped for the address, then the whole address is HTML-escaped for
    // the attribute. The quote that closes src is the first character of size.
    return std::string("<iframe id='yt") + id + "' type='text/html' src='" +
           htmlEscaped(clipUrl(player, clipId)) + size;
}

std::string ExVideoPlayer::noteRowHtml(const std::string& note, int columns) {
    char open[64];
    std::snprintf(open, sizeof open, "<tr><td colspan=%d class=noplayer>", columns);
    return open + htmlEscaped(note) + "</td></tr>";
}
