#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/ImagePickerControllerDelegate.h"

namespace gfx {
class Image;
}
namespace ui {
class ImagePickerController;
class ViewController;
}  // namespace ui

// One picture from the photo library or the camera for a screen. The platform's picker is made
// once and shown over the screen (on a tablet in a popover from the bottom middle). A picked
// GIF's file is copied to the temporary folder, so that its frames are kept; the picked
// picture or that copy reaches the handler 0.1 s after the picker has gone, and the copy is
// removed after the handler (or with this object).
class KVImagePick : public ui::ImagePickerControllerDelegate {
  public:
    // `gifPath` is not empty for a picked GIF; `still` is the picture otherwise.
    using Handler =
        std::function<void(const std::shared_ptr<gfx::Image>& still, const std::string& gifPath)>;

    KVImagePick(const KVScreenContext& context, Handler handler);
    ~KVImagePick() override;
    KVImagePick(const KVImagePick&) = delete;
    KVImagePick& operator=(const KVImagePick&) = delete;

    // The camera is offered only where the device has one.
    static bool hasCamera();
    void present(ui::ViewController& owner, bool camera, bool animated);
    ui::ImagePickerController* picker() const { return picker_.get(); }

    void imagePickerController(ui::ImagePickerController& picker,
                               const ui::PickedMedia& media) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

  private:
    void handOver();
    void removeGifCopy();

    KVScreenContext ctx_;
    Handler handler_;
    std::shared_ptr<ui::ImagePickerController> picker_;
    std::shared_ptr<gfx::Image> still_;
    std::string gifPath_;
    fnd::Lifetime lifetime_;
};
