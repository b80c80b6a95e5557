#include <cmath>
#include <cstdio>
#include <limits>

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

}  // namespace

std::string WsUtils::strHMOfSeconds(double seconds, bool hOpt, bool verbal) {
    const std::int32_t M = saturatingInt(std::floor(seconds / 60));
    const std::int32_t h = M / 60, m = M - 60 * h;
    // Minutes alone are a count: no leading zero.
    if (hOpt && M >= -59 && M <= 59) return verbal ? num(m) + " " + loc("min") : num(m);
    if (verbal) return num(h) + loc("hrShrt") + " " + two(m) + loc("minShrt");
    return num(h) + ":" + two(m);
}

std::string WsUtils::strHMSOfSeconds(double seconds, bool one0, bool secOpt, bool verbal) {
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

std::string WsUtils::strClockOfSeconds(double seconds) {
    return seconds < 3600 ? strMSOfSeconds(seconds, false, 0, false)
                          : strHMSOfSeconds(seconds, false, false, false);
}

std::string WsUtils::strTotalOfSeconds(double seconds) {
    return seconds < 3600 ? strClockOfSeconds(seconds) : strHMOfSeconds(seconds, false, false);
}

std::string WsUtils::strMSOfSeconds(double seconds, bool minOpt, int msDigits, bool verbal) {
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
    const bool showMinutes = S < -59 || S > 59 || !minOpt;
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

int WsUtils::timeLenForWkTime(double seconds) {
    if (seconds < 60) return 2;
    if (seconds < 3600) return 7;
    return 9;
}

int WsUtils::timeLenForExTime(double seconds) {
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
            return num(saturatingInt(std::floor(seconds / 60)));
        case 8:
            return strHMSOfSeconds(seconds, false, false, verbal);
        case 9:
            return strHMSOfSeconds(std::floor(seconds / 60) * 60, false, true, verbal);
        default:
            return std::nullopt;
    }
}
