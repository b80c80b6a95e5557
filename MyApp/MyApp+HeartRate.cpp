#include "MyApp/MyApp.h"

#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/foundation/RunLoop.h"

void MyApp::hrOpenDb() {
    if (!hrRecorder_) hrRecorder_ = std::make_unique<KVHRRecorder>(fnd::mainLoop());
    hrRecorder_->hrOpenDb(config_.pathDbRoot, config_.pathRes);
}

void MyApp::hrCloseDb() {
    if (hrRecorder_) hrRecorder_->hrCloseDb();
}

std::optional<HrValue> MyApp::hrNewestToGraph() const {
    return hrRecorder_ ? hrRecorder_->newestGraphSample() : std::nullopt;
}
