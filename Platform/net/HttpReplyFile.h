#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>

namespace net {

// Where a reply's body goes: "<target>.part" while it comes in, renamed to the target once it
// came whole. The worker thread writes it; a cancel, made on another thread while the worker may
// be writing or about to rename, drops it: when cancel() returns the partial file is gone, and
// nothing of the reply is written or put in place afterwards.
class HttpReplyFile {
  public:
    // Null when the partial file cannot be made.
    static std::shared_ptr<HttpReplyFile> open(const std::filesystem::path& target);
    // Deletes the partial file, if any is left.
    ~HttpReplyFile();
    HttpReplyFile(const HttpReplyFile&) = delete;
    HttpReplyFile& operator=(const HttpReplyFile&) = delete;

    // The bytes written: fewer than given when the disk refuses them or the file is gone. A
    // disk without room for them is told through fnd::DiskRoom.
    std::size_t write(const char* data, std::size_t bytes);
    // Closes the partial file and renames it to the target; false, with nothing left, when
    // that failed or the file is gone.
    bool putInPlace();
    // Closes and deletes the partial file, if any.
    void discard();
    // Discards the file for good, from any thread.
    void cancel();
    bool isCancelled() const;

  private:
    HttpReplyFile(std::filesystem::path target, std::filesystem::path partial, int fd);
    void discardLocked();

    const std::filesystem::path target_;
    const std::filesystem::path partial_;
    mutable std::mutex mutex_;
    int fd_;
    bool cancelled_ = false;
};

}  // namespace net
