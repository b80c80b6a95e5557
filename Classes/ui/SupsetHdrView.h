#pragma once

#include <cstdint>
#include <optional>

#include "Platform/ui/View.h"

// The strip beside the moves of a superset. The content mode picks the piece: Top for the
// first move, Bottom for the last, Center for a middle move, any other the whole height.
class SupsetHdrView : public ui::View {
  public:
    SupsetHdrView();
    explicit SupsetHdrView(const gfx::Rect& frame);

    // 3 red, 5 yellow, any other grey-blue.
    std::int32_t colorTint() const { return colorTint_; }
    void setColorTint(std::int32_t tint) { colorTint_ = tint; }

    // Where the piece draws, in the view's coordinates.
    struct Piece {
        bool solid = false;  // a middle piece: filled, no gradient
        double gradientTop = 0, gradientBottom = 0;
        std::optional<double> endLineY;  // the closing line of the last piece
        double sideTop = 0, sideBottom = 0;
    };
    Piece piece() const;

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

  private:
    void initialize();

    std::int32_t colorTint_ = 0;
};
