#include "Platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "Platform/foundation/LogCapture.h"

namespace fnd {

namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

LogCapture*& currentCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

}  // namespace

void logMessage(const std::string& text) {
    std::lock_guard lock(logMutex());
    if (LogCapture* capture = currentCapture()) {
        capture->append(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void logFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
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

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex());
    previous_ = currentCapture();
    currentCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex());
    // Captures are scoped objects, so they end in reverse order of creation.
    currentCapture() = previous_;
}

void LogCapture::append(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace fnd
