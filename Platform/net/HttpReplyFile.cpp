#include "Platform/net/HttpReplyFile.h"

#include <system_error>

namespace net {

std::shared_ptr<HttpReplyFile> HttpReplyFile::open(const std::filesystem::path& target) {
    std::filesystem::path partial = target;
    partial += ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return nullptr;
    return std::shared_ptr<HttpReplyFile>(new HttpReplyFile(target, std::move(partial), file));
}

HttpReplyFile::HttpReplyFile(std::filesystem::path target, std::filesystem::path partial,
                             std::FILE* file)
    : target_(std::move(target)), partial_(std::move(partial)), file_(file) {}

HttpReplyFile::~HttpReplyFile() {
    discardLocked();
}

std::size_t HttpReplyFile::write(const char* data, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return 0;
    return std::fwrite(data, 1, bytes, file_);
}

bool HttpReplyFile::putInPlace() {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return false;
    const bool written = std::fclose(file_) == 0;
    file_ = nullptr;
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

void HttpReplyFile::discardLocked() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
}

}  // namespace net
