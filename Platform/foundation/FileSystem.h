#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// The mode of a file made for others to read too (a picture, a sound, a window's snapshot),
// which holds nothing of the person's own.
inline constexpr std::filesystem::perms kSharedFileMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

// File operations that report failure by their result and a logged message, never by an
// exception.
class FileSystem {
  public:
    using Path = std::filesystem::path;

    static bool exists(const Path& path);
    static bool isFolder(const Path& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool createFolders(const Path& path);
    // Copies a file, replacing `to` once the copy is whole and on the disk (a copy that fails,
    // for room or otherwise, leaves `to` as it was); the copy is its owner's alone, whoever may
    // read the source.
    static bool copyFile(const Path& from, const Path& to);
    // Copies a folder with everything in it into `to`, replacing files of the same name; the
    // copies are their owner's alone.
    static bool copyFolder(const Path& from, const Path& to);
    // Moves a file or folder, replacing a file at `to`; works across file systems.
    static bool move(const Path& from, const Path& to);
    // Puts a finished file in the place of `to` on the same file system: its bytes reach the
    // disk before the rename, so that `to` is never a half-written file after a crash.
    static bool moveIntoPlace(const Path& from, const Path& to);
    // Removes a file or a whole folder; true when nothing is left at `path`.
    static bool remove(const Path& path);
    // Empties a folder, keeping the folder itself; a missing folder is empty already.
    static bool removeContents(const Path& folder);
    // The names of a folder's entries, sorted; empty when it cannot be read or is not made yet.
    static std::vector<std::string> contents(const Path& folder);
    // When the file or folder was made (its birth time, else its last status change, where the
    // file system keeps no birth time), as seconds since the reference date; none when missing.
    static std::optional<double> creationTime(const Path& path);

    static std::optional<std::string> readFile(const Path& path);
    // Writes a temporary file in the same folder, flushes it to disk and renames it over
    // `path`, so that readers see the old or the new file whole. On failure the old file is
    // left as it was; a failure for room is also told through DiskRoom::reportFull, as is a
    // copy's.
    // The file is its owner's alone unless `mode` says otherwise.
    static bool writeFileAtomically(
        const Path& path, std::string_view bytes,
        std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                      std::filesystem::perms::owner_write);
};

}  // namespace fnd
