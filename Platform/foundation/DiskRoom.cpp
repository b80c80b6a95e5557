/*
 * Writes bytes to a descriptor in full or fails with errno set, and lets an installed function
 * grant less room than the disk has. That function is shared by the whole process behind one
 * mutex; write consults it through room before each system call, and Limit installs a counting one
 * for its lifetime.
 */
#include "Platform/foundation/DiskRoom.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/RunLoop.h"

namespace fnd {

namespace {

std::mutex& standInMutex() {
    static std::mutex mutex;
    return mutex;
}

DiskRoom::StandIn& standIn() {
    static DiskRoom::StandIn room;
    return room;
}

}  // namespace

// The function runs with the mutex held, so it must not call room or setStandIn itself. Its answer
// is capped at the request, which keeps write inside its buffer.
std::size_t DiskRoom::room(std::size_t bytes) {
    const std::lock_guard lock(standInMutex());
    return standIn() ? std::min(standIn()(bytes), bytes) : bytes;
}

bool DiskRoom::write(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Only what goes past the file's end takes room.
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        struct stat info {};
        // With a 100-byte file at offset 90, writing 30 bytes overwrites 10 and asks room for 20;
        // if 5 are granted, 15 are written. Where the offset is unknown, as on a pipe, all bytes
        // count as new.
        const std::size_t within =
            at >= 0 && ::fstat(fd, &info) == 0 && info.st_size > at
                ? std::min(bytes.size(), static_cast<std::size_t>(info.st_size - at))
                : 0;
        const std::size_t granted = within + room(bytes.size() - within);
        if (granted == 0) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, bytes.data(), granted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // The system says a write that lacks room by writing less first, then ENOSPC.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool DiskRoom::isNoRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

void DiskRoom::reportFull(const std::filesystem::path& file) {
    // Those who show it live on the main thread; a worker's write is told there.
    if (!mainLoop().isCurrent()) {
        // The path is captured by value, because the caller's may be gone when the loop runs this.
        mainLoop().post([file] { reportFull(file); });
        return;
    }
    logMessage("No room left on the disk for '" + file.string() + "'");
    NotificationCenter::defaultCenter().post(kFullNotification, nullptr, {{"file", file.string()}});
}

void DiskRoom::setStandIn(StandIn room) {
    const std::lock_guard lock(standInMutex());
    standIn() = std::move(room);
}

DiskRoom::Limit::Limit(std::uint64_t bytes) {
    // The closure carries the remaining count. With 10 left, a request for 8 gets 8, the next for
    // 8 gets 2, and later ones get 0.
    setStandIn([left = bytes](std::size_t wanted) mutable {
        const auto granted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, left));
        left -= granted;
        return granted;
    });
}

// Clears whatever function is set and does not bring back an earlier one, so limits do not nest.
DiskRoom::Limit::~Limit() {
    setStandIn(nullptr);
}

}  // namespace fnd
