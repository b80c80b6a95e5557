#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/LinkTarget.h"

namespace gfx {
class Image;
}

namespace ui {

class ImagePickerController;

// What the picker hands over: a still picture, and the file it came from when it came from
// the library.
struct PickedMedia {
    std::string mediaType = "public.image";
    std::shared_ptr<gfx::Image> originalImage;
    // The picture as the person framed it; the original here.
    std::shared_ptr<gfx::Image> editedImage;
    // "file://" and the picture file's path; empty for the camera.
    std::string referenceURL;
};

class ImagePickerControllerDelegate : public fnd::LinkTarget {
  public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The delegate dismisses the picker.
    virtual void imagePickerController(ImagePickerController& picker, const PickedMedia& media) = 0;
    // Dismisses the picker unless the delegate does more.
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

}  // namespace ui
