/*
 * Gives buttons, labels and text fields their look from the theme's colours, fonts and pictures.
 * Most button styles are a short list of theme members, a BarStyle or a PageStyle, which applyBar
 * or applyPage sets state by state; the init methods differ mainly in the members they list. The
 * functions that make buttons build a plain one first and then pass it to such a style, which may
 * replace what the plain one had. Pictures that are not theme members are fetched by name through
 * the loader, and some styles have a fallback when one is missing.
 */
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"

using gfx::Color;
using ui::Button;

namespace {

// Zero alpha makes this shadow invisible; it is set explicitly on disabled titles so that they
// look flat.
const Color kNoShadow = Color::grey(1, 0);
// Bar and home titles shrink down to this share of their font (13 points: 9) and no further.
constexpr double kBarTitleLeastScale = 0.7;

}  // namespace

// Refers to its pictures and colours instead of holding them, so it is meant to live only for the
// applyBar call it is built in. The init methods fill it by position, and as the five colours
// share one type, swapping two members would compile and silently mix up the title and shadow
// colours.
struct KVControlFactory::BarStyle {
    const KVTheme::Pic &bg, &bgDown, &bgDis;
    gfx::Size offset;
    bool reverses;
    const Color &title, &shadow, &titleDown, &shadowDown, &titleDis;
    double insetLeft;
    // Null leaves the button's font as it is.
    const gfx::Font* font;
};

// Filled by position too: the first flag picks the default title colours over the regular ones,
// the second the bold font. The pictures are references, so the same short life applies.
struct KVControlFactory::PageStyle {
    bool def;
    bool bold;
    const KVTheme::Pic &bg, &bgDown, &bgDis;
};

// An empty loader is allowed; picture() then returns null. The width matters to initBtnMain, which
// chooses its insets by it.
KVControlFactory::KVControlFactory(const KVTheme& theme, KVTheme::ImageLoader pictures,
                                   double screenWidth)
    : theme_(theme), pictures_(std::move(pictures)), screenWidth_(screenWidth) {}

// Writes the title to all states, so that one set earlier for a single state cannot show through.
// No title clears them all.
void KVControlFactory::button(Button& b, std::optional<std::string> title) {
    for (unsigned s : ui::kAllControlStates) b.setTitle(title, s);
}

void KVControlFactory::buttonSetTitleColor(Button& b, const Color& color) {
    for (unsigned s : ui::kAllControlStates) b.setTitleColor(color, s);
}

void KVControlFactory::buttonSetAttributedTitle(Button& b,
                                                const std::optional<ui::AttributedString>& title) {
    for (unsigned s : ui::kAllControlStates) b.setAttributedTitle(title, s);
}

void KVControlFactory::buttonSetLineBreakMode(Button& b, gfx::LineBreakMode mode) {
    b.setClipsToBounds(true);
    b.titleLabel().setLineBreakMode(mode);
}

void KVControlFactory::buttonSetNumberOfLines(Button& b, int lines) {
    b.setClipsToBounds(true);
    // Replaces the tail truncation a new button starts with, so that a long title can flow into
    // the extra lines.
    b.titleLabel().setLineBreakMode(gfx::LineBreakMode::WordWrap);
    b.titleLabel().setNumberOfLines(lines);
}

// A null picture leaves that state's background alone, so a button restyled with an incomplete set
// keeps some of its old look; clearBgImForButton removes everything first. The normal picture also
// serves the selected state, which initBtnTbl overrides afterwards.
void KVControlFactory::buttonSetBgIm(Button& b, const KVTheme::Pic& im, const KVTheme::Pic& down,
                                     const KVTheme::Pic& dis) {
    if (im) {
        b.setBackgroundImage(im, ui::StateNormal);
        b.setBackgroundImage(im, ui::StateSelected);
    }
    if (down) b.setBackgroundImage(down, ui::StateHighlighted);
    if (dis) b.setBackgroundImage(dis, ui::StateDisabled);
}

void KVControlFactory::clearBgImForButton(Button& b) {
    for (unsigned s : ui::kAllControlStates) b.setBackgroundImage(nullptr, s);
}

// Unlike buttonSetBgIm, this hands null pictures on to the button instead of skipping them.
void KVControlFactory::buttonSetIm(Button& b, const KVTheme::Pic& im, const KVTheme::Pic& down,
                                   const KVTheme::Pic& dis) {
    b.setImage(im, ui::StateNormal);
    b.setImage(im, ui::StateSelected);
    b.setImage(down, ui::StateHighlighted);
    b.setImage(dis, ui::StateDisabled);
}

// The common base of the titled buttons: transparent, centred and clipped, with the title set for
// the normal state only. Without an action no target is added, and without a font the button keeps
// its own.
std::shared_ptr<Button> KVControlFactory::buttonWithFrame(const gfx::Rect& frame,
                                                          const std::string& title,
                                                          std::optional<gfx::Font> font,
                                                          const void* target,
                                                          ui::Control::Action action) const {
    auto b = std::make_shared<Button>(frame);
    b->setClipsToBounds(true);
    b->setContentVerticalAlignment(ui::VerticalAlignment::Center);
    b->setContentHorizontalAlignment(ui::HorizontalAlignment::Center);
    b->setBackgroundColor(Color::clear());
    if (action) b->addTarget(target, ui::TouchUpInside, std::move(action));
    if (font) b->titleLabel().setFont(*font);
    b->titleLabel().setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    b->setTitle(title, ui::StateNormal);
    return b;
}

// Takes a key of the main bundle's localized strings in place of the title and leaves the rest to
// buttonWithFrame.
std::shared_ptr<Button> KVControlFactory::buttonWithFrameLocalTitle(
    const gfx::Rect& frame, const std::string& key, std::optional<gfx::Font> font,
    const void* target, ui::Control::Action action) const {
    return buttonWithFrame(frame, fnd::Bundle::main().localizedString(key), std::move(font), target,
                           std::move(action));
}

std::shared_ptr<Button> KVControlFactory::tableButtonWithFrame(
    const gfx::Rect& frame, std::optional<std::string> title, std::optional<gfx::Font> font,
    const void* target, ui::Control::Action action, int tag) const {
    auto b = std::make_shared<Button>(frame);
    if (font) b->titleLabel().setFont(*font);
    b->titleLabel().setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    if (title) b->setTitle(*title, ui::StateNormal);
    if (action) b->addTarget(target, ui::TouchUpInside, std::move(action));
    b->setTag(tag);
    // Runs last, adding the table look, with its own alignment and insets, to the finished button.
    initBtnTbl(*b);
    return b;
}

std::shared_ptr<Button> KVControlFactory::buttonBarRegWithTitle(const std::string& title, double x,
                                                                double width, const void* target,
                                                                ui::Control::Action action) const {
    // The button is as tall as its background picture, so the picture is not stretched vertically;
    // when the theme has none, the height is 0.
    const double h = theme_.imBtnBarReg ? theme_.imBtnBarReg->size().height : 0;
    // No font is passed because initBtnBarReg sets the theme's bar font through applyBar.
    auto b = buttonWithFrame({x, 0, width, h}, title, std::nullopt, target, std::move(action));
    initBtnBarReg(*b);
    return b;
}

std::shared_ptr<Button> KVControlFactory::buttonBarDoneWithTitle(const std::string& title, double x,
                                                                 double width, const void* target,
                                                                 ui::Control::Action action) const {
    // Measured from the done picture, not the regular one, as the two may differ in height.
    const double h = theme_.imBtnBarDone ? theme_.imBtnBarDone->size().height : 0;
    auto b = buttonWithFrame({x, 0, width, h}, title, std::nullopt, target, std::move(action));
    initBtnBarDone(*b);
    return b;
}

// The one place where a bar style reaches a button. It covers the normal, highlighted and disabled
// titles; for the selected state it sets only the background, through buttonSetBgIm.
void KVControlFactory::applyBar(Button& b, const BarStyle& s) const {
    buttonSetBgIm(b, s.bg, s.bgDown, s.bgDis);
    b.titleLabel().setShadowOffset(s.offset);
    b.setReversesTitleShadowWhenHighlighted(s.reverses);
    b.setTitleColor(s.title, ui::StateNormal);
    b.setTitleShadowColor(s.shadow, ui::StateNormal);
    b.setTitleColor(s.titleDown, ui::StateHighlighted);
    b.setTitleShadowColor(s.shadowDown, ui::StateHighlighted);
    b.setTitleColor(s.titleDis, ui::StateDisabled);
    b.setTitleShadowColor(kNoShadow, ui::StateDisabled);
    // The right inset is the same for every bar style; only the left one comes from the style.
    b.setContentEdgeInsets({0, s.insetLeft, 0, 5});
    if (s.font) b.titleLabel().setFont(*s.font);
    // A longer language's title ("Bearbeiten", "Lieblingsübungen") shrinks rather than being cut.
    b.titleLabel().setAdjustsFontSizeToFitWidth(true);
    b.titleLabel().setMinimumScaleFactor(kBarTitleLeastScale);
}

// While pressed it borrows the done button's title and shadow colours, and initBtnBarDone borrows
// the regular ones in return, so changing either colour pair in the theme affects both kinds of
// button.
void KVControlFactory::initBtnBarReg(Button& b) const {
    const KVTheme& t = theme_;
    applyBar(b, {t.imBtnBarReg, t.imBtnBarRegDown, t.imBtnBarDis, t.ofstBtnBarRegShadow, true,
                 t.clrBtnBarReg, t.clrBtnBarRegShadow, t.clrBtnBarDone, t.clrBtnBarDoneShadow,
                 t.clrBtnBarRegDis, 5, &t.fntBtnBarReg});
}

// Differs from the regular style in the normal title colour, its shadow and the shadow's offset;
// the pictures and the other states are shared.
void KVControlFactory::initBtnBarRegGreen(Button& b) const {
    const KVTheme& t = theme_;
    applyBar(b, {t.imBtnBarReg, t.imBtnBarRegDown, t.imBtnBarDis, t.ofstBtnBarRegGreenShadow, true,
                 t.clrBtnBarRegGreen, t.clrBtnBarRegGreenShadow, t.clrBtnBarDone,
                 t.clrBtnBarDoneShadow, t.clrBtnBarRegDis, 5, &t.fntBtnBarReg});
}

void KVControlFactory::initBtnBarDone(Button& b) const {
    const KVTheme& t = theme_;
    applyBar(b, {t.imBtnBarDone, t.imBtnBarDoneDown, t.imBtnBarDis, t.ofstBtnBarDoneShadow, true,
                 t.clrBtnBarDone, t.clrBtnBarDoneShadow, t.clrBtnBarReg, t.clrBtnBarRegShadow,
                 t.clrBtnBarDoneDis, 5, &t.fntBtnBarDone});
}

// Keeps the done colours while pressed as well, so only the picture and the reversed shadow show
// the press. The disabled colour and the font are those of the regular style.
void KVControlFactory::initBtnBarRed(Button& b) const {
    const KVTheme& t = theme_;
    applyBar(b, {t.imBtnBarRed, t.imBtnBarRedDown, t.imBtnBarDis, t.ofstBtnBarRegShadow, true,
                 t.clrBtnBarDone, t.clrBtnBarDoneShadow, t.clrBtnBarDone, t.clrBtnBarDoneShadow,
                 t.clrBtnBarRegDis, 5, &t.fntBtnBarReg});
}

// Title and shadow stay the same when pressed and the shadow is not reversed, which leaves the
// background picture to show the press.
void KVControlFactory::initBtnBarName(Button& b) const {
    const KVTheme& t = theme_;
    applyBar(b, {t.imBtnBarName, t.imBtnBarNameDown, t.imBtnBarDis, t.ofstBtnBarNameShadow, false,
                 t.clrBtnBarName, t.clrBtnBarNameShadow, t.clrBtnBarName, t.clrBtnBarNameShadow,
                 t.clrBtnBarNameDis, 5, &t.fntBtnBarName});
}

// Has a disabled picture of its own and a left inset of 10 instead of 5. The null font means the
// caller's font stays.
void KVControlFactory::initBtnBarBack(Button& b) const {
    const KVTheme& t = theme_;
    b.setContentHorizontalAlignment(ui::HorizontalAlignment::Center);
    applyBar(b, {t.imBtnBarBack, t.imBtnBarBackDown, t.imBtnBarBackDis, t.ofstBtnBarRegShadow, true,
                 t.clrBtnBarReg, t.clrBtnBarRegShadow, t.clrBtnBarDone, t.clrBtnBarDoneShadow,
                 t.clrBtnBarRegDis, 10, nullptr});
}

void KVControlFactory::initBtnTbl(Button& b) const {
    const KVTheme& t = theme_;
    buttonSetBgIm(b, t.imBtnTbl, t.imBtnTblDown, t.imBtnTblDis);
    b.titleLabel().setShadowOffset(t.ofstBtnTblShadow);
    b.setReversesTitleShadowWhenHighlighted(false);
    for (unsigned s : {ui::StateNormal, ui::StateHighlighted}) {
        b.setTitleColor(t.clrBtnTbl, s);
        b.setTitleShadowColor(t.clrBtnTblShadow, s);
    }
    // Must follow buttonSetBgIm, which has just put the normal picture on the selected state; in
    // the other order the selection would not be visible in the background.
    b.setBackgroundImage(t.imBtnTblHgl, ui::StateSelected);
    b.setTitleColor(Color::white(), ui::StateSelected);
    b.setTitleShadowColor(Color::clear(), ui::StateSelected);
    b.setTitleColor(t.clrBtnTblDis, ui::StateDisabled);
    b.setTitleShadowColor(kNoShadow, ui::StateDisabled);
    b.setContentHorizontalAlignment(ui::HorizontalAlignment::Center);
    b.setContentEdgeInsets({0, 4, 0, 4});
}

// The title greys are fixed and do not follow the scheme; only the pictures come from the theme.
void KVControlFactory::initBtnEdt(Button& b) const {
    buttonSetBgIm(b, theme_.imBtnEdt, theme_.imBtnEdtDown, theme_.imBtnEdtDis);
    b.setTitleColor(Color::grey(0.3), ui::StateNormal);
    b.setTitleColor(Color::grey(0.3), ui::StateHighlighted);
    b.setTitleColor(Color::grey(0.6), ui::StateDisabled);
}

void KVControlFactory::initBtnInfo(Button& b) const {
    const auto pic = picture(theme_.themedImName("BtnInfo.png"));
    // One picture serves three states, so the button itself does not change picture when pressed
    // or disabled. The title is removed to leave the picture alone.
    for (unsigned state : {ui::StateNormal, ui::StateHighlighted, ui::StateDisabled})
        b.setImage(pic, state);
    b.setTitle(std::nullopt, ui::StateNormal);
}

// Sets no background, so a button that already has one needs clearBgImForButton as well. When
// pressed, the title takes on the header's shadow colour.
void KVControlFactory::initBtnNoFrame(Button& b) const {
    b.setTitleColor(theme_.clrHdrText, ui::StateNormal);
    b.setTitleColor(theme_.clrHdrShadow, ui::StateHighlighted);
    b.setTitleShadowColor(theme_.clrHdrShadow, ui::StateNormal);
    b.titleLabel().setShadowOffset(theme_.ofstHdrShadow);
}

void KVControlFactory::initBtnMainTitle(Button& b) const {
    const KVTheme& t = theme_;
    b.titleLabel().setShadowOffset(t.ofstBtnMainTtlShadow);
    b.setReversesTitleShadowWhenHighlighted(true);
    b.setTitleColor(t.clrBtnMainTtl, ui::StateNormal);
    b.setTitleShadowColor(t.clrBtnMainTtlShadow, ui::StateNormal);
    b.setTitleColor(Color::white(), ui::StateHighlighted);
    // The pressed title is white with the normal title colour as its shadow, so the text keeps its
    // tint.
    b.setTitleShadowColor(t.clrBtnMainTtl, ui::StateHighlighted);
    b.setTitleColor(t.clrBtnMainTtlDis, ui::StateDisabled);
    b.setTitleShadowColor(kNoShadow, ui::StateDisabled);
    // "Trainingspläne" and "Measurements" beside their pictures on the narrowest phone.
    b.titleLabel().setAdjustsFontSizeToFitWidth(true);
    b.titleLabel().setMinimumScaleFactor(kBarTitleLeastScale);
}

// Null comes back without a loader or when the loader gives none, so callers must allow for it.
KVTheme::Pic KVControlFactory::picture(const std::string& name) const {
    return pictures_ ? pictures_(name) : nullptr;
}

void KVControlFactory::initBtnMain(Button& b, const std::string& imageName,
                                   std::int32_t part) const {
    const KVTheme& t = theme_;
    initBtnMainTitle(b);
    // -1 is a whole button, 0 the left and 2 the right piece of a divided one. Part 1 matches none
    // of these tests and keeps the background it has, though it still gets the insets of a piece
    // below.
    if (part == -1) buttonSetBgIm(b, t.imBtnMain, t.imBtnMainDown, t.imBtnMainDis);
    if (part == 0) buttonSetBgIm(b, t.imBtnMainL, t.imBtnMainLDown, t.imBtnMainLDis);
    if (part == 2) buttonSetBgIm(b, t.imBtnMainR, t.imBtnMainRDown, t.imBtnMainRDis);
    if (!imageName.empty()) {
        // A name whose picture cannot be loaded is treated like an empty name: the code falls
        // through to the insets for a button with a title only.
        if (auto im = picture(t.themedImName(imageName + ".png"))) {
            b.setImage(im, ui::StateNormal);
            // At width 320 the insets are 10 left and 10 right with the title moved by 3; at 375
            // they are 10 and -10 with 6; at 414, 15 and -15 with 6. The negative right inset lets
            // the content run past the edge, giving a long title more room.
            const double inset = screenWidth_ < 414 ? 10 : 15;
            // The narrowest phone keeps the title clear of the button's rounded right end.
            b.setContentEdgeInsets({0, inset, 0, screenWidth_ < 375 ? inset : -inset});
            b.setTitleEdgeInsets({0, screenWidth_ < 375 ? 3.0 : 6.0, 0, 0});
            // These two are looked up by the plain name, without the scheme. Where one is missing
            // the normal picture stands in, and since automatic adjusting is switched off below,
            // it then appears unchanged in that state.
            auto down = picture(imageName + "Down.png");
            auto dis = picture(imageName + "Dis.png");
            b.setImage(down ? down : im, ui::StateHighlighted);
            b.setImage(dis ? dis : im, ui::StateDisabled);
            b.setAdjustsImageWhenHighlighted(false);
            b.setAdjustsImageWhenDisabled(false);
            return;
        }
    }
    // Part 0 counts with the whole button here. At width 320 parts -1 and 0 get 10 left and 10
    // right, parts 1 and 2 get 7 and 9; from 414 on, the left inset grows by 5, to 15 and 12.
    const bool piece = part == 1 || part == 2;
    const double wide = screenWidth_ >= 414 ? 5 : 0;
    b.setContentEdgeInsets({0, (piece ? 7.0 : 10.0) + wide, 0, piece ? 9.0 : 10.0});
}

// Title colours are set for the normal and disabled states only, so a press shows through the
// background picture. The size is 14 for every page button, whatever its picture; callers wanting
// another must set the font afterwards.
void KVControlFactory::applyPage(Button& b, const PageStyle& s) const {
    const KVTheme& t = theme_;
    b.setTitleColor(s.def ? t.clrBtnDefTtl : t.clrBtnRegTtl, ui::StateNormal);
    b.setTitleColor(s.def ? t.clrBtnDefTtlDis : t.clrBtnRegTtlDis, ui::StateDisabled);
    b.titleLabel().setFont(s.bold ? gfx::Font::boldSystem(14) : gfx::Font::system(14));
    b.titleLabel().setShadowOffset(s.def ? t.ofstBtnDefTtlShadow : t.ofstBtnRegTtlShadow);
    b.setTitleShadowColor(s.def ? t.clrBtnDefTtlShadow : t.clrBtnRegTtlShadow, ui::StateNormal);
    b.setTitleShadowColor(kNoShadow, ui::StateDisabled);
    buttonSetBgIm(b, s.bg, s.bgDown, s.bgDis);
}

void KVControlFactory::initBtnPg(Button& b) const {
    applyPage(b, {false, false, theme_.imBtnPgReg, theme_.imBtnPgDown, theme_.imBtnPgDis});
}
void KVControlFactory::initBtnPgDef(Button& b) const {
    applyPage(b, {true, false, theme_.imBtnPgDef, theme_.imBtnPgDown, theme_.imBtnPgDis});
}
// Red and grey count as default styles for the title colours. Within a size all the variants share
// the pressed and disabled pictures, so they differ only at rest.
void KVControlFactory::initBtnPgRed(Button& b) const {
    applyPage(b, {true, false, theme_.imBtnPgRed, theme_.imBtnPgDown, theme_.imBtnPgDis});
}
void KVControlFactory::initBtnPgGrey(Button& b) const {
    applyPage(b, {true, false, theme_.imBtnPgGrey, theme_.imBtnPgDown, theme_.imBtnPgDis});
}
// From the small size on, the titles are bold; the four styles above use the plain font.
void KVControlFactory::initBtnPgSml(Button& b) const {
    applyPage(b, {false, true, theme_.imBtnPgSmlReg, theme_.imBtnPgSmlDown, theme_.imBtnPgSmlDis});
}
void KVControlFactory::initBtnPgSmlDef(Button& b) const {
    applyPage(b, {true, true, theme_.imBtnPgSmlDef, theme_.imBtnPgSmlDown, theme_.imBtnPgSmlDis});
}
void KVControlFactory::initBtnPgSmlRed(Button& b) const {
    applyPage(b, {true, true, theme_.imBtnPgSmlRed, theme_.imBtnPgSmlDown, theme_.imBtnPgSmlDis});
}
void KVControlFactory::initBtnPgSmlGrey(Button& b) const {
    applyPage(b, {true, true, theme_.imBtnPgSmlGrey, theme_.imBtnPgSmlDown, theme_.imBtnPgSmlDis});
}
// The large red and grey styles keep the regular title colours; there is no large default.
void KVControlFactory::initBtnPgL(Button& b) const {
    applyPage(b, {false, true, theme_.imBtnPgLReg, theme_.imBtnPgLDown, theme_.imBtnPgLDis});
}
void KVControlFactory::initBtnPgLRed(Button& b) const {
    applyPage(b, {false, true, theme_.imBtnPgLRed, theme_.imBtnPgLDown, theme_.imBtnPgLDis});
}
void KVControlFactory::initBtnPgLGrey(Button& b) const {
    applyPage(b, {false, true, theme_.imBtnPgLGrey, theme_.imBtnPgLDown, theme_.imBtnPgLDis});
}
// At this size the red and grey variants return to the default title colours, unlike the large
// ones.
void KVControlFactory::initBtnPgXL(Button& b) const {
    applyPage(b, {false, true, theme_.imBtnPgXLReg, theme_.imBtnPgXLDown, theme_.imBtnPgXLDis});
}
void KVControlFactory::initBtnPgXLDef(Button& b) const {
    applyPage(b, {true, true, theme_.imBtnPgXLDef, theme_.imBtnPgXLDown, theme_.imBtnPgXLDis});
}
void KVControlFactory::initBtnPgXLRed(Button& b) const {
    applyPage(b, {true, true, theme_.imBtnPgXLRed, theme_.imBtnPgXLDown, theme_.imBtnPgXLDis});
}
void KVControlFactory::initBtnPgXLGrey(Button& b) const {
    applyPage(b, {true, true, theme_.imBtnPgXLGrey, theme_.imBtnPgXLDown, theme_.imBtnPgXLDis});
}

// Makes the button a bare picture by clearing its title in every state. A null button is ignored,
// so callers can pass the result of a failed lookup. Pressing does not change the picture.
void KVControlFactory::plusMinus(Button* b, const std::string& pic,
                                 const std::string& disabled) const {
    if (!b) return;
    button(*b, std::nullopt);
    auto im = picture(pic);
    buttonSetIm(*b, im, im, picture(disabled));
}

// Only this plus follows the scheme; the other three names are fixed. The white variants share the
// disabled pictures of the ordinary ones.
void KVControlFactory::setBtnImgPlus(Button* b) const {
    plusMinus(b, theme_.themedImName("NPicPlus.png"), "NPicPlusDis.png");
}
void KVControlFactory::setBtnImgPlusDef(Button* b) const {
    plusMinus(b, "NPicPlusWhite.png", "NPicPlusDis.png");
}
void KVControlFactory::setBtnImgMinus(Button* b) const {
    plusMinus(b, "NPicMinus.png", "NPicMinusDis.png");
}
void KVControlFactory::setBtnImgMinusDef(Button* b) const {
    plusMinus(b, "NPicMinusWhite.png", "NPicMinusDis.png");
}

void KVControlFactory::initTxtLbl(ui::Label& l) const {
    l.setBackgroundColor(Color::clear());
    l.setTextColor(theme_.clrText);
    // Clears a shadow left by another style, so the same label can be switched from header to
    // plain text.
    l.setShadowColor(Color::clear());
    l.setHighlightedTextColor(Color::black());
}

void KVControlFactory::initHdrLbl(ui::Label& l) const {
    l.setBackgroundColor(Color::clear());
    l.setTextColor(theme_.clrHdrText);
    l.setShadowColor(theme_.clrHdrShadow);
    l.setShadowOffset(theme_.ofstHdrShadow);
    l.setHighlightedTextColor(Color::black());
}

// Only the text colour is the caller's; the shadow comes from the theme's values for coloured
// text.
void KVControlFactory::initClrLbl(ui::Label& l, const Color& color) const {
    l.setBackgroundColor(Color::clear());
    l.setTextColor(color);
    l.setShadowColor(theme_.clrColoredTxtShadow);
    l.setShadowOffset(theme_.ofstColoredTxtShadow);
    l.setHighlightedTextColor(Color::black());
}

// White on black is fixed here, independent of the scheme, with the shadow one point above the
// text.
void KVControlFactory::initToolbarLbl(ui::Label& l) const {
    l.setBackgroundColor(Color::clear());
    l.setTextColor(Color::white());
    l.setShadowColor(Color::black());
    l.setShadowOffset({0, -1});
}

void KVControlFactory::initTblSecHdrLbl(ui::Label& l) const {
    l.setBackgroundColor(Color::clear());
    l.setTextColor(theme_.clrTblSecText);
    l.setShadowColor(theme_.clrTblSecShadow);
    l.setShadowOffset(theme_.ofstTblSecShadow);
}

void KVControlFactory::initTblSecGroupedHdrLbl(ui::Label& l, double fontSize) const {
    l.setBackgroundColor(Color::clear());
    const std::int32_t scheme = theme_.scheme();
    // The dark scheme uses the section colours of initTblSecHdrLbl. The others take the header
    // text colour with a fixed, partly transparent white shadow one point below.
    if (scheme == KVTheme::kDarkScheme) {
        l.setTextColor(theme_.clrTblSecText);
        l.setShadowColor(theme_.clrTblSecShadow);
        l.setShadowOffset(theme_.ofstTblSecShadow);
    } else {
        l.setTextColor(theme_.clrHdrText);
        l.setShadowColor(Color::grey(1, 0.6));
        l.setShadowOffset({0, 1});
    }
    // A size of 0 stands for the usual 15.
    l.setFont(gfx::Font::boldSystem(fontSize == 0 ? 15 : fontSize));
    l.setHighlightedTextColor(Color::black());
}

// Without a colour or font the label keeps its own. Shadows are not touched, so one from an
// earlier style stays, and long text is cut at the tail rather than shrunk as in bar titles.
void KVControlFactory::initNewLbl(ui::Label& l, std::optional<Color> textColor,
                                  std::optional<gfx::Font> font, int tag) {
    if (textColor) l.setTextColor(*textColor);
    l.setBackgroundColor(Color::clear());
    l.setOpaque(true);
    if (font) l.setFont(*font);
    l.setTag(tag);
    l.setTextAlignment(gfx::TextAlignment::Left);
    l.setAdjustsFontSizeToFitWidth(false);
    l.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    l.setHighlightedTextColor(Color::black());
}

// The field takes text exactly as typed, without correction or capitals, and keeps its content
// when editing begins. The delegate is a plain pointer that conveys no ownership.
void KVControlFactory::initNewEdt(ui::TextField& field, std::optional<gfx::Font> font,
                                  ui::KeyboardType kbdType, ui::TextFieldDelegate* delegate) {
    field.setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    if (font) field.setFont(*font);
    field.setTextAlignment(gfx::TextAlignment::Left);
    field.setContentVerticalAlignment(ui::VerticalAlignment::Center);
    field.setAdjustsFontSizeToFitWidth(false);
    field.setKeyboardType(kbdType);
    field.setAutocorrects(false);
    field.setAutocapitalizes(false);
    field.setClearsOnBeginEditing(false);
    field.setDelegate(delegate);
}
