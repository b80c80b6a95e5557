/*
 * Checks how stored phone numbers are shown for a region. A number of the formatter's own region
 * appears in national form, a foreign one in international form, and text that cannot be read as a
 * number comes back unchanged. Without an explicit region, the formatter takes the one in the
 * current locale.
 */
#include <gtest/gtest.h>

#include "Classes/entities/KVPhoneFormatter.h"
#include "Platform/foundation/Locale.h"

namespace {

TEST(KVPhoneFormatter, FormatsForTheRegionAndKeepsWhatItCannotRead) {
    struct Case {
        const char* region;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"US", "6502530000", "(650) 253-0000"},
        {"US", "+1 650 253 0000", "(650) 253-0000"},
        {"US", "+441632960961", "+44 1632 960961"},
        {"DE", "030 1234567", "030 1234567"},
        {"DE", "+16502530000", "+1 650-253-0000"},
        {"US", "call me", "call me"},
        {"US", "12", "12"},
        {"US", "", ""},
        // No region: only a number with its country code is read.
        {"", "6502530000", "6502530000"},
        {"", "+441632960961", "+44 1632 960961"},
    };
    for (const auto& c : cases) {
        // Rows without a region pass "ZZ", under which national digits stay as stored.
        const KVPhoneFormatter formatter(c.region[0] != '\0' ? c.region : "ZZ");
        EXPECT_EQ(formatter.format(c.stored), c.shown) << c.region << " " << c.stored;
    }
}

TEST(KVPhoneFormatter, TakesTheRegionOfTheCurrentLocale) {
    EXPECT_EQ(KVPhoneFormatter::regionOfLocale("de_DE"), "DE");
    // A locale with a language alone has no region to give.
    EXPECT_EQ(KVPhoneFormatter::regionOfLocale("ja"), "");
    const std::string before = fnd::Locale::current();
    ASSERT_TRUE(fnd::Locale::setCurrent("en_GB"));
    EXPECT_EQ(KVPhoneFormatter().region(), "GB");
    fnd::Locale::setCurrent(before);
}

}  // namespace
