/*
 * Drives a bare message dialog through its three ways of closing and checks the order of effects.
 * Each case presents a fresh dialog, presses one button, and compares the calls recorded by the
 * test context with the events recorded by the owner. Storing the suppression comes before the
 * dismissal, and the owner is told only after the run loop has finished that dismissal.
 */
#include "Classes/ui/KVMessageController.h"

#include <gtest/gtest.h>

#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Window.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Writes to an event list it doesn't own, so events must be set before a dialog can close.
class Owner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& d) override {
        // Told only once the dialog is off the screen.
        events->push_back("closed " + std::to_string(d.messageResult()) +
                          " shown=" + std::to_string(d.presentingViewController() != nullptr));
    }
    std::vector<std::string>* events = nullptr;
};

// Opens up the inherited supressed flag, so that a test can set it without a switch on the screen.
class Question : public KVMessageController {
  public:
    explicit Question(const KVScreenContext& context) : KVMessageController("", context) {}
    void suppress() { supressed = true; }
};

TEST(KVMessageController, ClosesInOrderWithEachResult) {
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    ctx.orientations = ui::MaskPortrait;
    auto root = std::make_shared<ui::ViewController>();
    ctx.window().setRootViewController(root);
    ctx.window().makeKeyAndVisible();
    std::vector<std::string> events;
    Owner owner;
    owner.events = &events;

    // The button number doubles as the expected result: Yes gives 0, No gives 1 and Dismiss gives
    // 2. Only the suppressed case records setMsg.
    const struct {
        int button;
        bool suppressed;
        std::vector<std::string> calls;
    } cases[] = {
        {0, false, {"dismissPresentedViewController"}},
        {1, false, {"dismissPresentedViewController"}},
        {2, true, {"setMsg", "dismissPresentedViewController"}},
    };
    for (const auto& c : cases) {
        events.clear();
        ctx.clearCalls();
        auto dialog = std::make_shared<Question>(ctx.context());
        dialog->setMessageDelegate(&owner);
        dialog->setMessageIdn(44);
        if (c.suppressed) dialog->suppress();
        EXPECT_EQ(dialog->supportedInterfaceOrientations(), ui::MaskPortrait);
        root->presentViewController(dialog, true);
        // The presentation is animated, so it must finish before a button is pressed.
        ctx.loop().runUntilIdle();
        // A bare pointer stays usable after reset() because the presentation holds its own
        // reference until the dismissal completes; it must not be used after the second
        // runUntilIdle.
        Question* shown = dialog.get();
        dialog.reset();  // the platform keeps it while it is shown
        if (c.button == 0) shown->btnYesAction();
        if (c.button == 1) shown->btnNoAction();
        if (c.button == 2) shown->btnDismissAction();
        EXPECT_EQ(ctx.names(), c.calls);
        EXPECT_TRUE(events.empty());  // the owner waits for the dismissal
        ctx.loop().runUntilIdle();
        EXPECT_EQ(events,
                  std::vector<std::string>{"closed " + std::to_string(c.button) + " shown=0"});
    }
    // The calls are cleared at the start of each case, so this sees the last one, where message 44
    // was suppressed.
    EXPECT_EQ(ctx.callsNamed("setMsg").at(0).args, (std::vector<std::string>{"44", "0"}));
    ctx.window().setRootViewController(nullptr);
}

}  // namespace
