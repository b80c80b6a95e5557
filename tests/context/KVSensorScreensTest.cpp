/*
 * Puts a recording screen on top of a navigation stack, presents a second over it and a plain
 * controller over that, then checks which of them KVSensorScreens::each visits and in what order.
 */
#include "Classes/context/KVSensorScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVSensorScreen.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ViewController.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Both a view controller and a sensor screen. Each stub appends its name to one list shared by
// reference, so the list shows who was told, in which order and how often.
class SensorScreenStub : public ui::ViewController, public KVSensorScreen {
  public:
    SensorScreenStub(std::string name, std::vector<std::string>& told)
        : ui::ViewController(""), name_(std::move(name)), told_(told) {}
    void gpsValueChanged() override { told_.push_back(name_); }

  private:
    std::string name_;
    std::vector<std::string>& told_;
};

// The sensors' news reach the top screen of the stack and every screen presented over the stack,
// though the stack, not its top screen, presents them.
TEST(KVSensorScreens, TellsTheTopScreenAndEveryScreenPresentedOverTheStack) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    std::vector<std::string> told;
    auto top = std::make_shared<SensorScreenStub>("log", told);
    ctx.show(top);
    auto timer = std::make_shared<SensorScreenStub>("timer", told);
    top->presentViewController(timer, false);
    auto over = std::make_shared<ui::ViewController>("");
    timer->presentViewController(over, false);
    ctx.loop().advance(0.1);
    // The top screen was asked to present, yet the stack holds the timer; the walk has to start
    // from there.
    ASSERT_EQ(ctx.navController()->presentedViewController(), timer.get());

    KVSensorScreens::each(nullptr, false, ctx.navController()->topViewController(),
                          [](KVSensorScreen& s) { s.gpsValueChanged(); });
    // The exact list also proves that the plain controller over the timer is passed by.
    EXPECT_EQ(told, (std::vector<std::string>{"log", "timer"}));
    ctx.navController()->dismissViewController(false);
    ctx.loop().advance(0.1);
}

}  // namespace
