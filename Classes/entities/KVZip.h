#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Zip archives: received files are unpacked with extract, exported files packed with
// writeArchive. Main thread or any one thread at a time per archive.
class KVZip {
  public:
    KVZip() = delete;

    struct Extraction {
        // The archive was read to its end and every entry kept was written.
        bool ok = false;
        int written = 0;
        // Entries left out because they would land outside the folder: an absolute name, a
        // ".." part or a symbolic link.
        int refused = 0;
        // An entry would have passed the bytes allowed.
        bool overBudget = false;
        // The disk had no room for an entry.
        bool noRoom = false;
    };
    // Unpacks every entry into `folder` (made when missing), overwriting what is there.
    static Extraction extract(const std::string& archive, const std::string& folder);
    // Unpacks only the entries whose whole name is one of `names` (plain file names), and only
    // while all of them together stay within `maxBytes`; every other entry is left out and
    // counted as refused. Not ok when the archive cannot be read or the cap is passed.
    static Extraction extractOnly(const std::string& archive, const std::string& folder,
                                  const std::set<std::string>& names, std::uint64_t maxBytes);
    // The same for the entries `keep` accepts (their names as the archive holds them).
    using Keep = std::function<bool(const std::string& entry)>;
    static Extraction extractOnly(const std::string& archive, const std::string& folder,
                                  const Keep& keep, std::uint64_t maxBytes);
    // Whether the entry name stays inside the folder it is unpacked into.
    static bool isSafeEntryName(const std::string& name);

    // Writes an archive holding the file at `source` as its one entry named `entryName`, under
    // a hidden name until it is whole and on the disk; a failed write leaves the file at
    // `archive` as it was.
    static bool writeArchive(const std::string& archive, const std::string& entryName,
                             const std::string& source);
    // Entry name and source file, in archive order.
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Writes an archive of every entry, put in place whole; a failed write (a source that
    // cannot be read included) leaves the file at `archive` as it was.
    static bool writeArchive(const std::string& archive, const Entries& entries);
};
