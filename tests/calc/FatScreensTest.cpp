/*
 * Drives the two body-fat screens the way a user would, by typing, tapping, picking dates and
 * answering alerts, then checks the fields, the result page, the calls recorded by the context and
 * the records stored for the day. Records and preferences are put in place before a screen opens,
 * because opening fills the fields from them. What a tap starts may finish later, so the tests
 * advance the context's loop and settle the driver before they look. Tests that go through several
 * screens drop each one before opening the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/calc/CalcFormulas.h"
#include "Classes/calc/FatCalcController.h"
#include "Classes/calc/FatEntryController.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/calc/CalcScreenFixture.h"
#include "tests/support/MeasuredInLanguage.h"

namespace {

// Seconds in a day of 24 hours; the tests place their records whole multiples of it before
// today().
constexpr double kScreenDay = 86400;

// The body-fat screens on a user file whose profile says male, 80 kg and 180 cm; metric.
class FatScreensTest : public calctest::CalcScreenFixture {
  protected:
    // With dt left at 0 the results belong to today(), as the first test checks. The fixed 2
    // stands where open() takes the gender, so a test that needs the female form taps sgmGender or
    // calls open() itself. Units 1 is metric; segment 0 of sgmUnits is the inch side.
    template <class Screen>
    Screen& openDay(double dt = 0, bool editing = false, int units = 1) {
        return open<Screen>(dt, units, 2, editing);
    }
    // 1 m and 78 cm make the height of 178 stored later; with neck 38 and abdomen 85 the expected
    // result is 16.44 %. A failed ASSERT in here leaves only this helper, not the test that called
    // it.
    void typeMaleExample() {
        ASSERT_TRUE(d().replaceText(field("edtAge"), "30"));
        ASSERT_TRUE(d().replaceText(field("edtWeight"), "80"));
        ASSERT_TRUE(d().replaceText(field("txtHeightM"), "1"));
        ASSERT_TRUE(d().replaceText(field("txtHeightCm"), "78"));
        ASSERT_TRUE(d().replaceText(field("txtNeck"), "38"));
        ASSERT_TRUE(d().replaceText(field("txtAbd"), "85"));
    }
    // Read the page or the store only after this returns: straight after the tap the result is
    // still to come. The wait is 0.1 s for the result plus the time the bar takes to slide.
    void calculate() {
        ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc"))) << d().lastError();
        // The result follows the indicator; the bar slides away.
        ctx->loop().advance(0.1 + KVPickers::kSlideSeconds);
        d().settle();
    }
    // Returns a copy of the page as it stands now, so call it again after each step that may
    // change the result.
    std::string page() { return find<ui::WebView>("webInfo").html(); }
};

TEST_F(FatScreensTest, TapeCalculatesShowsNormsAndSavesTheDay) {
    // Has to be set before the screen opens. With saving on lblAndSave is visible and the day gets
    // its record; the manual entry test below has it off and finds the label hidden.
    ctx->prefs.saveCalc = true;
    openDay<FatCalcController>();
    // Segment 1 is the tape method, this screen; segment 0 leads to manual entry.
    EXPECT_EQ(find<ui::SegmentedControl>("sgmType").selectedSegmentIndex(), 1);
    EXPECT_TRUE(field("txtHips").isHidden());
    EXPECT_FALSE(label("lblAndSave").isHidden());
    typeMaleExample();
    // The caption is blue while the typed neck value waits for Calculate, and goes back to the
    // plain text colour once the result is there.
    EXPECT_EQ(label("lblNeckCap").textColor(), ctx->theme().clrBlueText);
    calculate();
    EXPECT_NE(page().find("16.4"), std::string::npos) << page();
    EXPECT_NE(page().find("WPicFat"), std::string::npos);
    EXPECT_EQ(label("lblNeckCap").textColor(), ctx->theme().clrText);
    // One calculation takes the indicator down exactly once.
    EXPECT_EQ(ctx->callsNamed("hideActIndMsg").size(), 1u);
    // The record maps measurement numbers to values: 18 is the calculated fat, 9 the abdomen, 1
    // the neck and 15 the height, joined from its two fields as 1 * 100 + 78 = 178.
    auto stored = calctest::storedAt(*ctx, today());
    EXPECT_NEAR(stored[18], 16.44, 0.01);
    EXPECT_EQ(stored[9], 85);
    EXPECT_EQ(stored[1], 38);
    EXPECT_EQ(stored[15], 178);
    EXPECT_EQ(layoutFaults(), "");

    // A key press clears the result; Clear keeps age and weight.
    ASSERT_TRUE(d().type(field("txtNeck"), "1"));
    // A question mark in place of the number is how the page shows that there is no result.
    EXPECT_NE(page().find(">?<"), std::string::npos);
    ASSERT_TRUE(d().tap(find<ui::Button>("btnClear")));
    EXPECT_EQ(field("txtNeck").text(), "");
    EXPECT_EQ(field("edtAge").text(), "30");
    EXPECT_EQ(field("edtWeight").text(), "80");
}

TEST_F(FatScreensTest, SwitchesOfTheTapeScreen) {
    const double day = today() - 3 * kScreenDay;
    // The field txtAbd serves two measurements. The male form fills it from number 9 (85) and the
    // female form from number 8 (70), so different values show which one was read; number 10 is
    // the hips.
    store(8, day, 70);
    store(10, day, 95);
    store(9, day, 85);
    openDay<FatCalcController>(day, true);
    EXPECT_EQ(field("txtAbd").text(), "85");
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmGender"), 1));
    EXPECT_FALSE(field("txtHips").isHidden());
    EXPECT_EQ(field("txtAbd").text(), "70");
    EXPECT_EQ(field("txtHips").text(), "95");
    EXPECT_EQ(label("lblAbdCap").text(),
              AppShared::capitalizeFirstLetter(fnd::localized("msrWAIST")));
    // Units keep the typed numbers and clear the result; a stored value keeps its meaning and
    // shows in the new units (70 cm as 27.559 in), never read as 70 in.
    ASSERT_TRUE(d().replaceText(field("txtHips"), "96"));
    // Editing is ended and the bar given time to slide away before the next segment is tapped.
    ASSERT_TRUE(d().endEditing()) << d().lastError();
    ctx->loop().advance(KVPickers::kSlideSeconds);
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmUnits"), 0));
    // Only the untouched values are converted: 70 / 2.54 = 27.559 in, and the profile's 80 kg
    // becomes 176.37 lb. The hips were typed over, so 96 stays 96.
    EXPECT_EQ(field("txtAbd").text(), "27.559");
    EXPECT_EQ(field("txtHips").text(), "96");
    EXPECT_EQ(field("edtWeight").text(), "176.37");
    EXPECT_EQ(label("lblNeckUnit").text(), fnd::localized("in"));
    EXPECT_NE(page().find(">?<"), std::string::npos);
    // The method segment asks for the other screen in place of this one.
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmType"), 0));
    const auto calls = ctx->callsNamed("showFatCalc");
    // ASSERT, because the next line indexes the list. The first argument, 100, is also the number
    // manual fat values are stored under.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"100", "0", "1", "1", "1"}));
}

TEST_F(FatScreensTest, ManualEntryRefusesNoPersonsFatAndKeepsTypedValuesOnGender) {
    ctx->prefs.saveCalc = false;
    openDay<FatEntryController>();
    // The date field is hidden when the screen opens without editing; the date tests below pass
    // true to get it.
    EXPECT_TRUE(field("edtDate").isHidden());
    EXPECT_TRUE(label("lblAndSave").isHidden());
    ASSERT_TRUE(d().type(field("edtFat"), "123456"));
    // The field takes five characters; the sixth is dropped.
    EXPECT_EQ(field("edtFat").text(), "12345");
    ASSERT_TRUE(d().replaceText(field("edtFat"), "120"));
    ASSERT_TRUE(d().replaceText(field("edtWeight"), "80"));
    calculate();
    // Kept as typed, with the range on the page.
    EXPECT_EQ(field("edtFat").text(), "120");
    EXPECT_NE(page().find("75 %"), std::string::npos);
    EXPECT_TRUE(calctest::storedAt(*ctx, today()).empty());
    ASSERT_TRUE(d().replaceText(field("edtFat"), "20"));
    calculate();
    // 80 kg at 20 % fat holds 16 kg of fat, which leaves 64 kg.
    EXPECT_NE(page().find("64"), std::string::npos);
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmGender"), 1));
    // The typed percentage outlives the change of gender, while the calculated values go back to
    // question marks until the next Calculate.
    EXPECT_EQ(field("edtFat").text(), "20");
    EXPECT_NE(page().find("class=val>? <"), std::string::npos);
}

TEST_F(FatScreensTest, DatePickerMovesTheRecordAfterAsking) {
    // Both dates hold a manual value, 18 and 25, so the move has something to overwrite and the
    // outcome tells which of them survived.
    const double from = today() - 5 * kScreenDay, to = today() - 2 * kScreenDay;
    store(100, from, 18);
    store(100, to, 25);
    store(0, from, 80);
    openDay<FatEntryController>(from, true);
    ASSERT_TRUE(d().tap(field("edtDate"))) << d().lastError();
    auto& picker = ctx->pickers().dtp();
    ASSERT_TRUE(d().pickDate(picker, to)) << d().lastError();
    // The cast holds because openDay() has just opened this type. Comparing with the logic's own
    // text shows that the field and the logic agree on the picked date.
    EXPECT_EQ(field("edtDate").text(),
              static_cast<FatEntryController&>(*screen).logic().dateText());
    // With another date picked, the bar's two buttons offer to move or to duplicate the record.
    auto& ok = ctx->pickers().btnPickerOK();
    EXPECT_EQ(ok.title(ui::StateNormal), fnd::localized("editMove"));
    EXPECT_EQ(ctx->pickers().btnPickerNow().title(ui::StateNormal),
              fnd::localized("editDuplicate"));
    ASSERT_TRUE(d().tap(ok)) << d().lastError();
    // Gives the menu time to come up after the tap.
    ctx->loop().advance(0.5);
    d().settle();
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(layoutFaults(), "");
    ASSERT_TRUE(d().answerAlert(fnd::localized("msrFatMoveThis"))) << d().lastError();
    // The new date holds a manual value already: the user is asked first.
    ASSERT_TRUE(d().alert());
    ASSERT_TRUE(d().answerAlert(fnd::localized("Continue"))) << d().lastError();
    ASSERT_TRUE(d().alert());
    ASSERT_TRUE(d().answerAlert(fnd::localized("OK")));
    // The moved 18 has replaced the 25, and the old date no longer has number 100: a move, not a
    // copy.
    EXPECT_EQ(calctest::storedAt(*ctx, to)[100], 18);
    EXPECT_EQ(calctest::storedAt(*ctx, from).count(100), 0u);
}

TEST_F(FatScreensTest, CancelledMenuPutsTheDateBack) {
    const double from = today() - 5 * kScreenDay, to = today() - 2 * kScreenDay;
    store(100, from, 18);
    openDay<FatEntryController>(from, true);
    const std::string shown = field("edtDate").text();
    ASSERT_TRUE(d().tap(field("edtDate")));
    ASSERT_TRUE(d().pickDate(ctx->pickers().dtp(), to));
    // Proves that the picked date was really shown, so that the last comparison of the texts tests
    // a restoration and not a field that never changed.
    EXPECT_NE(field("edtDate").text(), shown);
    ASSERT_TRUE(d().tap(ctx->pickers().btnPickerNow())) << d().lastError();
    ctx->loop().advance(0.5);
    d().settle();
    ASSERT_TRUE(d().answerAlert(fnd::localized("Cancel")));
    EXPECT_EQ(field("edtDate").text(), shown);
    EXPECT_EQ(calctest::storedAt(*ctx, to).count(100), 0u);
}

TEST_F(FatScreensTest, ChartMenuAndNormsLink) {
    openDay<FatCalcController>();
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnGraph"))) << d().lastError();
    // The link's word "chart" heads the menu as a title, with its capital.
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->alertTitle(), "Chart");
    ASSERT_TRUE(d().answerAlert(fnd::localized("msrFatTypeAvgS"))) << d().lastError();
    const auto charts = ctx->callsNamed("showLogChartForMsr");
    ASSERT_EQ(charts.size(), 1u);
    // The average has a measurement number of its own, 105, and the chart is asked for by that
    // number.
    EXPECT_EQ(charts[0].args[0], "105");
    ASSERT_TRUE(d().clickLink(find<ui::WebView>("webInfo"), "norms:"));
    ASSERT_FALSE(ctx->callsNamed("popupHtmlInfo").empty());
    EXPECT_EQ(ctx->callsNamed("popupHtmlInfo")[0].args[0], "infoFatNorms");
}

// On the smallest phone the Calculate button is in the window as the form opens, for the
// female form's extra hips row too, in every language.
TEST_F(FatScreensTest, TapeCalculateIsReachableWithoutScrollingOnTheSmallestPhone) {
    // Preferences are set after make(), on the context it sets up for this device.
    make(0, ui::DeviceProfile::phone320x480());
    ctx->prefs.saveCalc = true;
    for (const char* language : fnd::Bundle::kLanguages) {
        // Lives for one round of the loop, so both forms are opened and measured in this language.
        MeasuredInLanguage in(language);
        for (const int gender : {CalcFormulas::kMale, CalcFormulas::kFemale}) {
            open<FatCalcController>(0.0, 1, gender, false);
            // EXPECT and not ASSERT, so one language that fails does not hide the others.
            EXPECT_TRUE(d().tap(find<ui::Button>("btnCalc")))
                << language << " gender " << gender << ": " << d().lastError();
            drop();
        }
    }
}

TEST_F(FatScreensTest, PicturesOnPhoneAndTablet) {
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    struct Case {
        int scheme;
        ui::DeviceProfile device;
        const char* name;
    };
    // Three cases with two screens each give six pictures. Two cases share the name "phone"; the
    // scheme number in the file name keeps them apart, as in FatCalc-phone-scheme0.png.
    const Case cases[] = {{0, ui::DeviceProfile::phone375x667(), "phone"},
                          {KVTheme::kDarkScheme, ui::DeviceProfile::phone375x667(), "phone"},
                          {0, ui::DeviceProfile::tablet768x1024(), "tablet"}};
    for (const auto& c : cases) {
        make(c.scheme, c.device);
        ctx->prefs.saveCalc = true;
        for (const bool tape : {true, false}) {
            if (tape) {
                openDay<FatCalcController>();
                typeMaleExample();
            } else {
                openDay<FatEntryController>();
                ASSERT_TRUE(d().replaceText(field("edtAge"), "30"));
                ASSERT_TRUE(d().replaceText(field("edtFat"), "18"));
            }
            calculate();
            // A layout fault does not stop the test here, so the picture that shows it is still
            // written.
            EXPECT_EQ(layoutFaults(), "") << c.name << tape;
            const std::string name = std::string(tape ? "FatCalc" : "FatEntry") + "-" + c.name +
                                     "-scheme" + std::to_string(c.scheme) + ".png";
            ASSERT_TRUE(ui::writeSnapshotPng(ctx->window(), (out / name).string()));
            drop();
        }
    }
}

}  // namespace
