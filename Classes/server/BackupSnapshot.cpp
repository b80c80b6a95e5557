#include "Classes/server/BackupSnapshot.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Platform/foundation/Log.h"

namespace {

namespace fs = std::filesystem;

struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// SQLite's online backup: every page of the source as one consistent state.
bool copyDatabase(sqlite3* source, const fs::path& to) {
    std::error_code ignored;
    fs::remove(to, ignored);
    sqlite3* opened = nullptr;
    const int rc =
        sqlite3_open_v2(to.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Close> copy(opened);
    if (rc != SQLITE_OK) return false;
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
    if (backup == nullptr) return false;
    const int stepped = sqlite3_backup_step(backup, -1);
    const bool done = sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
    return done;
}

std::optional<std::vector<std::uint8_t>> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(part, file, error);
    if (error) fs::remove(part, error);
    return !error;
}

}  // namespace

std::optional<fs::path> BackupSnapshot::make(KVModel& kv) {
    if (!kv.fileInfo() || kv.db() == nullptr) return std::nullopt;
    kv.sqlExecPending();
    const fs::path folder = kv.fileInfo()->pathTmp();
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path copy = folder / fs::path(kv.fileInfo()->pathDb()).filename();
    if (!copyDatabase(kv.db(), copy)) {
        fnd::logMessage("The backup could not copy the user file's database.");
        return std::nullopt;
    }
    fs::path gzipped = copy;
    gzipped += ".gz";
    const auto bytes = readBytes(copy);
    const auto packed = bytes ? gzipDeflate(*bytes) : std::nullopt;
    if (!packed || !writeBytes(gzipped, *packed)) return copy;
    fs::remove(copy, error);
    return gzipped;
}
