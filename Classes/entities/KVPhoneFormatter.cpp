/*
 * Formats phone numbers with libphonenumber against a region settled once, in the constructor.
 * Input that cannot be parsed, or that has no possible length, comes back unchanged.
 */
#include "Classes/entities/KVPhoneFormatter.h"

#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>

#include "Platform/foundation/Locale.h"

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

KVPhoneFormatter::KVPhoneFormatter(std::string region)
    : region_(region.empty() ? regionOfLocale(fnd::Locale::current()) : std::move(region)) {}

std::string KVPhoneFormatter::regionOfLocale(const std::string& localeId) {
    return icu::Locale(localeId.c_str()).getCountry();
}

std::string KVPhoneFormatter::format(const std::string& number) const {
    if (number.empty()) return number;
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    // Without a region only numbers written with their country code can be read.
    const std::string region = region_.empty() ? "ZZ" : region_;
    PhoneNumber parsed;
    if (util.Parse(number, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR ||
        !util.IsPossibleNumber(parsed))
        return number;
    // Compared by country code, not by region, so with region US a Canadian number, also code 1,
    // is shown in national form. For "ZZ" the library gives code 0, which matches no parsed
    // number, so all take the international form.
    const bool home = parsed.country_code() == util.GetCountryCodeForRegion(region);
    std::string shown;
    util.Format(parsed, home ? PhoneNumberUtil::NATIONAL : PhoneNumberUtil::INTERNATIONAL, &shown);
    return shown.empty() ? number : shown;
}
