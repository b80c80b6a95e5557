/*
 * Sends each message to a live capture if there is one, else to stderr; the formatted variant
 * builds its text first and then takes the same path.
 */
#include "Platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Platform/foundation/LogCapture.h"

namespace fnd {

void logMessage(const std::string& text) {
    if (LogCapture::deliver(text)) return;
    // One write per line keeps lines of different threads apart.
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void logFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves `args` for the real
    // print.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (size > 0) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    logMessage(text);
}

}  // namespace fnd
