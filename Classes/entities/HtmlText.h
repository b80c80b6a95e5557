#pragma once

#include <string>
#include <string_view>

// Text made safe for an HTML page: as element content and inside a quoted attribute ("&", "<",
// ">", and both quotes become entities).
std::string htmlEscaped(std::string_view text);
