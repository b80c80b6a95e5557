#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Size.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

// The colours, shadow offsets, fonts and stretchable pictures of one colour scheme (0, 1 and 2
// light with different accents; every other value the dark scheme 3), and the styling of
// controls from them. The application object owns one and rebuilds it when the scheme changes.
class KVTheme {
  public:
    // Picture file name -> picture; nullptr when there is none.
    using ImageLoader = std::function<std::shared_ptr<gfx::Image>(const std::string& name)>;

    // `disBlack` is the shared disabled-title colour the application makes once.
    KVTheme(std::int32_t scheme, const ImageLoader& loader,
            gfx::Color disBlack = gfx::Color::grey(0, 0.33));

    // The dark scheme's number.
    static constexpr std::int32_t kDarkScheme = 3;

    std::int32_t scheme() const { return scheme_; }
    bool isDark() const { return scheme_ == kDarkScheme; }
    // A caption drawn straight on a screen's background in the colour given for the dark
    // scheme: the light schemes' textures are as dark as the grey and blue texts, so there it
    // is drawn in the text's colour.
    const gfx::Color& clrOnBgnd(const gfx::Color& inDark) const {
        return isDark() ? inDark : clrText;
    }

    // "g<scheme + 1>_<name>".
    static std::string themedImName(std::int32_t scheme, const std::string& name);
    std::string themedImName(const std::string& name) const { return themedImName(scheme_, name); }
    // "<base>@2x.<ext>" at a scale of exactly 2, else the name unchanged.
    static std::string scaledImName(double scale, const std::string& name);
    // The header style for a scheme: 3, 4, 5, 7 for schemes 0 to 3, else 2.
    static std::int32_t tblHdrTypeForScheme(std::int32_t scheme);
    // The background of a table row: the table's colour; in the dark scheme its stripe.
    const gfx::Color& rowBgndColor(int row) const;
    // The dark scheme's stripes: the light row colour on odd rows, the dark one on even rows.
    const gfx::Color& stripeColor(int row) const;
    // The colour of an exercise name by its type and id (custom exercises have negative ids).
    const gfx::Color& exerciseNameColor(std::int32_t type, std::int64_t exId) const;

    // Colours and offsets that follow the scheme.
    gfx::Color clrHdrText, clrHdrShadow;
    gfx::Size ofstHdrShadow;
    gfx::Color clrColoredTxtShadow;
    gfx::Size ofstColoredTxtShadow;
    gfx::Color clrText, clrLightGreyText, clrGreyText, clrBlueText, clrGreenText, clrRedText;
    // Inks on white (a field, a balloon, a white row), alike in every scheme: the dark scheme's
    // light blue and red are for its dark backgrounds.
    gfx::Color clrBlueOnWhite, clrRedOnWhite;
    gfx::Color clrBtnMainTtl, clrBtnMainTtlShadow;
    gfx::Size ofstBtnMainTtlShadow;
    gfx::Color clrBtnRegTtl, clrBtnRegTtlShadow;
    gfx::Size ofstBtnRegTtlShadow;
    gfx::Color clrBtnDefTtl, clrBtnDefTtlShadow;
    gfx::Size ofstBtnDefTtlShadow;
    gfx::Color clrSegmentTint, clrSegmentTintForGrp, clrSegmentTintForNavBar,
        clrSegmentTintForTblHdr, clrSegmentUnder;
    gfx::Color clrRowDark, clrRowLight, clrTblBgnd, clrTblSeparator;
    gfx::Color clrTblSecText, clrTblSecShadow;
    // A caption on a header strip (TblGrpHdrView): the light schemes' strips are pale, the dark
    // scheme's black; its shadow lies one point below.
    gfx::Color clrStripText, clrStripShadow;
    gfx::Size ofstTblSecShadow;
    gfx::Color clrBtnBarReg, clrBtnBarRegShadow;
    gfx::Size ofstBtnBarRegShadow;
    gfx::Color clrBtnBarRegGreen, clrBtnBarRegGreenShadow;
    gfx::Size ofstBtnBarRegGreenShadow;
    gfx::Color clrBtnBarDone, clrBtnBarDoneShadow;
    gfx::Size ofstBtnBarDoneShadow;
    gfx::Color clrBtnBarName, clrBtnBarNameShadow;
    gfx::Size ofstBtnBarNameShadow;
    gfx::Color clrBtnTbl, clrBtnTblShadow;
    gfx::Size ofstBtnTblShadow;
    gfx::Color clrWgtSys, clrWgtCust, clrCarSys, clrCarCust;

    // The same in every scheme; the three edit colours may be replaced until the next build.
    gfx::Color clrEdtChanged, clrEdtNotChanged, clrEdtError;
    gfx::Color clrBtnDisBlack;
    gfx::Color clrBtnMainTtlDis, clrBtnRegTtlDis, clrBtnDefTtlDis, clrBtnBarRegDis,
        clrBtnBarDoneDis, clrBtnBarNameDis, clrBtnTblDis;
    // Empty: the navigation bar keeps the platform's tint and takes the black bar style.
    std::optional<gfx::Color> clrNavBar;
    gfx::Font fntBtnBarReg, fntBtnBarDone, fntBtnBarName, fntBtnBarTimer;

    using Pic = std::shared_ptr<gfx::Image>;
    Pic imBtnMain, imBtnMainDis, imBtnMainL, imBtnMainLDis, imBtnMainR, imBtnMainRDis;
    Pic imBtnMainDown, imBtnMainLDown, imBtnMainRDown;
    Pic imBtnBarReg, imBtnBarRegDown, imBtnBarDone, imBtnBarDoneDown, imBtnBarRed, imBtnBarRedDown,
        imBtnBarName, imBtnBarNameDown, imBtnBarDis;
    Pic imBtnBarBack, imBtnBarBackDown, imBtnBarBackDis;
    Pic imBtnEdt, imBtnEdtDown, imBtnEdtDis;
    Pic imBtnTbl, imBtnTblDis, imBtnTblDown, imBtnExPic, imBtnTblHgl, imBtnTblRed, imBtnTblRedDown;
    Pic imGrpBoxWhite, imGrpBoxSemiWhite, imGrpTips, imGrpBoxSemiGray;
    Pic imBtnSgmGrey, imBtnSgmGreyDown, imFileNumNav;
    Pic imBtnPgDef, imBtnPgDis, imBtnPgDown, imBtnPgReg, imBtnPgGrey, imBtnPgRed;
    Pic imBtnPgSmlDef, imBtnPgSmlDis, imBtnPgSmlDown, imBtnPgSmlReg, imBtnPgSmlGrey, imBtnPgSmlRed;
    Pic imBtnPgLDef, imBtnPgLDis, imBtnPgLDown, imBtnPgLReg, imBtnPgLGrey, imBtnPgLRed;
    Pic imBtnPgXLDef, imBtnPgXLDis, imBtnPgXLDown, imBtnPgXLReg, imBtnPgXLGrey, imBtnPgXLRed;

  private:
    void buildColours();
    void loadPictures(const ImageLoader& loader);

    std::int32_t scheme_;
};
