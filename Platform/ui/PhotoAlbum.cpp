/*
 * Saves encoded pictures to the image picker's library folder, or to memory when that folder's
 * path is empty, and reports the result through a completion on the main run loop.
 */
#include "Platform/ui/PhotoAlbum.h"

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/ImagePickerController.h"

namespace ui {

PhotoAlbum& PhotoAlbum::shared() {
    static PhotoAlbum album;
    return album;
}

void PhotoAlbum::saveImageData(const std::string& bytes, const std::string& extension,
                               Completion done) {
    std::string error;
    const auto folder = ImagePickerController::libraryFolder();
    if (failing_) {
        error = "The photo album refused the picture.";
    } else if (folder.empty()) {
        memory_.push_back(bytes);
    } else {
        fnd::FileSystem::createFolders(folder);
        // The next free name: "Saved 1.jpg", "Saved 2.jpg", ...
        std::filesystem::path path;
        // If 1 and 3 are taken, the picture becomes number 2. The extension counts as part of the
        // name, so "Saved 1.png" does not block "Saved 1.jpg".
        for (int n = 1;; ++n) {
            path = folder / ("Saved " + std::to_string(n) + "." + extension);
            if (!fnd::FileSystem::exists(path)) break;
        }
        if (!fnd::FileSystem::writeFileAtomically(path, bytes))
            error = "The picture could not be written to " + folder.string() + ".";
    }
    // Posted even on failure, so the completion never runs inside the caller's own call. An empty
    // completion is allowed.
    fnd::mainLoop().post([done = std::move(done), error] {
        if (done) done(error);
    });
}

}  // namespace ui
