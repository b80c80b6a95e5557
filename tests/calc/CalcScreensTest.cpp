/*
 * Drives the calculator screens as a user would and checks what they show and store. A test sets
 * preferences or profile values on the shared context, opens a controller, finds controls by name
 * and acts on them through the driver `d()`. It then reads labels, alerts, recorded calls to the
 * context, and rows read back from the user file. Work that a screen puts off runs when the test
 * advances the context's loop and settles the driver, so results are read after that step. A
 * screen is dropped before it is opened again, which shows what was really stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "Classes/calc/BMICalcController.h"
#include "Classes/calc/BMICalcLogic.h"
#include "Classes/calc/BMRCalcController.h"
#include "Classes/calc/BMRCalcLogic.h"
#include "Classes/calc/HRCalcController.h"
#include "Classes/calc/HRCalcLogic.h"
#include "Classes/calc/ORMCalcController.h"
#include "Classes/calc/ORMCalcLogic.h"
#include "Classes/calc/TDEECalcController.h"
#include "Classes/calc/TDEECalcLogic.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/calc/CalcScreenFixture.h"
#include "tests/support/MeasuredInLanguage.h"

namespace {

// The calculator screens on a user file whose profile says 30 years, male, 80 kg and 180 cm.
class CalcScreensTest : public calctest::CalcScreenFixture {
  protected:
    // Deletes the last character as a user edit, so the field's own input rules see it. The range
    // counts UTF-16 units: "1234567" gives start 6, length 1. The field must not be empty, because
    // the start is the length minus one.
    void deleteLast(ui::TextField& f) {
        const auto n = ui::utf16Length(f.text());
        f.userReplace({n - 1, 1}, "");
    }
};

// Types into the fields key by key and compares what is left with what should have been accepted.
// The rows show a length cap per field: "123" in `txtHeightM` leaves "12", so the third key is the
// one refused.
TEST_F(CalcScreensTest, InputFilterOfTheFields) {
    open<BMRCalcController>();
    struct Case {
        const char* field;
        const char* typed;  // one key at a time
        const char* shown;
    };
    const Case cases[] = {
        {"txtHeightM", "123", "12"},
        // Inches or centimetres take a decimal of either mark.
        {"txtHeightCm", "12345", "1234"},
        {"txtHeightCm", "1,5", "1,5"},
        {"txtWeight", "12345678", "1234567"},
        // A second mark is refused, and so is every digit after it.
        {"txtWeight", "1.5.2", "1.5"},
        {"txtWeight", "80,5", "80,5"},
        {"txtFat", "123456", "12345"},
        // Three digits of age; no digit kept after a decimal mark the field cannot take.
        {"txtAge", "1405", "140"},
        {"txtAge", "40.5", "40"},
    };
    for (const auto& c : cases) {
        auto& f = field(c.field);
        // The field may come prefilled from the profile. A failed replacement is acceptable if the
        // field was empty already; either way the row has to start from no text, or the cap would
        // be reached too early.
        ASSERT_TRUE(d().replaceText(f, "") || f.text().empty());
        f.setText("");
        ASSERT_TRUE(d().type(f, c.typed)) << d().lastError();
        EXPECT_EQ(f.text(), c.shown) << c.field << " " << c.typed;
        // A refused key such as the second mark in "1.5.2" can raise an alert. It has to be
        // answered here, or it would still be up when the next row types.
        if (d().alert()) ASSERT_TRUE(d().answerAlert("OK")) << d().lastError();
    }
    // A deletion in a full field passes; a paste beyond the cap is refused whole.
    auto& weight = field("txtWeight");
    // Fills the field to its cap of seven characters directly, so that the deletion that follows
    // is tried on a full field.
    weight.setText("1234567");
    ASSERT_TRUE(d().type(weight, ""));
    deleteLast(weight);
    EXPECT_EQ(weight.text(), "123456");
    // Eight characters are one more than the cap. The text is not cut down to seven: the edit
    // fails and the "123456" left by the deletion stays.
    EXPECT_FALSE(d().replaceText(weight, "12345678"));
    EXPECT_EQ(weight.text(), "123456");
    EXPECT_EQ(weight.keyboardType(), ui::KeyboardType::DecimalPad);

    drop();
    open<TDEECalcController>();
    auto& bmr = field("edtBMR");
    // The energy field has a cap of its own, eight characters, so the ninth key is the one lost.
    ASSERT_TRUE(d().type(bmr, "123456789"));
    EXPECT_EQ(bmr.text(), "12345678");
}

// Walks the body mass index form from opening to saving and back: the gender switch, the units
// switch, the colours of edited captions, the delayed calculation, the stored rows and the
// reopened form.
TEST_F(CalcScreensTest, BmiUnitsGenderAndSaving) {
    // Set before opening, because the screen takes the gender from here. The value 2 matches
    // neither segment of the switch, and the form then opens on segment 0.
    ctx->userInfos[0]->gender = 2;
    auto& bmi = open<BMICalcController>();
    const auto& bundle = fnd::Bundle::main();
    const auto& theme = ctx->theme();
    auto& gender = find<ui::SegmentedControl>("sgmGender");
    EXPECT_EQ(gender.selectedSegmentIndex(), 0);
    EXPECT_NE(label("lblAvg").text().find("25.9"), std::string::npos);
    ASSERT_TRUE(d().tapSegment(gender, 1));
    // The average shown depends on the gender: 25.9 on segment 0 and 24.9 on segment 1, changed by
    // the tap alone without a calculation.
    EXPECT_NE(label("lblAvg").text().find("24.9"), std::string::npos);
    EXPECT_FALSE(label("lblAndSave").isHidden());
    EXPECT_EQ(label("lblResult").text(), bundle.localizedString("msrBMIYour"));

    // Switching units relabels; the typed numbers stay.
    auto& units = find<ui::SegmentedControl>("sgmUnits");
    ASSERT_EQ(units.selectedSegmentIndex(), 0);
    // The profile's 180 cm are 70.87 inches, that is 5 feet and 10.87 inches, hence the 5. After
    // the switch to metric the same field still says 5, which is why the test types a new height
    // before it calculates.
    EXPECT_EQ(field("txtHeightM").text(), "5");
    ASSERT_TRUE(d().tapSegment(units, 1));
    EXPECT_EQ(label("lblHeightCmUnit").text(), bundle.localizedString("cm"));
    EXPECT_EQ(label("lblUnitsCap").text(), bundle.localizedString("mcmkg"));
    EXPECT_EQ(field("txtHeightM").text(), "5");

    ASSERT_TRUE(d().replaceText(field("txtHeightM"), "1"));
    ASSERT_TRUE(d().replaceText(field("txtHeightCm"), "80"));
    // With saving on, an edited value turns its caption blue. The colour goes back to the normal
    // text colour once the calculation has run, as checked further down.
    EXPECT_EQ(label("lblHeightCap").textColor(), theme.clrBlueText);
    ASSERT_TRUE(d().replaceText(field("txtWeight"), "81"));
    EXPECT_EQ(label("lblWeightCap").textColor(), theme.clrBlueText);

    // Forgets the calls made while opening and editing, so the first recorded name belongs to the
    // tap on the button.
    ctx->clearCalls();
    ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc"))) << d().lastError();
    EXPECT_EQ(ctx->names().front(), "showActIndWithOptions");
    // The tap only shows the activity indicator; the result label still has its opening text. The
    // calculation itself runs when the loop advances, so reading the number here would be too
    // early.
    EXPECT_EQ(label("lblResult").text(), bundle.localizedString("msrBMIYour"));
    ctx->loop().advance(0.1);
    d().settle();
    // 1 m and 80 cm make 1.8 m, and 81 / (1.8 × 1.8) = 81 / 3.24 = 25.0.
    EXPECT_NE(label("lblResult").text().find("25.0"), std::string::npos);
    EXPECT_EQ(label("lblHeightCap").textColor(), theme.clrText);
    // Compares the whole day, so an extra row would fail as well. Id 0 has the weight, 15 the
    // height joined from its two fields (1 × 100 + 80), and 19 the result.
    EXPECT_EQ(calctest::storedAt(*ctx, today()),
              (std::map<int, double>{{0, 81}, {15, 180}, {19, 25}}));

    // The chart and pictures buttons open measurement 19.
    ASSERT_TRUE(d().tap(find<ui::Button>("btnGraph")));
    EXPECT_TRUE(ctx->called("showLogChartForMsr"));
    ASSERT_TRUE(d().tap(find<ui::Button>("btnPics")));
    EXPECT_TRUE(ctx->called("showPicsForMsr"));

    // Reopened, the form shows what was saved; Clear keeps gender and units.
    drop();
    open<BMICalcController>();
    EXPECT_EQ(find<ui::SegmentedControl>("sgmUnits").selectedSegmentIndex(), 1);
    EXPECT_EQ(find<ui::SegmentedControl>("sgmGender").selectedSegmentIndex(), 1);
    EXPECT_EQ(field("txtHeightM").text(), "1");
    EXPECT_EQ(field("txtHeightCm").text(), "80");
    EXPECT_EQ(field("txtWeight").text(), "81");
    ASSERT_TRUE(d().tap(find<ui::Button>("btnClear")));
    EXPECT_EQ(field("txtWeight").text(), "");
    EXPECT_EQ(find<ui::SegmentedControl>("sgmUnits").selectedSegmentIndex(), 1);
    (void)bmi;
}

// With saving off the button calculates in the same call: no indicator, no need to advance the
// loop, and no row for the day. The preference is set before the screen opens, since the caption
// about saving is hidden from the start.
TEST_F(CalcScreensTest, SavingOffCalculatesAtOnceAndStoresNothing) {
    ctx->prefs.saveCalc = false;
    open<BMRCalcController>();
    EXPECT_TRUE(label("lblAndSave").isHidden());
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmUnits"), 1));
    ASSERT_TRUE(d().replaceText(field("txtHeightM"), "1"));
    ASSERT_TRUE(d().replaceText(field("txtHeightCm"), "80"));
    ASSERT_TRUE(d().replaceText(field("txtWeight"), "90"));
    // An edited weight keeps the normal caption colour here, unlike in the saving form, where the
    // same edit turns it blue.
    EXPECT_EQ(label("lblWeightCap").textColor(), ctx->theme().clrText);
    ctx->clearCalls();
    ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc")));
    EXPECT_FALSE(ctx->called("showActIndWithOptions"));
    // The number agrees with the Harris-Benedict equation for a man of 90 kg, 180 cm and 30 years:
    // 66.47 + 1237.6 + 900.6 - 202.7 is about 2002.
    EXPECT_NE(label("lblResult").text().find("2002"), std::string::npos);
    EXPECT_TRUE(calctest::storedAt(*ctx, today()).empty());
}

// Follows the daily energy through its two inputs. The basal rate is prefilled from the
// measurement stored under id 20, and the activity level is kept in the file property `tdeeact`,
// from which a reopened screen restores its switch.
TEST_F(CalcScreensTest, EnergyFollowsOkAndLevelChanges) {
    Msr stored;
    stored.idn = 20;
    stored.date = today();
    stored.val = 1865;
    // Has to be stored before the screen opens, because the field is filled on opening.
    ctx->model().measurements().msrSave(stored);
    open<TDEECalcController>();
    auto& bmr = field("edtBMR");
    auto& level = find<ui::SegmentedControl>("sgmAct");
    EXPECT_EQ(bmr.text(), "1865");
    EXPECT_EQ(level.selectedSegmentIndex(), 0);
    // Level 0 multiplies the basal rate by 1.2: 1865 × 1.2 = 2238. Opening the screen is enough to
    // get this result and to write the level property.
    EXPECT_EQ(label("lblResult").text(), "2238");
    EXPECT_EQ(ctx->model().dbPropRead("tdeeact"), "0");

    ASSERT_TRUE(d().replaceText(bmr, "2000")) << d().lastError();
    // Changing the text alone does not recalculate, so the old result is still there. Ending the
    // edit starts the calculation, and it shows after the loop has advanced: 2000 × 1.2 = 2400.
    EXPECT_EQ(label("lblResult").text(), "2238");
    ASSERT_TRUE(d().endEditing()) << d().lastError();
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(label("lblResult").text(), "2400");

    ASSERT_TRUE(d().tapSegment(level, 2));
    // The description follows the tap at once, while the result waits for the loop: level 2
    // multiplies by 1.55, so 2000 becomes 3100.
    EXPECT_EQ(label("lblActDescr").text(), fnd::Bundle::main().localizedString("TDEEAct2"));
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(label("lblResult").text(), "3100");
    EXPECT_EQ(ctx->model().dbPropRead("tdeeact"), "2");
    drop();
    open<TDEECalcController>();
    EXPECT_EQ(find<ui::SegmentedControl>("sgmAct").selectedSegmentIndex(), 2);
}

// Typed values no person has: no result, the field's caption in red and the range said.
TEST_F(CalcScreensTest, EnergyAndZonesRefuseValuesOutsideTheirRange) {
    open<TDEECalcController>();
    // Seven digits fit under the field's cap of eight characters, so the keys are accepted. It is
    // the range check after editing that refuses the value.
    ASSERT_TRUE(d().replaceText(field("edtBMR"), "3308658")) << d().lastError();
    ASSERT_TRUE(d().endEditing()) << d().lastError();
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(label("lblResult").text(), "?");
    EXPECT_EQ(label("lblBMRHdr").textColor(), ctx->theme().clrRedText);
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->message(), "Basal metabolic rate: enter a value from 50 to 15000 Cal.");
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    drop();

    open<HRCalcController>();
    // Segment 0 on both switches means typed rates, so both fields are visible and read.
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmHRmax"), 0));
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmHRrest"), 0));
    ASSERT_TRUE(d().replaceText(field("edtHRmax"), "190"));
    // 999 fits the field's three characters but lies above 250, while 190 for the maximum is
    // acceptable. Only the caption of the refused field may therefore turn red.
    ASSERT_TRUE(d().replaceText(field("edtHRrest"), "999"));
    ASSERT_TRUE(d().endEditing());
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(label("lblResult").text(), "?");
    EXPECT_EQ(label("lblHRrest").textColor(), ctx->theme().clrRedText);
    EXPECT_NE(label("lblHRmax").textColor(), ctx->theme().clrRedText);
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->message(), "Resting heart rate: enter a value from 20 to 250 bpm.");
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    // A refused rate must not reach the file property either, or the next opening could bring it
    // back.
    EXPECT_NE(ctx->model().dbPropRead("hrrest"), "999");
}

// The heart-rate zones on the 320-point phone in every language with the real fonts, for each way
// of giving the resting rate and each zone: every caption reads whole at a readable size, beside
// its switch rather than on its edge.
TEST_F(CalcScreensTest, HeartRateCaptionsReadBesideTheirSwitchesOnTheNarrowPhone) {
    make(0, ui::DeviceProfile::phone320x480());
    for (const char* language : fnd::Bundle::kLanguages) {
        // Language and measuring hold while this object lives. The screen is opened after it is
        // made and dropped before it goes out of scope, so the whole layout belongs to one
        // language.
        MeasuredInLanguage in(language);
        open<HRCalcController>();
        // Two ways of giving the resting rate times five zones make ten layouts per language, all
        // checked on the same open screen.
        for (int rest : {0, 1})
            for (int zone = 0; zone < 5; ++zone) {
                ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmHRrest"), rest));
                ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmZone"), zone));
                d().endEditing();
                ctx->loop().advance(1);
                d().settle();
                ui::testing::LayoutCheck check;
                check.readAs(std::string(KV_BUNDLE_DIR) + "/strings", language);
                auto findings = check.run(ctx->window());
                // Here the words and their room; their colours are read by the contrast rule.
                std::erase_if(findings, [](const ui::testing::LayoutFinding& f) {
                    return f.rule == ui::testing::LayoutFinding::Rule::Unreadable;
                });
                EXPECT_TRUE(findings.empty())
                    << language << " rest " << rest << " zone " << zone << "\n"
                    << ui::testing::describe(findings);
                for (auto [caption, sgm] :
                     {std::pair{"lblHRrest", "sgmHRrest"}, std::pair{"lblHRmax", "sgmHRmax"}}) {
                    // With segment 1 the resting field is hidden, so its caption has no typed rate
                    // to stand for, and its place beside the switch is not checked.
                    if (rest == 1 && std::string(caption) == "lblHRrest") continue;
                    // Compares the caption's left edge with the switch's right edge. Touching
                    // edges pass; one point of overlap fails.
                    EXPECT_GE(label(caption).frame().x,
                              find<ui::SegmentedControl>(sgm).frame().maxX())
                        << language << " " << caption;
                }
            }
        drop();
    }
}

// Each calculator's pane, as it opens, is named by the calculator's own title in the language.
TEST_F(CalcScreensTest, EachPaneIsNamedByItsCalculatorsTitleInTheLanguage) {
    for (const char* language : {"ru", "ja"}) {
        MeasuredInLanguage in(language);
        // The screens are held as functions, so that each controller is made inside the loop,
        // after the language is set and after the previous screen has been dropped.
        const std::pair<int, std::function<void()>> screens[] = {
            {BMICalcLogic::kCalcId, [this] { open<BMICalcController>(); }},
            {BMRCalcLogic::kCalcId, [this] { open<BMRCalcController>(); }},
            {TDEECalcLogic::kCalcId, [this] { open<TDEECalcController>(); }},
            {HRCalcLogic::kCalcId, [this] { open<HRCalcController>(); }},
            {ORMCalcLogic::kCalcId, [this] { open<ORMCalcController>(); }}};
        for (const auto& [calcId, openScreen] : screens) {
            openScreen();
            // The key is built from the calculator's id: an id of 7 would give "clc7n0". The
            // expected title is looked up in the language in force, not written out here.
            EXPECT_EQ(find<ui::WebView>("webInfo").title(),
                      fnd::localized("clc" + std::to_string(calcId) + "n0"))
                << language << " calculator " << calcId;
            drop();
        }
    }
}

// Covers the heart-rate form: the three-character cap, the missing resting rate, typed rates, the
// estimated maximum with the average resting rate, and the two info buttons.
TEST_F(CalcScreensTest, HeartRateFieldsAndInfoButtons) {
    open<HRCalcController>();
    for (const char* name : {"edtHRmax", "edtHRrest"}) {
        auto& f = field(name);
        ASSERT_TRUE(d().type(f, "1234")) << d().lastError();
        EXPECT_EQ(f.text(), "123") << name;
    }
    // The maximum still has its "123" at this point, so the "?" comes from the empty resting rate
    // alone.
    ASSERT_TRUE(d().replaceText(field("edtHRrest"), ""));
    ASSERT_TRUE(d().endEditing());
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(label("lblResult").text(), "?");
    ASSERT_TRUE(d().replaceText(field("edtHRmax"), "190"));
    ASSERT_TRUE(d().replaceText(field("edtHRrest"), "60"));
    ASSERT_TRUE(d().endEditing());
    ctx->loop().advance(0.1);
    d().settle();
    // The zone is taken from the reserve above the resting rate: 190 - 60 = 130, and 60 + 0.5 ×
    // 130 = 125 up to 60 + 0.6 × 130 = 138.
    EXPECT_EQ(label("lblResult").text(), "125-138");

    // Estimating asks for the age; the average rest hides its field.
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmHRmax"), 1));
    EXPECT_EQ(label("lblHRmax").text(), fnd::Bundle::main().localizedString("Age"));
    // The same field now holds an age instead of a rate. It is filled with the profile's 30, and
    // the 190 typed before is gone from view.
    EXPECT_EQ(field("edtHRmax").text(), "30");
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmHRrest"), 1));
    EXPECT_TRUE(field("edtHRrest").isHidden());
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmZone"), 2));
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(label("lblResult").text(), "151-162");

    ASSERT_TRUE(d().tap(find<ui::Button>("btnHRmaxInfo")));
    ASSERT_TRUE(d().tap(find<ui::Button>("btnHRrestInfo")));
    const auto calls = ctx->callsNamed("popupTxtRes");
    // The count is asserted first, because the lines below index both calls. They come in the
    // order of the taps, and the last argument tells them apart: "0" for the maximum, "1" for the
    // resting rate.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"infoHRmax", "", "0", "0"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"infoHRrest", "", "0", "1"}));
}

// The one-repetition form calculates inside the tap even though saving has not been turned off,
// unlike the forms that show the indicator first.
TEST_F(CalcScreensTest, OneRepMaxCalculatesAtOnce) {
    ctx->prefs.ormMaxReps = 8;
    open<ORMCalcController>();
    EXPECT_EQ(label("lblResult").text(), "?");
    EXPECT_NE(label("lblReps").text().find("8"), std::string::npos);
    ASSERT_TRUE(d().type(field("txtWeight"), "100"));
    ASSERT_TRUE(d().type(field("txtReps"), "123"));
    // The field is limited to two characters, not to the preferred maximum: 12 is accepted
    // although the label speaks of 8.
    EXPECT_EQ(field("txtReps").text(), "12");
    ASSERT_TRUE(d().replaceText(field("txtReps"), "5"));
    ctx->clearCalls();
    ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc")));
    EXPECT_FALSE(ctx->called("showActIndWithOptions"));
    // Agrees with the Brzycki formula: 100 × 36 / (37 - 5) = 112.5.
    EXPECT_EQ(label("lblResult").text(), "112.5");
    ASSERT_TRUE(d().tap(find<ui::Button>("btnClear")));
    EXPECT_EQ(label("lblResult").text(), "?");
    EXPECT_EQ(field("txtWeight").text(), "");
}

// A key the field cannot take is refused with its reason, on the phone's number pads and on the
// tablet's letter keyboard alike, and nothing typed after it is kept ("1e9" is never 19).
// A text that came into a field by other means than its keys (pasted, set by the screen) is read
// at Calculate by the one reading of typed numbers: refused with its reason, nothing stored.
TEST_F(CalcScreensTest, ATextThatIsNoNumberIsRefusedAtCalculate) {
    open<BMRCalcController>();
    ASSERT_TRUE(d().tapSegment(find<ui::SegmentedControl>("sgmUnits"), 1));
    // The day is compared with its own earlier state, so the check does not depend on what the
    // fixture has stored already.
    const auto before = calctest::storedAt(*ctx, today());
    // Setting the text goes round the key filter, which would have stopped the same input at
    // "79.5". This is how the reading at Calculate gets an invalid text to judge.
    field("txtWeight").setText("79.5.5");
    ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc"))) << d().lastError();
    ctx->loop().advance(0.1);
    d().settle();
    ASSERT_NE(d().alert(), nullptr);
    EXPECT_EQ(d().alert()->message(), label("lblWeightCap").text() + ": One decimal mark only.");
    EXPECT_EQ(label("lblWeightCap").textColor(), ctx->theme().clrRedText);
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    EXPECT_EQ(calctest::storedAt(*ctx, today()), before);
    drop();

    open<TDEECalcController>();
    // The field needs to be in editing first, since here the reading starts when editing ends.
    // Read as an exponent, "1e4" would be 10000 and within the accepted 50 to 15000, so the
    // refusal can only be about the form of the text.
    ASSERT_TRUE(d().tap(field("edtBMR"))) << d().lastError();
    field("edtBMR").setText("1e4");
    ASSERT_TRUE(d().endEditing()) << d().lastError();
    ctx->loop().advance(0.1);
    d().settle();
    ASSERT_NE(d().alert(), nullptr);
    EXPECT_NE(d().alert()->message().find("Digits and one decimal mark only."), std::string::npos);
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
}

// A typed age that would store another birth date asks first; tried for one result, it leaves the
// birth date, and so every screen's ranges, as they were.
TEST_F(CalcScreensTest, ATypedAgeStoresTheBirthDateOnlyWhenThePersonAgrees) {
    open<BMRCalcController>();
    // The profile says 30 years, so an age of 1 would change the birth date. The question
    // therefore appears right after the tap, before the loop is advanced.
    ASSERT_TRUE(d().replaceText(field("txtAge"), "1"));
    ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc"))) << d().lastError();
    ASSERT_NE(d().alert(), nullptr);
    EXPECT_NE(d().alert()->message().find("from the age 1 typed?"), std::string::npos);
    ASSERT_TRUE(d().answerAlert("This result only")) << d().lastError();
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(d().alert(), nullptr);
    // Id 1000 at the profile date is the stored birth date. Declining leaves it absent and the
    // profile's age at 30, while the result, id 20, is stored for today all the same.
    EXPECT_EQ(calctest::storedAt(*ctx, MsrProfile::kProfileDate).count(1000), 0u);
    EXPECT_EQ(ctx->userInfos[0]->age, 30);
    EXPECT_EQ(calctest::storedAt(*ctx, today()).count(20), 1u);

    // The typed 1 still differs from the profile's 30, so the same button asks again. This time
    // the answer changes both the profile's age and the stored row.
    ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc"))) << d().lastError();
    ASSERT_NE(d().alert(), nullptr);
    ASSERT_TRUE(d().answerAlert("Store birth date")) << d().lastError();
    ctx->loop().advance(0.1);
    d().settle();
    EXPECT_EQ(ctx->userInfos[0]->age, 1);
    EXPECT_EQ(calctest::storedAt(*ctx, MsrProfile::kProfileDate).count(1000), 1u);
    // What was stored is said as it is stored.
    ASSERT_NE(d().alert(), nullptr);
    EXPECT_NE(d().alert()->message().find("from the age 1 typed"), std::string::npos);
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
}

TEST_F(CalcScreensTest, AFieldRefusesAKeyWithItsReasonAndKeepsNothingAfterIt) {
    struct Case {
        const char* calculator;
        const char* field;
        const char* typed;
        const char* kept;
        const char* reason;
    };
    // "79.5.5" keeps "79.5", because the second mark and the 5 after it are both dropped. The
    // negative age uses the typographic minus sign, and its digit is dropped too, so the field
    // stays empty.
    const Case cases[] = {
        {"ORM", "txtReps", "1.5", "1", "Whole numbers only."},
        {"ORM", "txtWeight", "1e9", "1", "Digits and one decimal mark only."},
        {"BMR", "txtWeight", "79.5.5", "79.5", "One decimal mark only."},
        {"BMR", "txtAge", "−5", "", "No negative values."},
    };
    for (const auto& device :
         {ui::DeviceProfile::phone375x667(), ui::DeviceProfile::tablet768x1024()}) {
        // Makes a new context for the device, so the same rows run on a phone and on a tablet with
        // nothing carried over.
        make(0, device);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.calculator) + " " + c.field + " " + c.typed);
            if (std::string(c.calculator) == "ORM")
                open<ORMCalcController>();
            else
                open<BMRCalcController>();
            // A prefilled value would mix with the typed keys, and the expected remainder would no
            // longer be just what the row typed.
            ASSERT_TRUE(d().replaceText(field(c.field), ""));
            ASSERT_TRUE(d().type(field(c.field), c.typed)) << d().lastError();
            EXPECT_EQ(field(c.field).text(), c.kept);
            ASSERT_NE(d().alert(), nullptr);
            EXPECT_EQ(d().alert()->message(), c.reason);
            ASSERT_TRUE(d().answerAlert("OK")) << d().lastError();
            drop();
        }
    }
}

// Writes pictures of three screens in both schemes to the build directory. The heart-rate and
// one-repetition pictures are only written; the body mass index picture is also loaded again and
// compared between the schemes.
TEST_F(CalcScreensTest, BmiPictureInTheLightAndDarkSchemes) {
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    std::shared_ptr<gfx::Image> first;
    for (const int scheme : {0, KVTheme::kDarkScheme}) {
        make(scheme, ui::DeviceProfile::phone375x667());
        for (const char* other : {"HRCalc", "ORMCalc"}) {
            if (std::string(other) == "HRCalc")
                open<HRCalcController>();
            else
                open<ORMCalcController>();
            ASSERT_TRUE(ui::writeSnapshotPng(
                ctx->window(),
                (out / (std::string(other) + "-scheme" + std::to_string(scheme) + ".png"))
                    .string()));
            drop();
        }
        open<BMICalcController>();
        EXPECT_EQ(label("lblHLine1").isHidden(), scheme == KVTheme::kDarkScheme);
        // Calculates first, so that the picture shows the form with a result and not as it opens.
        ASSERT_TRUE(d().tap(find<ui::Button>("btnCalc")));
        ctx->loop().advance(0.1);
        d().settle();
        const auto path = (out / ("BMICalc-scheme" + std::to_string(scheme) + ".png")).string();
        ASSERT_TRUE(ui::writeSnapshotPng(ctx->window(), path));
        // Reads the written file back, so a failed or empty write is noticed. A width of 375 means
        // one pixel per point, which lets the pixel below be addressed in screen points.
        auto image = gfx::Image::fromFile(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), 375);
        // The tip box is drawn with the scheme's own picture.
        const auto tip = image->pixel(20, 400);
        if (!first)
            first = image;
        else
            EXPECT_NE(tip, first->pixel(20, 400));
    }
}

}  // namespace
