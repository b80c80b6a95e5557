#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ui/Control.h"

namespace gfx {
class Image;
}

namespace ui {

// A row of segments, each a title or a picture; choosing one sends ValueChanged. A momentary
// control reports the chosen segment without keeping it shown as selected.
class SegmentedControl : public Control {
  public:
    static constexpr int NoSegment = -1;

    SegmentedControl() = default;
    explicit SegmentedControl(const gfx::Rect& frame) : Control(frame) {}
    SegmentedControl(const gfx::Rect& frame, const std::vector<std::string>& titles);

    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    void insertSegment(const std::string& title, int index);
    void insertSegment(std::shared_ptr<gfx::Image> image, int index);
    void removeSegment(int index);
    void removeAllSegments();
    void setTitle(const std::string& title, int index);
    std::optional<std::string> title(int index) const;
    void setImage(std::shared_ptr<gfx::Image> image, int index);
    std::shared_ptr<gfx::Image> image(int index) const;
    // 0 shares the width left by the fixed segments.
    void setWidth(double width, int index);
    double width(int index) const;
    void setEnabled(bool enabled, int index);
    bool isEnabled(int index) const;
    using Control::isEnabled;
    using Control::setEnabled;

    int selectedSegmentIndex() const { return selected_; }
    // Programmatic choice: no event.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }
    const gfx::Color& tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& c) { tint_ = c; }

    // Looks by state (StateNormal, StateSelected; highlighted and disabled segments look normal).
    // With background pictures the control draws no outline of its own.
    void setBackgroundImage(std::shared_ptr<gfx::Image> image, unsigned state);
    std::shared_ptr<gfx::Image> backgroundImage(unsigned state) const;
    // The picture between two segments in these states (left, right).
    void setDividerImage(std::shared_ptr<gfx::Image> image, unsigned leftState,
                         unsigned rightState);
    std::shared_ptr<gfx::Image> dividerImage(unsigned leftState, unsigned rightState) const;
    void setTitleColor(std::optional<gfx::Color> color, unsigned state);
    // The colour of a title in that state: the one set, else the tint (white when selected). A
    // selected title too close to the tint's fill is drawn black or white, whichever stands out.
    gfx::Color titleColor(unsigned state) const;
    // The state a segment is drawn in: StateSelected for the chosen one, else StateNormal.
    unsigned segmentState(int index) const;

    gfx::Rect segmentFrame(int index) const;
    // The narrowest the control may be with every picture, and every word of the titles at the
    // readable size titles shrink to, whole in its segment.
    double leastWidth() const;
    // The user's choice, as a tap makes it; false when the segment cannot be chosen.
    bool userSelect(int index);

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  protected:
    void touchUpInside(gfx::Point location) override;

  private:
    struct Segment {
        std::optional<std::string> title;
        std::shared_ptr<gfx::Image> image;
        double width = 0;
        bool enabled = true;
    };
    bool valid(int index) const { return index >= 0 && index < numberOfSegments(); }
    gfx::Color unselectedFill() const;

    static unsigned lookState(unsigned state) { return state & StateSelected; }

    std::vector<Segment> segments_;
    std::map<unsigned, std::shared_ptr<gfx::Image>> backgrounds_;
    std::map<std::pair<unsigned, unsigned>, std::shared_ptr<gfx::Image>> dividers_;
    std::map<unsigned, gfx::Color> titleColors_;
    int selected_ = NoSegment;
    bool momentary_ = false;
    gfx::Color tint_ = gfx::Color::rgb(0, 0.4, 0.85);
};

}  // namespace ui
