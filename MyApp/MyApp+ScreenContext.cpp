#include <cmath>

#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/ui/KVWindowBackground.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Clock.h"
#include "Platform/graphics/Color.h"

// Operations of the screen context's groups that have no other home in the application object:
// the window background, the logging state, and the watch calls of subsystems that are not
// built yet (recorded).

bool MyApp::isBgndPortrait() const {
    return background_ == nullptr || background_->isBgndPortrait();
}

gfx::Color MyApp::clrBgnd() const {
    return background_ != nullptr ? background_->clrBgnd() : gfx::Color::clear();
}

bool MyApp::wkIsLogging() {
    const RoutinesState& routines = routinesOpeners_->state();
    return !routines.lastWkNavData.empty() &&
           std::abs(fnd::clock().now() - routines.lastWkExitTime) < 3600;
}
