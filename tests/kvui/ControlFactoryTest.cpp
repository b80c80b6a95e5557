/*
 * Applies the control factory's styles to bare buttons, labels and fields and compares the result
 * with the theme's own pictures, colours and fonts. The bar and page styles are driven from tables
 * that pair a pointer to a factory method with what it must set, so a new style needs only a new
 * row. The remaining tests cover the static setters, the home buttons' insets by screen width, and
 * the makers that return finished buttons with an action attached.
 */
#include <gtest/gtest.h>

#include <set>

#include "Classes/ui/KVControlFactory.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"

using gfx::Color;

namespace {

// Each named picture is a distinct 20 x 30 bitmap; names in `absent` have none.
KVTheme::ImageLoader loader(std::set<std::string> absent = {}) {
    // Each call makes a new bitmap, even for a name asked for before, so pictures here are
    // compared with the pointers the theme already holds and not by loading the name again. The
    // set is captured by value because the loader outlives the argument.
    return [absent](const std::string& name) -> std::shared_ptr<gfx::Image> {
        if (absent.count(name)) return nullptr;
        return gfx::Image::blank(20, 30);
    };
}

// The absent names are withheld only from the factory's loader; the theme's own loader finds
// everything.
struct Fixture {
    explicit Fixture(int scheme = 0, double width = 320, std::set<std::string> absent = {})
        : theme(scheme, loader()), factory(theme, loader(std::move(absent)), width) {}
    // Declared before the factory, which is built from it and so needs it complete.
    KVTheme theme;
    KVControlFactory factory;
};

}  // namespace

TEST(KVControlFactory, BarStylesSetEveryState) {
    Fixture f(1);
    const KVTheme& t = f.theme;
    struct Case {
        const char* name;
        void (KVControlFactory::*style)(ui::Button&) const;
        KVTheme::Pic bg, down, dis;
        Color title, titleDown, titleDis;
        double left;
        bool reverses;
    };
    // Regular and done buttons trade title colours while pressed: each takes the other's normal
    // colour. The back style differs from the regular one in its pictures and in a left inset of
    // 10 instead of 5, and the name style is the one that leaves the title shadow as it is when
    // pressed.
    const Case cases[] = {
        {"reg", &KVControlFactory::initBtnBarReg, t.imBtnBarReg, t.imBtnBarRegDown, t.imBtnBarDis,
         t.clrBtnBarReg, t.clrBtnBarDone, t.clrBtnBarRegDis, 5, true},
        {"done", &KVControlFactory::initBtnBarDone, t.imBtnBarDone, t.imBtnBarDoneDown,
         t.imBtnBarDis, t.clrBtnBarDone, t.clrBtnBarReg, t.clrBtnBarDoneDis, 5, true},
        {"red", &KVControlFactory::initBtnBarRed, t.imBtnBarRed, t.imBtnBarRedDown, t.imBtnBarDis,
         t.clrBtnBarDone, t.clrBtnBarDone, t.clrBtnBarRegDis, 5, true},
        {"name", &KVControlFactory::initBtnBarName, t.imBtnBarName, t.imBtnBarNameDown,
         t.imBtnBarDis, t.clrBtnBarName, t.clrBtnBarName, t.clrBtnBarNameDis, 5, false},
        {"back", &KVControlFactory::initBtnBarBack, t.imBtnBarBack, t.imBtnBarBackDown,
         t.imBtnBarBackDis, t.clrBtnBarReg, t.clrBtnBarDone, t.clrBtnBarRegDis, 10, true},
    };
    for (const auto& c : cases) {
        ui::Button b;
        (f.factory.*c.style)(b);
        EXPECT_EQ(b.backgroundImage(ui::StateNormal), c.bg) << c.name;
        // Selected shares the normal picture, so selecting a bar button doesn't change its
        // background.
        EXPECT_EQ(b.backgroundImage(ui::StateSelected), c.bg) << c.name;
        EXPECT_EQ(b.backgroundImage(ui::StateHighlighted), c.down) << c.name;
        EXPECT_EQ(b.backgroundImage(ui::StateDisabled), c.dis) << c.name;
        EXPECT_EQ(b.titleColor(ui::StateNormal), c.title) << c.name;
        EXPECT_EQ(b.titleColor(ui::StateHighlighted), c.titleDown) << c.name;
        EXPECT_EQ(b.titleColor(ui::StateDisabled), c.titleDis) << c.name;
        // White with zero alpha: a disabled title shows no shadow.
        EXPECT_EQ(b.titleShadowColor(ui::StateDisabled), Color::grey(1, 0)) << c.name;
        EXPECT_EQ(b.contentEdgeInsets(), (gfx::EdgeInsets{0, c.left, 0, 5})) << c.name;
        EXPECT_EQ(b.reversesTitleShadowWhenHighlighted(), c.reverses) << c.name;
    }
}

TEST(KVControlFactory, PageStylesPickColoursFontAndPictures) {
    Fixture f(2);
    const KVTheme& t = f.theme;
    struct Case {
        const char* name;
        void (KVControlFactory::*style)(ui::Button&) const;
        bool def, bold;
        KVTheme::Pic bg, down;
    };
    // Default colours and bold type are independent of each other: pgDef has the first without the
    // second, pgLRed the second without the first. Every row checks both, so mixing them up in one
    // style shows.
    const Case cases[] = {
        {"pg", &KVControlFactory::initBtnPg, false, false, t.imBtnPgReg, t.imBtnPgDown},
        {"pgDef", &KVControlFactory::initBtnPgDef, true, false, t.imBtnPgDef, t.imBtnPgDown},
        {"pgSmlGrey", &KVControlFactory::initBtnPgSmlGrey, true, true, t.imBtnPgSmlGrey,
         t.imBtnPgSmlDown},
        {"pgLRed", &KVControlFactory::initBtnPgLRed, false, true, t.imBtnPgLRed, t.imBtnPgLDown},
        {"pgXLDef", &KVControlFactory::initBtnPgXLDef, true, true, t.imBtnPgXLDef, t.imBtnPgXLDown},
    };
    for (const auto& c : cases) {
        ui::Button b;
        (f.factory.*c.style)(b);
        EXPECT_EQ(b.titleColor(ui::StateNormal), c.def ? t.clrBtnDefTtl : t.clrBtnRegTtl) << c.name;
        EXPECT_EQ(b.titleShadowColor(ui::StateNormal),
                  c.def ? t.clrBtnDefTtlShadow : t.clrBtnRegTtlShadow)
            << c.name;
        EXPECT_EQ(b.titleLabel().font().bold, c.bold) << c.name;
        EXPECT_EQ(b.backgroundImage(ui::StateNormal), c.bg) << c.name;
        EXPECT_EQ(b.backgroundImage(ui::StateHighlighted), c.down) << c.name;
    }
}

TEST(KVControlFactory, StateSettersLeaveOrClearMissingPictures) {
    auto a = gfx::Image::blank(1, 1);
    auto old = gfx::Image::blank(1, 1);
    ui::Button b;
    // Both highlighted slots are filled first, so that a setter which leaves a missing picture
    // alone can be told from one which clears it.
    b.setBackgroundImage(old, ui::StateHighlighted);
    b.setImage(old, ui::StateHighlighted);
    // A null highlighted background leaves the old one in place, and the selected state takes the
    // normal picture. buttonSetIm below treats null the other way and removes what was there.
    KVControlFactory::buttonSetBgIm(b, a, nullptr, nullptr);
    EXPECT_EQ(b.backgroundImage(ui::StateSelected), a);
    EXPECT_EQ(b.backgroundImage(ui::StateHighlighted), old);
    KVControlFactory::buttonSetIm(b, a, nullptr, nullptr);
    EXPECT_EQ(b.image(ui::StateHighlighted), a);  // cleared: falls back to the normal picture
    EXPECT_NE(b.image(ui::StateHighlighted), old);
}

TEST(KVControlFactory, TableButtonKeepsItsOwnSelectedLook) {
    Fixture f;
    ui::Button b;
    f.factory.initBtnTbl(b);
    // Unlike the bar styles, which reuse the normal picture for the selected state, a table button
    // has a separate highlight picture, with a white title and a clear shadow.
    EXPECT_EQ(b.backgroundImage(ui::StateSelected), f.theme.imBtnTblHgl);
    EXPECT_EQ(b.titleColor(ui::StateSelected), Color::white());
    EXPECT_EQ(b.titleShadowColor(ui::StateSelected), Color::clear());
    EXPECT_EQ(b.contentEdgeInsets(), (gfx::EdgeInsets{0, 4, 0, 4}));
}

TEST(KVControlFactory, HomeButtonInsetsAndPictures) {
    struct Case {
        double width;
        int part;
        const char* image;
        gfx::EdgeInsets insets;
    };
    // Insets are top, left, bottom, right. A width of 414 adds 5 to the left inset: 7 becomes 12
    // for part 1, and 10 becomes 15 beside a picture. From 375 up, a button with a picture takes
    // the left inset negated as its right one, which lets the title run on past the usual edge.
    const Case cases[] = {
        {320, 1, "", {0, 7, 0, 9}},
        {414, 1, "", {0, 12, 0, 9}},
        {320, -1, "", {0, 10, 0, 10}},
        // The narrowest phone keeps a title beside a picture clear of the rounded right end.
        {320, -1, "HPicLog", {0, 10, 0, 10}},
        {375, -1, "HPicLog", {0, 10, 0, -10}},
        {414, 0, "HPicLog", {0, 15, 0, -15}},
    };
    for (const auto& c : cases) {
        // The pressed picture is withheld, so the factory has to cope without it. The button must
        // then show its normal picture when pressed, while the disabled state still gets one of
        // its own.
        Fixture f(0, c.width, {"HPicLogDown.png"});
        ui::Button b;
        f.factory.initBtnMain(b, c.image, c.part);
        EXPECT_EQ(b.contentEdgeInsets(), c.insets) << c.width << " " << c.part << c.image;
        if (*c.image) {
            EXPECT_EQ(b.image(ui::StateHighlighted), b.image(ui::StateNormal));
            EXPECT_NE(b.image(ui::StateDisabled), b.image(ui::StateNormal));
            // Otherwise the button would alter the normal picture by itself while pressed.
            EXPECT_FALSE(b.adjustsImageWhenHighlighted());
        }
    }
    Fixture f;
    ui::Button whole, piece;
    f.factory.initBtnMain(whole, "", -1);
    f.factory.initBtnMain(piece, "", 1);
    // Only the whole button, part -1, carries the main background here; the piece is left without
    // one.
    EXPECT_EQ(whole.backgroundImage(ui::StateNormal), f.theme.imBtnMain);
    EXPECT_EQ(piece.backgroundImage(ui::StateNormal), nullptr);
}

TEST(KVControlFactory, MakersAndLabels) {
    Fixture f(3);
    int taps = 0;
    auto b =
        f.factory.buttonBarRegWithTitle("Edit", 5, 60, &taps, [&taps](ui::Control&) { ++taps; });
    // The caller chooses just the x of 5 and the width of 60; the y of 0 and the height of 30 come
    // from the factory.
    EXPECT_EQ(b->frame(), (gfx::Rect{5, 0, 60, 30}));
    EXPECT_EQ(b->titleColor(ui::StateNormal), f.theme.clrBtnBarReg);
    b->sendActions(ui::TouchUpInside);
    EXPECT_EQ(taps, 1);
    // Has no expectation: it passes by returning, since a null argument has to be accepted.
    f.factory.setBtnImgPlus(nullptr);

    ui::Label grouped;
    // A size of 0 selects the default of 15, while the 12 passed below is used as given.
    f.factory.initTblSecGroupedHdrLbl(grouped, 0);
    EXPECT_EQ(grouped.font(), gfx::Font::boldSystem(15));
    EXPECT_EQ(grouped.textColor(), f.theme.clrTblSecText);
    Fixture light(1);
    // The same label is styled a second time, so font and colour must both be overwritten. The
    // colour source differs by scheme: scheme 3 uses the table section text and scheme 1 the
    // header text.
    light.factory.initTblSecGroupedHdrLbl(grouped, 12);
    EXPECT_EQ(grouped.textColor(), light.theme.clrHdrText);
    EXPECT_EQ(grouped.font(), gfx::Font::boldSystem(12));
}

TEST(KVControlFactory, TableButtonMakerAttachesActionOnlyWhenGiven) {
    Fixture f;
    int taps = 0;
    auto with = f.factory.tableButtonWithFrame(
        {0, 0, 80, 30}, "Add", std::nullopt, &taps, [&taps](ui::Control&) { ++taps; }, 7);
    // With neither target nor action, a tap on this button must do nothing, so the count stays at
    // 1 after both are sent. The missing title stays unset and doesn't become a string.
    auto without = f.factory.tableButtonWithFrame({0, 0, 80, 30}, std::nullopt, std::nullopt,
                                                  nullptr, nullptr, 8);
    with->sendActions(ui::TouchUpInside);
    without->sendActions(ui::TouchUpInside);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(with->tag(), 7);
    EXPECT_EQ(with->title(ui::StateNormal), "Add");
    EXPECT_EQ(without->title(ui::StateNormal), std::nullopt);
    EXPECT_EQ(without->backgroundImage(ui::StateSelected), f.theme.imBtnTblHgl);
}

TEST(KVControlFactory, WrappingTitlesClipTheButton) {
    ui::Button b;
    // Asking for two lines also switches to word wrapping and turns clipping on, so text that
    // needs more room than the button has isn't drawn outside it. Setting a line break mode clips
    // as well.
    KVControlFactory::buttonSetNumberOfLines(b, 2);
    EXPECT_TRUE(b.clipsToBounds());
    EXPECT_EQ(b.titleLabel().numberOfLines(), 2);
    EXPECT_EQ(b.titleLabel().lineBreakMode(), gfx::LineBreakMode::WordWrap);
    ui::Button c;
    KVControlFactory::buttonSetLineBreakMode(c, gfx::LineBreakMode::TruncateMiddle);
    EXPECT_TRUE(c.clipsToBounds());
    EXPECT_EQ(c.titleLabel().lineBreakMode(), gfx::LineBreakMode::TruncateMiddle);
}

TEST(KVControlFactory, NumberFieldStyleTypesPlainDigits) {
    ui::TextField field;
    // The font and keyboard are taken from the caller; the rest is fixed by the style. Correction
    // and capitals are off, the number already there survives the start of editing, and long
    // numbers are not shrunk to fit.
    KVControlFactory::initNewEdt(field, gfx::Font::system(17), ui::KeyboardType::DecimalPad,
                                 nullptr);
    EXPECT_EQ(field.borderStyle(), ui::TextField::BorderStyle::RoundedRect);
    EXPECT_EQ(field.font(), gfx::Font::system(17));
    EXPECT_EQ(field.keyboardType(), ui::KeyboardType::DecimalPad);
    EXPECT_FALSE(field.autocorrects());
    EXPECT_FALSE(field.autocapitalizes());
    EXPECT_FALSE(field.clearsOnBeginEditing());
    EXPECT_FALSE(field.adjustsFontSizeToFitWidth());
}
