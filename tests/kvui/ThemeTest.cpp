/*
 * Checks the theme's colours, shadow offsets, fonts and pictures for schemes 0 to 3. A theme asks
 * an injected loader for its pictures by name, so the cases pass a recorder to learn the names, a
 * loader that finds nothing, or one that reads the real bundle. The recorder's names are complete
 * once the constructor returns. The last cases check the bundle's own files, down to single pixels
 * of two marks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

using gfx::Color;

namespace {

// Every name it is asked for gets a picture, so that the names can be checked.
struct RecordingLoader {
    std::set<std::string> names;
    KVTheme::ImageLoader loader() {
        // The function holds a pointer to this recorder, so the recorder must outlive its use by a
        // theme.
        return [this](const std::string& name) {
            names.insert(name);
            return gfx::Image::blank(40, 30);
        };
    }
};

struct ColourCase {
    const char* member;
    // A pointer to member lets one loop read a different colour of the theme for each row.
    Color KVTheme::*field;
    // Indexed by scheme number, 0 to 3.
    Color values[4];
};

// Schemes 0 to 2 are the light ones and often share a value; the fourth column is the dark scheme,
// which differs in most rows.
const ColourCase kColourCases[] = {
    {"clrHdrText",
     &KVTheme::clrHdrText,
     {Color::rgb255(70, 28, 7), Color::rgb255(38, 38, 72), Color::rgb255(62, 34, 0),
      Color::grey(0.9)}},
    {"clrHdrShadow",
     &KVTheme::clrHdrShadow,
     {Color::grey(1, 0.5), Color::grey(1, 0.5), Color::grey(1, 0.5), Color::rgb255(32, 32, 32)}},
    {"clrText",
     &KVTheme::clrText,
     {Color::black(), Color::black(), Color::black(), Color::grey(0.9)}},
    {"clrGreenText",
     &KVTheme::clrGreenText,
     {Color::rgb255(0, 90, 0), Color::rgb255(0, 90, 0), Color::rgb255(0, 90, 0),
      Color::rgb255(164, 240, 194)}},
    {"clrBtnMainTtl",
     &KVTheme::clrBtnMainTtl,
     {Color::rgb255(89, 36, 10), Color::rgb255(56, 84, 128), Color::rgb255(124, 69, 0),
      Color::grey(0.1)}},
    {"clrSegmentTintForGrp",
     &KVTheme::clrSegmentTintForGrp,
     {Color::rgb255(115, 54, 23), Color::rgb255(56, 84, 128), Color::rgb255(135, 81, 14),
      Color::grey(0.9)}},
    {"clrRowDark",
     &KVTheme::clrRowDark,
     {Color::clear(), Color::clear(), Color::clear(), Color::grey(0, 0.4)}},
    {"clrTblBgnd",
     &KVTheme::clrTblBgnd,
     {Color::grey(1, 0.5), Color::grey(1, 0.5), Color::grey(1, 0.5), Color::clear()}},
    {"clrTblSecText",
     &KVTheme::clrTblSecText,
     {Color::rgb255(70, 28, 7), Color::rgb255(38, 38, 72), Color::rgb255(62, 34, 0),
      Color::rgb255(250, 215, 132)}},
    {"clrBtnBarReg",
     &KVTheme::clrBtnBarReg,
     {Color::rgb255(89, 36, 10), Color::rgb255(55, 55, 105), Color::rgb255(124, 69, 0),
      Color::black()}},
    {"clrBtnBarDoneShadow",
     &KVTheme::clrBtnBarDoneShadow,
     {Color::grey(0, 0.2), Color::grey(0, 0.2), Color::grey(0, 0.2), Color::grey(0.1, 0.4)}},
    {"clrBtnTbl",
     &KVTheme::clrBtnTbl,
     {Color::grey(0.25), Color::grey(0.25), Color::grey(0.25), Color::grey(0.25)}},
    {"clrCarCust",
     &KVTheme::clrCarCust,
     {Color::rgb255(0, 146, 241), Color::rgb255(0, 146, 241), Color::rgb255(0, 146, 241),
      Color::rgb255(164, 194, 240)}},
    {"clrEdtChanged",
     &KVTheme::clrEdtChanged,
     {Color::rgb255(255, 255, 204), Color::rgb255(255, 255, 204), Color::rgb255(255, 255, 204),
      Color::rgb255(255, 255, 204)}},
    {"clrBtnTblDis",
     &KVTheme::clrBtnTblDis,
     {Color::grey(0, 0.33), Color::grey(0, 0.33), Color::grey(0, 0.33), Color::grey(0, 0.33)}},
};

}  // namespace

TEST(KVTheme, ColoursFollowTheSchemeTable) {
    for (int scheme = 0; scheme < 4; ++scheme) {
        RecordingLoader loader;
        KVTheme theme(scheme, loader.loader());
        for (const auto& c : kColourCases)
            EXPECT_EQ(theme.*c.field, c.values[scheme]) << c.member << " scheme " << scheme;
        // Header and table button shadows fall downwards in the light schemes and upwards in the
        // dark one; the two offsets after them stay the same in every scheme.
        const double dy = scheme == 3 ? -1 : 1;
        EXPECT_EQ(theme.ofstHdrShadow, (gfx::Size{0, dy}));
        EXPECT_EQ(theme.ofstBtnTblShadow, (gfx::Size{0, dy}));
        EXPECT_EQ(theme.ofstBtnBarRegShadow, (gfx::Size{0, 1}));
        EXPECT_EQ(theme.ofstBtnRegTtlShadow, (gfx::Size{0, -1}));
        EXPECT_FALSE(theme.clrNavBar.has_value());
        EXPECT_EQ(theme.fntBtnBarTimer, gfx::Font::boldSystem(22));
    }
}

TEST(KVTheme, SchemeOutsideRangeIsDark) {
    RecordingLoader loader;
    KVTheme theme(7, loader.loader());
    // Grey 0.9 is the text colour of scheme 3, which any other number falls back to; 7 stands for
    // them here.
    EXPECT_EQ(theme.clrText, Color::grey(0.9));
}

TEST(KVTheme, PictureNamesFollowTheirNamingRule) {
    RecordingLoader light;
    // The temporary theme is gone after this statement, but the names it asked for stay in the
    // recorder.
    KVTheme(0, light.loader());
    for (const char* name :
         {"BtnMain.png", "BtnMainLDis.png", "g1_BtnMainDown.png", "g1_BtnPgSmlDef.png",
          "g4_BtnPgReg.png", "g4_BtnPgXLReg.png", "BtnPgLRed.png", "g2_BtnSgm.png",
          "g1_BtnSgmFwhite.png", "BtnSgmSwhite.png", "FileNumNav.png", "BtnBarName.png"})
        EXPECT_TRUE(light.names.count(name)) << name;
    // The plain main button has no prefix in a light scheme, though its pressed form does. In the
    // dark scheme both the normal and the disabled forms carry g4_.
    EXPECT_FALSE(light.names.count("g1_BtnMain.png"));

    RecordingLoader dark;
    KVTheme theme(3, dark.loader());
    for (const char* name : {"g4_BtnMain.png", "g4_BtnMainRDis.png", "g4_BtnBarBack.png"})
        EXPECT_TRUE(dark.names.count(name)) << name;
    EXPECT_FALSE(dark.names.count("BtnMain.png"));
    EXPECT_EQ(theme.imBtnBarBack->leftCapWidth(), 20);
    EXPECT_EQ(theme.imFileNumNav->topCapHeight(), 8);
    // Pointers are compared, so the two fields must share one picture.
    EXPECT_EQ(theme.imBtnTblDown, theme.imBtnExPic);
}

// A start makes every picture of the theme and draws few of them: each is read from its file
// when first drawn, and draws as the picture decoded at once does.
TEST(KVTheme, BundlePicturesAreDecodedWhenFirstDrawnAndDrawTheSame) {
    // Set before the theme is made, so that its pictures are looked up in the test's bundle
    // folder.
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    KVTheme theme(0, KVImages::named);
    // The two numbers are the stretch caps given to the reference picture; they have to match
    // those the theme applies, or the drawings would differ.
    const struct {
        const char* name;
        KVTheme::Pic KVTheme::*pic;
        int left, top;
    } cases[] = {
        {"BtnMain.png", &KVTheme::imBtnMain, 15, 0},
        {"g1_BtnBarBack.png", &KVTheme::imBtnBarBack, 20, 0},
        {"GrpSemiGray.png", &KVTheme::imGrpBoxSemiGray, 13, 13},
        {"g1_BtnPgXLReg.png", &KVTheme::imBtnPgXLReg, 10, 0},
    };
    // A loop of its own, run before anything is drawn, since drawing decodes a picture.
    for (const auto& c : cases) {
        ASSERT_TRUE(theme.*c.pic) << c.name;
        EXPECT_FALSE((theme.*c.pic)->isDecoded()) << c.name;
    }
    for (const auto& c : cases) {
        const auto atOnce = gfx::Image::fromFile(std::string(KV_BUNDLE_DIR) + "/" + c.name)
                                ->stretchable(c.left, c.top);
        auto drawn = [](const gfx::Image& picture) {
            // The target of 140 by 50 differs from the pictures' own sizes, so the stretching is
            // exercised too, at scale 2. Comparing the PNG data compares the whole canvas.
            gfx::Canvas canvas({150, 60}, 2);
            canvas.drawImage(picture, {5, 5, 140, 50});
            return canvas.makeImage()->pngData();
        };
        EXPECT_EQ(drawn(*(theme.*c.pic)), drawn(*atOnce)) << c.name;
        EXPECT_TRUE((theme.*c.pic)->isDecoded()) << c.name;
    }
}

TEST(KVTheme, MissingPicturesStayEmpty) {
    // A loader that finds nothing must leave the field null and let construction finish.
    KVTheme theme(1, [](const std::string&) { return std::shared_ptr<gfx::Image>(); });
    EXPECT_EQ(theme.imBtnPgReg, nullptr);
}

TEST(KVTheme, NameHelpers) {
    // The prefix number is the scheme plus one, so scheme 0 gives g1_ and scheme 3 gives g4_.
    EXPECT_EQ(KVTheme::themedImName(0, "BtnPgDef.png"), "g1_BtnPgDef.png");
    EXPECT_EQ(KVTheme::themedImName(3, "BtnPgDef.png"), "g4_BtnPgDef.png");
    // The suffix goes before the last dot, which is why a name with two dots is used; scale 3
    // leaves the name as it is.
    EXPECT_EQ(KVTheme::scaledImName(2.0, "a.b.png"), "a.b@2x.png");
    EXPECT_EQ(KVTheme::scaledImName(3.0, "pic.png"), "pic.png");
    // Schemes outside 0 to 3, here 4 and -1, get header type 2.
    for (auto [scheme, type] : {std::pair{0, 3}, {1, 4}, {2, 5}, {3, 7}, {4, 2}, {-1, 2}})
        EXPECT_EQ(KVTheme::tblHdrTypeForScheme(scheme), type) << scheme;
}

TEST(KVTheme, ExerciseNameColourByTypeAndId) {
    // A theme can be built without a loader when just its colours are needed.
    KVTheme theme(0, nullptr);
    // Addresses are compared because some colours may be equal in value; the method must return
    // the right field itself. Type 2 takes the weight colours, types 1 and 3 the cardio ones, and
    // a negative id means a custom exercise while 0 still counts as a system one.
    EXPECT_EQ(&theme.exerciseNameColor(2, 0), &theme.clrWgtSys);
    EXPECT_EQ(&theme.exerciseNameColor(2, -4), &theme.clrWgtCust);
    EXPECT_EQ(&theme.exerciseNameColor(1, 12), &theme.clrCarSys);
    EXPECT_EQ(&theme.exerciseNameColor(3, -1), &theme.clrCarCust);
}

TEST(KVTheme, BundleHoldsEveryPictureOfEveryScheme) {
    for (int scheme = 0; scheme < 4; ++scheme) {
        std::vector<std::string> missing;
        KVTheme theme(scheme, [&missing](const std::string& name) {
            auto image = gfx::Image::fromFile(std::string(KV_BUNDLE_DIR) + "/" + name);
            if (!image) missing.push_back(name);
            return image;
        });
        // The message is evaluated on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(missing.empty()) << "scheme " << scheme << " lacks " << missing.front();
    }
}

// The log list's marks of a session's cardio and weights are pictures of a heart's beat and a
// dumbbell, not a disclosure arrow and a plus sign.
TEST(KVTheme, TheCardioAndWeightsMarksSayWhatTheyMark) {
    const struct {
        const char* name;
        // Points that must be clearly painted (alpha above 0.3) and points that must be
        // practically empty (below 0.1).
        std::vector<std::pair<int, int>> inked, blank;
    } marks[] = {
        // The heart's tip under the middle and the pulse running out to the left edge; an
        // arrow pointing right has neither.
        {"TPicCardio.png", {{15, 24}, {5, 15}}, {}},
        // The plates above and below the bar; a plus sign's upright stands where the dumbbell
        // has nothing.
        {"TPicWeights.png", {{8, 10}, {8, 20}}, {{15, 8}}},
    };
    // Two marks in four prefixes make eight files, each held to the same points, so a redrawn
    // picture has to keep its shape in every scheme.
    for (const char* scheme : {"g1_", "g2_", "g3_", "g4_"})
        for (const auto& mark : marks) {
            const std::string name = std::string(scheme) + mark.name;
            const auto image = gfx::Image::fromFile(std::string(KV_BUNDLE_DIR) + "/" + name);
            ASSERT_TRUE(image) << name;
            for (const auto& [x, y] : mark.inked)
                EXPECT_GT(image->pixel(x, y).alpha, 0.3) << name << " " << x << "," << y;
            for (const auto& [x, y] : mark.blank)
                EXPECT_LT(image->pixel(x, y).alpha, 0.1) << name << " " << x << "," << y;
        }
}
