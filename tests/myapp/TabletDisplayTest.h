#pragma once

#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "tests/myapp/MyAppDisplayTest.h"

// The launched application on the tablet with its display, its texts measured with the
// program's own fonts: for tests of the pictures the page is sent.
class TabletDisplayTest : public MyAppDisplayTest {
  protected:
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
        gfx::setTextMeasurer(&textMeasurer);
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        gfx::setTextMeasurer(&measurer);
    }

    gfx::CairoTextMeasurer textMeasurer;
};
