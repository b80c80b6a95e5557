#pragma once

#include <string>

namespace fnd {

// Diagnostics: one line per call to stderr, or to the innermost live LogCapture.
// Safe to call from any thread.
void logMessage(const std::string& text);
// printf-style form of logMessage.
void logFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace fnd
