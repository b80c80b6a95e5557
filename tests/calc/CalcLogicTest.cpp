#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Classes/calc/BMICalcLogic.h"
#include "Classes/calc/BMRCalcLogic.h"
#include "Classes/calc/CalcFormulas.h"
#include "Classes/calc/TDEECalcLogic.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "tests/calc/CalcTestSupport.h"
#include "tests/support/RangeMessageEnds.h"

namespace {

const CalcFormLogic::BodyEntries kMan180cm80kg{
    .gender = 0, .units = 1, .heightBig = "1", .heightSmall = "80", .weight = "80"};

// A user file whose profile says 30 years, male, 80 kg and 180 cm (no birthday stored).
class CalcLogicTest : public ::testing::Test {
  protected:
    CalcLogicTest() : ctx(calctest::phoneBundle()) {
        ctx.language = 1;  // metric by default
        ctx.model().measurements().msrLoadCache();
    }
    double today() { return WsUtils::dateRemoveTime(ctx.clock().now()); }
    std::map<int, double> profileRows() {
        return calctest::storedAt(ctx, MsrProfile::kProfileDate);
    }
    std::map<int, double> todayRows() { return calctest::storedAt(ctx, today()); }

    kvtest::TestScreenContext ctx;
};

TEST_F(CalcLogicTest, FormStartsFromTheProfileAndTheLatestValues) {
    BMICalcLogic bmi(ctx.context());
    auto e = bmi.initialEntries();
    EXPECT_EQ(e.units, 0);  // the profile's values were entered in imperial units
    EXPECT_EQ(e.gender, 0);
    EXPECT_EQ(e.heightBig, "5");
    EXPECT_EQ(e.heightSmall, "10.9");  // 180 cm, in the tenths a person types
    EXPECT_EQ(e.weight, "176.37");

    // A value of today wins over the profile; the gender slot unset, measurement 1001 decides.
    Msr weight;
    weight.idn = CalcFormLogic::kWeightIdn;
    weight.date = today();
    weight.val = 81.5;
    weight.units = 1;
    ctx.model().measurements().msrSave(weight);
    ctx.userInfos[0]->gender = 2;
    EXPECT_EQ(CalcFormLogic(ctx.context()).defaultGender(), 0);
    Msr gender;
    gender.idn = CalcFormLogic::kGenderIdn;
    gender.date = MsrProfile::kProfileDate;
    gender.val = 1;
    ctx.model().measurements().msrSave(gender);
    EXPECT_EQ(CalcFormLogic(ctx.context()).defaultGender(), 1);
    EXPECT_EQ(CalcFormLogic::bodyTexts(1, 180, 81.5).weight, "81.5");
    EXPECT_EQ(CalcFormLogic::bodyTexts(1, 180, 0).big, "1");
    EXPECT_EQ(CalcFormLogic::bodyTexts(1, 180, 0).small, "80");
    EXPECT_EQ(CalcFormLogic::bodyTexts(1, 200, 0).small, "");
    EXPECT_EQ(BMICalcLogic(ctx.context()).initialEntries().weight, "179.677");
}

TEST(CalcFormLogic, DecimalMarksOfEitherKind) {
    constexpr int kDecimalPad = 8, kDefault = 0;
    struct Case {
        const char* text;
        const char* typed;
        int keyboard;
        bool accepted;
    };
    const Case cases[] = {{"1,5", ".", kDecimalPad, false},
                          {"1.5", ",", kDecimalPad, false},
                          {"15", ",", kDecimalPad, true},
                          {"1.5", ".", kDefault, true},
                          {"1.5", "", kDecimalPad, true}};
    for (const auto& c : cases) {
        const ui::TextRange end{ui::utf16Length(c.text), 0};
        EXPECT_EQ(CalcFormLogic::acceptsEdit(c.text, end, c.typed, c.keyboard, 7), c.accepted)
            << c.text << c.typed;
    }
}

TEST_F(CalcLogicTest, BmiResultAndAverageTexts) {
    const auto& bundle = fnd::Bundle::main();
    BMICalcLogic::Entries metric{
        .gender = 0, .units = 1, .heightBig = "1", .heightSmall = "80", .weight = "81"};
    EXPECT_EQ(BMICalcLogic::resultOf(metric).text,
              bundle.localizedString("msrBMIYourN")
                  .replace(bundle.localizedString("msrBMIYourN").find("%@"), 2, "25.0"));
    BMICalcLogic::Entries imperial{
        .units = 0, .heightBig = "5", .heightSmall = "11", .weight = "176"};
    const auto r = BMICalcLogic::resultOf(imperial);
    EXPECT_NEAR(r.heightM, 1.8034, 1e-9);
    EXPECT_NEAR(r.weightKg, 79.832, 1e-3);
    EXPECT_NEAR(r.bmi, 24.55, 5e-3);
    // Units switch only the reading: the same numbers in the other system.
    imperial.units = 1;
    EXPECT_NEAR(BMICalcLogic::resultOf(imperial).heightM, 5.11, 1e-9);
    EXPECT_NE(BMICalcLogic::averageText(0).find("25.9"), std::string::npos);
    EXPECT_NE(BMICalcLogic::averageText(1).find("24.9"), std::string::npos);
}

TEST_F(CalcLogicTest, BmiSavingWritesProfileAndTodaysValues) {
    BMICalcLogic bmi(ctx.context());
    bmi.form().markChanged(CalcFormLogic::kWeightIdn);
    bmi.form().markChanged(CalcFormLogic::kHeightIdn);
    EXPECT_TRUE(bmi.form().isMarked(CalcFormLogic::kWeightIdn));
    ctx.userInfos[0]->gender = 2;
    bmi.calculate({.gender = 1, .units = 1, .heightBig = "1", .heightSmall = "80", .weight = "81"});
    EXPECT_FALSE(bmi.form().isMarked(CalcFormLogic::kWeightIdn));
    EXPECT_EQ(ctx.userInfos[0]->gender, 1);
    auto profile = profileRows();
    EXPECT_DOUBLE_EQ(profile[1001], 1);
    EXPECT_DOUBLE_EQ(profile[15], 180);
    EXPECT_DOUBLE_EQ(profile[0], 81);
    EXPECT_NEAR(profile[19], 25, 1e-9);
    EXPECT_EQ(todayRows(), (std::map<int, double>{{0, 81}, {15, 180}, {19, 25}}));
    const auto names = ctx.names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"prefsSave", "hkSyncMeasurements", "hideActIndMsg"}));

    // The same day again replaces the day's values.
    bmi.form().markChanged(CalcFormLogic::kWeightIdn);
    bmi.form().markChanged(CalcFormLogic::kHeightIdn);
    bmi.calculate({.gender = 1, .units = 0, .heightBig = "6", .heightSmall = "0", .weight = "200"});
    const auto again = todayRows();
    EXPECT_EQ(again.size(), 3u);
    EXPECT_NEAR(again.at(15), 182.88, 1e-9);
    EXPECT_NEAR(again.at(0), 90.718474, 1e-9);
    EXPECT_EQ(calctest::storedAt(ctx, MsrProfile::kProfileDate).size(), 4u);
    Msr stored = *ctx.model().measurements().msrLoad(15, MsrProfile::kProfileDate);
    EXPECT_EQ(stored.units, 0);
}

// A stored height and weight shown by a calculator and calculated again as shown, even retyped,
// keep their stored values in either unit system and language: the shown precision never
// rewrites them.
TEST_F(CalcLogicTest, StoredBodyValuesCalculatedAsShownKeepTheirValues) {
    const std::string locale = fnd::Locale::current();
    const struct {
        double heightCm, weightKg;
    } stored[] = {{180.34, 79.628}, {182.626, 79.63}, {180.5, 175.55 * CalcFormulas::kKgPerLb}};
    for (const char* language : {"en_US", "de_DE"}) {
        fnd::Locale::setCurrent(language);
        for (const int units : {0, 1}) {
            for (const auto& v : stored) {
                SCOPED_TRACE(testing::Message()
                             << language << " " << units << " " << v.heightCm << " " << v.weightKg);
                for (const auto& [idn, value] : {std::pair{15, v.heightCm}, {0, v.weightKg}}) {
                    Msr msr;
                    msr.idn = idn;
                    msr.date = today();
                    msr.val = value;
                    msr.units = units;
                    ctx.model().measurements().msrSave(msr);
                }
                // As the file holds them.
                const auto held = todayRows();
                BMRCalcLogic bmr(ctx.context());
                const auto shown = CalcFormLogic::bodyTexts(units, held.at(15), held.at(0));
                bmr.form().markChanged(CalcFormLogic::kHeightIdn);
                bmr.form().markChanged(CalcFormLogic::kWeightIdn);
                const auto r = bmr.calculate({.body = {.units = units,
                                                       .heightBig = shown.big,
                                                       .heightSmall = shown.small,
                                                       .weight = shown.weight},
                                              .age = "30"});
                EXPECT_GT(r.bmr, 0);
                EXPECT_EQ(todayRows()[15], held.at(15));
                EXPECT_EQ(todayRows()[0], held.at(0));
                EXPECT_EQ(profileRows()[15], held.at(15));
                EXPECT_EQ(profileRows()[0], held.at(0));
            }
        }
    }
    fnd::Locale::setCurrent(locale);
}

TEST_F(CalcLogicTest, MissingHeightOrWeightStoresNothingAndIsNamed) {
    Msr bmiToday;
    bmiToday.idn = CalcFormLogic::kBmiIdn;
    bmiToday.date = today();
    bmiToday.val = 24.7;
    ctx.model().measurements().msrSave(bmiToday);
    const auto profileBefore = profileRows();
    const auto todayBefore = todayRows();
    struct Case {
        BMICalcLogic::Entries bmi;
        const char* missingKey;
    };
    const Case cases[] = {
        {{.units = 1, .heightBig = "", .heightSmall = "", .weight = "81"}, "calcNeedHeight"},
        {{.units = 1, .heightBig = "1", .heightSmall = "80", .weight = ""}, "calcNeedWeight"},
        {{.units = 0, .heightBig = "5", .heightSmall = "11", .weight = "0"}, "calcNeedWeight"},
    };
    for (const Case& c : cases) {
        BMICalcLogic bmi(ctx.context());
        bmi.form().markChanged(CalcFormLogic::kWeightIdn);
        bmi.form().markChanged(CalcFormLogic::kHeightIdn);
        ctx.clearCalls();
        const auto r = bmi.calculate(c.bmi);
        EXPECT_EQ(r.text, fnd::localized(c.missingKey)) << c.missingKey;
        // The indicator the calculation showed goes.
        EXPECT_TRUE(ctx.called("hideActIndMsg")) << c.missingKey;
        EXPECT_EQ(r.bmi, 0);
        EXPECT_EQ(profileRows(), profileBefore) << c.missingKey;
        EXPECT_EQ(todayRows(), todayBefore) << c.missingKey;
    }
    // The BMR needs a weight, and a height unless a body fat is given.
    BMRCalcLogic bmr(ctx.context());
    auto noHeight = kMan180cm80kg;
    noHeight.heightBig = noHeight.heightSmall = "";
    EXPECT_EQ(bmr.calculate({.body = noHeight, .age = "30"}).text,
              fnd::localized("calcNeedHeight"));
    EXPECT_EQ(todayRows(), todayBefore);
    bmr.form().markChanged(CalcFormLogic::kHeightIdn);
    EXPECT_EQ(bmr.calculate({.body = noHeight, .fat = "20", .age = "30"}).bmr, 1752);
    // The empty height is not stored even though its field was touched.
    EXPECT_EQ(profileRows()[15], profileBefore.at(15));
    EXPECT_EQ(todayRows().count(15), 0u);
}

TEST_F(CalcLogicTest, ValuesOutsideTheirRangeStoreNothingAndNameTheRange) {
    const auto profileBefore = profileRows();
    struct Case {
        const char* what;
        BMICalcLogic::Entries body;
        const char* range;  // a part of the text that names the range
    };
    const Case cases[] = {
        // 6 ft 2 in and 200 lb with the units switched to metric under them.
        {"6 m 2 cm", {.units = 1, .heightBig = "6", .heightSmall = "2", .weight = "200"}, "250"},
        // The range of a person of the profile's 30 years, as on the entry screen.
        {"1000 kg",
         {.units = 1, .heightBig = "1", .heightSmall = "80", .weight = "1000"},
         "from 15 to 400 kg"},
        {"500 kg",
         {.units = 1, .heightBig = "1", .heightSmall = "80", .weight = "500"},
         "from 15 to 400 kg"},
        {"180,190 lb",
         {.units = 0, .heightBig = "5", .heightSmall = "11", .weight = "180190"},
         "from 33.07 to 881.84 lb"},
        // 5 ft 1.5 in typed without its mark.
        {"5 ft 15 in",
         {.units = 0, .heightBig = "5", .heightSmall = "15", .weight = "180"},
         "Height: enter a value from 0 to 11.9 in."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BMICalcLogic bmi(ctx.context());
        bmi.form().markChanged(CalcFormLogic::kWeightIdn);
        bmi.form().markChanged(CalcFormLogic::kHeightIdn);
        ctx.clearCalls();
        const auto r = bmi.calculate(c.body);
        EXPECT_EQ(r.bmi, 0);
        EXPECT_NE(r.text.find(c.range), std::string::npos) << r.text;
        EXPECT_TRUE(ctx.called("hideActIndMsg"));
        BMRCalcLogic bmr(ctx.context());
        bmr.form().markChanged(CalcFormLogic::kWeightIdn);
        const auto b = bmr.calculate({.body = c.body, .age = "30"});
        EXPECT_EQ(b.bmr, 0);
        EXPECT_NE(b.text.find(c.range), std::string::npos) << b.text;
        EXPECT_TRUE(todayRows().empty());
        EXPECT_EQ(profileRows(), profileBefore);
    }
    // A body fat beyond any person's is refused as well.
    BMRCalcLogic bmr(ctx.context());
    const auto fat = bmr.calculate({.body = kMan180cm80kg, .fat = "90", .age = "30"});
    EXPECT_EQ(fat.bmr, 0);
    EXPECT_NE(fat.text.find("75"), std::string::npos) << fat.text;
    EXPECT_TRUE(todayRows().empty());
}

TEST_F(CalcLogicTest, OnlyTypedHeightAndWeightBecomeTodays) {
    // Opened with the profile's values and calculated as they are: the BMI is today's, the
    // height and weight keep their own dates.
    BMICalcLogic bmi(ctx.context());
    const auto r = bmi.calculate(bmi.initialEntries());
    EXPECT_GT(r.bmi, 0);
    EXPECT_EQ(todayRows().count(0), 0u);
    EXPECT_EQ(todayRows().count(15), 0u);
    EXPECT_NEAR(todayRows().at(19), r.bmi, 1e-6);
    // A weight typed for a "what if" is today's weight: its caption was marked as it was typed.
    auto whatIf = bmi.initialEntries();
    whatIf.weight = "150";
    bmi.form().markChanged(CalcFormLogic::kWeightIdn);
    bmi.calculate(whatIf);
    EXPECT_NEAR(todayRows().at(0), 150 * 0.45359237, 1e-6);
    EXPECT_EQ(todayRows().count(15), 0u);
}

TEST_F(CalcLogicTest, SavingOffWritesNothing) {
    ctx.prefs.saveCalc = false;
    BMRCalcLogic bmr(ctx.context());
    bmr.form().markChanged(CalcFormLogic::kWeightIdn);
    EXPECT_FALSE(bmr.form().isMarked(CalcFormLogic::kWeightIdn));
    const auto before = profileRows();
    const auto r = bmr.calculate({.body = kMan180cm80kg, .age = "30"});
    EXPECT_EQ(r.bmr, 1865);
    EXPECT_EQ(profileRows(), before);
    EXPECT_TRUE(todayRows().empty());
    EXPECT_FALSE(ctx.called("hkSyncMeasurements"));
}

TEST_F(CalcLogicTest, BmrAgeRewritesTheBirthdayOnlyWhenItDiffersAndThePersonAgrees) {
    const double now = ctx.clock().now();
    Msr birthday;
    birthday.idn = CalcFormLogic::kBirthdayIdn;
    birthday.date = MsrProfile::kProfileDate;
    birthday.val = WsUtils::birthdayFromAge(40, now);
    ctx.model().measurements().msrSave(birthday);
    EXPECT_EQ(BMRCalcLogic(ctx.context()).initialEntries().age, "40");

    struct Case {
        std::string age;
        bool agreed;      // the answer to the birth-date question
        bool asked;       // the question is asked
        double birthday;  // the profile birthday afterwards
        bool datedCopy;
        std::int64_t profileAge;
        double bmr;
    };
    const Case cases[] = {
        {"40", true, false, birthday.val, false, 30, 1797},
        // A typed age tried for one result leaves the birth date and every range as they were.
        {"1", false, true, birthday.val, false, 30, 2060},
        {"25", false, true, birthday.val, false, 30, 1898},
        {"25", true, true, WsUtils::birthdayFromAge(25, today()), true, 25, 1898},
        // Three digits: 100 is not cut to 10.
        {"100", true, true, WsUtils::birthdayFromAge(100, today()), true, 100, 1392},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age + (c.agreed ? " agreed" : " this result only"));
        BMRCalcLogic bmr(ctx.context());
        const auto question = bmr.birthdayQuestion(c.age);
        EXPECT_EQ(question.has_value(), c.asked);
        if (question)
            EXPECT_NE(question->find("from the age " + c.age + " typed?"), std::string::npos);
        bmr.calculate({.body = kMan180cm80kg, .age = c.age, .storesBirthday = c.agreed});
        EXPECT_DOUBLE_EQ(profileRows()[1000], c.birthday);
        EXPECT_EQ(todayRows().count(1000), c.datedCopy ? 1u : 0u);
        EXPECT_EQ(ctx.userInfos[0]->age, c.profileAge);
        EXPECT_DOUBLE_EQ(todayRows()[20], c.bmr);
        // A changed birthday is said as it is stored, never unseen.
        const auto note = bmr.form().takeNote();
        EXPECT_EQ(note.has_value(), c.datedCopy);
        if (note) EXPECT_NE(note->find("from the age " + c.age + " typed"), std::string::npos);
    }
    // While results are not saved nothing is asked.
    ctx.prefs.saveCalc = false;
    EXPECT_EQ(BMRCalcLogic(ctx.context()).birthdayQuestion("25"), std::nullopt);
}

// A text that is no number of its field, however it came into the field (typed, pasted or set),
// gives no result and stores nothing: none of its digits is read.
TEST_F(CalcLogicTest, TextsThatAreNoNumbersAreRefusedWithTheirReason) {
    const auto before = profileRows();
    struct Case {
        BMRCalcLogic::Entries entries;
        const char* text;
    } cases[] = {
        {{.body = {.units = 1, .heightBig = "1", .heightSmall = "80", .weight = "79.5.5"},
          .age = "30"},
         "Body weight: One decimal mark only."},
        {{.body = {.units = 0, .heightBig = "5", .heightSmall = "11,5,5", .weight = "175"},
          .age = "30"},
         "Height: One decimal mark only."},
        {{.body = {.units = 1, .heightBig = "1.8", .heightSmall = "", .weight = "80"}, .age = "30"},
         "Height: Whole numbers only."},
        {{.body = kMan180cm80kg, .fat = "1e4", .age = "30"},
         "Body fat: Digits and one decimal mark only."},
        {{.body = kMan180cm80kg, .fat = "−5", .age = "30"}, "Body fat: No negative values."},
        {{.body = kMan180cm80kg, .age = "1.5"}, "Age: Whole numbers only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BMRCalcLogic bmr(ctx.context());
        bmr.form().markChanged(CalcFormLogic::kWeightIdn);
        const auto r = bmr.calculate(c.entries);
        EXPECT_EQ(r.bmr, 0);
        EXPECT_EQ(r.text, c.text);
        EXPECT_TRUE(r.badIdn.has_value());
        BMICalcLogic bmi(ctx.context());
        if (c.entries.fat.empty() && c.entries.age == "30")
            EXPECT_EQ(bmi.calculate(c.entries.body).text, c.text);
        EXPECT_TRUE(todayRows().empty());
        EXPECT_EQ(profileRows(), before);
    }
}

// The equations count the years: no age, 0 or one past 140 gives no BMR and stores nothing, the
// birthday least of all.
TEST_F(CalcLogicTest, BmrRefusesAnAgeOutsideOneTo140) {
    EXPECT_TRUE(CalcFormLogic::acceptsEdit("14", {2, 0}, "0", 4, BMRCalcLogic::kAgeChars));
    EXPECT_FALSE(CalcFormLogic::acceptsEdit("140", {3, 0}, "0", 4, BMRCalcLogic::kAgeChars));
    const auto profileBefore = profileRows();
    for (const char* age : {"", "0", "141"}) {
        SCOPED_TRACE(age);
        BMRCalcLogic bmr(ctx.context());
        bmr.form().markChanged(CalcFormLogic::kWeightIdn);
        const auto r = bmr.calculate({.body = kMan180cm80kg, .age = age});
        EXPECT_EQ(r.bmr, 0);
        EXPECT_EQ(r.text, "Age: enter a value from 1 to 140.");
        EXPECT_EQ(r.badIdn, -1);
        EXPECT_TRUE(todayRows().empty());
        EXPECT_EQ(profileRows(), profileBefore);
    }
}

// Decimals typed with either mark are taken as decimals, in the weight and in the inches or
// centimetres beside feet or metres.
TEST_F(CalcLogicTest, TypedDecimalsAreTakenWithEitherMark) {
    struct Case {
        BMICalcLogic::Entries body;
        double heightCm, weightKg;
    } cases[] = {
        {{.units = 0, .heightBig = "5", .heightSmall = "1.5", .weight = "180"}, 156.21, 81.6466},
        {{.units = 0, .heightBig = "5", .heightSmall = "1,5", .weight = "180,5"}, 156.21, 81.8734},
        {{.units = 1, .heightBig = "1", .heightSmall = "72,1", .weight = "80.5"}, 172.1, 80.5},
        {{.units = 1, .heightBig = "1", .heightSmall = "72.1", .weight = "80,5"}, 172.1, 80.5},
        {{.units = 1, .heightBig = "", .heightSmall = "172", .weight = "80"}, 172, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.heightSmall + " " + c.body.weight);
        const auto r = BMICalcLogic::resultOf(c.body, 30);
        EXPECT_NEAR(r.heightM * 100, c.heightCm, 1e-9);
        EXPECT_NEAR(r.weightKg, c.weightKg, 1e-4);
        EXPECT_GT(r.bmi, 0);
    }
    // Shown again to the nearest tenth: 5 ft 1.5 in, and 180 cm as 5 ft 10.9 in.
    EXPECT_EQ(CalcFormLogic::bodyTexts(0, 156.21, 0).small, "1.5");
    EXPECT_EQ(CalcFormLogic::bodyTexts(0, 180, 0).small, "10.9");
}

// A calculator storing the day's weight over another one typed that day says so.
TEST_F(CalcLogicTest, ACalculatorReplacingTheDaysWeightSaysSo) {
    Msr weighIn;
    weighIn.idn = CalcFormLogic::kWeightIdn;
    weighIn.date = today();
    weighIn.val = 80;
    weighIn.units = 1;
    ctx.model().measurements().msrSave(weighIn);
    BMRCalcLogic bmr(ctx.context());
    auto body = kMan180cm80kg;
    body.weight = "82.5";
    bmr.form().markChanged(CalcFormLogic::kWeightIdn);
    bmr.calculate({.body = body, .age = "30"});
    const auto note = bmr.form().takeNote();
    ASSERT_TRUE(note);
    EXPECT_NE(note->find(", 80 kg, is replaced by 82.5 kg."), std::string::npos) << *note;
    EXPECT_FALSE(bmr.form().takeNote());
    EXPECT_NEAR(todayRows().at(0), 82.5, 1e-9);
    // The same weight again replaces nothing.
    bmr.form().markChanged(CalcFormLogic::kWeightIdn);
    bmr.calculate({.body = body, .age = "30"});
    EXPECT_FALSE(bmr.form().takeNote());
}

// A weight stored beyond a person's range (an imported 500 kg weigh-in) is used as the form
// shows it, in either units, and stays as stored; a weight typed over it is held to the range.
TEST_F(CalcLogicTest, AStoredWeightBeyondTheRangeIsUsedUntilAnotherIsTyped) {
    ctx.prefs.saveCalc = true;
    calctest::storeMsr(ctx, CalcFormLogic::kWeightIdn, today(), 500);
    for (const int units : {0, 1}) {
        SCOPED_TRACE(units);
        BMICalcLogic bmi(ctx.context());
        auto body = bmi.initialEntries();
        body.units = units;
        const auto texts = CalcFormLogic::bodyTexts(units, 180, 500);
        body.heightBig = texts.big;
        body.heightSmall = texts.small;
        body.weight = texts.weight;
        const auto r = bmi.calculate(body);
        EXPECT_EQ(r.badIdn, -1) << r.text;
        EXPECT_NEAR(r.bmi, 500 / (1.8 * 1.8), 0.01);

        BMRCalcLogic bmr(ctx.context());
        const auto b = bmr.calculate({.body = body, .age = "30"});
        EXPECT_GT(b.bmr, 0) << b.text;
        EXPECT_EQ(todayRows().at(CalcFormLogic::kWeightIdn), 500);

        body.weight = units == 0 ? "1104" : "501";
        bmi.form().markChanged(CalcFormLogic::kWeightIdn);
        EXPECT_EQ(bmi.calculate(body).badIdn, CalcFormLogic::kWeightIdn);
        EXPECT_EQ(bmr.calculate({.body = body, .age = "30"}).badIdn, CalcFormLogic::kWeightIdn);
        EXPECT_EQ(todayRows().at(CalcFormLogic::kWeightIdn), 500);
    }
}

// A received file's weight that no field shows (1e300 kg) leaves the weight field empty and
// saying so; the calculators take no result from it, and it stays stored until one is typed.
TEST_F(CalcLogicTest, AStoredWeightNoFieldShowsIsOfferedAsNoneAndNotCalculated) {
    ctx.prefs.saveCalc = true;
    calctest::storeMsr(ctx, CalcFormLogic::kWeightIdn, today(), 1e300);
    BMICalcLogic bmi(ctx.context());
    const auto body = bmi.initialEntries();
    EXPECT_EQ(body.weight, "");
    EXPECT_TRUE(body.weightUnshown);
    EXPECT_FALSE(body.heightUnshown);
    const auto r = bmi.calculate(body);
    EXPECT_EQ(r.bmi, 0);
    EXPECT_EQ(r.text, CalcFormLogic::missingBodyText(true, false));
    BMRCalcLogic bmr(ctx.context());
    EXPECT_EQ(bmr.calculate({.body = body, .age = "30"}).bmr, 0);
    EXPECT_EQ(todayRows().at(CalcFormLogic::kWeightIdn), 1e300);
    EXPECT_EQ(todayRows().count(CalcFormLogic::kBmiIdn), 0u);
}

TEST_F(CalcLogicTest, EnergyLevelIsRememberedOnlyWhileSaving) {
    {
        TDEECalcLogic tdee(ctx.context());
        EXPECT_EQ(tdee.bmr(), 0);
        EXPECT_EQ(tdee.storedLevel(), 0);
        EXPECT_EQ(tdee.resultText(3), "?");
        EXPECT_EQ(ctx.model().dbPropRead("tdeeact"), "3");
        tdee.setBmrText("1865");
        EXPECT_EQ(tdee.resultText(2), "2891");
    }
    Msr bmr;
    bmr.idn = CalcFormLogic::kBmrIdn;
    bmr.date = MsrProfile::kProfileDate;
    bmr.val = 1865;
    ctx.model().measurements().msrSave(bmr);
    ctx.prefs.saveCalc = false;
    TDEECalcLogic tdee(ctx.context());
    EXPECT_EQ(tdee.bmr(), 1865);
    EXPECT_EQ(tdee.storedLevel(), 2);
    EXPECT_EQ(tdee.resultText(0), "2238");
    EXPECT_EQ(ctx.model().dbPropRead("tdeeact"), "2");
    ctx.model().dbProp("tdeeact", "7");
    EXPECT_EQ(tdee.storedLevel(), 0);
}

// A BMR no person has gives no energy figure: the range is said instead.
TEST_F(CalcLogicTest, EnergyFromABmrOutsideItsRangeIsRefusedWithTheRange) {
    TDEECalcLogic tdee(ctx.context());
    const char* range = "Basal metabolic rate: enter a value from 50 to 15000 Cal.";
    for (const char* typed : {"3308658", "15001", "49"}) {
        SCOPED_TRACE(typed);
        tdee.setBmrText(typed);
        EXPECT_EQ(tdee.resultText(2), "?");
        EXPECT_EQ(tdee.outOfRangeText(), range);
    }
    for (const char* typed : {"15000", ""}) {
        tdee.setBmrText(typed);
        EXPECT_EQ(tdee.outOfRangeText(), "") << typed;
    }
    EXPECT_EQ(tdee.resultText(2), "?");
}

}  // namespace

// What is said is what is checked: the ends a calculator's range message names, typed back in
// the field's units, are taken, and a step past either end is refused with that message.
TEST_F(CalcLogicTest, TheEndsARangeMessageNamesAreTheEndsTaken) {
    const auto ends = kvtest::rangeMessageEnds;
    struct Field {
        const char* name;
        int badIdn;
        double step;  // the smallest step past an end
        std::function<void(BMRCalcLogic::Entries&, const std::string&)> put;
    };
    const Field fields[] = {
        {"weight", CalcFormLogic::kWeightIdn, 0.1,
         [](auto& e, const std::string& t) { e.body.weight = t; }},
        {"body fat", 100, 0.1, [](auto& e, const std::string& t) { e.fat = t; }},
        {"age", -1, 1, [](auto& e, const std::string& t) { e.age = t; }},
    };
    ctx.prefs.saveCalc = false;
    for (const int units : {0, 1}) {
        for (const auto& f : fields) {
            SCOPED_TRACE(testing::Message() << f.name << " " << units);
            // Another height than the stored one, so that every value typed is checked.
            BMRCalcLogic::Entries e{.body = {.units = units, .heightBig = "1", .heightSmall = "75"},
                                    .age = "30"};
            if (units == 0) e.body.heightBig = "5", e.body.heightSmall = "9";
            e.body.weight = units == 1 ? "70" : "154";
            const auto result = [&](const std::string& text) {
                auto typed = e;
                f.put(typed, text);
                return BMRCalcLogic::resultOf(typed);
            };
            const auto past = result("100000");
            ASSERT_EQ(past.badIdn, f.badIdn) << past.text;
            const auto [low, high] = ends(past.text);
            ASSERT_FALSE(high.empty()) << past.text;
            for (const std::string& end : {low, high})
                EXPECT_NE(result(end).badIdn, f.badIdn) << end << " against " << past.text;
            const double lowValue = std::stod(low), highValue = std::stod(high);
            const auto above = result(WsUtils::doubleToLocalizedStr(highValue + f.step, 2, false));
            EXPECT_EQ(above.badIdn, f.badIdn) << past.text;
            EXPECT_EQ(above.text, past.text);
            if (lowValue > f.step) {
                const auto below =
                    result(WsUtils::doubleToLocalizedStr(lowValue - f.step, 2, false));
                EXPECT_EQ(below.badIdn, f.badIdn) << past.text;
            }
        }
    }
}
