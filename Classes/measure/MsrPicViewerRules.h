#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace gfx {
struct Font;
}

// The picture viewer's arithmetic: which pages live, which page a scroll shows, how high the
// note is, and when the heads-up display (top bar and note) fades or comes back.
class MsrPicViewerRules {
  public:
    MsrPicViewerRules() = delete;

    static constexpr double kHudFade = 0.5, kFirstHide = 3.0, kShownFor = 5.0, kTouchPause = 0.3;

    // The page under the middle of the view at that content offset.
    static int pageAt(double offsetX, double pageWidth);
    // The page and its two neighbours that exist.
    static std::set<int> pagesAlive(int page, std::size_t count);
    // A note's height from its text's: 8 points of margin, 44 to 135 points.
    static double noteHeight(double textHeight);
    // The same for a note's text laid out in that font and width.
    static double noteHeightFor(const std::string& note, const gfx::Font& font, double width);

    struct Hud {
        double shownAt = 0;
        double hiddenAt = 0;
        bool visible = true;
    };
    // The timer hides a display shown (and not hidden since) for more than 5 s.
    static bool hidesOnTick(const Hud& hud, double now);
    // A touch toggles the display unless it changed within the last 0.3 s.
    static bool touchToggles(const Hud& hud, double now);
};
