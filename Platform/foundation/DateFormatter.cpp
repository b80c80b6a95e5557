/*
 * Turns instants into text and back through an ICU SimpleDateFormat that each formatter owns
 * alone. The factory functions all end in the three-argument withPattern: a pair of styles or a
 * field skeleton is first resolved to the locale's pattern string, and that string, the locale and
 * the zone then build the ICU object. Text crosses between the callers' UTF-8 and ICU's
 * UnicodeString on the way in and out.
 */
#include "Platform/foundation/DateFormatter.h"

#include <unicode/basictz.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include "Platform/foundation/IcuSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"

namespace fnd {

using namespace icusupport;

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
        case DateFormatter::Style::None:
            return icu::DateFormat::kNone;
        case DateFormatter::Style::Short:
            return icu::DateFormat::kShort;
        case DateFormatter::Style::Medium:
            return icu::DateFormat::kMedium;
        case DateFormatter::Style::Long:
            return icu::DateFormat::kLong;
        case DateFormatter::Style::Full:
            return icu::DateFormat::kFull;
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return icu::DateFormat::kNone;
}

icu::Locale icuLocale(const std::string& id) {
    return icu::Locale::createCanonical(id.c_str());
}

// Does not give up on a pattern that ICU rejects: the fallback has an empty pattern, so its
// formatter produces empty text instead of failing.
std::unique_ptr<icu::SimpleDateFormat> fromPattern(const icu::UnicodeString& pattern,
                                                   const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale(localeId), status);
    if (U_FAILURE(status)) {
        logMessage("DateFormatter: bad pattern '" + toUtf8(pattern) + "'");
        // ICU calls do nothing when handed a status that already holds a failure, so it must be
        // reset before the second try.
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), icuLocale(localeId),
                                                         status);
    }
    return format;
}

}  // namespace

DateFormatter::DateFormatter(std::unique_ptr<icu::SimpleDateFormat> format)
    : format_(std::move(format)) {}

// Clones the ICU object, so the two formatters share no state. The source must still hold one; a
// moved-from formatter does not.
DateFormatter::DateFormatter(const DateFormatter& other) : format_(other.format_->clone()) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    // The clone is made before reset frees the old object; the self check only saves a needless
    // clone.
    if (this != &other) format_.reset(other.format_->clone());
    return *this;
}

// Defaulted here and not in the header, which only forward-declares SimpleDateFormat: unique_ptr
// needs the complete type to delete it.
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;
DateFormatter::~DateFormatter() = default;

DateFormatter DateFormatter::withStyles(Style dateStyle, Style timeStyle) {
    return withStyles(dateStyle, timeStyle, Locale::current(), TimeZone::current());
}

// The ICU format built from the styles serves only to read its pattern and is then dropped. If it
// is null or of another class, the cast gives null, the pattern stays empty and so does the
// formatted text.
DateFormatter DateFormatter::withStyles(Style dateStyle, Style timeStyle,
                                        const std::string& localeId, const TimeZone& zone) {
    std::unique_ptr<icu::DateFormat> base(icu::DateFormat::createDateTimeInstance(
        icuStyle(dateStyle), icuStyle(timeStyle), icuLocale(localeId)));
    icu::UnicodeString pattern;
    // ICU hands out SimpleDateFormat for every Gregorian-style locale.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(base.get())) simple->toPattern(pattern);
    return withPattern(toUtf8(pattern), localeId, zone);
}

DateFormatter DateFormatter::withPattern(const std::string& pattern) {
    return withPattern(pattern, Locale::current(), TimeZone::current());
}

DateFormatter DateFormatter::withPattern(const std::string& pattern, const std::string& localeId,
                                         const TimeZone& zone) {
    auto format = fromPattern(fromUtf8(pattern), localeId);
    // A new SimpleDateFormat starts in ICU's default zone, so the requested one has to be set
    // before the formatter is handed out.
    format->setTimeZone(zone.icuZone());
    return DateFormatter(std::move(format));
}

DateFormatter DateFormatter::withTemplate(const std::string& skeleton) {
    return withTemplate(skeleton, Locale::current(), TimeZone::current());
}

// The generator picks the order and separators for the locale: "yMMMd" becomes "MMM d, y" in
// American English and "d. MMM y" in German.
DateFormatter DateFormatter::withTemplate(const std::string& skeleton, const std::string& localeId,
                                          const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(localeId), status));
    icu::UnicodeString pattern;
    if (U_SUCCESS(status)) pattern = generator->getBestPattern(fromUtf8(skeleton), status);
    // One status covers both creating the generator and the lookup. After either failure the
    // skeleton itself serves as the pattern, without the locale's order or separators.
    if (U_FAILURE(status)) {
        logMessage("DateFormatter: no pattern for template '" + skeleton + "'");
        pattern = fromUtf8(skeleton);
    }
    return withPattern(toUtf8(pattern), localeId, zone);
}

std::string DateFormatter::pattern() const {
    icu::UnicodeString pattern;
    format_->toPattern(pattern);
    return toUtf8(pattern);
}

std::string DateFormatter::format(AbsTime t) const {
    icu::UnicodeString out;
    format_->format(toUDate(t), out);
    return toUtf8(out);
}

std::optional<AbsTime> DateFormatter::parse(const std::string& text) const {
    const icu::UnicodeString input = fromUtf8(text);
    icu::ParsePosition position(0);
    const UDate d = format_->parse(input, position);
    // Both checks are needed, since ICU accepts a matching prefix: with "dd.MM.yyyy",
    // "31.12.2024x" parses without error but stops at index 10 of 11. The length is that of the
    // converted input because ICU's index counts UTF-16 units, not UTF-8 bytes.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return fromUDate(d);
}

std::vector<std::string> DateFormatter::shortWeekdaySymbols() const {
    int32_t count = 0;
    // The array belongs to the formatter's symbols, so the names are copied out. The count
    // includes the unused slot: 8 entries give 7 names.
    const icu::UnicodeString* names = format_->getDateFormatSymbols()->getWeekdays(
        count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
    // ICU's list has an empty slot 0 so that UCAL_SUNDAY (1) indexes Sunday.
    std::vector<std::string> out;
    for (int32_t i = 1; i < count; ++i) out.push_back(toUtf8(names[i]));
    return out;
}

}  // namespace fnd
