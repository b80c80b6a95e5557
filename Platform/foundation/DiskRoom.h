#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace fnd {

// The disk's room for the program's files. Every file the program writes goes through write(),
// so that a write the disk has no room for is told apart from a broken one wherever it happens,
// and a test can stand in for a full disk without a small file system of its own.
class DiskRoom {
  public:
    // Posted on the main loop's thread when a write found no room; the user info's "file"
    // names it.
    static constexpr const char* kFullNotification = "DiskRoomFull";

    DiskRoom() = delete;

    // Writes all of `bytes` to `fd`; false with errno set, ENOSPC where the disk has no room.
    static bool write(int fd, std::string_view bytes);
    // Whether an errno (or a std::error_code's value) says the disk or the quota was full.
    static bool isNoRoom(int error);
    // Tells whoever shows it that a write of `file` found no room; from any thread.
    static void reportFull(const std::filesystem::path& file);

    // Whether `bytes` more may be written, as far as a stand-in says: without one, the system
    // says it by the write itself. For file layers that write on their own (a database's).
    static bool allows(std::size_t bytes);

    // Asked before each write with its size while set: false makes the write fail for room.
    using StandIn = std::function<bool(std::size_t bytes)>;
    static void setStandIn(StandIn allow);

    // A disk with only `bytes` left, while the object lives.
    class Limit {
      public:
        explicit Limit(std::uint64_t bytes);
        ~Limit();
        Limit(const Limit&) = delete;
        Limit& operator=(const Limit&) = delete;
    };
};

}  // namespace fnd
