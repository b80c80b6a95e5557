#include "Platform/foundation/LogCapture.h"

namespace fnd {

namespace {

// Guards the chain of live captures; each capture guards its own lines.
std::mutex& chainMutex() {
    static std::mutex m;
    return m;
}

LogCapture*& innermost() {
    static LogCapture* capture = nullptr;
    return capture;
}

}  // namespace

LogCapture::LogCapture() {
    std::lock_guard lock(chainMutex());
    previous_ = innermost();
    innermost() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(chainMutex());
    // Captures are scoped objects, so they end in reverse order of creation.
    innermost() = previous_;
}

bool LogCapture::deliver(const std::string& line) {
    std::lock_guard lock(chainMutex());
    LogCapture* capture = innermost();
    if (!capture) return false;
    std::lock_guard linesLock(capture->mutex_);
    capture->lines_.push_back(line);
    return true;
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
