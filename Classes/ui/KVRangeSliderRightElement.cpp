/*
 * Turns the two adjustments into one signed move that writes the slider's maximum.
 */
#include "Classes/ui/KVRangeSliderRightElement.h"

#include "Classes/ui/KVRangeSlider.h"
#include "Platform/ui/Label.h"

KVRangeSliderRightElement::KVRangeSliderRightElement(KVRangeSlider& slider)
    : ui::AccessibilityElement(&slider), slider_(slider) {}

void KVRangeSliderRightElement::accessibilityIncrement() {
    moveBy(slider_.step());
}

void KVRangeSliderRightElement::accessibilityDecrement() {
    moveBy(-slider_.step());
}

void KVRangeSliderRightElement::moveBy(float delta) {
    slider_.setSelectedMaximum(slider_.selectedMaximum() + delta);
    // Read after the set, so the announced value is the slider's own label text following the
    // change.
    setAccessibilityValue(slider_.maxLabel().text());
}
