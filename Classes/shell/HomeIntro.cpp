#include "Classes/shell/HomeIntro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/TextDrawing.h"

namespace {

std::string introKeyText(int row, int part) {
    const std::string n = std::to_string(row + 1);
    return formatText(fnd::localized("intro" + n + "n" + std::to_string(part)), {n});
}

}  // namespace

std::string HomeIntro::introLine1(int row) {
    return introKeyText(row, 1);
}

std::string HomeIntro::introLine2(int row) {
    return introKeyText(row, 2);
}

std::string HomeIntro::picture(int row) {
    static const std::array<const char*, kRows> kPictures{"TPicWkFavs.png", "TPicSched.png",
                                                          "TPicWkStart.png", "TPicHist.png"};
    return kPictures[static_cast<size_t>(std::clamp(row, 0, kRows - 1))];
}

double HomeIntro::heightForTextHeight(double textHeight) {
    const double h = std::trunc(textHeight);
    if (h < 30) return 60;
    if (h <= 50) return 82;
    // A fourth line (a long translation on the narrowest phone) grows the row past the three
    // heights the rows otherwise share.
    return std::max(102.0, std::ceil(textHeight) + kTextTop + kTextBottom);
}

double HomeIntro::rowHeight(int row, double tableWidth) {
    // Measured as the cell shows it, in its own font and width (beside the picture, before the
    // disclosure mark), so that no line of the text is cut off.
    ui::TextStyle style;
    style.font = gfx::Font::system(17);
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    const double h =
        ui::measureText(introLine2(row), style, std::trunc(tableWidth - kTextInset)).height;
    return heightForTextHeight(std::min(200.0, h));
}

std::string HomeIntro::cellKind(double height) {
    if (height <= 60) return "cIntro1";
    if (height <= 82) return "cIntro2";
    return height <= 102 ? "cIntro3" : "cIntro" + std::to_string(static_cast<int>(height));
}
