#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/WeakLink.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Control.h"

namespace fnd {
class NumberFormatter;
}
namespace gfx {
class Image;
}
namespace ui {
class AccessibilityElement;
class ImageView;
class Label;
}  // namespace ui

class KVRangeSliderDelegate;
class KVRangeSliderLeftElement;
class KVRangeSliderRightElement;

// A control with two round handles on a line, dragged to choose a range within the value range.
// Each handle carries a label with its value; the two labels push each other apart. With
// `disableRange` only the right handle is shown. Every change sends ValueChanged; the delegate
// hears the changes made while the user drags. The line, the handles and the labels are small
// views that move without the control redrawing.
class KVRangeSlider : public ui::Control {
  public:
    KVRangeSlider();
    explicit KVRangeSlider(const gfx::Rect& frame);
    ~KVRangeSlider() override;

    // The formatter that stands for "no texts": the labels stay empty.
    static const std::shared_ptr<fnd::NumberFormatter>& nullFormatter();
    // Lets layout files make the control by the type "KVRangeSlider".
    static void registerLayoutType();

    KVRangeSliderDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(KVRangeSliderDelegate* delegate);

    float minValue() const { return minValue_; }
    void setMinValue(float value);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float value);
    float selectedMinimum() const { return selectedMinimum_; }
    // Below minValue becomes minValue.
    void setSelectedMinimum(float value);
    float selectedMaximum() const { return selectedMaximum_; }
    // Above maxValue becomes maxValue.
    void setSelectedMaximum(float value);
    // -1: no limit on the selection's width.
    float minDistance() const { return minDistance_; }
    void setMinDistance(float d) { minDistance_ = d; }
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d) { maxDistance_ = d; }
    bool enableStep() const { return enableStep_; }
    void setEnableStep(bool on) { enableStep_ = on; }
    // The rounding step (with enableStep) and the accessibility increment.
    float step() const { return step_; }
    void setStep(float step) { step_ = step; }
    bool disableRange() const { return disableRange_; }
    void setDisableRange(bool on);
    bool hideLabels() const { return hideLabels_; }
    void setHideLabels(bool on) { hideLabels_ = on; }
    const std::shared_ptr<fnd::NumberFormatter>& numberFormatterOverride() const {
        return formatterOverride_;
    }
    void setNumberFormatterOverride(std::shared_ptr<fnd::NumberFormatter> formatter);

    const gfx::Color& tintColor() const { return tint_; }
    // The line and the labels without a colour of their own take it.
    void setTintColor(const gfx::Color& color);
    const std::optional<gfx::Color>& minLabelColor() const { return minLabelColor_; }
    void setMinLabelColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& maxLabelColor() const { return maxLabelColor_; }
    void setMaxLabelColor(std::optional<gfx::Color> color);
    const gfx::Font& minLabelFont() const { return minLabelFont_; }
    void setMinLabelFont(const gfx::Font& font);
    const gfx::Font& maxLabelFont() const { return maxLabelFont_; }
    void setMaxLabelFont(const gfx::Font& font);
    const std::string& minLabelAccessibilityLabel() const { return minA11yLabel_; }
    void setMinLabelAccessibilityLabel(std::string s) { minA11yLabel_ = std::move(s); }
    const std::string& maxLabelAccessibilityLabel() const { return maxA11yLabel_; }
    void setMaxLabelAccessibilityLabel(std::string s) { maxA11yLabel_ = std::move(s); }
    const std::string& minLabelAccessibilityHint() const { return minA11yHint_; }
    void setMinLabelAccessibilityHint(std::string s) { minA11yHint_ = std::move(s); }
    const std::string& maxLabelAccessibilityHint() const { return maxA11yHint_; }
    void setMaxLabelAccessibilityHint(std::string s) { maxA11yHint_ = std::move(s); }
    double labelPadding() const { return labelPadding_; }
    void setLabelPadding(double padding);
    // 0: labels above the handles; any other value: below.
    long labelPosition() const { return labelPosition_; }
    void setLabelPosition(long position) { labelPosition_ = position; }
    const gfx::Color& leftHandleColor() const { return leftHandleColor_; }
    void setLeftHandleColor(const gfx::Color& color);
    const gfx::Color& rightHandleColor() const { return rightHandleColor_; }
    void setRightHandleColor(const gfx::Color& color);
    const gfx::Color& leftHandleBorderColor() const { return leftHandleBorderColor_; }
    void setLeftHandleBorderColor(const gfx::Color& color);
    const gfx::Color& rightHandleBorderColor() const { return rightHandleBorderColor_; }
    void setRightHandleBorderColor(const gfx::Color& color);
    double handleBorderWidth() const { return handleBorderWidth_; }
    void setHandleBorderWidth(double width);
    const std::shared_ptr<gfx::Image>& leftHandleImage() const { return leftHandleImage_; }
    void setLeftHandleImage(std::shared_ptr<gfx::Image> image);
    const std::shared_ptr<gfx::Image>& rightHandleImage() const { return rightHandleImage_; }
    void setRightHandleImage(std::shared_ptr<gfx::Image> image);
    double handleDiameter() const { return handleDiameter_; }
    // Both handles move to the top-left corner until the next refresh or layout.
    void setHandleDiameter(double diameter);
    double selectedHandleDiameterMultiplier() const { return selectedMultiplier_; }
    void setSelectedHandleDiameterMultiplier(double m) { selectedMultiplier_ = m; }
    const std::optional<gfx::Color>& tintColorBetweenHandles() const { return tintBetween_; }
    void setTintColorBetweenHandles(std::optional<gfx::Color> color);
    double lineHeight() const { return lineHeight_; }
    void setLineHeight(double height);
    const std::optional<gfx::Color>& lineBorderColor() const { return lineBorderColor_; }
    void setLineBorderColor(std::optional<gfx::Color> color);
    double lineBorderWidth() const { return lineBorderWidth_; }
    void setLineBorderWidth(double width);

    // Applies the step and the width limits, clamps to the value range, places the parts and
    // reports: the delegate while a handle is dragged, ValueChanged always.
    void refresh();
    // No intrinsic width (-1); 65 points high.
    gfx::Size intrinsicContentSize() const { return {-1, 65}; }
    void layoutSubviews() override;

    // The parts, for the owner's looks and for tests.
    const ui::View& sliderLine() const { return *sliderLine_; }
    const ui::View& sliderLineBetweenHandles() const { return *lineBetween_; }
    const ui::ImageView& leftHandle() const { return *leftHandle_; }
    const ui::ImageView& rightHandle() const { return *rightHandle_; }
    const ui::Label& minLabel() const { return *minLabel_; }
    const ui::Label& maxLabel() const { return *maxLabel_; }
    bool leftHandleSelected() const { return leftHandleSelected_; }
    bool rightHandleSelected() const { return rightHandleSelected_; }

    // The control is a container of two elements: the left handle (0) and the right one (1).
    bool isAccessibilityElement() const { return false; }
    int accessibilityElementCount();
    ui::AccessibilityElement* accessibilityElementAtIndex(int index);
    // -1 for an element that is not one of the two.
    int indexOfAccessibilityElement(const ui::AccessibilityElement* element);

  protected:
    bool beginTracking(const ui::Touch& touch) override;
    bool continueTracking(const ui::Touch& touch) override;
    void endTracking(const ui::Touch& touch) override;
    void cancelTracking() override;

  private:
    void initialiseControl();
    float percentageAlongLine(float value) const;
    float xPositionAlongLine(float value) const;
    void updateLabelValues();
    void updateHandlePositions();
    void updateLabelPositions();
    void updateAccessibilityElements();
    void animateHandle(ui::ImageView& handle, bool selected);
    void endDrag();
    void styleHandle(ui::ImageView& handle, const gfx::Color& fill,
                     const std::shared_ptr<gfx::Image>& image);
    const fnd::NumberFormatter& decimalNumberFormatter();

    fnd::WeakLink<KVRangeSliderDelegate> delegate_;
    float minValue_ = 0;
    float maxValue_ = 100;
    float selectedMinimum_ = 10;
    float selectedMaximum_ = 90;
    float minDistance_ = -1;
    float maxDistance_ = -1;
    bool enableStep_ = false;
    float step_ = 0.1f;
    bool disableRange_ = false;
    bool hideLabels_ = false;
    std::shared_ptr<fnd::NumberFormatter> formatterOverride_;
    std::unique_ptr<fnd::NumberFormatter> decimalFormatter_;
    gfx::Color tint_ = gfx::Color::rgb(0, 0.48, 1);
    std::optional<gfx::Color> minLabelColor_;
    std::optional<gfx::Color> maxLabelColor_;
    gfx::Font minLabelFont_ = gfx::Font::system(12);
    gfx::Font maxLabelFont_ = gfx::Font::system(12);
    std::string minA11yLabel_;
    std::string maxA11yLabel_;
    std::string minA11yHint_;
    std::string maxA11yHint_;
    double labelPadding_ = 8;
    long labelPosition_ = 0;
    gfx::Color leftHandleColor_;
    gfx::Color rightHandleColor_;
    gfx::Color leftHandleBorderColor_;
    gfx::Color rightHandleBorderColor_;
    double handleBorderWidth_ = 0;
    std::shared_ptr<gfx::Image> leftHandleImage_;
    std::shared_ptr<gfx::Image> rightHandleImage_;
    double handleDiameter_ = 16;
    double selectedMultiplier_ = 1.7;
    std::optional<gfx::Color> tintBetween_;
    double lineHeight_ = 1;
    std::optional<gfx::Color> lineBorderColor_;
    double lineBorderWidth_ = 0;

    std::shared_ptr<ui::View> sliderLine_;
    std::shared_ptr<ui::View> lineBetween_;
    std::shared_ptr<ui::ImageView> leftHandle_;
    std::shared_ptr<ui::ImageView> rightHandle_;
    std::shared_ptr<ui::Label> minLabel_;
    std::shared_ptr<ui::Label> maxLabel_;
    gfx::Size minLabelTextSize_;
    gfx::Size maxLabelTextSize_;
    bool leftHandleSelected_ = false;
    bool rightHandleSelected_ = false;
    std::unique_ptr<KVRangeSliderLeftElement> leftElement_;
    std::unique_ptr<KVRangeSliderRightElement> rightElement_;
};
