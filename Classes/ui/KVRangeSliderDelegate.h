#pragma once

#include "Platform/foundation/LinkTarget.h"

class KVRangeSlider;

// The owner of a range slider, told while the user drags a handle. Every operation is optional.
class KVRangeSliderDelegate : public fnd::LinkTarget {
  public:
    virtual ~KVRangeSliderDelegate() = default;
    // The selection changed during a drag (changes made in code only send ValueChanged).
    virtual void rangeSliderDidChange(KVRangeSlider& slider, float selectedMinimum,
                                      float selectedMaximum) {}
    virtual void didEndTouchesInRangeSlider(KVRangeSlider& slider) {}
    virtual void didStartTouchesInRangeSlider(KVRangeSlider& slider) {}
};
