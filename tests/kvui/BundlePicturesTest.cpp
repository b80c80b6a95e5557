/*
 * Loads pictures straight from the bundle folder and collects the names that fail, so one run
 * reports how many are gone instead of stopping at the first. Fixed names are tried as written;
 * themed ones are tried in each of the four schemes, under the name the theme derives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/Image.h"

namespace {

bool inBundle(const std::string& name) {
    return gfx::Image::fromFile(std::string(KV_BUNDLE_DIR) + "/" + name) != nullptr;
}

}  // namespace

// The pictures that the home screen, the cells, the list headers and bars and the help button
// name outside the theme.
TEST(BundlePictures, HomeCellAndIconPicturesExist) {
    std::vector<std::string> missing;
    for (const char* name :
         {"BtnSilverTab.png", "BtnHelpBlue.png", "BtnRndGtR.png", "CArLeft15White.png",
          "CArRight15White.png", "CArUp15White.png", "CArDown15White.png", "BPicGear.png",
          "BPicCircuit.png", "BPicGearDark.png", "TPicAdd.png", "TPicDisclosureWhite.png",
          "TPicDisclosureDark.png", "EPicMinus.png", "TPicReorderWhite.png", "TPicReorderDark.png",
          // the list headers and bars
          "SPicWeights.png", "SPicCardio.png", "SPicFlex.png", "SPicPlyo.png", "BPicClear.png",
          "BtnBarNameXL.png", "BtnBarNameXLDown.png", "BPicGraph.png", "SPicExFavs.png",
          "SPicBMap.png", "SPicByName.png", "SPicWkFavs.png", "NBtnPrev.png", "NBtnNext.png"}) {
        if (!inBundle(name)) missing.push_back(name);
    }
    for (int scheme = 0; scheme < 4; ++scheme) {
        for (const char* name :
             {"BPicExFavs.png", "BPicBodyMap.png", "BPicWkFavs.png", "BPicWkHist.png", "BPicMs.png",
              "BPicTools.png", "BPicProtein.png", "CCheck15.png"}) {
            // Eight names in four schemes make 32 loads; a picture present in only one scheme
            // still fails.
            const std::string themed = KVTheme::themedImName(scheme, name);
            if (!inBundle(themed)) missing.push_back(themed);
        }
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << missing.front();
}
