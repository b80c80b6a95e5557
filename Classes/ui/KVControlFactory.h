#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/LineBreakMode.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Keyboard.h"

namespace ui {
class Button;
class Label;
class TextField;
class TextFieldDelegate;
}  // namespace ui

// Styles buttons and labels from the current theme so that every screen looks alike, and makes
// the common buttons. Keeps no control.
class KVControlFactory {
  public:
    // `pictures` finds the named pictures of the home and plus/minus buttons; `screenWidth` is
    // the width of the main screen, which sets the home buttons' insets.
    KVControlFactory(const KVTheme& theme, KVTheme::ImageLoader pictures, double screenWidth);

    // Per-state setters. A missing background leaves its state as it was; a missing foreground
    // picture clears its state.
    static void button(ui::Button& b, std::optional<std::string> title);
    static void buttonSetTitleColor(ui::Button& b, const gfx::Color& color);
    static void buttonSetAttributedTitle(ui::Button& b,
                                         const std::optional<ui::AttributedString>& title);
    static void buttonSetBgIm(ui::Button& b, const KVTheme::Pic& im, const KVTheme::Pic& down,
                              const KVTheme::Pic& dis);
    static void clearBgImForButton(ui::Button& b);
    static void buttonSetIm(ui::Button& b, const KVTheme::Pic& im, const KVTheme::Pic& down,
                            const KVTheme::Pic& dis);
    // Both clip the button so that a long title never draws outside it.
    static void buttonSetLineBreakMode(ui::Button& b, gfx::LineBreakMode mode);
    static void buttonSetNumberOfLines(ui::Button& b, int lines);

    std::shared_ptr<ui::Button> buttonWithFrame(const gfx::Rect& frame, const std::string& title,
                                                std::optional<gfx::Font> font, const void* target,
                                                ui::Control::Action action) const;
    // The title is a localisation key.
    std::shared_ptr<ui::Button> buttonWithFrameLocalTitle(const gfx::Rect& frame,
                                                          const std::string& key,
                                                          std::optional<gfx::Font> font,
                                                          const void* target,
                                                          ui::Control::Action action) const;
    std::shared_ptr<ui::Button> tableButtonWithFrame(const gfx::Rect& frame,
                                                     std::optional<std::string> title,
                                                     std::optional<gfx::Font> font,
                                                     const void* target, ui::Control::Action action,
                                                     int tag) const;
    std::shared_ptr<ui::Button> buttonBarRegWithTitle(const std::string& title, double x,
                                                      double width, const void* target,
                                                      ui::Control::Action action) const;
    std::shared_ptr<ui::Button> buttonBarDoneWithTitle(const std::string& title, double x,
                                                       double width, const void* target,
                                                       ui::Control::Action action) const;

    void initBtnBarReg(ui::Button& b) const;
    void initBtnBarRegGreen(ui::Button& b) const;
    void initBtnBarDone(ui::Button& b) const;
    void initBtnBarRed(ui::Button& b) const;
    void initBtnBarName(ui::Button& b) const;
    void initBtnBarBack(ui::Button& b) const;
    void initBtnTbl(ui::Button& b) const;
    void initBtnEdt(ui::Button& b) const;
    // A round "i" picture of the scheme instead of a title, which the font may not draw.
    void initBtnInfo(ui::Button& b) const;
    void initBtnNoFrame(ui::Button& b) const;
    void initBtnMainTitle(ui::Button& b) const;
    // part -1 a whole button, 0 the left piece of a row, 2 the right piece.
    void initBtnMain(ui::Button& b, const std::string& imageName, std::int32_t part) const;

    void initBtnPg(ui::Button& b) const;
    void initBtnPgDef(ui::Button& b) const;
    void initBtnPgRed(ui::Button& b) const;
    void initBtnPgGrey(ui::Button& b) const;
    void initBtnPgSml(ui::Button& b) const;
    void initBtnPgSmlDef(ui::Button& b) const;
    void initBtnPgSmlRed(ui::Button& b) const;
    void initBtnPgSmlGrey(ui::Button& b) const;
    void initBtnPgL(ui::Button& b) const;
    void initBtnPgLRed(ui::Button& b) const;
    void initBtnPgLGrey(ui::Button& b) const;
    void initBtnPgXL(ui::Button& b) const;
    void initBtnPgXLDef(ui::Button& b) const;
    void initBtnPgXLRed(ui::Button& b) const;
    void initBtnPgXLGrey(ui::Button& b) const;

    void setBtnImgPlus(ui::Button* b) const;
    void setBtnImgPlusDef(ui::Button* b) const;
    void setBtnImgMinus(ui::Button* b) const;
    void setBtnImgMinusDef(ui::Button* b) const;

    void initTxtLbl(ui::Label& l) const;
    void initHdrLbl(ui::Label& l) const;
    void initClrLbl(ui::Label& l, const gfx::Color& color) const;
    void initToolbarLbl(ui::Label& l) const;
    void initTblSecHdrLbl(ui::Label& l) const;
    // Size 0 means 15.
    void initTblSecGroupedHdrLbl(ui::Label& l, double fontSize) const;
    static void initNewLbl(ui::Label& l, std::optional<gfx::Color> textColor,
                           std::optional<gfx::Font> font, int tag);
    static void initNewEdt(ui::TextField& field, std::optional<gfx::Font> font,
                           ui::KeyboardType kbdType, ui::TextFieldDelegate* delegate);

  private:
    struct BarStyle;
    struct PageStyle;
    void applyBar(ui::Button& b, const BarStyle& s) const;
    void applyPage(ui::Button& b, const PageStyle& s) const;
    void plusMinus(ui::Button* b, const std::string& picture, const std::string& disabled) const;
    KVTheme::Pic picture(const std::string& name) const;

    const KVTheme& theme_;
    KVTheme::ImageLoader pictures_;
    double screenWidth_;
};
