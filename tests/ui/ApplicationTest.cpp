/*
 * Drives the shared application object through its states and checks what it records and what it
 * tells its delegate. A delegate that logs its calls in order shows how an incoming URL is framed
 * by resigning and becoming active when the application is running, and is delivered alone in the
 * background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ui/Application.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "UiTest.h"

using namespace ui;

class ApplicationTest : public UiTest {};

TEST_F(ApplicationTest, RecordsWhatItAsksOfTheSystem) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.openURL("mailto:coach@example.org"));
    EXPECT_FALSE(app.openURL("no url"));
    app.setIdleTimerDisabled(true);
    app.setStatusBarStyle(Application::StatusBarStyle::BlackOpaque);
    // The refused text is missing from the record, so only URLs that were accepted are kept.
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"mailto:coach@example.org"}));
    EXPECT_TRUE(app.isIdleTimerDisabled());
    app.enterBackground();
    EXPECT_EQ(app.state(), Application::State::Background);
    app.enterForeground();
    app.becomeActive();
    EXPECT_EQ(app.state(), Application::State::Active);
}

namespace {

// Records the delegate calls in order.
class ApplicationRecordingDelegate : public ApplicationDelegate {
  public:
    std::vector<std::string> calls;
    // Returned for every URL, so a test can choose the answer that handleURL passes back.
    bool accept = true;
    void didBecomeActive(Application&) override { calls.push_back("active"); }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    bool openURL(Application&, const std::string& url) override {
        calls.push_back(url);
        return accept;
    }
};

}  // namespace

TEST_F(ApplicationTest, AURLReachesARunningApplicationBetweenResigningAndBecomingActive) {
    auto& app = Application::shared();
    ApplicationRecordingDelegate delegate;
    app.setDelegate(&delegate);
    app.becomeActive();
    // Drops whatever the activation above logged, so the list holds only the calls the URL causes.
    delegate.calls.clear();
    EXPECT_TRUE(app.handleURL("file:///docs/Inbox/a.kvf"));
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"resign", "file:///docs/Inbox/a.kvf", "active"}));
    // In the background the URL waits for the activation the platform brings later.
    app.enterBackground();
    delegate.calls.clear();
    delegate.accept = false;
    EXPECT_FALSE(app.handleURL("https://example.org"));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"https://example.org"}));
    // The application is shared and outlives this test, while the delegate is a local that ends
    // with it.
    app.setDelegate(nullptr);
}
