/*
 * Builds the look of one colour scheme in two passes when a theme is constructed: first the
 * colours, shadow offsets and fonts, then the pictures. Both passes reduce the scheme number to
 * one of four columns and pick each value from it. Pictures come through the caller's loader,
 * under names that either carry the scheme's prefix or are shared between schemes. The remaining
 * methods choose among the finished values by row, by exercise or by scheme.
 */
#include "Classes/ui/KVTheme.h"

#include <array>

#include "Platform/graphics/Image.h"

using gfx::Color;
using gfx::Size;

namespace {

// Light schemes 0 to 2 take their own column; any other scheme the dark one.
int column(std::int32_t scheme) {
    // The result indexes a four-element array, so it must stay within 0 to 3: schemes -1 and 7
    // both give 3.
    return scheme >= 0 && scheme <= 2 ? scheme : 3;
}

}  // namespace

KVTheme::KVTheme(std::int32_t scheme, const ImageLoader& loader, gfx::Color disBlack)
    : clrBtnDisBlack(disBlack), scheme_(scheme) {
    // Both passes read scheme_, and the first also reads clrBtnDisBlack, so the initialiser list
    // has to set them before this body runs.
    buildColours();
    loadPictures(loader);
}

std::string KVTheme::themedImName(std::int32_t scheme, const std::string& name) {
    // Scheme numbers start at 0 but file prefixes at 1: scheme 0 with "BtnEdt.png" gives
    // "g1_BtnEdt.png".
    return "g" + std::to_string(scheme + 1) + "_" + name;
}

std::string KVTheme::scaledImName(double scale, const std::string& name) {
    // Only a scale of exactly 2 changes the name; 1 and 3 both return it as it is.
    if (scale != 2.0) return name;
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return name + "@2x.";
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

const gfx::Color& KVTheme::rowBgndColor(int row) const {
    // The dark scheme's clrTblBgnd is clear, so its rows take their shade from the stripe instead.
    return isDark() ? stripeColor(row) : clrTblBgnd;
}

const gfx::Color& KVTheme::stripeColor(int row) const {
    // Testing against 0 rather than 1 keeps negative odd rows odd, since -3 % 2 is -1.
    return row % 2 != 0 ? clrRowLight : clrRowDark;
}

std::int32_t KVTheme::tblHdrTypeForScheme(std::int32_t scheme) {
    // Unlike column(), this doesn't fold unknown schemes into the dark one: 3 gives 7, while 4 or
    // -1 gives 2.
    switch (scheme) {
        case 0:
            return 3;
        case 1:
            return 4;
        case 2:
            return 5;
        case 3:
            return 7;
        default:
            return 2;
    }
}

const gfx::Color& KVTheme::exerciseNameColor(std::int32_t type, std::int64_t exId) const {
    // Type 2 has its own pair of colours and every other type shares the second pair. Id 0 counts
    // as non-negative, so the custom colours begin at -1.
    if (type == 2) return exId >= 0 ? clrWgtSys : clrWgtCust;
    return exId >= 0 ? clrCarSys : clrCarCust;
}

void KVTheme::buildColours() {
    const int c = column(scheme_);
    // Takes one colour per column, light schemes first and the dark one last. The colour is
    // returned by value because the array is a temporary that is gone after the return.
    auto pick = [c](const Color& s0, const Color& s1, const Color& s2, const Color& s3) {
        return std::array<Color, 4>{s0, s1, s2, s3}[c];
    };
    auto same = [&pick](const Color& light, const Color& dark) {
        return pick(light, light, light, dark);
    };
    // The offsets are vertical only: offset(1, -1) gives {0, 1} in a light scheme and {0, -1} in
    // the dark one.
    auto offset = [c](double lightDy, double darkDy) { return Size{0, c == 3 ? darkDy : lightDy}; };
    const Color white50 = Color::grey(1, 0.5);
    const Color black20 = Color::grey(0, 0.2);

    // Texts on the window's background and on the light schemes' half-white rows hold 4.5:1
    // there (the light backgrounds keep a luminance of 0.32 at their darkest, the rows about
    // 0.6): the headers' inks are deep, the light schemes' grey, red and green darker than
    // pure ones (a grey holds 4.5:1 on a luminance of 0.32 up to a grey of 0.19).
    clrHdrText = pick(Color::rgb255(70, 28, 7), Color::rgb255(38, 38, 72), Color::rgb255(62, 34, 0),
                      Color::grey(0.9));
    clrHdrShadow = same(white50, Color::rgb255(32, 32, 32));
    ofstHdrShadow = offset(1, -1);
    clrColoredTxtShadow = same(Color::grey(1, 0.2), Color::grey(0, 0.2));
    ofstColoredTxtShadow = offset(1, -1);
    clrText = same(Color::black(), Color::grey(0.9));
    clrLightGreyText = Color::grey(0.55);
    clrGreyText = same(Color::grey(0.19), Color::grey(0.75));
    clrBlueText = same(Color::rgb255(0, 0, 200), Color::rgb255(164, 194, 240));
    clrGreenText = same(Color::rgb255(0, 90, 0), Color::rgb255(164, 240, 194));
    clrRedText = same(Color::rgb255(160, 0, 0), Color::rgb255(255, 120, 80));
    clrBlueOnWhite = Color::rgb255(0, 0, 200);
    clrRedOnWhite = Color::rgb255(160, 0, 0);
    // The dark scheme's main buttons are light grey, as its home icons' dark ink expects.
    clrBtnMainTtl = pick(Color::rgb255(89, 36, 10), Color::rgb255(56, 84, 128),
                         Color::rgb255(124, 69, 0), Color::grey(0.1));
    clrBtnMainTtlShadow = white50;
    ofstBtnMainTtlShadow = offset(1, 1);
    clrBtnRegTtl = same(Color::white(), Color::grey(0.9));
    clrBtnRegTtlShadow = same(black20, Color::grey(0, 0.3));
    ofstBtnRegTtlShadow = offset(-1, -1);
    clrBtnDefTtl = Color::white();
    clrBtnDefTtlShadow = same(black20, Color::grey(0, 0.3));
    ofstBtnDefTtlShadow = offset(-1, -1);
    clrSegmentTint = pick(Color::rgb255(103, 47, 20), Color::rgb255(50, 65, 114),
                          Color::rgb255(120, 72, 12), Color::grey(0.9));
    clrSegmentTintForGrp = pick(Color::rgb255(115, 54, 23), Color::rgb255(56, 84, 128),
                                Color::rgb255(135, 81, 14), Color::grey(0.9));
    clrSegmentTintForNavBar = Color::grey(0.9);
    clrSegmentTintForTblHdr = same(Color::white(), Color::grey(0.9));
    clrSegmentUnder = same(Color::grey(0, 0.5), Color::grey(1, 0.5));
    clrRowDark = same(Color::clear(), Color::grey(0, 0.4));
    // Odd and even rows share one colour, so stripeColor() returns equal shades whichever row it
    // is given.
    clrRowLight = clrRowDark;
    clrTblBgnd = same(white50, Color::clear());
    clrTblSeparator = same(black20, Color::grey(0.3));
    // Copies clrHdrText, as clrStripText does below, so the header colour must be assigned before
    // either of them.
    clrTblSecText = pick(clrHdrText, clrHdrText, clrHdrText, Color::rgb255(250, 215, 132));
    clrTblSecShadow = same(white50, Color::grey(0, 0.5));
    ofstTblSecShadow = offset(1, -1);
    clrStripText = same(clrHdrText, Color::white());
    clrStripShadow = same(white50, Color::grey(0.25));
    clrBtnBarReg = pick(Color::rgb255(89, 36, 10), Color::rgb255(55, 55, 105),
                        Color::rgb255(124, 69, 0), Color::black());
    clrBtnBarRegShadow = white50;
    ofstBtnBarRegShadow = offset(1, 1);
    clrBtnBarRegGreen = Color::rgb255(0, 64, 0);
    clrBtnBarRegGreenShadow = white50;
    ofstBtnBarRegGreenShadow = offset(1, 1);
    clrBtnBarDone = Color::white();
    clrBtnBarDoneShadow = same(black20, Color::grey(0.1, 0.4));
    ofstBtnBarDoneShadow = offset(-1, -1);
    clrBtnBarName = Color::white();
    clrBtnBarNameShadow = Color::black();
    ofstBtnBarNameShadow = offset(-1, -1);
    // Dark titles on the table buttons' pale faces, in the dark scheme too.
    clrBtnTbl = Color::grey(0.25);
    clrBtnTblShadow = Color::grey(1, 0.7);
    ofstBtnTblShadow = offset(1, -1);
    clrWgtSys = same(Color::black(), Color::grey(0.9));
    clrWgtCust = same(Color::rgb255(74, 83, 91), Color::rgb255(200, 200, 200));
    clrCarSys = same(Color::rgb255(25, 64, 138), Color::rgb255(164, 194, 240));
    clrCarCust = same(Color::rgb255(0, 146, 241), Color::rgb255(164, 194, 240));

    clrEdtChanged = Color::rgb255(255, 255, 204);
    clrEdtNotChanged = Color::white();
    clrEdtError = Color::rgb255(255, 204, 204);
    // Every disabled title takes the colour passed to the constructor. These are copies, so
    // changing clrBtnDisBlack later leaves them as they were.
    clrBtnMainTtlDis = clrBtnRegTtlDis = clrBtnDefTtlDis = clrBtnBarRegDis = clrBtnBarDoneDis =
        clrBtnBarNameDis = clrBtnTblDis = clrBtnDisBlack;
    clrNavBar.reset();
    fntBtnBarReg = fntBtnBarDone = fntBtnBarName = gfx::Font::boldSystem(13);
    fntBtnBarTimer = gfx::Font::boldSystem(22);
}

void KVTheme::loadPictures(const ImageLoader& loader) {
    const bool dark = column(scheme_) == 3;
    auto load = [&loader](const std::string& name, int left, int top) -> Pic {
        // An empty loader is tested first, since calling an empty std::function throws. Without a
        // loader or a picture the result is null, so any picture member may be null and users of
        // the theme have to allow for it.
        auto image = loader ? loader(name) : nullptr;
        return image ? image->stretchable(left, top) : nullptr;
    };
    auto themed = [&](const std::string& name, int left, int top) {
        return load(themedImName(name), left, top);
    };
    // For pictures the three light schemes share: "BtnMain.png" loads under that plain name in
    // schemes 0 to 2 and as "g4_BtnMain.png" in scheme 3.
    auto darkOnly = [&](const std::string& name, int left, int top) {
        return dark ? themed(name, left, top) : load(name, left, top);
    };

    imBtnMain = darkOnly("BtnMain.png", 15, 0);
    imBtnMainDis = darkOnly("BtnMainDis.png", 15, 0);
    imBtnMainL = darkOnly("BtnMainL.png", 15, 0);
    imBtnMainLDis = darkOnly("BtnMainLDis.png", 15, 0);
    imBtnMainR = darkOnly("BtnMainR.png", 15, 0);
    imBtnMainRDis = darkOnly("BtnMainRDis.png", 15, 0);
    // The pressed faces differ in each scheme, so unlike the normal and disabled ones they always
    // carry the prefix, as in "g2_BtnMainDown.png" for scheme 1.
    imBtnMainDown = themed("BtnMainDown.png", 15, 0);
    imBtnMainLDown = themed("BtnMainLDown.png", 15, 0);
    imBtnMainRDown = themed("BtnMainRDown.png", 15, 0);
    imBtnBarReg = themed("BtnBarReg.png", 10, 0);
    imBtnBarRegDown = themed("BtnBarRegDown.png", 10, 0);
    imBtnBarDone = themed("BtnBarDef.png", 10, 0);
    imBtnBarDoneDown = themed("BtnBarDefDown.png", 10, 0);
    imBtnBarRed = load("BtnBarRed.png", 10, 0);
    imBtnBarRedDown = load("BtnBarRedDown.png", 10, 0);
    imBtnBarName = load("BtnBarName.png", 10, 0);
    imBtnBarNameDown = load("BtnBarNameDown.png", 10, 0);
    imBtnBarDis = load("BtnBarDis.png", 10, 0);
    imBtnBarBack = themed("BtnBarBack.png", 20, 0);
    imBtnBarBackDown = themed("BtnBarBackDown.png", 20, 0);
    imBtnBarBackDis = themed("BtnBarBackDis.png", 20, 0);
    imBtnEdt = load("BtnEdt.png", 10, 10);
    // The three states of the edit button point to one shared picture, which is loaded once.
    imBtnEdtDown = imBtnEdt;
    imBtnEdtDis = imBtnEdt;
    imBtnTbl = themed("BtnSgm.png", 10, 10);
    imBtnTblDis = imBtnTbl;
    imBtnTblDown = themed("BtnSgmFwhite.png", 10, 10);
    // Shares the pressed table button's picture, so it has to follow that assignment.
    imBtnExPic = imBtnTblDown;
    imBtnTblHgl = load("BtnSgmSwhite.png", 10, 10);
    imBtnTblRed = themed("BtnTblRed.png", 10, 0);
    imBtnTblRedDown = themed("BtnTblRedDown.png", 10, 0);
    imGrpBoxWhite = load("GrpWhite.png", 16, 16);
    imGrpBoxSemiWhite = load("GrpSemiWhite.png", 16, 16);
    imGrpTips = load("GrpTipsBW.png", 16, 16);
    imGrpBoxSemiGray = load("GrpSemiGray.png", 13, 13);
    // The prefixes here are fixed, not taken from the scheme, so every scheme gets the same two
    // pictures.
    imBtnSgmGrey = load("g4_BtnSgm.png", 10, 10);
    imBtnSgmGreyDown = load("g2_BtnSgm.png", 10, 10);
    imFileNumNav = load("FileNumNav.png", 15, 8);

    struct PageSet {
        const char* size;
        Pic *def, *dis, *down, *reg, *grey, *red;
    };
    // Each row pairs a size infix with the addresses of the six members it fills. The order must
    // match the fields of PageSet, because a swapped pair would still compile and put a picture in
    // the wrong member.
    const PageSet sets[] = {
        {"", &imBtnPgDef, &imBtnPgDis, &imBtnPgDown, &imBtnPgReg, &imBtnPgGrey, &imBtnPgRed},
        {"Sml", &imBtnPgSmlDef, &imBtnPgSmlDis, &imBtnPgSmlDown, &imBtnPgSmlReg, &imBtnPgSmlGrey,
         &imBtnPgSmlRed},
        {"L", &imBtnPgLDef, &imBtnPgLDis, &imBtnPgLDown, &imBtnPgLReg, &imBtnPgLGrey, &imBtnPgLRed},
        {"XL", &imBtnPgXLDef, &imBtnPgXLDis, &imBtnPgXLDown, &imBtnPgXLReg, &imBtnPgXLGrey,
         &imBtnPgXLRed},
    };
    for (const auto& set : sets) {
        // The empty infix gives "BtnPg". For "Sml" in scheme 1 the default picture is
        // "g2_BtnPgSmlDef.png", the grey one "g4_BtnPgSmlReg.png" and the red one
        // "BtnPgSmlRed.png".
        const std::string base = std::string("BtnPg") + set.size;
        *set.def = themed(base + "Def.png", 10, 0);
        *set.dis = themed(base + "Dis.png", 10, 0);
        *set.down = themed(base + "Down.png", 10, 0);
        *set.reg = themed(base + "Reg.png", 10, 0);
        *set.grey = load("g4_" + base + "Reg.png", 10, 0);
        *set.red = load(base + "Red.png", 10, 0);
    }
}
