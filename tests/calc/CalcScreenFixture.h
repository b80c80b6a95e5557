#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/calc/CalcTestSupport.h"

namespace calctest {

// Calculator screens shown on a user file whose profile says male, 80 kg and 180 cm, metric; a
// test can make the context again for another colour scheme or device.
class CalcScreenFixture : public ::testing::Test {
  protected:
    CalcScreenFixture() { make(0, ui::DeviceProfile::phone375x667()); }
    ~CalcScreenFixture() override { drop(); }

    void make(int scheme, const ui::DeviceProfile& device) {
        drop();
        // The old context lets go of the clock and run loop the new one sets.
        ctx.reset();
        ui::Device::setProfile(device);
        phoneBundle();
        ui::Device::setProfile(device);
        ctx = std::make_unique<kvtest::TestScreenContext>(
            KV_BUNDLE_DIR, kvtest::TestScreenContext::Options{.scheme = scheme});
        ctx->language = 1;
        ctx->model().measurements().msrLoadCache();
    }
    void drop() {
        screen.reset();
        if (ctx) ctx->window().setRootViewController(nullptr);
    }
    template <class Screen, class... Args>
    Screen& open(Args... args) {
        auto made = std::make_shared<Screen>(ctx->context(), args...);
        screen = made;
        ctx->show(made);
        return *made;
    }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx->driver().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    ui::TextField& field(const std::string& name) { return find<ui::TextField>(name); }
    ui::Label& label(const std::string& name) { return find<ui::Label>(name); }
    ui::testing::Driver& d() { return ctx->driver(); }
    double today() { return WsUtils::dateRemoveTime(ctx->clock().now()); }
    void store(int idn, double date, double val) { storeMsr(*ctx, idn, date, val); }
    // What the layout check finds in the window, the test's own navigation bar left out.
    std::string layoutFaults() {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        auto findings = check.run(ctx->window());
        std::erase_if(findings, [](const ui::testing::LayoutFinding& f) {
            const auto text = ui::testing::describe(f);
            // Unselected segments have no fill on this platform (known to the screen walk).
            return text.find("btnNavBack") != std::string::npos ||
                   (f.rule == ui::testing::LayoutFinding::Rule::Unreadable &&
                    text.find("of SegmentedControl") != std::string::npos);
        });
        return ui::testing::describe(findings);
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::shared_ptr<ui::ViewController> screen;
};

}  // namespace calctest
