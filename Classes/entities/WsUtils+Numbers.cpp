/*
 * Converts numbers to text and text to numbers, once with a plain point for data and once in the
 * form of the current locale for display. The plain texts come from one fixed-decimals helper that
 * ignores the process locale; the localised ones swap in the locale's separator or, with grouped
 * thousands, come from cached ICU formats. Unneeded zeros are cut afterwards, except where a fixed
 * number of decimals is wanted. Reading is lenient: it accepts comma or point and falls back to 0
 * or a given default.
 */
#include "Classes/entities/WsUtils.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>

#include "Classes/entities/SaturatingInt.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/NumberFormatter.h"

namespace {

// "%1.pf" without the process locale.
std::string fixed(double value, int p) {
    // Non-finite values get the names printf uses.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // Room for DBL_MAX's 309 integer digits, a sign, the point and 17 decimals.
    char buf[400];
    // The result needs no error check as long as p is at most 17, which the callers see to by
    // clamping or by passing 6.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, p);
    return std::string(buf, res.ptr);
}

// The text must have decimals: "2.500" becomes "2.5" and "3.000" becomes "3", but a whole "100"
// would shrink to "1". Callers therefore skip it for zero decimals.
void trimZeros(std::string& text, std::string_view point) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (text.ends_with(point)) text.resize(text.size() - point.size());
}

// Tells whether a value would show as 0 with p decimals: with one decimal 0.04 does and 0.06 does
// not.
bool roundsToZero(double value, int p) {
    return std::round(value * std::pow(10.0, p)) == 0;
}

// Making an ICU number format costs far more than formatting with it, and formatting still costs
// more than a table row can afford for its many numbers: the formats of the current locale are
// made once per thread and fraction digits, the texts of recent numbers are kept, and all is
// made anew when the locale changes.
class LocalizedNumberFormats {
  public:
    // The locale is checked on every access, so no caller sees texts of an earlier one. A
    // separator reference taken from here holds until an access on the same thread finds a new
    // locale.
    static LocalizedNumberFormats& current() {
        thread_local LocalizedNumberFormats formats;
        formats.followLocale();
        return formats;
    }
    const std::string& decimalSeparator() const { return separator_; }
    std::string grouped(double value, int fractionDigits) {
        // The bits serve as key because NaN, which compares unequal to itself, would break the
        // map's order; they also keep 0 and -0 apart.
        const auto key = std::make_pair(fractionDigits, std::bit_cast<std::uint64_t>(value));
        if (auto known = texts_.find(key); known != texts_.end()) return known->second;
        // A full cache is emptied at once, which spares keeping track of the age of its entries.
        if (texts_.size() >= kKeptTexts) texts_.clear();
        return texts_.emplace(key, formatter(fractionDigits).format(value)).first->second;
    }

  private:
    static constexpr size_t kKeptTexts = 1024;

    void followLocale() {
        std::string id = fnd::Locale::current();
        // The flag tells the first use from a locale whose id is empty.
        if (made_ && id == localeId_) return;
        localeId_ = std::move(id);
        separator_ = fnd::NumberFormatter(localeId_).decimalSeparator();
        formatters_.clear();
        texts_.clear();
        made_ = true;
    }
    const fnd::NumberFormatter& formatter(int fractionDigits) {
        auto it = formatters_.find(fractionDigits);
        if (it == formatters_.end()) {
            fnd::NumberFormatter made(localeId_);
            // Equal minimum and maximum give exactly this many decimals; doubleToLocalizedStr cuts
            // the zeros later.
            made.setMinimumFractionDigits(fractionDigits);
            made.setMaximumFractionDigits(fractionDigits);
            made.setUsesGrouping(true);
            it = formatters_.emplace(fractionDigits, std::move(made)).first;
        }
        return it->second;
    }

    bool made_ = false;
    std::string localeId_;
    std::string separator_;
    std::map<int, fnd::NumberFormatter> formatters_;
    std::map<std::pair<int, std::uint64_t>, std::string> texts_;
};

}  // namespace

// Surplus decimals are cut, not rounded: 2.679 with two decimals is written as "2.679000" and ends
// as "2.67". More than six decimals are never given, and a negative maximum counts as 0.
std::string doubleToTrimmedCStr(int maxDecimals, double value) {
    if (!std::isfinite(value)) {
        fnd::logMessage("doubleToTrimmedCStr: non-finite value written as 0");
        return "0";
    }
    std::string text = fixed(value, 6);
    auto point = text.find('.');
    if (point == std::string::npos) return text;
    size_t keep = point + 1 + static_cast<size_t>(std::max(maxDecimals, 0));
    if (text.size() > keep) text.resize(keep);
    trimZeros(text, ".");
    return text;
}

std::string strAddListItem(const std::string& text, const std::string& item) {
    return text.empty() ? item : text + ", " + item;
}

void streamWriteStr(const std::string& text, std::ostream& out) {
    if (!text.empty() && out.good())
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void streamWriteChar(char c, std::ostream& out) {
    if (out.good()) out.put(c);
}

std::string WsUtils::doubleToStr(double value, int p) {
    p = std::clamp(p, 0, 17);
    std::string text = fixed(value, p);
    if (p > 0) trimZeros(text, ".");
    return text;
}

std::string WsUtils::doubleToLocalizedStr(double value, int p, bool separateThousands) {
    p = std::clamp(p, 0, 17);
    auto& formats = LocalizedNumberFormats::current();
    // The reference stays valid through the call, as grouped does not look at the locale again.
    const std::string& sep = formats.decimalSeparator();
    std::string text;
    if (separateThousands) {
        text = formats.grouped(value, p);
    } else {
        text = fixed(value, p);
        // Only the plain text needs this swap; a grouped one already has the locale's separator.
        if (auto at = text.find('.'); at != std::string::npos) text.replace(at, 1, sep);
    }
    // Trimming has to look for the locale's separator: in German 1234.5 with two decimals goes
    // from "1.234,50" to "1.234,5".
    if (p > 0) trimZeros(text, sep);
    return text;
}

std::string WsUtils::doubleNot0ToStr(double value, int p) {
    return roundsToZero(value, p) ? std::string() : doubleToStr(value, p);
}

// Keeps trailing zeros, unlike doubleToLocalizedStr, so 2.5 with two decimals shows both of them.
std::string WsUtils::fixedToLocalizedStr(double value, int p) {
    std::string text = fixed(value, std::clamp(p, 0, 17));
    if (auto at = text.find('.'); at != std::string::npos)
        text.replace(at, 1, LocalizedNumberFormats::current().decimalSeparator());
    return text;
}

const std::string& WsUtils::localDecimalSeparator() {
    return LocalizedNumberFormats::current().decimalSeparator();
}

std::string WsUtils::doubleNot0ToLocalizedStr(double value, int p, bool separateThousands) {
    return roundsToZero(value, p) ? std::string()
                                  : doubleToLocalizedStr(value, p, separateThousands);
}

// "12,5" and "12.5" both give 12.5, whatever the locale, and text after the number is ignored.
// Thousands separators must not be present: "1.234,5" reads as 1.234.
double WsUtils::strToDoubleLocalized(std::optional<std::string_view> text) {
    if (!text) return 0;
    std::string s(*text);
    std::replace(s.begin(), s.end(), ',', '.');
    size_t at = 0;
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    bool negative = false;
    // The sign is taken by hand because from_chars accepts no plus.
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
    // Only decimal digits and a point: no hexadecimal, exponent-only or named values.
    if (at == s.size() || !(std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == '.'))
        return 0;
    double value = 0;
    auto res = std::from_chars(s.data() + at, s.data() + s.size(), value,
                               std::chars_format::fixed | std::chars_format::scientific);
    // Numbers too large for a double give 0 like text that is no number.
    if (res.ec != std::errc() || !std::isfinite(value)) return 0;
    return negative ? -value : value;
}

// The default stands for missing or empty text only; text without a leading number gives 0.
std::int32_t WsUtils::strToInt(std::optional<std::string_view> text, std::int32_t def) {
    if (!text || text->empty()) return def;
    // strtoll needs a terminating zero, which a view does not promise.
    std::string s(*text);
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    // A double holds each 32-bit value exactly, so only numbers outside that range can lose digits
    // on the way.
    return saturatingInt(static_cast<double>(v));
}

// Division goes towards zero and the rest takes the sign of n: -14 by 12 gives "-1" and "-2". With
// trim0 a part that is 0 becomes empty.
std::optional<std::array<std::string, 2>> WsUtils::strDivAndModOf(std::int32_t n,
                                                                  std::int32_t divider,
                                                                  bool trim0) {
    if (divider == 0) return std::nullopt;
    // In 64 bits, so that INT32_MIN / -1 has a quotient.
    const std::int64_t q = std::int64_t{n} / divider, r = n - q * divider;
    auto part = [trim0](std::int64_t v) {
        return v == 0 && trim0 ? std::string() : std::to_string(v);
    };
    return std::array<std::string, 2>{part(q), part(r)};
}

std::array<std::string, 2> WsUtils::strFeetAndInchesOfInches(double inches) {
    // Rounding comes before the split, so the inches cannot reach 12: 71.6 gives "6" and an empty
    // text, not 5 and 12. The result can be dereferenced because only a divider of 0 yields none.
    return *strDivAndModOf(saturatingInt(std::round(inches)), 12, true);
}

std::array<std::string, 2> WsUtils::strMAndCmOfCm(double cm) {
    // The centimetres are not padded: 105 gives "1" and "5".
    return *strDivAndModOf(saturatingInt(std::round(cm)), 100, true);
}
