#include "Classes/exlog/ExLogSession.h"

#include "Platform/foundation/RunLoop.h"

void ExLogSession::dbUpdateMoveHdr() {
    if (!cday_ || !writer_) return;
    tmLastSaved = fnd::mainLoop().now();
    writer_->updateMoveHdr(*cday_, moveInd_, isSupset_);
}
