#pragma once

#include <memory>

#include "Classes/ui/KVUpPopover.h"
#include "Platform/ui/ViewController.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class View;
}  // namespace ui

// One picture in a popover pointing up at the control that asked for it, on every device: the
// workout map's explanation of its statistics lines. The popover is the picture's size and a
// point of margin around it.
class PopPicController : public ui::ViewController {
  public:
    explicit PopPicController(std::shared_ptr<gfx::Image> image);

    void loadView() override;
    unsigned supportedInterfaceOrientations() const override;

    // Shows this in a popover in `view`, its arrow pointing up at `anchor`. The popover keeps
    // this screen while shown.
    static void popupInView(std::shared_ptr<PopPicController> pic, ui::View& view,
                            const ui::View& anchor);
    const KVUpPopover& popover() const { return popover_; }

  private:
    std::shared_ptr<ui::ImageView> imv_;
    KVUpPopover popover_;
};
