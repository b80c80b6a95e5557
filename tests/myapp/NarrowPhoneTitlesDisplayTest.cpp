#include <string>

#include "Platform/ui/Device.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/MeasuredInLanguage.h"

namespace {

struct TitlesCase {
    const char* language;
    const char* homeButton;  // the home button that opens the screen with the titles, if any
};

// The home screen and a screen it opens on the 320 x 480 phone, measured as the program draws
// them: the fixture's layout check fails on a title cut with "…" or a word broken across its
// lines (the home buttons and introduction, the name button, the segments of the bar).
class NarrowPhoneTitlesDisplayTest : public MyAppDisplayTest,
                                     public ::testing::WithParamInterface<TitlesCase> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
        MyAppDisplayTest::SetUp();
    }

    MeasuredInLanguage language{GetParam().language};
};

TEST_P(NarrowPhoneTitlesDisplayTest, EveryWordOfTheTitlesIsWhole) {
    checkLayout();  // the home screen, as launched
    if (!GetParam().homeButton) return;
    tapNamed(GetParam().homeButton);
    EXPECT_EQ(app->navController()->viewControllers().size(), 2u);
}

const TitlesCase kTitlesCases[] = {
    {"de", "btnWkFav"},
    {"de", "btnExFav"},
    {"de", "btnExNameSrch"},
    {"en", "btnWkFav"},
    {"en", "btnExFav"},
};

INSTANTIATE_TEST_SUITE_P(Screens, NarrowPhoneTitlesDisplayTest, ::testing::ValuesIn(kTitlesCases),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" +
                                    (info.param.homeButton ? info.param.homeButton : "home");
                         });

}  // namespace
