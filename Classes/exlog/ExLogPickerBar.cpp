/*
 * Turns the button choice made for an edited field into a concrete picker bar, with each optional
 * slot placed through exLogBarFrame, and sorts header field names into the kinds of field that
 * choice works with.
 */
#include "Classes/exlog/ExLogPickerBar.h"

#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickers.h"

namespace {

gfx::Rect exLogBarFrame(ExLogScrolling::Frame frame) {
    switch (frame) {
        case ExLogScrolling::Frame::Now:
        case ExLogScrolling::Frame::Pcnt:
            return {70, 215, 60, 37};
        case ExLogScrolling::Frame::Pcnt1RM:
            return {135, 215, 110, 37};
        case ExLogScrolling::Frame::Cal:
            return {70, 215, 175, 37};
        case ExLogScrolling::Frame::Off:
            break;
    }
    // A slot that is off gets a rectangle wholly left of the screen, from x -170 to -110.
    return {-170, 215, 60, 37};
}

}  // namespace

KVPickerSessionBar ExLogPickerBar::make(const ExLogScrolling::Bar& bar) {
    KVPickerSessionBar out;
    out.buttons = KVPickers::kCancel | KVPickers::kOK;
    // Cancel and OK are on the bar in all cases. The other two bits follow their slots, so a slot
    // that is off has no button requested, although a frame is still filled in for it below.
    if (bar.nowFrame != ExLogScrolling::Frame::Off) out.buttons |= KVPickers::kNow;
    if (bar.typeFrame != ExLogScrolling::Frame::Off) out.buttons |= KVPickers::kType;
    out.defButtons = bar.defButtons;
    out.frmCancel = {5, 215, 60, 37};
    out.frmOK = {250, 215, 65, 37};
    out.frmNow = exLogBarFrame(bar.nowFrame);
    out.titleNow = bar.nowTitle;
    if (bar.nowStopwatch) out.imNow = KVImages::named("BPicStopwatch.png");
    out.frmType = exLogBarFrame(bar.typeFrame);
    out.titlesType = bar.typeTitles;
    if (bar.typeTimer) out.imsType = {KVImages::named("BPicTimer.png")};
    return out;
}

ExLogScrolling::Field ExLogPickerBar::headerField(const std::string& name) {
    using Field = ExLogScrolling::Field;
    if (name == "edtTimeFrom" || name == "edtTimeTo" || name == "edtWkTimeFrom" ||
        name == "edtWkTimeTo")
        return Field::TimeFromTo;
    if (name == "edtCal") return Field::Calories;
    if (name == "edtHRAvg" || name == "edtHRMax") return Field::HeartRate;
    if (name == "edtDist") return Field::Distance;
    return Field::Other;
}
