#pragma once

#include <cstdint>
#include <string>

// How the exercise option dialogs read an exercise's option into their control and write it
// back on OK.
namespace ExOptionValues {

// Time display: segment 1 is minutes, seconds and tenths (type 1); anything else hours, minutes
// and seconds (type 0).
int tmTypeSegment(std::int32_t tmType);
std::int32_t tmTypeOfSegment(int segment);
std::string tmTypeFormatKey(int segment);

// The body-weight share: at most three digits, stored as at most 100.
std::string bdyPcntText(std::int32_t bdyPcnt);
// Whether the field takes the change: deletions always, otherwise digits only and at most three
// characters after it.
bool bdyPcntAccepts(const std::string& text, std::size_t replacedLength,
                    const std::string& replacement);
// The leading digits of the text as a number, at most 100; 0 without digits.
std::int32_t bdyPcntValue(const std::string& text);
// The help page: "exAWGTInfo" for body weight less the weight (bit 2048), else "exBWGTInfo".
std::string bdyPcntHelp(std::int32_t logvals);

}  // namespace ExOptionValues
