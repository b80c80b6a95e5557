/*
 * Collects a reply in a partial file beside the target and renames it once whole. An open
 * descriptor means that the partial file is still ours; closing it, by success or discard, sets it
 * to -1, and later calls then leave the disk alone. The mutex makes writing, renaming and
 * cancelling exclude each other.
 */
#include "Platform/net/HttpReplyFile.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "Platform/foundation/DiskRoom.h"

namespace net {

std::shared_ptr<HttpReplyFile> HttpReplyFile::open(const std::filesystem::path& target) {
    std::filesystem::path partial = target;
    partial += ".part";
    // Truncation drops the remains of an earlier attempt.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    return std::shared_ptr<HttpReplyFile>(new HttpReplyFile(target, std::move(partial), fd));
}

HttpReplyFile::HttpReplyFile(std::filesystem::path target, std::filesystem::path partial, int fd)
    : target_(std::move(target)), partial_(std::move(partial)), fd_(fd) {}

HttpReplyFile::~HttpReplyFile() {
    discardLocked();
}

std::size_t HttpReplyFile::write(const char* data, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return 0;
    if (fnd::DiskRoom::write(fd_, std::string_view(data, bytes))) return bytes;
    if (fnd::DiskRoom::isNoRoom(errno)) fnd::DiskRoom::reportFull(target_);
    return 0;
}

bool HttpReplyFile::putInPlace() {
    // Held through the rename: a cancel comes either before it, and the target stays untouched, or
    // after it, and the new target stays.
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return false;
    // Closing can report a late write error, in which case the target must not be replaced.
    const bool written = ::close(fd_) == 0;
    fd_ = -1;
    std::error_code error;
    if (written) std::filesystem::rename(partial_, target_, error);
    if (written && !error) return true;
    std::filesystem::remove(partial_, error);
    return false;
}

void HttpReplyFile::discard() {
    std::lock_guard lock(mutex_);
    discardLocked();
}

void HttpReplyFile::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    discardLocked();
}

bool HttpReplyFile::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

// The caller holds the mutex, except the destructor, which runs when no other owner is left.
void HttpReplyFile::discardLocked() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
}

}  // namespace net
