/*
 * Builds a clear, non-opaque view in code and allows the two portrait orientations, upright and
 * upside down.
 */
#include "Classes/shell/EmptyController.h"

#include "Platform/ui/View.h"

void EmptyController::loadView() {
    auto view = std::make_shared<ui::View>();
    view->setBackgroundColor(gfx::Color::clear());
    view->setOpaque(false);
    setView(view);
}

unsigned EmptyController::supportedInterfaceOrientations() const {
    return ui::MaskPortrait | ui::MaskPortraitUpsideDown;
}
