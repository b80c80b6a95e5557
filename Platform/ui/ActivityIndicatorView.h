/*
 * Declares a view whose start and stop calls change the animating flag and the hidden state
 * together. The description follows the flag alone, so a spinner kept visible after stopping still
 * reads "stopped".
 */
#pragma once

#include "Platform/ui/View.h"

namespace ui {

// The spinner; stopped, it hides itself unless told otherwise.
class ActivityIndicatorView : public View {
  public:
    enum class Style { WhiteLarge, White, Gray };

    ActivityIndicatorView();
    explicit ActivityIndicatorView(Style style);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    const gfx::Color& color() const { return color_; }
    void setColor(const gfx::Color& c) { color_ = c; }

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return animating_ ? "spinning" : "stopped"; }

  private:
    Style style_;
    gfx::Color color_;
    bool animating_ = false;
    // Starts true to match the constructors, which leave the view hidden until startAnimating().
    bool hidesWhenStopped_ = true;
};

}  // namespace ui
