/*
 * Launches the whole application through the shared fixture and checks what it lays over its
 * screens: the picker's button bar, the activity indicator, an alert, hint bubbles, the background
 * picture and the themed navigation bar. The tests change preferences, post a notification or call
 * the application's own methods, then read the resulting views. Where an effect comes later, the
 * loop is advanced or drained before the check; a check made without that expects the change at
 * once.
 */
#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/HintView.h"
#include "Classes/ui/KVActivityIndicator.h"
#include "Classes/ui/KVHints.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/ActivityIndicatorView.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppTest.h"

namespace {

TEST_F(MyAppTest, KeyboardPlacesAPendingButtonBar) {
    ASSERT_TRUE(launch());
    auto& pickers = app->pickers();
    KVPickers::Popup popup;
    popup.inputType = 1;  // typed: the bar waits for the keyboard
    popup.frmCancel = {5, 0, 60, 30};
    popup.titleCancel = "tbCancel";
    popup.frmOK = {255, 0, 60, 30};
    popup.titleOK = "Done";
    pickers.popupButtonsAnimated(false, popup);
    // Proves the bar is still waiting; had it been placed at once, the checks after the
    // notification would show nothing about the keyboard.
    ASSERT_TRUE(pickers.hasPendingRequest());

    // The height travels as text. The request must be gone on the very next line, so the observer
    // has to do its work inside this call, not on a later turn of the loop.
    fnd::NotificationCenter::defaultCenter().post(ui::KeyboardWillShowNotification, nullptr,
                                                  {{ui::KeyboardHeightKey, "216"}});
    EXPECT_FALSE(pickers.hasPendingRequest());
    const double windowHeight = app->window()->frame().height;
    const auto ok = pickers.btnPickerOK().frame();
    // The bar rests right above the keyboard.
    EXPECT_LT(ok.y + ok.height, windowHeight - 216 + 1);
    // In a window 568 high the keyboard's top is at 352: the button's bottom must be above 353, so
    // touching 352 passes, and its top below 292.
    EXPECT_GT(ok.y, windowHeight - 216 - 60);
    EXPECT_EQ(pickers.btnPickerOK().title(ui::StateNormal), "Done");
}

TEST_F(MyAppTest, IndicatorShowsInFrontDuringTheUpgrade) {
    ASSERT_TRUE(launch());
    // Written before makeApp(), while app is still the first run's application, so that the second
    // start meets the older version in the database.
    ASSERT_TRUE(app->kv()->dbProp("version", "78"));
    makeApp();
    ASSERT_TRUE(ui::Application::shared().launch());
    auto& spinner = app->actInd()->actInd();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_EQ(app->window()->subviews().back().get(), static_cast<ui::View*>(&spinner));
    // Hiding the indicator is left to the loop, which is why the checks above still find it
    // showing after launch() has returned.
    loop.advance(0.1);
    EXPECT_TRUE(spinner.isHidden());
}

TEST_F(MyAppTest, PickerBarFollowsTheScheme) {
    ASSERT_TRUE(launch());
    // Copied by value: loadTheme() recolours this same view, and a reference could show the new
    // colour in both checks.
    const auto light = app->pickers().bgndPcrBtn().backgroundColor();
    app->prefs().userInfos[0]->scheme = 3;
    app->loadTheme();
    const auto dark = app->pickers().bgndPcrBtn().backgroundColor();
    EXPECT_EQ(light, gfx::Color::grey(0.1, 0.7));
    EXPECT_EQ(dark, gfx::Color::grey(0.3, 0.8));
}

TEST_F(MyAppTest, MailCheckTellsTheUserWhenNoAccountIsSetUp) {
    ASSERT_TRUE(launch());
    // The setting is static and so outlives any one application; the test sets both answers itself
    // instead of relying on a default.
    ui::MailComposer::setCanSendMail(true);
    EXPECT_TRUE(app->canSendMail_showError());
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);

    ui::MailComposer::setCanSendMail(false);
    EXPECT_FALSE(app->canSendMail_showError());
    // The answer comes back at once, but the alert is looked for only after the loop has run what
    // was queued.
    loop.runUntilIdle();
    auto* alert =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Error");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    EXPECT_TRUE(alert->answer(0));
    loop.runUntilIdle();
}

}  // namespace

namespace {

TEST_F(MyAppTest, HintsShowOverTheScreensUntilHidden) {
    ASSERT_TRUE(launch());
    app->showHintText("Tap here", {100, 200, 80, 30}, 1, 3, 0, false, 0);
    // front() is read again after hiding, so hiding must leave the bubble in this list with its
    // alpha at 0, not remove it.
    const auto& bubbles = app->hints()->oneliners();
    ASSERT_FALSE(bubbles.empty());
    EXPECT_EQ(bubbles.front()->window(), app->window());
    EXPECT_GT(bubbles.front()->alpha(), 0);
    app->hideOneliners();
    EXPECT_EQ(bubbles.front()->alpha(), 0);
}

TEST_F(MyAppTest, NextBackgroundIsShownAndSaved) {
    ASSERT_TRUE(launch());
    auto& slot = *app->prefs().userInfos[0];
    slot.bgnd = 0;
    app->nextBgndForFile(app->prefsRef().fileId);
    // The stored index counts from zero and the picture's name from one: index 1 goes with
    // "_Bgnd2". The check on this slot also relies on the open file being the first one.
    EXPECT_EQ(slot.bgnd, 1);
    EXPECT_NE(app->background()->lastPicturePath().filename().string().find("_Bgnd2"),
              std::string::npos);
    // A fresh object reads the file from disk, so the check fails if the new index was changed in
    // memory only.
    KVPrefs saved;
    saved.read(docs / "prefs.plist", {}, secrets);
    EXPECT_EQ(saved.userInfos[0]->bgnd, 1);
}

TEST_F(MyAppTest, ThemeDarkensTheBarAndPlacesTheFileBadge) {
    for (const auto& profile :
         {ui::DeviceProfile::phone375x667(), ui::DeviceProfile::notchedPhone375x812()}) {
        SCOPED_TRACE(profile.name);
        // Set before launch(), so that the application is laid out for this device from its start.
        ui::Device::setProfile(profile);
        ASSERT_TRUE(launch());
        const auto& bar = app->navController()->navigationBar();
        EXPECT_EQ(bar.barStyle(), ui::NavigationBar::Style::Black);
        EXPECT_FALSE(bar.isTranslucent());
        ASSERT_NE(app->imvFileNumNav()->image(), nullptr);
        if (profile.isNotched) {
            // In the status bar's strip, just above the navigation bar's title.
            EXPECT_EQ(app->imvFileNumNav()->frame().y, 26);
        }
    }
}

}  // namespace
