/*
 * Tests the difficulty, equipment and isolation filter dialogs at three depths: the static
 * functions that turn a KVExFilter into control positions and back, the live dialogs closed with a
 * result, and the dialogs laid out in each language on a phone and a tablet. weights() gives the
 * starting filter throughout. Closing with result 0 moves what the controls show into the dialog's
 * own filter, and closing with 1 leaves that filter as it was given. The layout test sets the
 * device profile before its screen context is built, then shows and closes one dialog at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/exlib/ExFilterDifController.h"
#include "Classes/exlib/ExFilterEquipController.h"
#include "Classes/exlib/ExFilterIsoController.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Lets everything through: four equipment flags, both isolation flags and maxDif 3. A test then
// turns off just the flag it is about.
KVExFilter weights() {
    KVExFilter f;
    f.exWgt = true;
    f.eqZ = f.eqW = f.eqM = f.eqP = true;
    f.isoIso = f.isoCmp = true;
    f.maxDif = 3;
    return f;
}

TEST(ExFilterDialogs, WhatEachDialogShowsAndWhatOkWrites) {
    // From 0 to 3, maxDif is the row itself. Values outside that range, here 7 and -1, both show
    // row 0. The picked row is written back unchanged as maxDif.
    struct DifCase {
        int maxDif, shown, picked;
    } difs[] = {{3, 3, 0}, {0, 0, 2}, {7, 0, 1}, {-1, 0, 3}};
    for (const auto& c : difs) {
        KVExFilter f = weights();
        f.maxDif = c.maxDif;
        EXPECT_EQ(ExFilterDifController::rowForFilter(f), c.shown) << c.maxDif;
        ExFilterDifController::writeRow(c.picked, f);
        EXPECT_EQ(f.maxDif, c.picked);
    }
    // Row 0 stands for both flags, row 1 for isoCmp alone and row 2 for isoIso alone. Both flags
    // off also shows row 0, so writing row 0 back turns {false, false} into {true, true}.
    struct IsoCase {
        bool iso, cmp;
        int shown;
        int picked;
        bool isoAfter, cmpAfter;
    } isos[] = {{true, true, 0, 1, false, true},
                {false, false, 0, 0, true, true},
                {true, false, 2, 2, true, false},
                {false, true, 1, 0, true, true}};
    for (const auto& c : isos) {
        KVExFilter f = weights();
        f.isoIso = c.iso, f.isoCmp = c.cmp;
        EXPECT_EQ(ExFilterIsoController::rowForFilter(f), c.shown);
        ExFilterIsoController::writeRow(c.picked, f);
        EXPECT_EQ(f.isoIso, c.isoAfter);
        EXPECT_EQ(f.isoCmp, c.cmpAfter);
    }
    KVExFilter f = weights();
    // The four switches run Z, M, W, P, so turning eqW off clears the third one, not the second.
    f.eqW = false;
    EXPECT_EQ(ExFilterEquipController::switchesForFilter(f),
              (std::array<bool, 4>{true, true, false, true}));
    ExFilterEquipController::writeSwitches({false, true, false, false}, f);
    EXPECT_TRUE(!f.eqZ && f.eqM && !f.eqW && !f.eqP);
}

class ExFilterDialogScreens : public ::testing::Test {
  protected:
    ExFilterDialogScreens() : ctx(KV_BUNDLE_DIR) { KVLayoutTypes::registerAll(); }
    kvtest::TestScreenContext ctx;
};

TEST_F(ExFilterDialogScreens, OkTakesTheControlsAndCancelNothing) {
    const KVExFilter start = weights();
    // 0 is OK and 1 is Cancel. The controls are changed alike in both passes, so a different
    // filter at the end can come from the result alone.
    for (int result : {0, 1}) {
        auto dif = std::make_shared<ExFilterDifController>(start, ctx.context());
        ctx.show(dif);
        ASSERT_TRUE(dif->picker());
        EXPECT_EQ(dif->picker()->selectedRow(0), 3);
        EXPECT_EQ(dif->rowTitles().size(), 4u);
        // Moves the picker off its starting row 3, so that OK (maxDif 0) and Cancel (still 3) can
        // be told apart.
        ASSERT_TRUE(dif->picker()->userSelect(0, 0));
        dif->closeWithResult(result);
        EXPECT_EQ(dif->filter().maxDif, result == 0 ? 0 : 3);

        auto equip = std::make_shared<ExFilterEquipController>(start, ctx.context());
        ctx.show(equip);
        for (auto* sw : {equip->swZ(), equip->swM(), equip->swW(), equip->swP()}) {
            ASSERT_TRUE(sw && sw->isOn());
            sw->setOn(false);
        }
        equip->closeWithResult(result);
        EXPECT_EQ(equip->filter().eqM, result != 0);
        if (result == 0) {
            // No equipment kind left: the list is empty.
            ctx.putExHeaders({});
            // The library reads its filter from the shared state, so the dialog's result has to be
            // stored there before the list is built.
            ctx.exlibState.exWgtFilter = equip->filter();
            ExLibrary lib(ctx.exlibState, &ctx.model(), KV_BUNDLE_DIR);
            lib.exSelectWeightsFilter();
            lib.applyExFilter();
            EXPECT_TRUE(ctx.exHeaders()->empty());
        }

        // With both flags off the picker rests on row 0. OK on the untouched picker therefore
        // turns isoIso on, while Cancel keeps it off.
        KVExFilter neither = start;
        neither.isoIso = neither.isoCmp = false;
        auto iso = std::make_shared<ExFilterIsoController>(neither, ctx.context());
        ctx.show(iso);
        EXPECT_EQ(iso->picker()->selectedRow(0), 0);
        iso->closeWithResult(result);
        EXPECT_EQ(iso->filter().isoIso, result == 0);
    }
}

struct FilterDevice {
    const char* name;
    // A function, so the profile is built when a test calls it and not while the static table is
    // initialised.
    ui::DeviceProfile (*profile)();
};
const FilterDevice kFilterDevices[] = {{"phone320", ui::DeviceProfile::phone320x480},
                                       {"tablet", ui::DeviceProfile::tablet768x1024}};

// WCAG's relative luminance and contrast ratio.
double luminance(const gfx::Color& c) {
    // Undoes the sRGB curve for one channel, which must lie between 0 and 1. White comes out with
    // luminance 1 and black with 0.
    const auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red) + 0.7152 * lin(c.green) + 0.0722 * lin(c.blue);
}
// The lighter colour goes on top, so the order of the arguments does not matter. The result runs
// from 1 for equal colours to 21 for black on white: 1.05 / 0.05.
double contrast(const gfx::Color& a, const gfx::Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The text colour a page's style gives its body ("color:#rrggbb"); a browser's black without.
gfx::Color pageTextColour(const std::string& html) {
    const size_t body = html.find("body{");
    if (body == std::string::npos) return gfx::Color::black();
    const size_t end = html.find('}', body);
    // The leading semicolon is part of the match, which keeps background-color from being taken
    // for the text colour.
    const size_t at = html.find(";color:#", body);
    // The match is 8 characters long and six digits follow, so at + 14 is the place just after the
    // last digit. In "body{margin:0;color:#ffffff}" at is 13 and the brace is at 27, which just
    // fits.
    if (at == std::string::npos || at > end || at + 14 > end) return gfx::Color::black();
    const auto part = [&](size_t i) {
        return std::stoi(html.substr(at + 8 + i * 2, 2), nullptr, 16);
    };
    return gfx::Color::rgb255(part(0), part(1), part(2));
}

// The three filter dialogs as the exercise list shows them (over the 320-point phone's screen,
// in the tablet's popover) in each language with the real fonts: Cancel, OK and the title read
// whole, and the help page reads on its dark panel.
class ExFilterDialogReading : public ::testing::TestWithParam<FilterDevice> {
  protected:
    // The comma expression runs setUp before ctx is constructed, so the context is built under the
    // right device profile. setUp is static because no member exists yet at that point.
    ExFilterDialogReading() : ctx((setUp(GetParam()), KV_BUNDLE_DIR)) {}
    // Also clears the window when a failed ASSERT has left the test before close().
    ~ExFilterDialogReading() override { ctx.window().setRootViewController(nullptr); }
    static void setUp(const FilterDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    // An empty base controller goes on screen first, because the dialog needs one to be presented
    // over, and on the tablet the popover needs its view as an anchor.
    void show(const std::shared_ptr<ExFilterDialog>& dialog) {
        auto base = std::make_shared<ui::ViewController>();
        ctx.show(base);
        if (ui::Device::isTablet()) {
            popover_ = std::make_unique<ui::PopoverController>(dialog);
            popover_->setPopoverContentSize({320, 640});
            popover_->presentPopoverFromRect({300, 60, 40, 30}, base->view(),
                                             ui::PopoverView::ArrowUp, false);
        } else {
            base->presentViewController(dialog, false);
        }
        ctx.driver().settle();
    }
    void close() {
        // popover_ is null on the phone, where replacing the root controller is what takes the
        // dialog off the screen.
        if (popover_) popover_->dismissPopoverAnimated(false);
        popover_.reset();
        ctx.window().setRootViewController(nullptr);
    }
    kvtest::TestScreenContext ctx;
    std::unique_ptr<ui::PopoverController> popover_;
};

TEST_P(ExFilterDialogReading, CancelOkTitleAndHelpReadInEveryLanguage) {
    const auto [panelTop, panelBottom] = TblGrpHdrView::styleColors(7);
    for (const char* language : fnd::Bundle::kLanguages) {
        // Lives until the end of the loop pass, so the dialogs below are built, shown and
        // destroyed while it is in force.
        MeasuredInLanguage in(language);
        const std::shared_ptr<ExFilterDialog> dialogs[] = {
            std::make_shared<ExFilterDifController>(weights(), ctx.context()),
            std::make_shared<ExFilterEquipController>(weights(), ctx.context()),
            std::make_shared<ExFilterIsoController>(weights(), ctx.context())};
        for (const auto& dialog : dialogs) {
            show(dialog);
            ui::testing::LayoutCheck check;
            check.readAs(std::string(KV_BUNDLE_DIR) + "/strings", language);
            const auto findings = check.run(ctx.window());
            EXPECT_TRUE(findings.empty()) << language << "\n" << ui::testing::describe(findings);
            auto* help = ctx.driver().find<ui::WebView>("webHelp");
            ASSERT_TRUE(help) << language;
            ASSERT_FALSE(help->html().empty()) << language;
            const gfx::Color text = pageTextColour(help->html());
            // The lower of the two contrasts counts, so the text has to read at both ends of the
            // panel. 4.5 is WCAG's AA minimum for text of normal size.
            EXPECT_GE(std::min(contrast(text, panelTop), contrast(text, panelBottom)), 4.5)
                << language;
            close();
        }
    }
}

// The device name ends up in the test's name, where gtest takes only letters, digits and
// underscores, and two devices may not share one.
INSTANTIATE_TEST_SUITE_P(Devices, ExFilterDialogReading, ::testing::ValuesIn(kFilterDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
