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
    // A write the disk has room for only part of writes that part first, as the system does.
    static bool write(int fd, std::string_view bytes);
    // Whether an errno (or a std::error_code's value) says the disk or the quota was full.
    static bool isNoRoom(int error);
    // Tells whoever shows it that a write of `file` found no room; from any thread.
    static void reportFull(const std::filesystem::path& file);

    // How many of `bytes` more the disk has room for, as far as a stand-in says: all without
    // one, where the system says it by the write itself. Only what a write adds to a file's
    // length is asked about: bytes written over the file's own take no room. For file layers
    // that write on their own (a database's).
    static std::size_t room(std::size_t bytes);

    // Asked before each write with the bytes it adds while set: it answers how many of them
    // there is room for, and a write given fewer writes those and then fails for room.
    using StandIn = std::function<std::size_t(std::size_t bytes)>;
    static void setStandIn(StandIn room);

    // A disk with only `bytes` left, while the object lives: the write that reaches the end
    // writes what fits and fails half-way, and every write after it fails.
    class Limit {
      public:
        explicit Limit(std::uint64_t bytes);
        ~Limit();
        Limit(const Limit&) = delete;
        Limit& operator=(const Limit&) = delete;
    };
};

}  // namespace fnd
