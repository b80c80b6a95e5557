/*
 * Pins down how WsUtils writes durations: minutes with seconds and tenths, hours with minutes, all
 * three together, and the numbered layouts that timeToStr chooses between. The fixture supplies
 * the unit words, so verbal forms don't depend on installed strings. Ordinary values come first,
 * then rounding that carries into the next unit, and then negative, infinite and NaN input, which
 * must still give a short readable text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Locale.h"
#include "tests/entities/BundleScope.h"

namespace {

// The long "min" is used when minutes stand alone, as in "1 min", and the short "m" when another
// unit is shown beside them, as in "1m 5s".
class WsUtilsDurations : public ::testing::Test {
  protected:
    kvtest::BundleScope bundle{
        {{"hrShrt", "h"}, {"minShrt", "m"}, {"secShrt", "s"}, {"min", "min"}}};
};

TEST_F(WsUtilsDurations, MinutesSecondsAndTenths) {
    // With minOpt the minutes are left out below one minute, so 5 gives "05" and not "0:05".
    // Verbal seconds have no leading zero. Tenths are rounded, so 5.25 becomes 5.3.
    struct Case {
        double seconds;
        bool minOpt;
        int msDigits;
        bool verbal;
        const char* text;
    };
    const Case cases[] = {
        {65, true, 0, true, "1m 5s"},
        {60, true, 0, true, "1 min"},
        {65, true, 0, false, "1:05"},
        {5, true, 0, false, "05"},
        {5, true, 0, true, "5s"},
        {5, false, 0, false, "0:05"},
        {5.25, true, 1, false, "05.3"},
        {5.25, true, 1, true, "5.3s"},
        {65.5, true, 1, true, "1m 5.5s"},
        {65.04, false, 1, false, "1:05.0"},
        // A tenth rounding up to a whole second carries on into the minutes.
        {59.96, true, 1, false, "1:00.0"},
        {119.96, false, 1, false, "2:00.0"},
        {9.96, true, 1, false, "10.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WsUtils::strMSOfSeconds(c.seconds, c.minOpt, c.msDigits, c.verbal), c.text)
            << c.seconds;
}

// Tenths follow the locale's decimal separator, as its other figures do.
TEST_F(WsUtilsDurations, TenthsAfterTheLocalesDecimalSeparator) {
    // The locale is a global setting, so the one found at the start is put back at the end.
    const std::string host = fnd::Locale::current();
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "12:00.0"}, {"de_DE", "12:00,0"}, {"ru_RU", "12:00,0"}, {"fr_FR", "12:00,0"}};
    for (const auto& [locale, text] : cases) {
        // Without the locale the comparison would test some other separator, so the test ends here
        // if it can't be set.
        ASSERT_TRUE(fnd::Locale::setCurrent(locale));
        EXPECT_EQ(WsUtils::strMSOfSeconds(720, false, 1, false), text) << locale;
    }
    fnd::Locale::setCurrent(host);
}

TEST_F(WsUtilsDurations, HoursAndMinutes) {
    // Leftover seconds are cut off, not rounded: 3599 is 59 minutes and 59 is 0. When the hour is
    // optional it is dropped below 3600, and the minutes then have no leading zero.
    EXPECT_EQ(WsUtils::strHMOfSeconds(3599, true, false), "59");
    EXPECT_EQ(WsUtils::strHMOfSeconds(3599, true, true), "59 min");
    EXPECT_EQ(WsUtils::strHMOfSeconds(60, true, true), "1 min");
    EXPECT_EQ(WsUtils::strHMOfSeconds(59, true, false), "0");
    EXPECT_EQ(WsUtils::strHMOfSeconds(3600, true, false), "1:00");
    EXPECT_EQ(WsUtils::strHMOfSeconds(3660, false, true), "1h 01m");
    EXPECT_EQ(WsUtils::strHMOfSeconds(59, false, false), "0:00");
}

TEST_F(WsUtilsDurations, HoursMinutesAndSeconds) {
    // With one0 the minutes and seconds lose their leading zero, giving "1:0:5" for 3605. With
    // secOpt a zero seconds part is left out. Unlike the hours and minutes form, this one rounds
    // to whole seconds, so 119.6 becomes 0:02:00 and 3599.7 becomes a full hour.
    struct Case {
        double seconds;
        bool one0, secOpt, verbal;
        const char* text;
    };
    const Case cases[] = {
        {3725, false, false, false, "1:02:05"},   {3605, true, false, false, "1:0:05"},
        {3600, true, false, false, "1:0:0"},      {3600, false, true, false, "1:00"},
        {3600, false, true, true, "1h 00m"},      {3725, false, false, true, "1h 02m 05s"},
        {5, false, false, false, "0:00:05"},      {119.6, false, false, false, "0:02:00"},
        {3599.7, false, false, false, "1:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WsUtils::strHMSOfSeconds(c.seconds, c.one0, c.secOpt, c.verbal), c.text)
            << c.seconds;
}

TEST_F(WsUtilsDurations, LayoutCodes) {
    // Codes 0 and 10 lie just outside the known range of 1 to 9 and give no text.
    EXPECT_EQ(WsUtils::timeToStr(100, 0, false), std::nullopt);
    EXPECT_EQ(WsUtils::timeToStr(100, 10, false), std::nullopt);
    // Codes 1, 3 and 5 show tenths, and 2, 4 and 6 are the same forms without them. Code 7 gives
    // minutes alone, 8 hours, minutes and seconds, and 9 hours and minutes.
    const std::pair<int, const char*> cases[] = {{1, "1:05.3"}, {2, "1:05"},    {3, "1:05.3"},
                                                 {4, "1:05"},   {5, "1:05.3"},  {6, "1:05"},
                                                 {7, "1"},      {8, "0:01:05"}, {9, "0:01"}};
    for (auto [code, text] : cases) EXPECT_EQ(WsUtils::timeToStr(65.25, code, false), text) << code;
    // The same 5.25 seconds part codes 1 and 3: the first drops a zero minute, the second keeps
    // it.
    EXPECT_EQ(WsUtils::timeToStr(5.25, 1, false), "05.3");
    EXPECT_EQ(WsUtils::timeToStr(5.25, 3, false), "0:05.3");

    // The chosen code depends on the value: 7200 fits hours and minutes, while 7201 has an odd
    // second and needs code 8, which shows it.
    EXPECT_EQ(WsUtils::timeLenForExTime(7200), 9);
    EXPECT_EQ(WsUtils::timeLenForExTime(7201), 8);
    EXPECT_EQ(WsUtils::timeLenForExTime(60), 6);
    EXPECT_EQ(WsUtils::timeLenForExTime(59), 2);
    EXPECT_EQ(WsUtils::timeLenForWkTime(59.9), 2);
    EXPECT_EQ(WsUtils::timeLenForWkTime(60), 7);
    EXPECT_EQ(WsUtils::timeLenForWkTime(3600), 9);
    // Codes 2, 4 and 6 move down by one to their forms with tenths; 7 and 1 stay as they are.
    const std::pair<int, int> ms[] = {{2, 1}, {4, 3}, {6, 5}, {7, 7}, {1, 1}};
    for (auto [code, with] : ms) EXPECT_EQ(WsUtils::timeLenAddMsTo(code), with);
}

// A negative duration reads as its size behind one minus sign (none when it shows as zero), and
// an absurd one (NaN, infinite, beyond 99,999 hours) as a bounded text: never "0:-05".
TEST_F(WsUtilsDurations, NegativeAndAbsurdDurationsReadSanely) {
    const auto hm = [](double s, bool hOpt, bool verbal) {
        return WsUtils::strHMOfSeconds(s, hOpt, verbal);
    };
    const auto hms = [](double s, bool one0, bool secOpt) {
        return WsUtils::strHMSOfSeconds(s, one0, secOpt, false);
    };
    const auto ms = [](double s, bool minOpt, int msDigits) {
        return WsUtils::strMSOfSeconds(s, minOpt, msDigits, false);
    };
    // A missing text becomes "?", which matches no expected value, so it shows up as a failed
    // comparison.
    const auto code = [](double s, int timelen) {
        return WsUtils::timeToStr(s, timelen, false).value_or("?");
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The sign is decided after cutting or rounding: -30 seconds is zero whole minutes and -0.04
    // is zero tenths, so neither gets a minus. The caps agree across layouts, since 99999:59:59
    // and 5999999:59 are both 359,999,999 seconds.
    const struct {
        std::string text, expected;
    } cases[] = {
        {hm(-300, false, false), "-0:05"},
        {hm(-301, false, false), "-0:05"},
        {hm(-300, true, false), "-5"},
        {hm(-300, true, true), "-5 min"},
        {hm(-3900, false, true), "-1h 05m"},
        {hm(-30, false, false), "0:00"},
        {hms(-65, false, false), "-0:01:05"},
        {hms(-3600, false, true), "-1:00"},
        {WsUtils::strHMSOfSeconds(-65, false, false, true), "-0h 01m 05s"},
        {ms(-5, true, 0), "-05"},
        {ms(-65, false, 0), "-1:05"},
        {ms(-65.5, true, 1), "-1:05.5"},
        {ms(-0.04, true, 1), "00.0"},
        {WsUtils::strMSOfSeconds(-65, true, 0, true), "-1m 5s"},
        {code(-65, 7), "-1"},
        {code(-125, 9), "-0:02"},
        {WsUtils::strClockOfSeconds(-4000), "-1:06:40"},
        {WsUtils::strTotalOfSeconds(-4000), "-1:06"},
        {hm(std::nan(""), false, false), "0:00"},
        {hm(inf, false, false), "99999:59"},
        {hm(-inf, false, false), "-99999:59"},
        {hms(1e308, false, false), "99999:59:59"},
        {hms(-1e308, false, false), "-99999:59:59"},
        {ms(1e308, false, 0), "5999999:59"},
        {ms(inf, true, 1), "5999999:59.0"},
        {code(1e308, 7), "5999999"},
        {code(1e308, 9), "99999:59"},
    };
    // The texts are computed while the table is built, so the index is what identifies a failing
    // case.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].text, cases[i].expected) << "case " << i;
}

TEST_F(WsUtilsDurations, NonFiniteSecondsGiveZeroes) {
    // NaN counts as zero and takes the usual zero form of the layout.
    EXPECT_EQ(WsUtils::strMSOfSeconds(std::nan(""), false, 0, false), "0:00");
    EXPECT_EQ(WsUtils::strHMSOfSeconds(std::nan(""), false, false, false), "0:00:00");
}

// A set's time of 1e308 s from a received file, in tenths: the seconds stop at the largest
// count rather than run over it when the tenths carry.
TEST_F(WsUtilsDurations, TenthsOfAnEndlessTimeDoNotRunOver) {
    // It is enough here that a text comes back; the capped value itself is compared in the table
    // of absurd durations.
    EXPECT_FALSE(WsUtils::strMSOfSeconds(1e308, true, 1, false).empty());
    EXPECT_FALSE(WsUtils::strMSOfSeconds(1e308, false, 1, true).empty());
}

}  // namespace
