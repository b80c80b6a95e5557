/*
 * Remembers a view's top and height once and later writes them back, while x and width stay as the
 * view has them by then.
 */
#include "Classes/ui/KVKeptFrame.h"

#include "Platform/ui/View.h"

bool KVKeptFrame::keep(const ui::View* view) {
    if (kept_ || view == nullptr) return false;
    kept_ = true;
    y_ = view->frame().y;
    height_ = view->frame().height;
    return true;
}

void KVKeptFrame::restore(ui::View* view) const {
    if (!kept_ || view == nullptr) return;
    const auto f = view->frame();
    if (f.y != y_ || f.height != height_) view->setFrame({f.x, y_, f.width, height_});
}
