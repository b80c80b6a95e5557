/*
 * Installs a hand-driven main loop and a text measurer as process-wide globals, then builds a
 * visible window and a driver on top of them. Tests derived from it move time and input
 * themselves. The destructor undoes the setup in reverse, so the globals outlast the window.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"

// A phone-sized key window on a manual run loop, with fixed-advance text measuring.
class UiTest : public ::testing::Test {
  protected:
    UiTest() : loop(clock) {
        fnd::setMainLoop(&loop);
        gfx::setTextMeasurer(&measurer);
        ui::Application::shared().reset();
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        driver = std::make_unique<ui::testing::Driver>(loop, *window);
    }
    ~UiTest() override {
        // The driver was built on the window, so it goes first. The loop then runs what is still
        // queued while loop and measurer are installed.
        driver.reset();
        window.reset();
        loop.runUntilIdle();
        ui::Application::shared().reset();
        gfx::setTextMeasurer(nullptr);
        fnd::setMainLoop(nullptr);
    }

    // Declared before the loop, which is constructed from it.
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    gfx::FixedTextMeasurer measurer;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::testing::Driver> driver;
};
