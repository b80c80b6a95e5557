#pragma once

#include "Platform/ui/View.h"

namespace ui {

// A thin bar that fills from the left as a transfer goes on.
class ProgressView : public View {
  public:
    ProgressView();
    explicit ProgressView(const gfx::Rect& frame);

    // From 0 to 1; values outside are held at the ends.
    double progress() const { return progress_; }
    void setProgress(double progress);
    const gfx::Color& progressTintColor() const { return tint_; }
    void setProgressTintColor(const gfx::Color& c);
    const gfx::Color& trackTintColor() const { return track_; }
    void setTrackTintColor(const gfx::Color& c);

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  private:
    double progress_ = 0;
    gfx::Color tint_ = gfx::Color::rgb255(0, 122, 255);
    gfx::Color track_ = gfx::Color::grey(0.85);
};

}  // namespace ui
