#pragma once

#include <memory>

namespace ui {
class ViewController;
}

// Presents a small dialog or the image picker over a screen: on a tablet in a popover 320 x 640
// pointing at the middle of the screen's top or bottom edge, on a phone modally.
class KVChildDialog {
  public:
    KVChildDialog() = delete;
    static void present(ui::ViewController& owner,
                        const std::shared_ptr<ui::ViewController>& dialog, bool pad, bool fromTop,
                        bool animated);
};
