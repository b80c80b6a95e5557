/*
 * Turns requests for the simulated camera into changes of the image picker's camera picture, and
 * describes the choices for display. Preparing a request only checks it and loads the file; the
 * change sits in a function inside the answer, so nothing is altered until that runs. The stored
 * name and the picker's picture are set together there, and the description relies on that name to
 * tell which picture is next.
 */
#include "Platform/ui/CameraFeed.h"

#include <algorithm>
#include <filesystem>

#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImagePickerController.h"

namespace ui {

namespace {

using Answer = fnd::DeviceFeedAnswer;

// The key is looked for first because reading a missing key of a constant JSON object is not
// allowed. A request that is no object has no keys, so it ends as an unknown request.
bool cameraHasString(const nlohmann::json& r, const char* key) {
    return r.contains(key) && r[key].is_string();
}

}  // namespace

fnd::DeviceFeedAnswer CameraFeed::prepare(const nlohmann::json& request) {
    const std::string action =
        cameraHasString(request, "action") ? request["action"].get<std::string>() : "";
    // The returned function holds a pointer to this feed, which must still exist when it runs.
    if (action == "remove")
        return {{}, [this] {
                    pictureName_.clear();
                    ImagePickerController::setCameraPicture(nullptr);
                }};
    std::filesystem::path path;
    if (action == "load" && cameraHasString(request, "path")) {
        path = request["path"].get<std::string>();
    } else if (action == "use" && cameraHasString(request, "name")) {
        // Only a picture of the library's own folder, by its plain name.
        const std::string name = request["name"].get<std::string>();
        // A name with a folder in it, such as "sub/a.png", differs from its last part "a.png" and
        // is refused. The empty name needs its own test, as it equals its own last part.
        if (name.empty() || std::filesystem::path(name).filename() != name)
            return Answer::refused(name + ": not a picture of the photo library");
        path = ImagePickerController::libraryFolder() / name;
    } else {
        return Answer::refused("unknown camera request");
    }
    // Reading and decoding happen before the answer is given, so a bad file is refused while the
    // present picture stays in place.
    const auto bytes = fnd::FileSystem::readFile(path);
    if (!bytes) return Answer::refused(path.string() + ": the file could not be read");
    auto picture = gfx::Image::fromData(*bytes);
    if (!picture) return Answer::refused(path.string() + ": not a JPEG, PNG or GIF picture");
    return {{}, [this, picture, name = path.filename().string()] {
                pictureName_ = name;
                ImagePickerController::setCameraPicture(picture);
            }};
}

nlohmann::json CameraFeed::describe() const {
    nlohmann::json items = nlohmann::json::array();
    std::vector<std::string> names;
    for (const auto& file : ImagePickerController::libraryFiles())
        names.push_back(file.filename().string());
    // Sorted so that the list does not depend on the order in which the folder is read.
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
        items.push_back(
            {{"text", name + (name == pictureName_ ? " (next shot)" : "")},
             {"buttons",
              {{{"label", "Next shot"}, {"request", {{"action", "use"}, {"name", name}}}}}}});
    nlohmann::json described = {
        {"title", pictureName_.empty() ? "Camera: none" : "Camera: " + pictureName_},
        {"items", items}};
    // Removal is offered only while there is a picture to remove.
    if (!pictureName_.empty())
        described["buttons"] = {{{"label", "No camera"}, {"request", {{"action", "remove"}}}}};
    return described;
}

}  // namespace ui
