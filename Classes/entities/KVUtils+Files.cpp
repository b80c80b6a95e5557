/*
 * Names the MIME type of picture files and empties folders, reporting failure through return
 * values.
 */
#include <algorithm>
#include <cctype>

#include "Classes/entities/KVUtils.h"

std::string KVUtils::mimeForImageFile(std::string_view name) {
    // Only the last extension counts: "a.b.JPG" gives ".JPG", then "jpg". A name such as ".png"
    // has no extension.
    std::string ext = std::filesystem::path(name).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "png") return "image/png";
    if (ext == "tiff" || ext == "tif") return "image/tiff";
    return "application/octet-stream";
}

bool KVUtils::deleteContentOfDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    // A missing folder is success, while an existing path that cannot be listed, such as a plain
    // file, gives false.
    if (ec) return !std::filesystem::exists(dir, ec);
    // Listed first, removed after, so that removal never disturbs the listing.
    std::vector<std::filesystem::path> items;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        items.push_back(it->path());
    }
    // A failed increment ends the loop with ec set; at this point nothing has been removed.
    if (ec) return false;
    bool ok = true;
    for (const auto& item : items) {
        // remove_all takes a link itself, never what it points to.
        std::filesystem::remove_all(item, ec);
        // One failure is remembered, but the remaining items are still tried.
        if (ec) ok = false;
    }
    return ok;
}
