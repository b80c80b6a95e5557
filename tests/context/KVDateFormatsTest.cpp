#include "Classes/context/KVDateFormats.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"

namespace {

class KVDateFormatsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin")); }
    void TearDown() override {
        fnd::Locale::setCurrent(savedLocale);
        fnd::TimeZone::useHost();
    }

    // Friday, 18 December 2026, at 09:05.
    static fnd::AbsTime friday() {
        fnd::DateComponents c;
        c.year = 2026;
        c.month = 12;
        c.day = 18;
        c.hour = 9;
        c.minute = 5;
        return fnd::Calendar::current().date(c);
    }
    static std::string shown(const std::string& pattern) {
        return fnd::DateFormatter::withPattern(pattern).format(friday());
    }

    std::string savedLocale = fnd::Locale::current();
};

// Each date reads as the locale writes it: the weekday where the locale puts it, Japanese
// fields in their order with their own marks, and a date without its year ending where its last
// field does (no space left behind by a removed year).
TEST_F(KVDateFormatsTest, EveryDateIsWrittenInTheLocalesOwnOrder) {
    struct Case {
        const char* locale;
        const char* wdMed;
        const char* wdMedNoYear;
        const char* medNoYear;
        const char* shortNoYear;
    };
    const Case cases[] = {
        {"en_US", "Fri, Dec 18, 2026", "Fri, Dec 18", "Dec 18", "12/18"},
        {"de_DE", "Fr., 18. Dez. 2026", "Fr., 18. Dez.", "18. Dez.", "18.12."},
        {"ja_JP", "2026年12月18日(金)", "12月18日(金)", "12月18日", "12/18"},
        {"ru_RU", "пт, 18 дек. 2026\u202fг.", "пт, 18 дек.", "18 дек.", "18.12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(fnd::Locale::setCurrent(c.locale));
        const KVDateFormats formats = KVDateFormats::current();
        EXPECT_EQ(shown(formats.fmtDtWdMed), c.wdMed);
        EXPECT_EQ(shown(formats.fmtDtWdMedNoYear), c.wdMedNoYear);
        EXPECT_EQ(shown(formats.fmtDtMedNoYear), c.medNoYear);
        EXPECT_EQ(shown(formats.fmtDtShortNoYear), c.shortNoYear);
    }
}

}  // namespace
