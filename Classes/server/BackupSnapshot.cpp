/*
 * Writes the open user file's database into its scratch folder as one file ready to send. The
 * pages are serialized in memory, gzipped and written atomically; if packing or writing the gzip
 * fails, the raw pages are written instead. The buffer from SQLite stays owned by make until both
 * attempts are over, because the span passed around just points into it.
 */
#include "Classes/server/BackupSnapshot.h"

#include <sqlite3.h>

#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace {

namespace fs = std::filesystem;

struct SnapshotFreeBytes {
    void operator()(unsigned char* bytes) const { sqlite3_free(bytes); }
};

using SnapshotBytes = std::unique_ptr<unsigned char, SnapshotFreeBytes>;

// The database's pages as one consistent state, read in one go (no copy on disk first).
std::span<const std::uint8_t> snapshotSerialized(sqlite3* source, SnapshotBytes& held) {
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns a buffer it allocated, which the caller must release with
    // sqlite3_free; hence the deleter above.
    held.reset(sqlite3_serialize(source, "main", &size, 0));
    if (!held || size <= 0) return {};
    return {held.get(), static_cast<std::size_t>(size)};
}

bool writeBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
    return fnd::FileSystem::writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

std::optional<fs::path> BackupSnapshot::make(KVModel& kv) {
    if (!kv.fileInfo() || kv.db() == nullptr) return std::nullopt;
    const fs::path folder = kv.fileInfo()->pathTmp();
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path copy = folder / fs::path(kv.fileInfo()->pathDb()).filename();
    SnapshotBytes held;
    const auto bytes = snapshotSerialized(kv.db(), held);
    if (bytes.empty()) {
        fnd::logMessage("The backup could not copy the user file's database.");
        return std::nullopt;
    }
    fs::path gzipped = copy;
    gzipped += ".gz";
    // An uncompressed copy left by an earlier backup goes first, so that it does not linger beside
    // a new gzip.
    fs::remove(copy, error);
    if (const auto packed = gzipDeflate(bytes); packed && writeBytes(gzipped, *packed))
        return gzipped;
    // Sent uncompressed rather than not at all.
    return writeBytes(copy, bytes) ? std::optional<fs::path>(copy) : std::nullopt;
}
