#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/foundation/DeviceFeed.h"

namespace ui {

// The camera of the device feeds ("camera"): the picture the next shot takes. Without one the
// device has no camera. Requests:
//   {"action": "load", "path": FILE}   a JPEG, PNG or GIF file anywhere (the command line)
//   {"action": "use", "name": NAME}    a picture of the photo library's folder (the display)
//   {"action": "remove"}               no camera any more
// A refused request names the file and why. Main thread, like the image picker.
class CameraFeed final : public fnd::DeviceFeed {
  public:
    static constexpr const char* kName = "camera";

    fnd::DeviceFeedAnswer prepare(const nlohmann::json& request) override;
    nlohmann::json describe() const override;

  private:
    std::string pictureName_;
};

}  // namespace ui
