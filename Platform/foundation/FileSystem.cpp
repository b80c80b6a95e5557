/*
 * Wraps file operations in plain results, where those that change the disk log why they failed.
 * Single-file writes and copies go into a temporary file beside the destination, which is flushed
 * and then renamed over it, so a reader finds either the old file or the whole new one. Their
 * bytes pass through DiskRoom, and a failure for lack of room is announced there as well. Folder
 * copies and moves between file systems use the standard library's copy directly and have no such
 * all-or-nothing step.
 */
#include "Platform/foundation/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Time.h"

namespace fnd {

namespace fs = std::filesystem;

namespace {

// What others than the owner may do with a file.
constexpr fs::perms kOthersPerms = fs::perms::group_all | fs::perms::others_all;

void report(const std::string& what, const fs::path& path, const std::string& reason) {
    logMessage("FileSystem: cannot " + what + " '" + path.string() + "': " + reason);
}

// A write that failed for room is said as such, besides the log's line.
void reportWrite(const std::string& what, const fs::path& path, int error) {
    // The error comes in as a value because logging may change errno.
    report(what, path, std::strerror(error));
    if (DiskRoom::isNoRoom(error)) DiskRoom::reportFull(path);
}

// Renames a file over `destination`; the rename itself reaches the disk with the folder's entry.
bool renameDurably(const fs::path& from, const fs::path& destination) {
    if (::rename(from.c_str(), destination.c_str()) != 0) return false;
    const fs::path folder =
        destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Flushing the folder is best effort: the rename has already happened, so failing to open or
    // flush the folder is not reported as a failed rename.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// A temporary file beside its destination that removes itself unless committed.
class PendingFile {
  public:
    // For "data/a.json" the name is "data/.a.json." and six characters that mkstemp fills into the
    // string in place. Staying in the same folder keeps the later rename within one file system.
    // The path is kept only on success, so the destructor cannot unlink a file this object did not
    // create.
    explicit PendingFile(const fs::path& destination) {
        const fs::path folder =
            destination.has_parent_path() ? destination.parent_path() : fs::path(".");
        std::string pattern =
            (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
        fd_ = mkstemp(pattern.data());
        if (fd_ >= 0) path_ = pattern;
    }
    ~PendingFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // The mode is set through the descriptor before any byte is written. Unlike a mode given at
    // creation, it is not narrowed by the umask.
    bool write(std::string_view bytes, fs::perms mode) {
        return ::fchmod(fd_, static_cast<mode_t>(mode)) == 0 && DiskRoom::write(fd_, bytes) &&
               finish();
    }

    // Copies what is left of `from` in; false with errno set.
    bool copy(int from, fs::perms mode) {
        if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) return false;
        std::string buffer(64 * 1024, '\0');
        for (;;) {
            const ssize_t n = ::read(from, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return finish();
            if (!DiskRoom::write(fd_, std::string_view(buffer.data(), static_cast<size_t>(n))))
                return false;
        }
    }

    bool commit(const fs::path& destination) {
        committed_ = renameDurably(path_, destination);
        return committed_;
    }

  private:
    // The bytes reach the disk before the file may be renamed into place.
    bool finish() {
        if (::fsync(fd_) != 0) return false;
        const int fd = fd_;
        // Cleared before closing, so the destructor does not close the same descriptor number
        // again, even when close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

    int fd_ = -1;
    fs::path path_;
    bool committed_ = false;
};

}  // namespace

bool FileSystem::exists(const Path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::isFolder(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::createFolders(const Path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success means that a folder stands there now, so one that already existed passes too.
    if (fs::is_directory(path)) return true;
    report("create folder", path, ec ? ec.message() : "a file is in the way");
    return false;
}

bool FileSystem::copyFile(const Path& from, const Path& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (source < 0 || ::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        // errno is meaningful only when open failed, and it is read before close can change it;
        // the other cases are reported as an invalid argument.
        const int error = source < 0 ? errno : EINVAL;
        if (source >= 0) ::close(source);
        report("copy", from, "to '" + to.string() + "': " + std::strerror(error));
        return false;
    }
    // The copy takes its source's mode for its owner alone; `to` stays as it was until the
    // copy is whole.
    const auto mode = static_cast<fs::perms>(info.st_mode) & fs::perms::owner_all;
    PendingFile pending(to);
    const bool copied = pending.isOpen() && pending.copy(source, mode) && pending.commit(to);
    // Saved at once, because closing the source may overwrite the errno of the step that failed.
    const int error = errno;
    ::close(source);
    if (copied) return true;
    reportWrite("copy '" + from.string() + "' to", to, error);
    return false;
}

// Merges into an existing folder: files of the same name are overwritten and others stay. One
// error code runs through all the steps, so the first failure skips the rest and may leave a
// partial copy.
bool FileSystem::copyFolder(const Path& from, const Path& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        report("copy", from, "to '" + to.string() + "': not a folder");
        return false;
    }
    fs::create_directories(to, ec);
    if (!ec)
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    // Takes the group's and others' rights from everything below the target, including entries
    // that were there before. increment is used because ++ would throw on an error.
    for (auto it = fs::recursive_directory_iterator(to, ec); !ec && it != fs::end(it);
         it.increment(ec))
        fs::permissions(it->path(), kOthersPerms, fs::perm_options::remove, ec);
    if (!ec) return true;
    report("copy", from, "to '" + to.string() + "': " + ec.message());
    return false;
}

bool FileSystem::move(const Path& from, const Path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // A rename cannot cross file systems, so the content is copied and the source removed only
    // after the whole copy succeeded. If that removal fails, the move is reported as failed
    // although the copy is complete.
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            fs::remove_all(from, ec);
            if (!ec) return true;
        }
    }
    report("move", from, "to '" + to.string() + "': " + ec.message());
    return false;
}

// A path that does not exist counts as removed, since remove_all reports no error for it.
bool FileSystem::remove(const Path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (!ec) return true;
    report("remove", path, ec.message());
    return false;
}

bool FileSystem::removeContents(const Path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder not made yet is empty already.
    if (ec == std::errc::no_such_file_or_directory) return true;
    if (ec) {
        report("list", folder, ec.message());
        return false;
    }
    bool ok = true;
    // remove stands before ok in the condition, so one failure does not keep the remaining entries
    // from being tried.
    for (const auto& entry : it) ok = remove(entry.path()) && ok;
    return ok;
}

std::vector<std::string> FileSystem::contents(const Path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder not made yet holds nothing: no reason to say so.
    if (ec == std::errc::no_such_file_or_directory) return names;
    if (ec) {
        report("list", folder, ec.message());
        return names;
    }
    for (const auto& entry : it) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting gives callers a stable one.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FileSystem::readFile(const Path& path) {
    // Opening a folder for reading can succeed on Linux and fail only at the read, so it is ruled
    // out first.
    if (isFolder(path)) {
        report("read", path, "it is a folder");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report("read", path, std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Checks the input stream alone: copying an empty file sets the fail bit on the output stream,
    // and such a file must still give an empty string, not nullopt.
    if (in.bad()) {
        report("read", path, "read error");
        return std::nullopt;
    }
    return std::move(bytes).str();
}

bool FileSystem::writeFileAtomically(const Path& path, std::string_view bytes, fs::perms mode) {
    PendingFile pending(path);
    if (!pending.isOpen() || !pending.write(bytes, mode) || !pending.commit(path)) {
        // errno is read here while the temporary file still exists, before its destructor closes
        // and unlinks it.
        reportWrite("write", path, errno);
        return false;
    }
    return true;
}

// For a file that is already written: its bytes are flushed before the rename, so the new name
// does not reach the disk ahead of the content. Both paths must be on one file system, as there is
// no fallback to copying.
bool FileSystem::moveIntoPlace(const Path& from, const Path& to) {
    const int fd = ::open(from.c_str(), O_RDONLY);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!flushed || !renameDurably(from, to)) {
        // The saved error belongs to the open or flush; after a good flush the failure came from
        // the rename, which left its own errno.
        report("move into place", from, std::strerror(flushed ? errno : error));
        return false;
    }
    return true;
}

std::optional<double> FileSystem::creationTime(const Path& path) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0)
        return std::nullopt;
    // Not every file system records a birth time; the returned mask says whether it is there, and
    // the time of the last status change stands in otherwise.
    const auto& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    return absTimeFromUnix(static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9);
}

}  // namespace fnd
