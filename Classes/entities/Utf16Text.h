#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 texts measured the way the phone counts text length: in UTF-16 code units.

bool isValidUtf8(std::string_view text);
std::int32_t utf16Length(std::string_view text);
// The first `units` code units; one less when the cut would split a surrogate pair.
std::string utf16Prefix(std::string_view text, std::int32_t units);
// Negative, 0 or positive as `a` sorts before, with or after `b` by UTF-16 code units: case
// sensitive, no locale.
int compareUtf16(std::string_view a, std::string_view b);
