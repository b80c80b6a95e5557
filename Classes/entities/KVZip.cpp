/*
 * Reads and writes zip archives through minizip. Both directions move data in 64 KB pieces, so no
 * file is held whole in memory. Unpacking walks the entries in order, puts each through the name,
 * link and keep tests, and charges the bytes written to one budget shared by the whole archive.
 * Packing hands minizip a table of file callbacks that write through fnd::DiskRoom and note
 * failures in a ZipOutcome, which writeArchive reads after the archive is closed to decide whether
 * the pending file is moved into place or removed.
 */
#include "Classes/entities/KVZip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace {

constexpr unsigned long kZipHostUnix = 3;
constexpr unsigned long kZipFileTypeMask = 0170000;
constexpr unsigned long kZipSymbolicLink = 0120000;
constexpr std::size_t kZipChunk = 64 * 1024;

// The high byte of the version names the system that made the entry, and only for Unix do the
// upper 16 bits of the external attributes hold a file mode. A mode of 0120777 masked with 0170000
// gives 0120000, a link.
bool zipEntryIsLink(const unz_file_info64& info) {
    if ((info.version >> 8) != kZipHostUnix) return false;
    return ((info.external_fa >> 16) & kZipFileTypeMask) == kZipSymbolicLink;
}

// `budget`: the bytes the entry may still write; what it wrote is taken off. `over` is set when
// the entry would pass it, `noRoom` when the disk has no room for it.
bool zipWriteEntry(unzFile zip, const std::filesystem::path& target, std::uint64_t& budget,
                   KVZip::Extraction& result) {
    std::error_code ec;
    // An archive need not list its folders, so the parent is made here for each file.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec || unzOpenCurrentFile(zip) != UNZ_OK) return false;
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<char> buffer(kZipChunk);
    int read = 0;
    bool within = true;
    bool written = out >= 0;
    while (written && (read = unzReadCurrentFile(zip, buffer.data(),
                                                 static_cast<unsigned>(buffer.size()))) > 0) {
        // Checked before the piece is written: with a budget of 100000, a first piece of 65536
        // leaves 34464, and a second of 34465 is not written.
        if (static_cast<std::uint64_t>(read) > budget) {
            within = false;
            break;
        }
        budget -= static_cast<std::uint64_t>(read);
        written = fnd::DiskRoom::write(out, std::string_view(buffer.data(), read));
        // errno has to be read straight after the failed write, before another call can change it.
        if (!written && fnd::DiskRoom::isNoRoom(errno)) result.noRoom = true;
    }
    // Closing checks the entry's CRC once it was read to its end.
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    // The close stands first so that it runs even after a failed write; an error it reports counts
    // as a failed write too.
    if (out >= 0) written = ::close(out) == 0 && written;
    if (!within) result.overBudget = true;
    // Nothing half-written stays behind.
    if (!within || !written) std::filesystem::remove(target, ec);
    // A negative read is a minizip error and ends the loop just as the end of the entry does; only
    // zero means the entry was read through.
    return within && written && read == 0 && closed;
}

// Unpacks the entries `keep` accepts; the others are refused.
KVZip::Extraction zipExtract(const std::string& archive, const std::string& folder,
                             const std::function<bool(const std::string&)>& keep,
                             std::uint64_t budget) {
    KVZip::Extraction result;
    unzFile zip = unzOpen64(archive.c_str());
    if (zip == nullptr) return result;
    const std::filesystem::path root(folder);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    bool ok = !ec;
    int step = ok ? unzGoToFirstFile(zip) : UNZ_END_OF_LIST_OF_FILE;
    while (ok && step == UNZ_OK) {
        unz_file_info64 info{};
        std::array<char, 1024> name{};
        // The last byte of the zeroed buffer is held back, so the name is terminated even when it
        // fills the rest.
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr,
                                    0) != UNZ_OK) {
            ok = false;
            break;
        }
        const std::string entry(name.data());
        // The name test comes first: it turns away empty names, which keeps the back() call below
        // valid, and `keep` is asked only about names that passed it.
        if (!KVZip::isSafeEntryName(entry) || zipEntryIsLink(info) || !keep(entry)) {
            fnd::logMessage("A zip entry is not unpacked: " + entry);
            ++result.refused;
        } else if (entry.back() == '/' || entry.back() == '\\') {
            std::filesystem::create_directories(root / entry, ec);
            ok = !ec;
        } else if (info.uncompressed_size > budget) {
            // What the entry says it holds is checked before a byte is written; what it really
            // holds is counted while it is written.
            result.overBudget = true;
            // Passing the budget ends the whole run, not just this entry; files unpacked before it
            // stay in the folder.
            ok = false;
        } else if (zipWriteEntry(zip, root / entry, budget, result)) {
            ++result.written;
        } else {
            ok = false;
        }
        // A refused entry leaves `ok` true, so the walk goes on past it.
        if (ok) step = unzGoToNextFile(zip);
    }
    unzClose(zip);
    // Reaching the end of the list is the one good way out; any other code from stepping to the
    // next entry makes the result not ok.
    result.ok = ok && step == UNZ_END_OF_LIST_OF_FILE;
    return result;
}

// An archive being written, through the disk's room: a write the disk has no room for is
// told apart from a broken one, in the flags `opaque` points to (minizip keeps no errno).
struct ZipOutcome {
    bool failed = false;
    bool noRoom = false;
};

// The stream minizip passes back to each callback. It owns the descriptor, while `outcome` is
// borrowed and must outlive it.
struct ZipOutput {
    int fd = -1;
    ZipOutcome* outcome = nullptr;
};

// Null makes zipOpen2_64 fail, which writeArchive sees as a null archive. The object made here is
// freed in zipOutputClose.
voidpf ZCALLBACK zipOutputOpen(voidpf outcome, const void* path, int) {
    const int fd =
        ::open(static_cast<const char*>(path), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return fd < 0 ? nullptr : new ZipOutput{fd, static_cast<ZipOutcome*>(outcome)};
}

// The return type is unsigned, so an error is given as zero bytes read.
uLong ZCALLBACK zipOutputRead(voidpf, voidpf stream, void* buffer, uLong size) {
    const ssize_t n = ::read(static_cast<ZipOutput*>(stream)->fd, buffer, size);
    return n < 0 ? 0 : static_cast<uLong>(n);
}

// Once a write failed the archive is given up: what follows is let through unwritten, so that
// minizip never takes its error paths, some of which keep what they allocated.
uLong ZCALLBACK zipOutputWrite(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto* out = static_cast<ZipOutput*>(stream);
    if (out->outcome->failed ||
        fnd::DiskRoom::write(out->fd, std::string_view(static_cast<const char*>(buffer), size)))
        return size;
    out->outcome->failed = true;
    out->outcome->noRoom = fnd::DiskRoom::isNoRoom(errno);
    return size;
}

ZPOS64_T ZCALLBACK zipOutputTell(voidpf, voidpf stream) {
    const off_t at = ::lseek(static_cast<ZipOutput*>(stream)->fd, 0, SEEK_CUR);
    return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

// Translates minizip's origin into lseek's, and returns 0 for success instead of the new offset.
long ZCALLBACK zipOutputSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                       : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                          : SEEK_SET;
    return ::lseek(static_cast<ZipOutput*>(stream)->fd, static_cast<off_t>(offset), whence) < 0 ? -1
                                                                                                : 0;
}

// The ZipOutcome is left alone, since writeArchive still needs it after the stream is gone.
int ZCALLBACK zipOutputClose(voidpf, voidpf stream) {
    auto* out = static_cast<ZipOutput*>(stream);
    const int closed = ::close(out->fd);
    delete out;
    return closed;
}

int ZCALLBACK zipOutputError(voidpf, voidpf) {
    return 0;
}

}  // namespace

// Splits the name at both kinds of slash and compares whole parts: "a/../b" and "a\..\b" are
// refused, "a..b" passes. A drive form such as "C:x" is refused as well. A trailing slash gives an
// empty last part, which passes, so folder entries get through.
bool KVZip::isSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

KVZip::Extraction KVZip::extract(const std::string& archive, const std::string& folder) {
    return zipExtract(
        archive, folder, [](const std::string&) { return true; },
        std::numeric_limits<std::uint64_t>::max());
}

KVZip::Extraction KVZip::extractOnly(const std::string& archive, const std::string& folder,
                                     const std::set<std::string>& names, std::uint64_t maxBytes) {
    return extractOnly(
        archive, folder,
        [&names](const std::string& entry) {
            // Entries inside folders are refused even if `names` lists their path.
            return entry.find_first_of("/\\") == std::string::npos && names.count(entry) != 0;
        },
        maxBytes);
}

KVZip::Extraction KVZip::extractOnly(const std::string& archive, const std::string& folder,
                                     const Keep& keep, std::uint64_t maxBytes) {
    return zipExtract(archive, folder, keep, maxBytes);
}

bool KVZip::writeArchive(const std::string& archive, const std::string& entryName,
                         const std::string& source) {
    return writeArchive(archive, Entries{{entryName, source}});
}

// All sources are opened before the pending file is made, so a missing one fails without touching
// the disk.
bool KVZip::writeArchive(const std::string& archive, const Entries& entries) {
    std::vector<std::ifstream> inputs;
    for (const auto& entry : entries) {
        inputs.emplace_back(entry.second, std::ios::binary);
        if (!inputs.back()) return false;
    }
    // Written under a hidden name beside it and put in place whole: an archive there before
    // stays until then, and a write cut off leaves no piece under the archive's name.
    const std::filesystem::path target(archive);
    // For "out/a.zip" this is "out/.a.zip.part".
    const std::filesystem::path pending =
        target.parent_path() / ("." + target.filename().string() + ".part");
    ZipOutcome outcome;
    zlib_filefunc64_def output{zipOutputOpen, zipOutputRead,  zipOutputWrite, zipOutputTell,
                               zipOutputSeek, zipOutputClose, zipOutputError, &outcome};
    zipFile zip = zipOpen2_64(pending.c_str(), APPEND_STATUS_CREATE, nullptr, &output);
    if (zip == nullptr) return false;
    bool ok = true;
    std::vector<char> buffer(kZipChunk);
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        std::ifstream& in = inputs[i];
        zip_fileinfo info{};
        // The final 1 turns on Zip64 for the entry, whose size is not known yet and may pass 4 GB.
        ok = zipOpenNewFileInZip64(zip, entries[i].first.c_str(), &info, nullptr, 0, nullptr, 0,
                                   nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1) == ZIP_OK;
        if (!ok) break;
        // The last read usually comes up short and ends the loop, but its bytes are still counted
        // by gcount and written. An empty source gives an empty entry.
        while (ok && in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto count = static_cast<unsigned>(in.gcount());
            if (count > 0) ok = zipWriteInFileInZip(zip, buffer.data(), count) == ZIP_OK;
        }
        // Reaching the end sets the eof and fail bits, so only the bad bit tells a real read
        // error.
        ok = ok && !in.bad();
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    // zipClose comes first so that it runs whatever happened before, and it still writes the
    // archive's directory, so `failed` is final only after it. That flag must be checked because
    // zipOutputWrite reports success to minizip even when nothing was written. The move happens
    // only when all of this held.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok && !outcome.failed &&
         fnd::FileSystem::moveIntoPlace(pending, target);
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(pending, ec);
        if (outcome.noRoom) fnd::DiskRoom::reportFull(archive);
    }
    return ok;
}
