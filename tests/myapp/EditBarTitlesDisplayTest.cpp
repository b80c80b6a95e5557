#include <string>

#include "Platform/ui/Device.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/MeasuredInLanguage.h"

namespace {

struct EditBarCase {
    const char* homeButton;  // the home button that opens the screen with the edit bar
};

// A screen's Edit button turns its back button into "Abbrechen" and itself into "Sichern": the
// bar fits its buttons to the new titles, so the fixture's layout check finds no title cut with
// "…" on the German tablet.
class EditBarTitlesDisplayTest : public MyAppDisplayTest,
                                 public ::testing::WithParamInterface<EditBarCase> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
        MyAppDisplayTest::SetUp();
    }

    MeasuredInLanguage language{"de"};
};

TEST_P(EditBarTitlesDisplayTest, TheEditingTitlesAreWhole) {
    tapNamed(GetParam().homeButton);
    tapNamed("btnEditSave");  // editing: "Abbrechen" and "Sichern"
    checkLayout();
    tapNamed("btnEditSave");  // saved: "Zurück" and "Bearbeiten"
    checkLayout();
}

const EditBarCase kEditBarCases[] = {{"btnWkHist"}, {"btnXCalc"}};

INSTANTIATE_TEST_SUITE_P(Screens, EditBarTitlesDisplayTest, ::testing::ValuesIn(kEditBarCases),
                         [](const auto& info) { return std::string(info.param.homeButton); });

}  // namespace
