#pragma once

#include <memory>

namespace ui {
class PopoverController;
class ViewController;
}  // namespace ui

// A screen's one tablet popover, reused for the dialogs it shows in turn.
class KVPopovers {
  public:
    KVPopovers() = delete;

    // A shown popover takes the new content in its place; a hidden one is dropped without
    // animation; then, when none is left, a new one is made for the content.
    static void createIfNeeded(std::unique_ptr<ui::PopoverController>& popover,
                               std::shared_ptr<ui::ViewController> content);
};
