/*
 * Draws titles into boxes too small for them and checks which lines of text come out and at what
 * size. Each case makes a view; a watcher installed for the length of one snapshot records the
 * text drawn, which is then compared with the expected lines. Reading what is drawn covers
 * shrinking, wrapping and cutting together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/graphics/TextWatcher.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "UiTest.h"

namespace {

// The lines of text drawn while it lives.
class DrawnLines final : public gfx::TextWatcher {
  public:
    // There is one watcher for the whole program, and the destructor clears it, so two of these
    // must not live at once. Copying is ruled out because a copy's end would also clear the
    // watcher.
    DrawnLines() { gfx::setTextWatcher(this); }
    ~DrawnLines() override { gfx::setTextWatcher(nullptr); }
    DrawnLines(const DrawnLines&) = delete;
    DrawnLines& operator=(const DrawnLines&) = delete;
    void willDrawText(const gfx::DrawnText& text) override { lines.push_back(text); }
    std::vector<gfx::DrawnText> lines;
};

std::shared_ptr<ui::View> shrinkingButton(double width, double leastScale,
                                          const std::string& title) {
    auto b = std::make_shared<ui::Button>(gfx::Rect{0, 0, width, 30});
    b->setTitle(title, ui::StateNormal);
    b->titleLabel().setFont(gfx::Font::boldSystem(13));
    b->titleLabel().setAdjustsFontSizeToFitWidth(true);
    b->titleLabel().setMinimumScaleFactor(leastScale);
    return b;
}

struct TitleCase {
    const char* name;
    std::function<std::shared_ptr<ui::View>()> make;
    std::vector<std::pair<std::string, double>> lines;  // each line drawn and its font size
};

class TitleWordsTest : public UiTest {};

// The fixed measurer gives each character half the font size: a title too long for its box
// at the smallest size it shrinks to on one line shrinks on to a readable 9 points before it is
// cut or broken inside a word.
TEST_F(TitleWordsTest, ATitleShrinksBeforeItBreaksOrCutsAWord) {
    // Worked from the bold 13 of the buttons: "Trainingspläne" has 14 characters, 91 points wide
    // at 13 and 63 at 9, which fits 64. "Favoriten:" has 10 and fills 50 points at size 10.
    // "Sichern" still needs 31.5 points at 9, more than its 30, so it is cut.
    const TitleCase cases[] = {
        {"one word: smaller on its line, not cut",
         [] { return shrinkingButton(64, 0.75, "Trainingspläne"); },
         {{"Trainingspläne", 9}}},
        {"two words: smaller on two lines, each whole",
         [] { return shrinkingButton(50, 0.8, "Favoriten: Pläne"); },
         {{"Favoriten:", 10}, {"Pläne", 10}}},
        {"a label's runs: as small as the readable size, then cut",
         [] {
             auto l = std::make_shared<ui::Label>(gfx::Rect{0, 0, 30, 20});
             ui::AttributedString runs;
             // The runs start at different sizes, 20 and 16, and both must stop at 9.
             runs.runs.push_back({"01234", gfx::Font::system(20), std::nullopt});
             runs.runs.push_back({"56789", gfx::Font::system(16), std::nullopt});
             l->setAttributedText(runs);
             l->setAdjustsFontSizeToFitWidth(true);
             return l;
         },
         {{"01234", 9}, {"56789", 9}}},
        {"a button's title: as small as the readable size, then cut",
         [] { return shrinkingButton(30, 0.3, "Sichern"); },
         {{"Siche…", 9}}},
        {"a segment's word: smaller on its line, not broken",
         [] {
             // Segments shrink one by one: "Eigene" goes down to 10 while its neighbours stay at
             // 13.
             return std::make_shared<ui::SegmentedControl>(
                 gfx::Rect{0, 0, 120, 30}, std::vector<std::string>{"Alle", "Eigene", "Neu"});
         },
         {{"Alle", 13}, {"Eigene", 10}, {"Neu", 13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = c.make();
        // Made anew for each case, so no lines carry over, and after the view, so that only the
        // snapshot is watched.
        DrawnLines drawn;
        ui::snapshot(*view);
        std::vector<std::pair<std::string, double>> lines;
        for (const auto& line : drawn.lines) lines.emplace_back(line.text, line.font.size);
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
