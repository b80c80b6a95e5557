#pragma once

#include <cstdint>
#include <filesystem>

#include "Classes/data/KVFileInfo.h"

// A received file (a zip archive of a user file's database and pictures, or of a shared
// routine) unpacked into the import area: only the database and the pictures, within what a user
// file holds, and the database kept only when it may become a user file.
class KVReceivedFile {
  public:
    enum class Outcome {
        // The import area holds a database that may become a user file.
        Ready,
        // No zip archive at all.
        NotArchive,
        // A zip archive that cannot be read to its end, or a database whose schema or version is
        // not a user file's.
        Damaged,
        // It unpacks to more than a user file holds.
        TooLarge,
        // No database SQLite reads whole.
        NoData,
        // A database of a newer version.
        Newer,
        // The disk has no room to unpack it.
        NoRoom,
    };
    struct Budget {
        std::uint64_t database = KVFileInfo::kMaxDbBytes;
        std::uint64_t pictures = KVFileInfo::kMaxPicsBytes;
    };

    KVReceivedFile() = delete;

    // Unpacks into `area` (emptied first) within what a user file holds. Whatever the outcome,
    // the caller clears the area when it is done with it.
    static Outcome unpack(const std::filesystem::path& archive, const KVFileInfo& area,
                          const std::filesystem::path& templateDb);
    static Outcome unpack(const std::filesystem::path& archive, const KVFileInfo& area,
                          const std::filesystem::path& templateDb, Budget budget);
};
