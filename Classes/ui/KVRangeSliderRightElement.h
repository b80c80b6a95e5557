#pragma once

#include "Platform/ui/AccessibilityElement.h"

class KVRangeSlider;

// The range slider's right handle for assistive technologies: adjusting it moves the selected
// maximum by the slider's step.
class KVRangeSliderRightElement : public ui::AccessibilityElement {
  public:
    explicit KVRangeSliderRightElement(KVRangeSlider& slider);

    void accessibilityIncrement() override;
    void accessibilityDecrement() override;

  private:
    void moveBy(float delta);

    KVRangeSlider& slider_;
};
