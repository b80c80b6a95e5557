#include "Classes/ui/KVWindowBackground.h"
#include "MyApp/MyApp.h"
#include "Platform/graphics/Color.h"

// Operations of the screen context's groups that have no other home in the application object:
// the window background.

bool MyApp::isBgndPortrait() const {
    return background_ == nullptr || background_->isBgndPortrait();
}

gfx::Color MyApp::clrBgnd() const {
    return background_ != nullptr ? background_->clrBgnd() : gfx::Color::clear();
}
