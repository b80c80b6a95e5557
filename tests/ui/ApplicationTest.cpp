#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ui/Application.h"
#include "UiTest.h"

using namespace ui;

class ApplicationTest : public UiTest {};

TEST_F(ApplicationTest, RecordsWhatItAsksOfTheSystem) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.openURL("mailto:coach@example.org"));
    EXPECT_FALSE(app.openURL("no url"));
    app.setIdleTimerDisabled(true);
    app.setStatusBarStyle(Application::StatusBarStyle::BlackOpaque);
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"mailto:coach@example.org"}));
    EXPECT_TRUE(app.isIdleTimerDisabled());
    app.enterBackground();
    EXPECT_EQ(app.state(), Application::State::Background);
    app.enterForeground();
    app.becomeActive();
    EXPECT_EQ(app.state(), Application::State::Active);
}
