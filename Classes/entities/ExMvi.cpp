/*
 * Finds a clip id by searching the text for known markers and reading up to the next separator.
 */
#include "Classes/entities/ExMvi.h"

#include <array>
#include <string_view>

std::string ExMvi::utubeClipIdFromURL(const std::string& url) {
    static constexpr std::array<std::string_view, 3> kMarkers = {
        "youtube.com/embed/", "youtube.com/watch?v=", "youtu.be/"};
    for (std::string_view marker : kMarkers) {
        const size_t at = url.find(marker);
        if (at == std::string::npos) continue;
        const size_t start = at + marker.size();
        if (start >= url.size()) return url;
        // After the marker, `abc?t=5` gives `abc`; a separator right there leaves an empty id, and
        // the whole text is returned.
        const size_t end = url.find_first_of("&/?", start);
        const std::string id = url.substr(start, end == std::string::npos ? end : end - start);
        return id.empty() ? url : id;
    }
    return url;
}
