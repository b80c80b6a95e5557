/*
 * Writes just the shown moves' headers, and nothing without a day or writer.
 */
#include "Classes/data/ExLogDayChange.h"
#include "Classes/exlog/ExLogSession.h"
#include "Platform/foundation/RunLoop.h"

void ExLogSession::dbUpdateMoveHdr() {
    if (!cday() || !writer_) return;
    tmLastSaved = fnd::mainLoop().now();
    write({.moveHdrs = shownHeaders()});
}
