/*
 * Turns the two adjustments into one signed move that writes the slider's minimum.
 */
#include "Classes/ui/KVRangeSliderLeftElement.h"

#include "Classes/ui/KVRangeSlider.h"
#include "Platform/ui/Label.h"

KVRangeSliderLeftElement::KVRangeSliderLeftElement(KVRangeSlider& slider)
    : ui::AccessibilityElement(&slider), slider_(slider) {}

void KVRangeSliderLeftElement::accessibilityIncrement() {
    moveBy(slider_.step());
}

void KVRangeSliderLeftElement::accessibilityDecrement() {
    moveBy(-slider_.step());
}

void KVRangeSliderLeftElement::moveBy(float delta) {
    slider_.setSelectedMinimum(slider_.selectedMinimum() + delta);
    // Read after the set, so the announced value is the slider's own label text following the
    // change.
    setAccessibilityValue(slider_.minLabel().text());
}
