/*
 * Parses the watch's semicolon-separated list and returns, in list order, the picture files it
 * still needs; an unreadable entry is passed over without stopping the rest.
 */
#include "Classes/sensors/KVWatchThumbs.h"

#include <charconv>
#include <filesystem>
#include <sstream>

std::vector<std::string> KVWatchThumbs::filesToSend(
    const std::string& list, const std::function<std::string(int exIdn)>& pictureOf) {
    std::vector<std::string> out;
    std::istringstream entries(list);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        const size_t comma = entry.find(',');
        const std::string idText = entry.substr(0, comma);
        int id = 0;
        const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // The whole text must be a number: an empty entry, "12x" or " 12" is skipped.
        if (ec != std::errc() || end != idText.data() + idText.size()) continue;
        const std::string file = pictureOf(id);
        std::error_code fsError;
        if (file.empty() || !std::filesystem::is_regular_file(file, fsError)) continue;
        if (comma != std::string::npos) {
            const std::string sizeText = entry.substr(comma + 1);
            unsigned long long held = 0;
            const auto [sizeEnd, sizeEc] =
                std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), held);
            // Only a readable size equal to the file's skips it; if either size cannot be read,
            // the picture is sent.
            if (sizeEc == std::errc() && sizeEnd == sizeText.data() + sizeText.size() &&
                held == std::filesystem::file_size(file, fsError) && !fsError)
                continue;
        }
        out.push_back(file);
    }
    return out;
}
