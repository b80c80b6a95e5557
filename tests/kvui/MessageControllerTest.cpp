#include "Classes/ui/KVMessageController.h"

#include <gtest/gtest.h>

#include "Classes/ui/KVDialogHost.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Window.h"

namespace {

class Host : public ui::ApplicationDelegate, public KVDialogHost {
  public:
    void dismissPresentedViewController(ui::ViewController& c, bool animated,
                                        std::function<void()> completion) override {
        events->push_back("dismiss");
        c.dismissViewController(animated, std::move(completion));
    }
    void setMsg(int idn, bool on) override {
        events->push_back("setMsg " + std::to_string(idn) + " " + std::to_string(on));
    }
    unsigned supportedInterfaceOrientations() const override { return 2; }
    std::vector<std::string>* events = nullptr;
};

class Owner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& d) override {
        // Told only once the dialog is off the screen.
        events->push_back("closed " + std::to_string(d.messageResult()) +
                          " shown=" + std::to_string(d.presentingViewController() != nullptr));
    }
    std::vector<std::string>* events = nullptr;
};

class Question : public KVMessageController {
  public:
    Question() : KVMessageController("") {}
    void suppress() { supressed = true; }
};

TEST(KVMessageController, ClosesInOrderWithEachResult) {
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop(clock);
    fnd::setMainLoop(&loop);
    ui::Application::shared().reset();
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    std::vector<std::string> events;
    Host host;
    host.events = &events;
    ui::Application::shared().setDelegate(&host);
    auto root = std::make_shared<ui::ViewController>();
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    Owner owner;
    owner.events = &events;

    const struct {
        int button;
        bool suppressed;
        std::vector<std::string> want;
    } cases[] = {
        {0, false, {"dismiss", "closed 0 shown=0"}},
        {1, false, {"dismiss", "closed 1 shown=0"}},
        {2, true, {"setMsg 44 0", "dismiss", "closed 2 shown=0"}},
    };
    for (const auto& c : cases) {
        events.clear();
        auto dialog = std::make_shared<Question>();
        dialog->setMessageDelegate(&owner);
        dialog->setMessageIdn(44);
        if (c.suppressed) dialog->suppress();
        EXPECT_EQ(dialog->supportedInterfaceOrientations(), 2u);
        root->presentViewController(dialog, true);
        loop.runUntilIdle();
        Question* shown = dialog.get();
        dialog.reset();  // the platform keeps it while it is shown
        if (c.button == 0) shown->btnYesAction();
        if (c.button == 1) shown->btnNoAction();
        if (c.button == 2) shown->btnDismissAction();
        EXPECT_EQ(events.size(), c.suppressed ? 2u : 1u);  // the owner waits for the dismissal
        loop.runUntilIdle();
        EXPECT_EQ(events, c.want);
    }
    window.reset();
    loop.runUntilIdle();
    ui::Application::shared().reset();
    fnd::setMainLoop(nullptr);
}

}  // namespace
