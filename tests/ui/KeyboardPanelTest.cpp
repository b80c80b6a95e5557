/*
 * Shows the keyboard panel by giving a text field the focus, then goes through the bundle's
 * languages and measures the panel's hint and hide title against the frames the panel reports for
 * them.
 */
#include "Platform/ui/KeyboardPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextField.h"
#include "UiTest.h"
#include "tests/support/MeasuredInLanguage.h"

using namespace ui;

// On the narrowest phone, the panel speaks the interface language and shows its texts whole.
TEST_F(UiTest, KeyboardPanelTextsAreTheLanguagesOwnAndFitTheNarrowestPhone) {
    const auto keptPath = fnd::Bundle::main().resourcePath();
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    auto field = std::make_shared<TextField>(gfx::Rect{10, 40, 200, 30});
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    std::string english;
    for (const char* language : fnd::Bundle::kLanguages) {
        SCOPED_TRACE(language);
        MeasuredInLanguage measured(language);
        const std::string hint = KeyboardPanel::hint();
        const std::string hide = KeyboardPanel::hideTitle();
        // Filled in the first pass only, so the check below relies on "en" leading kLanguages; any
        // other language must then differ from it in at least one of the two texts.
        if (english.empty()) english = hint + hide;
        EXPECT_TRUE(language == std::string("en") || hint + hide != english);

        const gfx::Rect panel = KeyboardPanel::frame(*window);
        const gfx::Rect hintFrame = KeyboardPanel::hintFrame(*window);
        const gfx::Rect button = KeyboardPanel::hideButtonFrame(*window);
        // The hint may wrap at its frame's width, so its height is what is limited; the hide title
        // is limited in width, less the padding on both sides.
        EXPECT_LE(measureText(hint, KeyboardPanel::hintStyle(), hintFrame.width).height,
                  hintFrame.height);
        EXPECT_LE(measureText(hide, KeyboardPanel::hideTitleStyle(), 0).width,
                  button.width - 2 * KeyboardPanel::kTitlePadding);
        for (const gfx::Rect& part : {hintFrame, button})
            EXPECT_TRUE(part.x >= panel.x && part.maxX() <= panel.maxX() && part.y >= panel.y &&
                        part.maxY() <= panel.maxY());
        EXPECT_FALSE(hintFrame.intersects(button));
    }
    field->resignFirstResponder();
    fnd::Bundle::main().setResourcePath(keptPath);
}
