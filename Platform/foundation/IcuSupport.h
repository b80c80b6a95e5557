#pragma once

#include <string>

#include <unicode/unistr.h>

#include "Platform/foundation/Time.h"

// Conversions between our types and ICU's, shared by the locale services.
namespace fnd::icusupport {

inline UDate toUDate(AbsTime t) {
    return unixFromAbsTime(t) * 1000.0;
}
inline AbsTime fromUDate(UDate d) {
    return absTimeFromUnix(d / 1000.0);
}

inline std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

inline icu::UnicodeString fromUtf8(const std::string& s) {
    return icu::UnicodeString::fromUTF8(s);
}

}  // namespace fnd::icusupport
