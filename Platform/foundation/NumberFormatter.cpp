/*
 * Wraps an ICU decimal format that each formatter owns alone. The locale is read once, at
 * construction, so a later change of the current locale does not reach existing formatters. The
 * setters alter the owned format, and the separators and formatted text are read from it as UTF-8.
 */
#include "Platform/foundation/NumberFormatter.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include "Platform/foundation/IcuSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"

namespace fnd {

using namespace icusupport;

namespace {

std::unique_ptr<icu::DecimalFormat> createFormat(const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> base(
        icu::NumberFormat::createInstance(icu::Locale::createCanonical(localeId.c_str()), status));
    if (U_SUCCESS(status)) {
        if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(base.get())) {
            // The cast pointer names the same object, so `base` has to let go before the new owner
            // takes it, or it would be deleted twice.
            base.release();
            return std::unique_ptr<icu::DecimalFormat>(decimal);
        }
    }
    // Locales with their own numbering systems may not give a DecimalFormat; the root
    // locale's format keeps callers working.
    logMessage("NumberFormatter: no decimal format for '" + localeId + "'");
    // ICU calls do nothing when handed a failed status, so the error from the first attempt is
    // cleared.
    status = U_ZERO_ERROR;
    return std::make_unique<icu::DecimalFormat>(status);
}

}  // namespace

NumberFormatter::NumberFormatter() : NumberFormatter(Locale::current()) {}

NumberFormatter::NumberFormatter(const std::string& localeId) : format_(createFormat(localeId)) {}

NumberFormatter::NumberFormatter(const NumberFormatter& other) : format_(other.format_->clone()) {}

NumberFormatter& NumberFormatter::operator=(const NumberFormatter& other) {
    // A clone keeps later setter calls on one formatter from showing in the other.
    if (this != &other) format_.reset(other.format_->clone());
    return *this;
}

// Defaulted here because deleting the format needs its full type, which the header only declares.
// A moved-from formatter holds no format and may only be assigned to or destroyed.
NumberFormatter::NumberFormatter(NumberFormatter&&) noexcept = default;
NumberFormatter& NumberFormatter::operator=(NumberFormatter&&) noexcept = default;
NumberFormatter::~NumberFormatter() = default;

std::string NumberFormatter::decimalSeparator() const {
    return toUtf8(format_->getDecimalFormatSymbols()->getSymbol(
        icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

std::string NumberFormatter::groupingSeparator() const {
    return toUtf8(format_->getDecimalFormatSymbols()->getSymbol(
        icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
}

void NumberFormatter::setMinimumFractionDigits(int digits) {
    format_->setMinimumFractionDigits(digits);
}

void NumberFormatter::setMaximumFractionDigits(int digits) {
    format_->setMaximumFractionDigits(digits);
}

void NumberFormatter::setUsesGrouping(bool on) {
    format_->setGroupingUsed(on);
}

std::string NumberFormatter::format(double value) const {
    icu::UnicodeString out;
    format_->format(value, out);
    return toUtf8(out);
}

}  // namespace fnd
