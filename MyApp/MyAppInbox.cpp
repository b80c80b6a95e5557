/*
 * Keeps received files in one inbox folder with the disk as its state: the object holds just the
 * folder's path, while names, hidden working files and modification times carry the rest. keep()
 * checks the source, looks for the same bytes among the waiting files and otherwise hands over to
 * copyIn(), which notes the source's address, copies to a hidden piece, stamps its time and
 * renames it. keepAll() takes back a batch's own copies when one file is refused. resume() has to
 * run while no copy is under way, since it treats the numbered hidden files it finds as leftovers.
 */
#include "MyApp/MyAppInbox.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// A copy being made, and beside it the address of the file it is made from.
constexpr const char* kPartSuffix = ".part";
constexpr const char* kFromSuffix = ".from";
// The bytes of a stem kept from the name a file was sent under.
constexpr std::size_t kStemBytes = 48;
constexpr std::size_t kExtensionBytes = 8;

MyAppInbox::Refusal refusalOf(int error) {
    using Refusal = MyAppInbox::Refusal;
    // ENOTDIR means that a part of the path is no longer a folder, so the file cannot be there
    // either.
    if (error == ENOENT || error == ENOTDIR) return Refusal::Gone;
    if (error == EACCES || error == EPERM) return Refusal::NoAccess;
    if (fnd::DiskRoom::isNoRoom(error)) return Refusal::NoRoom;
    if (error == EISDIR) return Refusal::NotAFile;
    return Refusal::NotRead;
}

// strerror's text is copied into the result at once, as a later call may reuse its buffer. The
// file stays the one sent, and fresh stays false.
MyAppInbox::Kept refused(const fs::path& file, int error) {
    return {file, refusalOf(error), std::strerror(error)};
}

// The link itself is looked at, not what it points to, so a symbolic link is not plain. A failed
// lookup gives a status that is not regular and so also answers false.
bool isPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// The arrival number that starts an inbox name ("0007-plan.kvr", ".0007.part"), if any.
std::optional<long> arrivalOf(const std::string& name) {
    const std::size_t start = !name.empty() && name.front() == '.' ? 1 : 0;
    std::size_t end = start;
    // At most nine digits are taken, so the largest value, 999999999, fits even a 32-bit long and
    // std::stol cannot overflow.
    while (end < name.size() && end - start < 9 &&
           std::isdigit(static_cast<unsigned char>(name[end])))
        ++end;
    // The digits must be followed by '-' or '.': "2024plan" has no arrival number, nor has
    // "1234567890-x", where a tenth digit stands in the separator's place.
    if (end == start || end >= name.size() || (name[end] != '-' && name[end] != '.'))
        return std::nullopt;
    return std::stol(name.substr(start, end - start));
}

// The bytes of one whole UTF-8 character at `at`, 0 for a byte that starts none.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
    // upwards would lie beyond U+10FFFF, so none of them counts as a lead.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

// A stem that is safe in any file name: whole UTF-8 characters, no control characters, no
// leading dot, and short.
std::string safeStem(const std::string& sent) {
    std::string stem;
    for (std::size_t at = 0; at < sent.size();) {
        const std::size_t length = utf8Length(sent, at);
        // A byte that starts no character is dropped alone, and reading goes on at the next one,
        // so one bad byte does not cost the rest of the name.
        if (length == 0) {
            ++at;
            continue;
        }
        const auto c = static_cast<unsigned char>(sent[at]);
        const bool control = length == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\');
        // U+0080 to U+009F, a second set of control characters, are encoded as 0xC2 followed by
        // 0x80 to 0x9F.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(sent[at + 1]) < 0xA0;
        if (!control && !c1) {
            // The cut falls between characters: with 47 bytes taken, a two-byte character ends the
            // stem at 47 rather than being split.
            if (stem.size() + length > kStemBytes) break;
            stem.append(sent, at, length);
        }
        at += length;
    }
    // Trimming comes after the cut, so a space or dot that the cut left at the end goes too.
    // "..plan ." becomes "plan", and a name with nothing left becomes "received".
    const auto first = stem.find_first_not_of(". -");
    stem = first == std::string::npos ? std::string() : stem.substr(first);
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
    return stem.empty() ? "received" : stem;
}

// The extension a file was sent under, in lower case, where it is a short word.
std::string safeExtension(const fs::path& sent) {
    std::string extension = sent.extension().string();
    // The size counts the dot, so ".markdown" with its eight letters just passes. A lone "." or a
    // longer extension is dropped whole, not shortened.
    if (extension.size() < 2 || extension.size() > kExtensionBytes + 1) return {};
    for (std::size_t i = 1; i < extension.size(); ++i) {
        const auto c = static_cast<unsigned char>(extension[i]);
        if (!std::isalnum(c)) return {};
        extension[i] = static_cast<char>(std::tolower(c));
    }
    return extension;
}

// Four digits are a minimum, not a limit: 7 gives "0007" and 12345 gives "12345", which
// arrivalOf() reads back just as well.
std::string arrivalName(long arrival) {
    char number[16];
    std::snprintf(number, sizeof number, "%04ld", arrival);
    return number;
}

// Writes `bytes` to a new file and on to the disk; errno is set where it fails.
bool writeDurably(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = fnd::DiskRoom::write(fd, bytes) && ::fsync(fd) == 0;
    // close() may change errno, so the value the caller reports is saved before it and put back
    // after.
    const int error = errno;
    ::close(fd);
    errno = error;
    return written;
}

// Copies the open file `from` into a new file `to` and on to the disk; errno is set where it
// fails.
bool copyDurably(int from, const fs::path& to) {
    // O_EXCL refuses a piece that already exists, so bytes are not written over another copy's.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string buffer(256 * 1024, '\0');
    bool copied = true;
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file and a negative count is a read error. fsync runs only
            // after a complete read, so errno still names the read error when that is what failed.
            copied = n == 0 && ::fsync(fd) == 0;
            break;
        }
        if (!fnd::DiskRoom::write(fd, std::string_view(buffer.data(), static_cast<size_t>(n)))) {
            copied = false;
            break;
        }
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return copied;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Differing sizes settle most cases without reading. A failed first lookup gives the largest
    // possible value, which matches no real size, and ec then covers the second lookup.
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::ifstream one(a, std::ios::binary);
    std::ifstream two(b, std::ios::binary);
    std::string x(64 * 1024, '\0');
    std::string y(64 * 1024, '\0');
    while (one && two) {
        one.read(x.data(), static_cast<std::streamsize>(x.size()));
        two.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (one.gcount() != two.gcount() ||
            x.compare(0, static_cast<std::size_t>(one.gcount()), y, 0,
                      static_cast<std::size_t>(two.gcount())) != 0)
            return false;
    }
    // Both streams must have reached their end: a file that could not be opened skips the loop
    // without eof and does not match, while two empty files do.
    return !one.bad() && !two.bad() && one.eof() && two.eof();
}

}  // namespace

// The path is normalized once here because holds() compares paths as text. Nothing is created on
// disk until a file has to be copied.
MyAppInbox::MyAppInbox(const fs::path& documents)
    : folder_((documents / "Inbox").lexically_normal()) {}

// This works on the path's text alone, without resolving links or checking that the file exists. A
// path that leads out starts with "..", the folder itself gives ".", and an absolute path against
// a relative one gives an empty result; all three are refused.
bool MyAppInbox::holds(const fs::path& file) const {
    const auto relative = file.lexically_normal().lexically_relative(folder_);
    return !relative.empty() && relative.begin()->string() != ".." && relative != ".";
}

std::string MyAppInbox::shownName(const fs::path& file) {
    const std::string name = file.filename().string();
    const auto dash = name.find('-');
    // "0007-plan.kvr" is shown as "plan.kvr", while "my-plan.kvr" has no number in front and is
    // shown whole.
    if (dash != std::string::npos && dash + 1 < name.size() && name.front() != '.' &&
        arrivalOf(name))
        return name.substr(dash + 1);
    return name;
}

MyAppInbox::Kept MyAppInbox::keep(const fs::path& file) const {
    if (holds(file)) return {file, Refusal::None, {}};
    std::error_code ec;
    const auto status = fs::status(file, ec);
    // A missing file may come back with an error code or just as a not-found status; both end as
    // Gone.
    if (ec || !fs::exists(status))
        return ec ? refused(file, ec.value()) : Kept{file, Refusal::Gone, "no such file"};
    if (!fs::is_regular_file(status)) return {file, Refusal::NotAFile, "not a plain file"};
    for (const auto& waiting : waiting())
        if (sameBytes(file, waiting)) return {waiting, Refusal::None, {}};
    // The folder is made only once a copy is needed, so a refused or already waiting file does not
    // create it. An existing folder is no error here.
    fs::create_directories(folder_, ec);
    if (!ec) fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) return refused(file, ec.value());
    return copyIn(file);
}

MyAppInbox::Kept MyAppInbox::copyIn(const fs::path& file) const {
    const auto waitingNow = waiting();
    long arrival = 0;
    // Hidden names count too: with "0003-a.txt" and ".0004.from" present the next number is 5.
    // Reusing 4 would overwrite the address that resume() still needs.
    for (const auto& name : fnd::FileSystem::contents(folder_))
        arrival = std::max(arrival, arrivalOf(name).value_or(0));
    const std::string number = arrivalName(arrival + 1);
    const fs::path part = folder_ / ("." + number + kPartSuffix);
    const fs::path from = folder_ / ("." + number + kFromSuffix);
    const fs::path target =
        folder_ / (number + "-" + safeStem(file.stem().string()) + safeExtension(file));
    // The address is written first: a kill at any point after it leaves what resume() needs.
    const std::string address = fs::absolute(file).lexically_normal().string();
    // The source is opened before anything is written, so a file that cannot be opened leaves no
    // hidden files behind.
    const int source = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return refused(file, errno);
    const bool copied = writeDurably(from, address) && copyDurably(source, part);
    const int error = errno;
    ::close(source);
    std::error_code ec;
    if (!copied) {
        fs::remove(part, ec);
        fs::remove(from, ec);
        return refused(file, error);
    }
    // The order they came in is their times': a copy made within the file system's tick of
    // the one before it still comes after it.
    auto time = fs::file_time_type::clock::now();
    // If the clock reads 10:00:00 but a waiting file is stamped 10:00:05, the new copy gets
    // 10:00:05 plus a microsecond.
    for (const auto& other : waitingNow)
        time = std::max(time, fs::last_write_time(other, ec) + std::chrono::microseconds(1));
    // The time is set before the rename, so the file already has its place in the order when
    // waiting() can first see it.
    fs::last_write_time(part, time, ec);
    if (!fnd::FileSystem::moveIntoPlace(part, target)) {
        const int moveError = errno;
        fs::remove(part, ec);
        fs::remove(from, ec);
        return refused(file, moveError);
    }
    // The address goes last. After a kill between the rename and this line, resume() keeps the
    // source again, and if it is unchanged keep() finds the finished copy by its bytes and makes
    // no second one.
    fs::remove(from, ec);
    return {target, Refusal::None, {}, true};
}

MyAppInbox::Kept MyAppInbox::keepAll(const std::vector<fs::path>& files) const {
    Kept first;
    std::vector<fs::path> made;
    const bool existed = fnd::FileSystem::isFolder(folder_);
    for (const auto& file : files) {
        auto kept = keep(file);
        if (!kept.kept()) {
            for (const auto& copy : made) remove(copy);
            // The inbox made for them goes too, left as it was found.
            std::error_code ec;
            // The folder is removed only if this call began without it and nothing else has come
            // into it since.
            if (!existed && fs::is_empty(folder_, ec) && !ec) fs::remove(folder_, ec);
            return kept;
        }
        // A file matched to one already waiting is not listed, so undoing the batch leaves earlier
        // arrivals alone. This line must come before the move below, which empties kept.
        if (kept.fresh) made.push_back(kept.file);
        if (first.file.empty()) first = std::move(kept);
    }
    return first;
}

std::vector<MyAppInbox::Kept> MyAppInbox::resume() const {
    std::vector<Kept> notKept;
    for (const auto& name : fnd::FileSystem::contents(folder_)) {
        const fs::path path = folder_ / name;
        if (name.front() != '.' || !arrivalOf(name) || !isPlainFile(path)) continue;
        if (path.extension() == kFromSuffix) {
            // The address is read before its file is deleted, and both leftovers go before the new
            // attempt. For ".0007.from" the stem is ".0007", which leads to ".0007.part".
            const auto sent = fnd::FileSystem::readFile(path);
            fnd::FileSystem::remove(path);
            fnd::FileSystem::remove(path.parent_path() / (path.stem().string() + kPartSuffix));
            if (!sent || sent->empty()) continue;
            auto kept = keep(*sent);
            // A source that has since disappeared is passed over silently; other refusals are
            // returned to the caller.
            if (!kept.kept() && kept.refusal != Refusal::Gone) notKept.push_back(std::move(kept));
        } else if (path.extension() == kPartSuffix) {
            // This clears a piece that has no address file beside it. One already removed along
            // with its address fails the plain-file check above.
            fnd::FileSystem::remove(path);
        }
    }
    return notKept;
}

std::vector<fs::path> MyAppInbox::waiting() const {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.front() == '.' || !isPlainFile(it->path())) continue;
        std::error_code timeError;
        files.emplace_back(fs::last_write_time(it->path(), timeError), it->path());
    }
    // Pairs sort by time first and by path where times are equal, so the order is the same on each
    // call.
    std::sort(files.begin(), files.end());
    std::vector<fs::path> out;
    for (auto& [time, path] : files) out.push_back(std::move(path));
    return out;
}

void MyAppInbox::remove(const fs::path& file) const {
    // Both checks are needed: the first is about the path's text, the second keeps folders and
    // symbolic links inside the inbox from being deleted.
    if (!holds(file) || !isPlainFile(file)) return;
    std::error_code ec;
    fs::remove(file, ec);
}
