/*
 * Implements a two-handle range control out of small subviews. Value setters and drags both end in
 * refresh, which corrects the selected pair, then writes the texts, places the handles and labels,
 * and notifies listeners. The line's frame is the shared scale: layoutSubviews sets it, and both
 * drawing and dragging convert between points and values through it. The two selected flags are
 * set for the length of a drag; they decide which end gives way to the width limits and whether
 * the delegate hears of a change. The setters touch the parts directly, so initialiseControl has
 * to build them first.
 */
#include "Classes/ui/KVRangeSlider.h"

#include <cmath>
#include <map>
#include <string>

#include "Classes/ui/KVRangeSliderDelegate.h"
#include "Classes/ui/KVRangeSliderLeftElement.h"
#include "Classes/ui/KVRangeSliderRightElement.h"
#include "Platform/foundation/NumberFormatter.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/TextDrawing.h"

namespace {

// How far around a handle a finger still takes it.
constexpr double kRangeSliderHandleTouchMargin = 30;
// The closest two labels come before they push each other apart.
constexpr float kRangeSliderLabelGap = 8;
// The size of a handle shown as a picture.
constexpr gfx::Size kRangeSliderImageHandleSize{31, 32};

float rangeSliderDistance(gfx::Point a, gfx::Point b) {
    return static_cast<float>(std::hypot(a.x - b.x, a.y - b.y));
}

gfx::Size rangeSliderTextSize(const std::string& text, const gfx::Font& font) {
    ui::TextStyle style;
    style.font = font;
    return ui::measureText(text, style, 0);
}

// Number properties a layout file may give the control.
void applyRangeSliderProps(KVRangeSlider& s, const std::map<std::string, std::string>& props) {
    // A key that is absent, or whose text std::stof cannot read or fit in a float, leaves the
    // control's current value alone. One bad entry therefore doesn't stop the rest from being
    // applied.
    auto number = [&](const char* key, auto set) {
        if (auto it = props.find(key); it != props.end()) {
            try {
                set(std::stof(it->second));
            } catch (const std::exception&) {
            }
        }
    };
    // The limits come before the selection because the selection setters clamp against the limits
    // in force. With selectedMaximum 150 and maxValue 200, the reverse order would cut 150 to the
    // default 100.
    number("minValue", [&](float v) { s.setMinValue(v); });
    number("maxValue", [&](float v) { s.setMaxValue(v); });
    number("selectedMinimum", [&](float v) { s.setSelectedMinimum(v); });
    number("selectedMaximum", [&](float v) { s.setSelectedMaximum(v); });
    number("minDistance", [&](float v) { s.setMinDistance(v); });
    number("maxDistance", [&](float v) { s.setMaxDistance(v); });
    number("step", [&](float v) { s.setStep(v); });
    // Flags are given as numbers: 0 is off and other numbers are on. A word such as "true" is not
    // a number, so it leaves the flag unchanged.
    number("enableStep", [&](float v) { s.setEnableStep(v != 0); });
    number("handleDiameter", [&](float v) { s.setHandleDiameter(v); });
    number("selectedHandleDiameterMultiplier",
           [&](float v) { s.setSelectedHandleDiameterMultiplier(v); });
    number("lineHeight", [&](float v) { s.setLineHeight(v); });
    number("hideLabels", [&](float v) { s.setHideLabels(v != 0); });
    number("disableRange", [&](float v) { s.setDisableRange(v != 0); });
    number("labelPosition", [&](float v) { s.setLabelPosition(static_cast<long>(v)); });
    // The setters for the distances, the step, hideLabels and labelPosition merely store their
    // value; this call makes them take effect. It also puts the handles back after
    // setHandleDiameter.
    s.refresh();
}

}  // namespace

KVRangeSlider::KVRangeSlider() {
    initialiseControl();
}

KVRangeSlider::KVRangeSlider(const gfx::Rect& frame) : ui::Control(frame) {
    initialiseControl();
}

// Defined here because the header just forward-declares the two accessibility element classes, and
// destroying their unique_ptr members needs the complete types.
KVRangeSlider::~KVRangeSlider() = default;

// Recognised by its address in updateLabelValues, not by its settings, so callers must pass this
// very pointer. Another formatter built the same way would print numbers.
const std::shared_ptr<fnd::NumberFormatter>& KVRangeSlider::nullFormatter() {
    static const auto none = std::make_shared<fnd::NumberFormatter>("en_US");
    return none;
}

void KVRangeSlider::registerLayoutType() {
    ui::LayoutLoader::registerType("KVRangeSlider", [](const auto& props) {
        auto slider = std::make_shared<KVRangeSlider>();
        applyRangeSliderProps(*slider, props);
        return slider;
    });
}

// Shared by both constructors. It creates the parts that the setters and refresh dereference
// without a null check, so nothing may call those before the parts exist.
void KVRangeSlider::initialiseControl() {
    // These four colours have no default in the class, so they start as copies of the tint. Being
    // copies, they don't follow a later setTintColor.
    leftHandleColor_ = rightHandleColor_ = tint_;
    leftHandleBorderColor_ = rightHandleBorderColor_ = tint_;

    sliderLine_ = std::make_shared<ui::View>();
    sliderLine_->setBackgroundColor(tint_);
    lineBetween_ = std::make_shared<ui::View>();
    lineBetween_->setBackgroundColor(tint_);
    leftHandle_ = std::make_shared<ui::ImageView>();
    rightHandle_ = std::make_shared<ui::ImageView>();
    styleHandle(*leftHandle_, leftHandleColor_, nullptr);
    styleHandle(*rightHandle_, rightHandleColor_, nullptr);
    for (auto* handle : {leftHandle_.get(), rightHandle_.get()}) {
        handle->setFrame({0, 0, handleDiameter_, handleDiameter_});
        handle->layer().cornerRadius = handleDiameter_ * 0.5;
        handle->layer().borderColor = tint_;
        handle->layer().borderWidth = handleBorderWidth_;
    }
    minLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 75, 14});
    maxLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 75, 14});
    for (auto* label : {minLabel_.get(), maxLabel_.get()}) {
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setFont(gfx::Font::system(12));
        label->setTextColor(tint_);
    }
    for (const std::shared_ptr<ui::View>& part :
         {sliderLine_, lineBetween_, std::shared_ptr<ui::View>(leftHandle_),
          std::shared_ptr<ui::View>(rightHandle_), std::shared_ptr<ui::View>(minLabel_),
          std::shared_ptr<ui::View>(maxLabel_)}) {
        // The control takes every finger itself.
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    setMinLabelFont(gfx::Font::system(12));
    setMaxLabelFont(gfx::Font::system(12));
    if (minA11yLabel_.empty()) minA11yLabel_ = "Left Handle";
    if (maxA11yLabel_.empty()) maxA11yLabel_ = "Right Handle";
    if (minA11yHint_.empty()) minA11yHint_ = "Minimum value in slider";
    if (maxA11yHint_.empty()) maxA11yHint_ = "Maximum value in slider";
    // Brings texts, sizes and positions in line with the default values. The line gets its real
    // frame in layoutSubviews, which then places the handles again.
    refresh();
}

// With a picture the background is cleared, so the fill colour doesn't show behind it. Without one
// the handle is a plain view in the fill colour, rounded by its layer.
void KVRangeSlider::styleHandle(ui::ImageView& handle, const gfx::Color& fill,
                                const std::shared_ptr<gfx::Image>& image) {
    handle.setImage(image);
    handle.setBackgroundColor(image ? gfx::Color::clear() : fill);
}

// ---- Setters

void KVRangeSlider::setMinValue(float value) {
    // No clamping is needed here: refresh raises selectedMinimum_ when the new limit lies above
    // it.
    minValue_ = value;
    refresh();
}

void KVRangeSlider::setMaxValue(float value) {
    maxValue_ = value;
    refresh();
}

void KVRangeSlider::setSelectedMinimum(float value) {
    // This checks the lower limit alone. The caller keeps the value at or below selectedMaximum_,
    // as continueTracking does.
    selectedMinimum_ = value < minValue_ ? minValue_ : value;
    refresh();
}

void KVRangeSlider::setSelectedMaximum(float value) {
    selectedMaximum_ = value > maxValue_ ? maxValue_ : value;
    refresh();
}

// The left parts are hidden, not removed: selectedMinimum_ still counts in refresh and still marks
// where lineBetween_ starts.
void KVRangeSlider::setDisableRange(bool on) {
    disableRange_ = on;
    leftHandle_->setHidden(on);
    minLabel_->setHidden(on);
}

void KVRangeSlider::setNumberFormatterOverride(std::shared_ptr<fnd::NumberFormatter> formatter) {
    formatterOverride_ = std::move(formatter);
    updateLabelValues();
}

void KVRangeSlider::setTintColor(const gfx::Color& color) {
    tint_ = color;
    ui::View::animate(0.5, [this] {
        sliderLine_->setBackgroundColor(tint_);
        // A label whose own colour was set keeps it; an empty optional means that the label
        // follows the tint.
        if (!minLabelColor_) minLabel_->setTextColor(tint_);
        if (!maxLabelColor_) maxLabel_->setTextColor(tint_);
    });
}

void KVRangeSlider::setMinLabelColor(std::optional<gfx::Color> color) {
    minLabelColor_ = std::move(color);
    minLabel_->setTextColor(minLabelColor_.value_or(tint_));
}

void KVRangeSlider::setMaxLabelColor(std::optional<gfx::Color> color) {
    maxLabelColor_ = std::move(color);
    maxLabel_->setTextColor(maxLabelColor_.value_or(tint_));
}

void KVRangeSlider::setMinLabelFont(const gfx::Font& font) {
    minLabelFont_ = font;
    minLabel_->setFont(font);
}

void KVRangeSlider::setMaxLabelFont(const gfx::Font& font) {
    maxLabelFont_ = font;
    maxLabel_->setFont(font);
}

void KVRangeSlider::setLabelPadding(double padding) {
    labelPadding_ = padding;
    updateLabelPositions();
}

void KVRangeSlider::setLeftHandleColor(const gfx::Color& color) {
    leftHandleColor_ = color;
    // While a picture is shown the colour is just remembered, since painting it would undo the
    // clear background from styleHandle.
    if (!leftHandleImage_) leftHandle_->setBackgroundColor(color);
}

void KVRangeSlider::setRightHandleColor(const gfx::Color& color) {
    rightHandleColor_ = color;
    if (!rightHandleImage_) rightHandle_->setBackgroundColor(color);
}

void KVRangeSlider::setLeftHandleBorderColor(const gfx::Color& color) {
    leftHandleBorderColor_ = color;
    leftHandle_->layer().borderColor = color;
}

void KVRangeSlider::setRightHandleBorderColor(const gfx::Color& color) {
    rightHandleBorderColor_ = color;
    rightHandle_->layer().borderColor = color;
}

void KVRangeSlider::setHandleBorderWidth(double width) {
    handleBorderWidth_ = width;
    leftHandle_->layer().borderWidth = width;
    rightHandle_->layer().borderWidth = width;
}

void KVRangeSlider::setLeftHandleImage(std::shared_ptr<gfx::Image> image) {
    leftHandleImage_ = std::move(image);
    // This frame also resets the position, so the handle stays in the corner until
    // updateHandlePositions next sets its centre.
    leftHandle_->setFrame({{0, 0}, kRangeSliderImageHandleSize});
    styleHandle(*leftHandle_, leftHandleColor_, leftHandleImage_);
}

void KVRangeSlider::setRightHandleImage(std::shared_ptr<gfx::Image> image) {
    rightHandleImage_ = std::move(image);
    rightHandle_->setFrame({{0, 0}, kRangeSliderImageHandleSize});
    styleHandle(*rightHandle_, rightHandleColor_, rightHandleImage_);
}

void KVRangeSlider::setHandleDiameter(double diameter) {
    handleDiameter_ = diameter;
    for (auto* handle : {leftHandle_.get(), rightHandle_.get()}) {
        // Half the diameter as radius turns the square frame into a circle: 8 for the default 16.
        handle->layer().cornerRadius = diameter * 0.5;
        handle->setFrame({0, 0, diameter, diameter});
    }
}

void KVRangeSlider::setTintColorBetweenHandles(std::optional<gfx::Color> color) {
    tintBetween_ = std::move(color);
    lineBetween_->setBackgroundColor(tintBetween_.value_or(tint_));
}

void KVRangeSlider::setLineHeight(double height) {
    lineHeight_ = height;
    // The line's frame and corner radius are computed in layoutSubviews alone, so a refresh would
    // not show the new height.
    setNeedsLayout();
}

void KVRangeSlider::setLineBorderColor(std::optional<gfx::Color> color) {
    lineBorderColor_ = std::move(color);
    sliderLine_->layer().borderColor = lineBorderColor_.value_or(gfx::Color::clear());
}

void KVRangeSlider::setLineBorderWidth(double width) {
    lineBorderWidth_ = width;
    sliderLine_->layer().borderWidth = width;
}

// ---- Placing the parts

void KVRangeSlider::layoutSubviews() {
    ui::Control::layoutSubviews();
    const gfx::Rect b = bounds();
    // The line is inset 16 points at each end: a control 200 wide has a line from 16 to 184, which
    // is 168 long.
    sliderLine_->setFrame({16, static_cast<float>(b.height * 0.5), b.width - 32, lineHeight_});
    sliderLine_->layer().cornerRadius = lineHeight_ * 0.5;
    updateLabelValues();
    updateHandlePositions();
    updateLabelPositions();
}

float KVRangeSlider::percentageAlongLine(float value) const {
    // An empty value range would divide by zero; both handles then sit at the start of the line.
    if (minValue_ == maxValue_) return 0;
    return (value - minValue_) / (maxValue_ - minValue_);
}

// On a line from 16 to 184 with the range 0 to 100, the value 10 gives 16 + 0.1 * 168 = 32.8.
// Values outside the range land beyond the line's ends, as nothing is clamped here.
float KVRangeSlider::xPositionAlongLine(float value) const {
    const gfx::Rect line = sliderLine_->frame();
    return static_cast<float>(line.minX() +
                              percentageAlongLine(value) * (line.maxX() - line.minX()));
}

// Made on first use and kept, so that a slider with its own formatter never builds one.
const fnd::NumberFormatter& KVRangeSlider::decimalNumberFormatter() {
    if (!decimalFormatter_) {
        decimalFormatter_ = std::make_unique<fnd::NumberFormatter>();
        decimalFormatter_->setMaximumFractionDigits(0);
    }
    return *decimalFormatter_;
}

void KVRangeSlider::updateLabelValues() {
    // Returning early leaves the measured sizes as they were, which is harmless for labels without
    // text but means the sizes must not be read as a sign of what is shown.
    if (hideLabels_ || formatterOverride_ == nullFormatter()) {
        minLabel_->setText("");
        maxLabel_->setText("");
        return;
    }
    const fnd::NumberFormatter& f =
        formatterOverride_ ? *formatterOverride_ : decimalNumberFormatter();
    minLabel_->setText(f.format(selectedMinimum_));
    maxLabel_->setText(f.format(selectedMaximum_));
    // The sizes are kept because updateLabelPositions also runs by itself, for instance from
    // animateHandle, when the texts have not changed.
    minLabelTextSize_ = rangeSliderTextSize(minLabel_->text(), minLabelFont_);
    maxLabelTextSize_ = rangeSliderTextSize(maxLabel_->text(), maxLabelFont_);
}

void KVRangeSlider::updateHandlePositions() {
    const gfx::Rect line = sliderLine_->frame();
    const double y = line.midY();
    const gfx::Point left{xPositionAlongLine(selectedMinimum_), y};
    const gfx::Point right{xPositionAlongLine(selectedMaximum_), y};
    leftHandle_->setCenter(left);
    rightHandle_->setCenter(right);
    // The coloured stretch runs from one handle's centre to the other's, so the handles cover its
    // ends.
    lineBetween_->setFrame({left.x, line.y, right.x - left.x, lineHeight_});
}

void KVRangeSlider::updateLabelPositions() {
    const auto pad = static_cast<float>(labelPadding_);
    // y grows downwards, so -1 puts the labels above. A handle 16 high and a label 14 high with
    // padding 8 have centres 7 + 8 + 8 = 23 points apart.
    const double sign = labelPosition_ == 0 ? -1 : 1;
    auto labelCentre = [&](const ui::Label& label, const ui::View& handle) {
        const gfx::Rect h = handle.frame();
        return gfx::Point{h.midX(),
                          h.midY() + sign * (label.frame().height * 0.5 + pad + h.height * 0.5)};
    };
    gfx::Point minCentre = labelCentre(*minLabel_, *leftHandle_);
    gfx::Point maxCentre = labelCentre(*maxLabel_, *rightHandle_);
    minLabel_->setFrame({{0, 0}, minLabelTextSize_});
    maxLabel_->setFrame({{0, 0}, maxLabelTextSize_});
    // The free space between the left label's right edge and the right label's left edge; it is
    // negative when they overlap.
    const float gap = static_cast<float>((maxCentre.x - maxLabelTextSize_.width * 0.5) -
                                         (minCentre.x + minLabelTextSize_.width * 0.5));
    // Each label moves by half of what is lacking. With centres 100 and 120 and both labels 30
    // wide, the gap is -10 and the shift 9; the centres become 91 and 129, which leaves exactly 8.
    // A hidden left label must not push the right one away from its handle.
    if (gap <= kRangeSliderLabelGap && !disableRange_) {
        const float shift = (kRangeSliderLabelGap - gap) * 0.5f;
        minCentre.x -= shift;
        maxCentre.x += shift;
    }
    minLabel_->setCenter(minCentre);
    maxLabel_->setCenter(maxCentre);
}

void KVRangeSlider::refresh() {
    // Steps are counted from zero, not from minValue_: with step 5, 12 becomes 10 and 13 becomes
    // 15. The test for a positive step also keeps the division from being by zero.
    if (enableStep_ && step_ > 0) {
        selectedMinimum_ = std::round(selectedMinimum_ / step_) * step_;
        selectedMaximum_ = std::round(selectedMaximum_ / step_) * step_;
    }
    const float d = selectedMaximum_ - selectedMinimum_;
    // Too narrow a selection is widened at the end being dragged: with the maximum at 50 and
    // minDistance_ 10, a left handle pulled to 45 is held at 40. Without a drag the maximum gives
    // way.
    if (minDistance_ != -1 && d < minDistance_) {
        if (leftHandleSelected_) {
            selectedMinimum_ = selectedMaximum_ - minDistance_;
        } else {
            selectedMaximum_ = selectedMinimum_ + minDistance_;
        }
    } else if (maxDistance_ != -1 && d > maxDistance_) {
        // Too wide a selection is narrowed just during a drag, again at the dragged end; one set
        // from code is left as it is.
        if (leftHandleSelected_) {
            selectedMinimum_ = selectedMaximum_ - maxDistance_;
        } else if (rightHandleSelected_) {
            selectedMaximum_ = selectedMinimum_ + maxDistance_;
        }
    }
    // The value range is applied last and so wins over the width limits: a minimum of 95 with
    // minDistance_ 10 first gives a maximum of 105, which is then cut to 100.
    if (selectedMinimum_ < minValue_) selectedMinimum_ = minValue_;
    if (selectedMaximum_ > maxValue_) selectedMaximum_ = maxValue_;
    // Texts go first because they set the label sizes, then handles, then the labels that hang on
    // them. The accessibility elements come last, as they copy the finished texts and frames.
    updateLabelValues();
    updateHandlePositions();
    updateLabelPositions();
    updateAccessibilityElements();
    // A selected flag means that the user is dragging, so changes made from code don't reach the
    // delegate.
    if ((leftHandleSelected_ || rightHandleSelected_) && delegate_) {
        delegate_->rangeSliderDidChange(*this, selectedMinimum_, selectedMaximum_);
    }
    // Sent on each refresh, even if both values stayed the same. A listener that calls a value
    // setter comes back into refresh.
    sendActions(ui::ValueChanged);
}

// ---- Dragging

bool KVRangeSlider::beginTracking(const ui::Touch& touch) {
    const gfx::Point p = touch.locationIn(*this);
    const gfx::Rect left = leftHandle_->frame();
    const gfx::Rect right = rightHandle_->frame();
    const double m = kRangeSliderHandleTouchMargin;
    // A negative inset enlarges the frame: a handle 16 wide can be caught across 76 points.
    // Returning false declines the touch, and no flag is set.
    if (!left.insetBy(-m, -m).contains(p) && !right.insetBy(-m, -m).contains(p)) return false;
    const float dL = rangeSliderDistance(p, left.center());
    const float dR = rangeSliderDistance(p, right.center());
    // With both handles on the maximum the distances are equal, and the right handle could move
    // neither up nor past the left one. The left one is taken so that the range can be opened
    // again.
    const bool stackedAtMaximum =
        selectedMaximum_ == maxValue_ && left.center().x == right.center().x;
    // In other ties the right handle is taken, which can still move up when both are stacked below
    // the maximum.
    if ((dL < dR && !disableRange_) || stackedAtMaximum) {
        leftHandleSelected_ = true;
        animateHandle(*leftHandle_, true);
    } else {
        rightHandleSelected_ = true;
        animateHandle(*rightHandle_, true);
    }
    if (delegate_) delegate_->didStartTouchesInRangeSlider(*this);
    return true;
}

bool KVRangeSlider::continueTracking(const ui::Touch& touch) {
    const gfx::Point p = touch.locationIn(*this);
    const gfx::Rect line = sliderLine_->frame();
    // Half a handle is taken off the finger's position. On a line from 16 to 184 with diameter 16,
    // x = 108 gives (108 - 16 - 8) / 168 = 0.5, or value 50 of 0 to 100. The fraction may leave 0
    // to 1; the limits are applied further on.
    const auto fraction =
        static_cast<float>((p.x - line.minX() - handleDiameter_ * 0.5) / line.width);
    const float value = minValue_ + (maxValue_ - minValue_) * fraction;
    if (leftHandleSelected_) {
        // The left handle stops at the right one, so the two cannot cross. The setter runs
        // refresh, which tells the delegate.
        setSelectedMinimum(value < selectedMaximum_ ? value : selectedMaximum_);
    } else if (value > selectedMinimum_) {
        setSelectedMaximum(value);
    } else if (disableRange_) {
        // With the left handle hidden, its value must not block the visible one: with a range from
        // 0 and selectedMinimum_ 10, a drag to 4 passes 4 on. Below minValue_ the value passed is
        // selectedMinimum_.
        setSelectedMaximum(value >= minValue_ ? value : selectedMinimum_);
    } else {
        setSelectedMaximum(selectedMinimum_);
    }
    return true;
}

void KVRangeSlider::endTracking(const ui::Touch&) {
    endDrag();
}

// A finger taken away (by a scroll or an alert) ends the drag as lifting it would, so that
// no handle stays grown and the owner hears that dragging stopped.
void KVRangeSlider::cancelTracking() {
    endDrag();
}

void KVRangeSlider::endDrag() {
    // beginTracking sets just one of the two flags, so if the left one is off the drag was on the
    // right handle.
    if (leftHandleSelected_) {
        leftHandleSelected_ = false;
        animateHandle(*leftHandle_, false);
    } else {
        rightHandleSelected_ = false;
        animateHandle(*rightHandle_, false);
    }
    // The flag is already cleared here, so a value that the delegate sets in this call is not
    // reported back to it as a drag.
    if (delegate_) delegate_->didEndTouchesInRangeSlider(*this);
}

// Growing keeps the handle's centre, as scaling its layer would.
void KVRangeSlider::animateHandle(ui::ImageView& handle, bool selected) {
    ui::View::animate(0.3, [&] {
        const bool picture = &handle == leftHandle_.get() ? leftHandleImage_ != nullptr
                                                          : rightHandleImage_ != nullptr;
        // The size is worked out from the resting size, not the current frame, so repeated calls
        // don't add up. The default 16 grows to 16 * 1.7 = 27.2 and returns to exactly 16.
        const gfx::Size base =
            picture ? kRangeSliderImageHandleSize : gfx::Size{handleDiameter_, handleDiameter_};
        const double scale = selected ? selectedMultiplier_ : 1;
        // Saved first, because the next line moves the frame to the origin.
        const gfx::Point centre = handle.center();
        handle.setFrame({0, 0, base.width * scale, base.height * scale});
        handle.setCenter(centre);
        handle.layer().cornerRadius = handleDiameter_ * 0.5 * scale;
        // Labels keep their padding from the handle's edge, so growing from 16 to 27.2 pushes them
        // 5.6 points further out.
        updateLabelPositions();
    });
}

// ---- Accessibility

void KVRangeSlider::updateAccessibilityElements() {
    // The elements are kept and brought up to date: an element that adjusts the slider is
    // still running when the change comes back here.
    if (!leftElement_) return;
    // Both elements are created together, so the check on the left one covers the right one too.
    leftElement_->setIsAccessibilityElement(true);
    leftElement_->setAccessibilityLabel(minA11yLabel_);
    leftElement_->setAccessibilityHint(minA11yHint_);
    // The spoken value is the label's text in the same format, so updateLabelValues has to run
    // before this.
    leftElement_->setAccessibilityValue(minLabel_->text());
    leftElement_->setAccessibilityFrame(convertRectTo(leftHandle_->frame(), nullptr));
    leftElement_->setAdjustable(true);
    rightElement_->setIsAccessibilityElement(true);
    rightElement_->setAccessibilityLabel(maxA11yLabel_);
    rightElement_->setAccessibilityHint(maxA11yHint_);
    rightElement_->setAccessibilityValue(maxLabel_->text());
    rightElement_->setAccessibilityFrame(convertRectTo(rightHandle_->frame(), nullptr));
    rightElement_->setAdjustable(true);
}

int KVRangeSlider::accessibilityElementCount() {
    // Asking for the first element creates both if they don't exist yet.
    return accessibilityElementAtIndex(0) ? 2 : 0;
}

// Elements are made when first asked for, so a slider that is never queried has none. The slider
// owns them; callers get plain pointers that must not outlive it.
ui::AccessibilityElement* KVRangeSlider::accessibilityElementAtIndex(int index) {
    if (!leftElement_) {
        leftElement_ = std::make_unique<KVRangeSliderLeftElement>(*this);
        rightElement_ = std::make_unique<KVRangeSliderRightElement>(*this);
        // Earlier refreshes skipped the missing elements, so they are filled in now.
        updateAccessibilityElements();
    }
    if (index == 0) return leftElement_.get();
    if (index == 1) return rightElement_.get();
    return nullptr;
}

int KVRangeSlider::indexOfAccessibilityElement(const ui::AccessibilityElement* element) {
    // Null is turned away before the comparisons, which would otherwise create the elements for
    // nothing.
    if (!element) return -1;
    if (element == accessibilityElementAtIndex(0)) return 0;
    if (element == accessibilityElementAtIndex(1)) return 1;
    return -1;
}

void KVRangeSlider::setDelegate(KVRangeSliderDelegate* delegate) {
    // The slider doesn't own its delegate. Null is allowed, and the link is tested before each
    // call through it.
    delegate_ = delegate;
}
