#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "Classes/entities/SaturatingInt.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

std::string loc(const char* key) {
    return fnd::Bundle::main().localizedString(key);
}

// At least two digits, as "%.2d" prints them.
std::string two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", v);
    return buf;
}

std::string num(long long v) {
    return std::to_string(v);
}

// The longest duration a text shows: 99,999 hours, 59 minutes and 59 seconds. Nothing a person
// logs comes near it; a file may hold more, and its text stays this long.
constexpr double kLongestSeconds = 99999.0 * 3600 + 59 * 60 + 59;

// Every duration text is made from a size between 0 and the longest: a negative duration reads
// as its size behind one minus sign ("-0:05", never "0:-05"), and without it when its text shows
// no time at all; NaN reads as 0, and beyond the longest as the longest.
template <class Format>
std::string signedDuration(double seconds, Format&& format) {
    if (std::isnan(seconds)) seconds = 0;
    const std::string text = format(std::min(std::fabs(seconds), kLongestSeconds));
    const bool showsTime = text.find_first_of("123456789") != std::string::npos;
    return seconds < 0 && showsTime ? "-" + text : text;
}

// The three forms of a size (0 to the longest).
std::string hmOfSize(double seconds, bool hOpt, bool verbal) {
    const std::int32_t M = saturatingInt(std::floor(seconds / 60));
    const std::int32_t h = M / 60, m = M - 60 * h;
    // Minutes alone are a count: no leading zero.
    if (hOpt && M <= 59) return verbal ? num(m) + " " + loc("min") : num(m);
    if (verbal) return num(h) + loc("hrShrt") + " " + two(m) + loc("minShrt");
    return num(h) + ":" + two(m);
}

std::string hmsOfSize(double seconds, bool one0, bool secOpt, bool verbal) {
    std::int32_t M = saturatingInt(std::floor(seconds / 60));
    std::int32_t h = M / 60, m = M - 60 * h;
    std::int32_t s = saturatingInt(std::round(std::fmod(seconds, 60)));
    // 59.5 s and more round up to the next minute rather than showing 60 seconds.
    if (s == 60) {
        s = 0;
        if (++m == 60) {
            m = 0;
            ++h;
        }
    }
    auto part = [one0](std::int32_t v) { return one0 && v == 0 ? num(v) : two(v); };
    const std::string mt = part(m);
    if (secOpt && s == 0) {
        if (verbal) return num(h) + loc("hrShrt") + " " + mt + loc("minShrt");
        return num(h) + ":" + mt;
    }
    if (verbal)
        return num(h) + loc("hrShrt") + " " + mt + loc("minShrt") + " " + part(s) + loc("secShrt");
    return num(h) + ":" + mt + ":" + part(s);
}

std::string msOfSize(double seconds, bool minOpt, int msDigits, bool verbal) {
    std::int32_t S = saturatingInt(std::floor(seconds));
    std::int32_t d = 0;
    if (msDigits == 1) {
        d = saturatingInt(std::round((seconds - S) * 10));
        // A tenth that rounds up to a whole second carries into the seconds (and minutes).
        if (d >= 10) {
            d = 0;
            if (S < std::numeric_limits<std::int32_t>::max()) ++S;
        }
    }
    const std::int32_t m = S / 60, s = S - 60 * m;
    const bool showMinutes = S > 59 || !minOpt;
    if (msDigits == 1) {
        // Tenths after the locale's decimal separator: "12:00,0" in German.
        const std::string& point = WsUtils::localDecimalSeparator();
        if (showMinutes) {
            if (verbal)
                return num(m) + loc("minShrt") + " " + num(s) + point + num(d) + loc("secShrt");
            return num(m) + ":" + two(s) + point + num(d);
        }
        return verbal ? num(s) + point + num(d) + loc("secShrt") : two(s) + point + num(d);
    }
    if (showMinutes) {
        if (!verbal) return num(m) + ":" + two(s);
        if (s == 0) return num(m) + " " + loc("min");
        return num(m) + loc("minShrt") + " " + num(s) + loc("secShrt");
    }
    return verbal ? num(s) + loc("secShrt") : two(s);
}

}  // namespace

std::string WsUtils::strHMOfSeconds(double seconds, bool hOpt, bool verbal) {
    return signedDuration(seconds, [&](double size) { return hmOfSize(size, hOpt, verbal); });
}

std::string WsUtils::strHMSOfSeconds(double seconds, bool one0, bool secOpt, bool verbal) {
    return signedDuration(seconds,
                          [&](double size) { return hmsOfSize(size, one0, secOpt, verbal); });
}

std::string WsUtils::strMSOfSeconds(double seconds, bool minOpt, int msDigits, bool verbal) {
    return signedDuration(seconds,
                          [&](double size) { return msOfSize(size, minOpt, msDigits, verbal); });
}

std::string WsUtils::strClockOfSeconds(double seconds) {
    return signedDuration(seconds, [](double size) {
        return size < 3600 ? msOfSize(size, false, 0, false) : hmsOfSize(size, false, false, false);
    });
}

std::string WsUtils::strTotalOfSeconds(double seconds) {
    return signedDuration(seconds, [](double size) {
        return size < 3600 ? strClockOfSeconds(size) : hmOfSize(size, false, false);
    });
}

// The layouts go by the duration's size.
int WsUtils::timeLenForWkTime(double seconds) {
    seconds = std::fabs(seconds);
    if (seconds < 60) return 2;
    if (seconds < 3600) return 7;
    return 9;
}

int WsUtils::timeLenForExTime(double seconds) {
    seconds = std::fabs(seconds);
    if (seconds < 60) return 2;
    if (seconds < 3600) return 6;
    return std::fmod(seconds, 60) == 0 ? 9 : 8;
}

int WsUtils::timeLenAddMsTo(int timelen) {
    switch (timelen) {
        case 2:
            return 1;
        case 4:
            return 3;
        case 6:
            return 5;
        default:
            return timelen;
    }
}

std::optional<std::string> WsUtils::timeToStr(double seconds, int timelen, bool verbal) {
    switch (timelen) {
        case 1:
            return strMSOfSeconds(seconds, true, 1, verbal);
        case 2:
            return strMSOfSeconds(seconds, true, 0, verbal);
        case 3:
        case 5:
            return strMSOfSeconds(seconds, false, 1, verbal);
        case 4:
        case 6:
            return strMSOfSeconds(seconds, false, 0, verbal);
        case 7:
            return signedDuration(
                seconds, [](double size) { return num(saturatingInt(std::floor(size / 60))); });
        case 8:
            return strHMSOfSeconds(seconds, false, false, verbal);
        case 9:
            return signedDuration(seconds, [&](double size) {
                return hmsOfSize(std::floor(size / 60) * 60, false, true, verbal);
            });
        default:
            return std::nullopt;
    }
}
