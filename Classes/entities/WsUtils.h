#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Classes/entities/KVPeriods.h"
#include "Classes/entities/KVTimeBoundsRec.h"
#include "Platform/foundation/Time.h"

// Number texts printed into statement texts: at most `maxDecimals` decimals of the six that
// "%f" gives (cut, not rounded again), trailing zeros and a bare point removed. The text never
// depends on the process locale. A value that is not finite has no SQL form: it is written as
// "0" and a message is logged, so a statement never carries "nan" or "inf".
std::string doubleToTrimmedCStr(int maxDecimals, double value);

// `text`, then ", " when `text` is not empty, then `item`.
std::string strAddListItem(const std::string& text, const std::string& item);

// The text's bytes, or one byte, to a report stream; nothing when the stream is not good.
void streamWriteStr(const std::string& text, std::ostream& out);
void streamWriteChar(char c, std::ostream& out);

// Class operations on dates, numbers and encodings; never instantiated.
class WsUtils {
  public:
    WsUtils() = delete;

    // Number texts.
    // At most `p` decimals ("%1.pf" rounding), trailing zeros and a bare point removed when p
    // is 1 or more; "." as the point whatever the locale.
    static std::string doubleToStr(double value, int p);
    // The same with the current locale's decimal separator, and its digit grouping when
    // `separateThousands`.
    static std::string doubleToLocalizedStr(double value, int p, bool separateThousands);
    // Exactly `p` decimals with the current locale's decimal separator, no grouping.
    static std::string fixedToLocalizedStr(double value, int p);
    // The current locale's decimal separator ("," in German).
    static const std::string& localDecimalSeparator();
    // The empty text when the value rounds to 0 at `p` decimals.
    static std::string doubleNot0ToStr(double value, int p);
    static std::string doubleNot0ToLocalizedStr(double value, int p, bool separateThousands);
    // The leading number of typed text, "," read as ".", leading white space skipped; 0 for
    // nullopt, for text that does not begin with a number and for infinities and NaN.
    static double strToDoubleLocalized(std::optional<std::string_view> text);
    // `def` for nullopt or the empty text, else the leading integer (0 when there is none).
    static std::int32_t strToInt(std::optional<std::string_view> text, std::int32_t def);

    // Duration texts; `verbal` spells the units with the localised "hrShrt", "minShrt",
    // "secShrt" and "min".
    static std::string strHMOfSeconds(double seconds, bool hOpt, bool verbal);
    static std::string strHMSOfSeconds(double seconds, bool one0, bool secOpt, bool verbal);
    // A time as a clock writes it, one way for every length: "0:33", "7:02", "1:05:00".
    static std::string strClockOfSeconds(double seconds);
    // A total of many sessions, in the room of a total: as a clock writes it under an hour
    // ("2:57"), in hours and minutes from one ("12:05").
    static std::string strTotalOfSeconds(double seconds);
    // msDigits 0 for whole seconds, 1 for tenths (after the locale's decimal separator).
    static std::string strMSOfSeconds(double seconds, bool minOpt, int msDigits, bool verbal);
    // Layout codes 1 to 9 of duration texts.
    static int timeLenForWkTime(double seconds);
    static int timeLenForExTime(double seconds);
    static int timeLenAddMsTo(int timelen);
    // nullopt for a code outside 1 to 9.
    static std::optional<std::string> timeToStr(double seconds, int timelen, bool verbal);

    // Length texts: [quotient, remainder]; nullopt when the divider is 0. With `trim0` a part
    // of 0 is the empty text.
    static std::optional<std::array<std::string, 2>> strDivAndModOf(std::int32_t n,
                                                                    std::int32_t divider,
                                                                    bool trim0);
    static std::array<std::string, 2> strFeetAndInchesOfInches(double inches);
    static std::array<std::string, 2> strMAndCmOfCm(double cm);

    // Dates, in the current locale's calendar and the current time zone as they are at each
    // call. Days, months and years start at local midnight.
    static KVTimeBoundsRec boundariesOfYear(std::int64_t year);
    // Month 12 ends at January 1 of the next year.
    static KVTimeBoundsRec boundariesOfYear(std::int64_t year, std::int64_t month);
    static fnd::AbsTime dateRemoveTime(fnd::AbsTime date);
    static bool tmIsToday(fnd::AbsTime time);
    // 1 Sunday .. 7 Saturday.
    static int weekDayForDate(fnd::AbsTime date);
    // The day of `day` (of `time` when absent) at the hour and minute of `time`, and its second
    // when `withSeconds`; nullopt when both are absent.
    static std::optional<fnd::AbsTime> dateCopyTime(std::optional<fnd::AbsTime> day,
                                                    std::optional<fnd::AbsTime> time,
                                                    bool withSeconds);
    // Calendar days from the day of `from` to the day of `to` (negative when `to` is earlier);
    // a day shortened or lengthened by a daylight-saving change counts as one day.
    static std::int32_t daysSinceDate(fnd::AbsTime from, fnd::AbsTime to);
    static std::int32_t daysSinceTime(fnd::AbsTime from, fnd::AbsTime to) {
        return daysSinceDate(from, to);
    }
    // Local midnight of 2000-01-01, fixed at the first call of the run, so that hour counts
    // kept across runs name the same local hour.
    static fnd::AbsTime getDt2000();
    // Whole hours since getDt2000(), rounded down.
    static std::int32_t hoursSince2000(fnd::AbsTime time);
    static fnd::AbsTime timeIntervalForHoursSince2000(std::int32_t hours);
    static KVPeriods kvStandardPeriods();
    // The localised name of a standard period ending at `periods.today`, its short form with
    // `shortForm`; nullopt for any other period. The week is named before the last 7 days.
    static std::optional<std::string> periodsNameForTmFrom(const KVPeriods& periods,
                                                           fnd::AbsTime from, fnd::AbsTime to,
                                                           bool shortForm);
    // Whole years from the birthday to `time`.
    static std::int64_t ageFromBirthday(fnd::AbsTime birthday, fnd::AbsTime time);
    // `time` moved back by `age` years, time of day kept.
    static fnd::AbsTime birthdayFromAge(std::int64_t age, fnd::AbsTime time);
    static bool dateIsSameYear(fnd::AbsTime date, std::int64_t year);

    // Encodings.
    // RFC 4648 base64 without line breaks; nullopt for no bytes.
    static std::optional<std::string> encodeBase64WithData(std::span<const std::uint8_t> data);
    static std::optional<std::string> encodeBase64WithString(std::string_view text);
    // X/Open radix-64 (l64a digits, least significant first) of |value|, "-" in front of a
    // negative value; 0 gives the empty text.
    static std::string intToRad64(std::int32_t value);
    // Reads the first `length` characters; a leading "-" negates; 0 when `length` is below 1.
    static std::int32_t charsRad64ToInt(const char* chars, int length);
    static std::int32_t strRad64ToInt(std::string_view text);
    // Keyed transposition of the text's UTF-16 code units by the stable sort order of the key's
    // code units; the text itself when the text or the key is empty.
    static std::u16string mix(std::u16string_view text, std::u16string_view key);
    // The same on UTF-8 texts. A surrogate pair split by the transposition has no UTF-8 form
    // and comes out as U+FFFD; use the UTF-16 form where that matters.
    static std::string mix(std::string_view text, std::string_view key);
};
