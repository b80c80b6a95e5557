#include <cmath>

#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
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
    return !state_.lastWkNavData.empty() &&
           std::abs(fnd::clock().now() - state_.lastWkExitTime) < 3600;
}

void MyApp::serviceTryToAuthorize(int service) {
    if (service == 0)
        rkClient_->tryToAuthorize();
    else
        uaClient_->tryToAuthorize();
}

void MyApp::serviceDisconnect(int service) {
    if (service == 0)
        rkClient_->disconnect();
    else
        uaClient_->disconnect();
}

void MyApp::serviceGetWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) {
    if (service == 1)
        uaClient_->getWorkoutsForPeriod({from, to});
    else
        rkClient_->getWorkoutsForPeriod({from, to});
}

void MyApp::serviceSaveWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) {
    if (service == 1)
        uaClient_->saveWorkoutsForPeriod({from, to});
    else
        rkClient_->saveWorkoutsForPeriod({from, to});
}
