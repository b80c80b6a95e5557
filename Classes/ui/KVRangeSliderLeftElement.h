#pragma once

#include "Platform/ui/AccessibilityElement.h"

class KVRangeSlider;

// The range slider's left handle for assistive technologies: adjusting it moves the selected
// minimum by the slider's step.
class KVRangeSliderLeftElement : public ui::AccessibilityElement {
  public:
    explicit KVRangeSliderLeftElement(KVRangeSlider& slider);

    void accessibilityIncrement() override;
    void accessibilityDecrement() override;

  private:
    void moveBy(float delta);

    KVRangeSlider& slider_;
};
