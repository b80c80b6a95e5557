#include "Classes/sensors/RecordingOffset.h"

#include "Classes/data/DbTime.h"

namespace {

// A program killed before the clocks went back and started after has lost the recording's
// offset: the offset of a few hours earlier finds it again.
constexpr double kLookBack = 3 * 3600;

}  // namespace

void RecordingOffset::resumeAfter(double storedEnd) {
    known_ = false;
    storedEnd_ = storedEnd;
}

bool RecordingOffset::goesOn(fnd::AbsTime first, int offset) const {
    // A row may start on the second the one before ended, or be tried again after a failed write.
    const double gap = first + offset - storedEnd_;
    return storedEnd_ != 0 && gap >= -kGap && gap <= kGap;
}

int RecordingOffset::forRow(fnd::AbsTime first, fnd::AbsTime last) {
    int offset = dbTimeOffsetAt(first);
    if (known_ && goesOn(first, offset_))
        offset = offset_;
    else if (!known_ && goesOn(first, dbTimeOffsetAt(first - kLookBack)))
        offset = dbTimeOffsetAt(first - kLookBack);
    known_ = true;
    offset_ = offset;
    storedEnd_ = last + offset;
    return offset;
}
