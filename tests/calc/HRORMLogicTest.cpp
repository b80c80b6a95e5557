#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/calc/FatDayLogic.h"
#include "Classes/calc/HRCalcLogic.h"
#include "Classes/calc/ORMCalcLogic.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/WsUtils.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// The log's limit of repetitions for an estimated maximum, unless the settings change it.
constexpr int kLogLimit = 10;

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A user file whose profile says 30 years (no birthday stored).
class HRCalcLogicTest : public ::testing::Test {
  protected:
    HRCalcLogicTest() : ctx(calctest::phoneBundle()) { ctx.model().measurements().msrLoadCache(); }
    std::optional<std::string> prop(const char* name) { return ctx.model().dbPropRead(name); }

    kvtest::TestScreenContext ctx;
};

TEST_F(HRCalcLogicTest, ZoneRangesOfTheWorkedExamples) {
    using L = HRCalcLogic;
    struct Case {
        L::Choices choices;
        const char* max;  // typed into the maximum field (the age while estimating)
        const char* rest;
        const char* range;
        int reserveRest, reserveMax;
    };
    const Case cases[] = {
        {{L::kEstimated, L::kAverage, 2}, "30", "", "151-162", 72, 185},
        {{L::kMeasured, L::kMeasured, 0}, "190", "60", "125-138", 60, 190},
        // A resting rate above the maximum gives no zone rather than one running backwards.
        {{L::kMeasured, L::kMeasured, 1}, "60", "72", "?", 72, 60},
        {{L::kMeasured, L::kMeasured, 1}, "190", "", "?", 0, 190},
    };
    for (const auto& c : cases) {
        HRCalcLogic hr(ctx.context());
        hr.setMaxText(c.choices.maxType, c.max);
        hr.setRestText(c.rest);
        const auto r = hr.rebuild(c.choices);
        EXPECT_EQ(r.range, c.range) << c.max << " " << c.rest;
        EXPECT_EQ(r.rest, c.reserveRest);
        EXPECT_EQ(r.max, c.reserveMax);
        const auto page = HRCalcLogic::page(r, c.choices.zone);
        EXPECT_EQ(count(page, "<td class=tdnum>?</td>"), r.valid ? 0u : 10u) << c.max;
        EXPECT_EQ(count(page, "<td class=tdlbl>"), 10u);
    }
}

TEST_F(HRCalcLogicTest, ZoneTwoPageAsGolden) {
    HRCalcLogic hr(ctx.context());
    hr.setMaxText(HRCalcLogic::kEstimated, "30");
    const auto r = hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kAverage, 2});
    const auto page = HRCalcLogic::page(r, 2);
    const auto golden = std::filesystem::path(KV_SOURCE_DIR) / "tests/calc/golden/HRZone2.html";
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str().empty()) std::ofstream(std::string(KV_BUILD_DIR) + "/HRZone2.html") << page;
    EXPECT_EQ(page, expected.str());
    EXPECT_NE(page.find("<td class=tdlbl>50%</td><td class=tdnum>129</td>"), std::string::npos);
}

TEST_F(HRCalcLogicTest, PropertiesAndAgeWhileSaving) {
    {
        ctx.prefs.saveCalc = false;
        HRCalcLogic hr(ctx.context());
        hr.setMaxText(HRCalcLogic::kEstimated, "40");
        hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kAverage, 3});
        // The template's empty properties stay as they are.
        EXPECT_EQ(prop("hrmax"), "");
        EXPECT_EQ(prop("hrmaxtype"), "");
        EXPECT_EQ(ctx.userInfos[0]->age, 30);
    }
    ctx.prefs.saveCalc = true;
    HRCalcLogic hr(ctx.context());
    EXPECT_EQ(hr.age(), 30);
    hr.rebuild(hr.storedChoices());  // the load's rebuild writes what it read
    EXPECT_EQ(prop("hrmax"), "0");
    EXPECT_EQ(prop("hrresttype"), "0");
    EXPECT_FALSE(ctx.model().measurements().msrLoad(1000, MsrProfile::kProfileDate));

    hr.setMaxText(HRCalcLogic::kMeasured, "190");
    hr.setRestText("58");
    hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kMeasured, 0});
    EXPECT_EQ(prop("hrmax"), "190");
    EXPECT_EQ(prop("hrrest"), "58");
    EXPECT_EQ(prop("hrmaxtype"), "1");

    // A changed age is asked about first: kept for these results, the profile and every range
    // stay as they were; agreed, it goes into the profile once; an empty one leaves it.
    const double now = ctx.clock().now();
    const HRCalcLogic::Choices estimating{HRCalcLogic::kEstimated, HRCalcLogic::kMeasured, 0};
    hr.setMaxText(HRCalcLogic::kEstimated, "1");
    ASSERT_TRUE(hr.ageQuestion(estimating));
    EXPECT_NE(hr.ageQuestion(estimating)->find("from the age 1 typed?"), std::string::npos);
    hr.answerAgeQuestion(false);
    EXPECT_EQ(hr.ageQuestion(estimating), std::nullopt);
    hr.rebuild(estimating);
    EXPECT_EQ(ctx.userInfos[0]->age, 30);
    EXPECT_FALSE(ctx.model().measurements().msrLoad(1000, MsrProfile::kProfileDate));
    hr.setMaxText(HRCalcLogic::kEstimated, "41");
    ASSERT_TRUE(hr.ageQuestion(estimating));
    hr.answerAgeQuestion(true);
    EXPECT_EQ(hr.ageQuestion(estimating), std::nullopt);
    ctx.clearCalls();
    hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kMeasured, 0});
    EXPECT_EQ(ctx.userInfos[0]->age, 41);
    EXPECT_TRUE(ctx.called("prefsSave"));
    const auto birthday = ctx.model().measurements().msrLoad(1000, MsrProfile::kProfileDate);
    ASSERT_TRUE(birthday);
    // The birthday is at the start of the day, so the body-fat screen of the same day, which
    // counts to the day's midnight, finds the same age.
    EXPECT_DOUBLE_EQ(birthday->val, WsUtils::birthdayFromAge(41, WsUtils::dateRemoveTime(now)));
    FatDayLogic tapeToday(ctx.context(), {});
    tapeToday.loadData();
    EXPECT_EQ(tapeToday.age(), 41);
    EXPECT_TRUE(calctest::storedAt(ctx, WsUtils::dateRemoveTime(now)).empty());
    ctx.clearCalls();
    hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kMeasured, 0});
    EXPECT_FALSE(ctx.called("prefsSave"));
    hr.setMaxText(HRCalcLogic::kEstimated, "");
    hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kMeasured, 0});
    EXPECT_EQ(ctx.userInfos[0]->age, 41);
    EXPECT_DOUBLE_EQ(ctx.model().measurements().msrLoad(1000, MsrProfile::kProfileDate)->val,
                     birthday->val);
    EXPECT_EQ(HRCalcLogic(ctx.context()).storedChoices().maxType, HRCalcLogic::kEstimated);
}

// A rate or age no person has is refused with its range: no zone, nothing stored, the profile's
// age kept.
TEST_F(HRCalcLogicTest, ARateOrAgeOutsideItsRangeIsRefusedWithTheRange) {
    using L = HRCalcLogic;
    ctx.prefs.saveCalc = true;
    struct Case {
        L::Choices choices;
        const char* max;
        const char* rest;
        const char* text;
        bool maxField;
    } cases[] = {
        {{L::kMeasured, L::kMeasured, 0},
         "999",
         "60",
         "Maximum heart rate: enter a value from 20 to 250 bpm.",
         true},
        {{L::kMeasured, L::kMeasured, 0},
         "190",
         "5",
         "Resting heart rate: enter a value from 20 to 250 bpm.",
         false},
        {{L::kEstimated, L::kAverage, 0}, "200", "", "Age: enter a value from 1 to 140.", true},
        // Zones from a resting rate above the maximum would run backwards ("125-112").
        {{L::kMeasured, L::kMeasured, 0},
         "100",
         "120",
         "The resting heart rate must lie below the maximum heart rate.",
         false},
        {{L::kEstimated, L::kMeasured, 0},
         "140",
         "120",
         "The resting heart rate must lie below the maximum heart rate.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HRCalcLogic hr(ctx.context());
        hr.setMaxText(c.choices.maxType, c.max);
        hr.setRestText(c.rest);
        const auto r = hr.rebuild(c.choices);
        EXPECT_EQ(r.outOfRange, c.text);
        EXPECT_EQ(r.maxOutOfRange, c.maxField);
        EXPECT_FALSE(r.valid);
        EXPECT_EQ(r.range, "?");
        EXPECT_NE(prop("hrmax"), "999");
        EXPECT_NE(prop("hrrest"), "5");
        EXPECT_NE(prop("hrrest"), "120");
        EXPECT_EQ(ctx.userInfos[0]->age, 30);
    }
    HRCalcLogic hr(ctx.context());
    hr.setMaxText(L::kMeasured, "250");
    hr.setRestText("20");
    const auto r = hr.rebuild({L::kMeasured, L::kMeasured, 0});
    EXPECT_TRUE(r.outOfRange.empty());
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(prop("hrmax"), "250");
}

// A rate not typed is not told as 0 beats a minute on the page.
TEST_F(HRCalcLogicTest, ThePageTellsNoRateForAnEmptyField) {
    HRCalcLogic hr(ctx.context());
    hr.setMaxText(HRCalcLogic::kMeasured, "180");
    hr.setRestText("");
    const auto r = hr.rebuild({HRCalcLogic::kMeasured, HRCalcLogic::kMeasured, 0});
    const std::string page = HRCalcLogic::page(r, 0);
    EXPECT_EQ(page.find("Resting heart rate: 0 bpm"), std::string::npos) << page;
    EXPECT_NE(page.find("Maximum heart rate: 180 bpm."), std::string::npos) << page;
}

// The page's title, which the display names it by, is in the language.
TEST_F(HRCalcLogicTest, ThePagesTitleIsInTheLanguage) {
    const auto oldLanguage = fnd::Bundle::main().language();
    for (const char* language : {"ru", "ja"}) {
        fnd::Bundle::main().setLanguage(language);
        HRCalcLogic hr(ctx.context());
        const auto r = hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kAverage, 0});
        const std::string page = HRCalcLogic::page(r, 0);
        EXPECT_NE(page.find("<title>" + fnd::localized("clc4n0") + "</title>"), std::string::npos)
            << language << ": " << page.substr(0, 200);
    }
    fnd::Bundle::main().setLanguage(oldLanguage);
}

TEST(ORMCalcLogic, EstimateAndTables) {
    struct Case {
        const char* weight;
        const char* reps;
        const char* text;
        bool percentages;
        std::vector<std::string> cells;  // parts the page holds
    };
    const Case cases[] = {
        {"100",
         "5",
         "112.5",
         true,
         {"<td class=pcnt>5</td><td class=wgt>100.0</td>",
          "<td class=pcnt>1</td><td class=wgt>112.5</td>",
          "<td class=pcnt>100%</td><td class=wgt>112.5</td>"}},
        {"100", "1", "100.0", true, {"<td class=pcnt>50%</td><td class=wgt>50.0</td>"}},
        {"100", "10", "133.4", true, {}},
        {"100", "2", "102.9", true, {}},  // 100 / 0.9722
        // A text that is no whole number is none: "2.5" is never 2 repetitions.
        {"100", "2.5", "?", false, {}},
        {"1e9", "5", "?", false, {}},
        // The log's rule: from 1 to its limit of repetitions only.
        {"100", "0", "?", false, {}},
        {"100", "11", "?", false, {}},
        {"100", "36", "?", false, {}},
        {"100", "37", "?", false, {}},
        {"100", "99999999999", "?", false, {}},
        // An empty field is no number, not 0.
        {"", "5", "?", false, {}},
        {"100", "", "?", false, {}},
        {"100", " ", "?", false, {}},
    };
    for (const auto& c : cases) {
        const auto r = ORMCalcLogic::calculate(c.weight, c.reps, kLogLimit);
        EXPECT_EQ(r.text, c.text) << c.weight << " x " << c.reps;
        EXPECT_EQ(r.page.find("% 1RM") != std::string::npos, c.percentages) << c.reps;
        for (const auto& cell : c.cells) EXPECT_NE(r.page.find(cell), std::string::npos) << cell;
    }
    // Without an estimate only the explanation is left.
    EXPECT_EQ(ORMCalcLogic::calculate("100", "37", kLogLimit).page,
              ORMCalcLogic::explanationPage(kLogLimit));
    // Past the limit the calculator says where the estimate stops holding; a limit set higher
    // in the settings reaches further.
    EXPECT_EQ(ORMCalcLogic::calculate("100", "36", kLogLimit).refusal,
              "Reps: enter a value from 1 to 10. The estimate holds for at most 10 repetitions.");
    // What is refused names the bounds the fields declare.
    EXPECT_EQ(ORMCalcLogic::calculate("100", "0", kLogLimit).refusal,
              "Reps: enter a value from 1 to 10.");
    EXPECT_EQ(ORMCalcLogic::calculate("3307", "5", kLogLimit).refusal,
              "Weight lifted: enter a value from 0 to 3306.93.");
    EXPECT_EQ(ORMCalcLogic::calculate("3306.93", "5", kLogLimit).refusal, "");
    EXPECT_EQ(ORMCalcLogic::calculate("100", "5", kLogLimit).refusal, "");
    EXPECT_EQ(ORMCalcLogic::calculate("100", "1.5", kLogLimit).refusal,
              fnd::localized("exInpReps") + ": Whole numbers only.");
    EXPECT_EQ(ORMCalcLogic::calculate("100", "11", 12).text, "138.5");
    // The tips panel is light in every scheme: its page writes in black.
    EXPECT_NE(ORMCalcLogic::explanationPage(kLogLimit).find("color: black"), std::string::npos);
    // The explanation names the limit the settings hold.
    const std::string eight = ORMCalcLogic::calculate("", "", 8).page;
    EXPECT_NE(eight.find("up to 8 repetitions"), std::string::npos) << eight;
    EXPECT_EQ(eight.find("up to 10"), std::string::npos) << eight;
}

}  // namespace
