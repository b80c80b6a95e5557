/*
 * Drives the schedule editing screen, mainly its length field and the keyboard bar that applies or
 * drops what was typed. `show` builds a new context and screen for a device and `beginTyping`
 * opens the edit; each test then ends it in its own way and looks at the field, the bar and the
 * logic. The field counts weeks while the logic counts days, so 3 typed weeks are 21 days. The
 * device profile is shared by the whole process, so it is set before the context is built.
 */
#include "Classes/routines/SchEditController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/entities/Schedule.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class SchEditControllerTest : public ::testing::Test {
  protected:
    // The screen goes before the context it was built on, and both go before the profile is put
    // back. Without the last step, later tests would run on whatever device this one chose.
    ~SchEditControllerTest() override {
        screen.reset();
        ctx.reset();
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }

    // A weekly schedule of one empty week on the device.
    void show(const ui::DeviceProfile& device) {
        // A test may call this in a loop, so the earlier screen and context are dropped in the
        // same order as at the end. On the first call both are null and nothing happens.
        screen.reset();
        ctx.reset();
        ui::Device::setProfile(device);
        ctx = std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR);
        Schedule sch;
        sch.idn = 1;
        // Seven days make one week, so the length field starts at 1.
        sch.setLength(7);
        screen = std::make_shared<SchEditController>(ctx->context(), sch, false);
        ctx->show(screen);
    }
    // The length field is tapped and, on a phone, the keyboard comes up under the bar.
    void beginTyping() {
        ASSERT_TRUE(ctx->driver().tap(*screen->lengthField()));
        KVPickers& pickers = ctx->pickers();
        // On a phone the tap leaves a request for the bar, which is carried out here at once and
        // without animation. On a tablet there is none, and the step is skipped.
        if (pickers.hasPendingRequest()) pickers.doPopupKbdButtonsAnimated(false);
    }
    // Visible buttons are not enough: the bar must also be tied to this very screen, which is
    // checked by address.
    bool barShown() {
        KVPickers& pickers = ctx->pickers();
        return !pickers.btnPickerOK().isHidden() && !pickers.btnPickerCancel().isHidden() &&
               pickers.btnPickerNow().isHidden() &&
               pickers.pcrButtonsTarget() == static_cast<const void*>(screen.get());
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::shared_ptr<SchEditController> screen;
};

TEST_F(SchEditControllerTest, TheKeyboardBarAppliesOrKeepsTheTypedWeeks) {
    enum class End { OK, Cancel, Return };
    struct Case {
        End end;
        int days;
    };
    // All three start from 7 days. OK and Return turn the typed 3 into 21 days, and Cancel keeps
    // 7. Dividing by 7 gives the text expected in the field, 3 or 1, so Cancel must also restore
    // the text.
    for (const Case& c : {Case{End::OK, 21}, Case{End::Cancel, 7}, Case{End::Return, 21}}) {
        SCOPED_TRACE(static_cast<int>(c.end));
        show(ui::DeviceProfile::phone375x667());
        beginTyping();
        ASSERT_TRUE(barShown());
        EXPECT_EQ(ctx->pickers().btnPickerOK().currentTitle(), "OK");
        ASSERT_TRUE(ctx->driver().replaceText(*screen->lengthField(), "3"));
        // Stays false if no way of ending matches, so a case added without its own branch fails at
        // the assertion.
        bool ended = false;
        if (c.end == End::OK) ended = ctx->driver().tap(ctx->pickers().btnPickerOK());
        if (c.end == End::Cancel) ended = ctx->driver().tap(ctx->pickers().btnPickerCancel());
        if (c.end == End::Return) ended = ctx->driver().returnKey(*screen->lengthField());
        ASSERT_TRUE(ended) << ctx->driver().lastError();
        ctx->loop().advance(1);
        EXPECT_FALSE(screen->lengthField()->isEditing());
        EXPECT_EQ(screen->logic().dayCount(), c.days);
        EXPECT_EQ(screen->lengthField()->text(), std::to_string(c.days / 7));
        EXPECT_TRUE(ctx->pickers().btnPickerOK().isHidden());
    }
}

// Weeks past the end or none are refused with the range, never cut to fit, and the schedule
// keeps its length.
TEST_F(SchEditControllerTest, WeeksOutsideTheRangeAreRefusedWithIt) {
    for (const char* typed : {"99999", "0"}) {
        SCOPED_TRACE(typed);
        show(ui::DeviceProfile::phone375x667());
        beginTyping();
        // The field holds 1 at the start, which would otherwise mix with the typed digits.
        ASSERT_TRUE(ctx->driver().replaceText(*screen->lengthField(), ""));
        ASSERT_TRUE(ctx->driver().type(*screen->lengthField(), typed)) << ctx->driver().lastError();
        // The digits stay as typed until OK is tapped, because the range is checked when the edit
        // ends, not while typing.
        EXPECT_EQ(screen->lengthField()->text(), typed);
        ASSERT_TRUE(ctx->driver().tap(ctx->pickers().btnPickerOK())) << ctx->driver().lastError();
        ctx->loop().advance(1);
        ASSERT_NE(ctx->driver().alert(), nullptr);
        EXPECT_EQ(ctx->driver().alert()->message(), "Weeks: enter a value from 1 to 21.");
        EXPECT_EQ(screen->logic().dayCount(), 7);
        // The refused text is replaced by the current length, 7 days or 1 week.
        EXPECT_EQ(screen->lengthField()->text(), "1");
        ASSERT_TRUE(ctx->driver().answerAlert("OK")) << ctx->driver().lastError();
    }
}

TEST_F(SchEditControllerTest, ATabletTypesWithoutTheBar) {
    show(ui::DeviceProfile::tablet768x1024());
    beginTyping();
    EXPECT_TRUE(screen->lengthField()->isEditing());
    EXPECT_TRUE(ctx->pickers().btnPickerOK().isHidden());
    ASSERT_TRUE(ctx->driver().replaceText(*screen->lengthField(), "2"));
    // With no bar to confirm, ending the edit is what applies the text: 2 weeks become 14 days.
    ASSERT_TRUE(ctx->driver().endEditing());
    EXPECT_EQ(screen->logic().dayCount(), 14);
}

TEST_F(SchEditControllerTest, LeavingUntiesTheBar) {
    show(ui::DeviceProfile::phone375x667());
    beginTyping();
    ASSERT_TRUE(barShown());
    // The bar belongs to the context and can outlive the screen, so leaving must clear its target;
    // otherwise a later tap could reach a screen that is gone.
    screen->viewWillDisappear(false);
    EXPECT_EQ(ctx->pickers().pcrButtonsTarget(), nullptr);
    EXPECT_TRUE(ctx->pickers().btnPickerOK().isHidden());
    EXPECT_FALSE(screen->lengthField()->isEditing());
}

TEST_F(SchEditControllerTest, TheTypeInfoButtonShowsTheTypesPage) {
    show(ui::DeviceProfile::phone375x667());
    // The lookup by name returns a general view. The cast gives null both for a missing view and
    // for one that is not a button.
    auto* info = dynamic_cast<ui::Button*>(ctx->driver().find("btnTypeInfo"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(ctx->driver().tap(*info));
    ASSERT_EQ(ctx->callsNamed("popupHtmlInfo").size(), 1u);
    EXPECT_EQ(ctx->callsNamed("popupHtmlInfo")[0].args[0], "infoSchTypes");
    // A missing page turns into an empty string, so the two searches below fail instead of an
    // exception being thrown.
    const std::string page = fnd::Bundle::main().text("infoSchTypes", "html").value_or("");
    EXPECT_NE(page.find("<title>Schedule types</title>"), std::string::npos);
    EXPECT_NE(page.find("%VIEWPORT_WIDTH"), std::string::npos);
}

}  // namespace
