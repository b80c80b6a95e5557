/*
 * Maps a numeric file id to its folder and the database, temporary and picture paths inside it,
 * and creates the folders on request.
 */
#include "Classes/data/KVFileInfo.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kImportId = 201;
constexpr int kRestoreId = 202;
constexpr int kSharedBase = 200;

bool ensureFolder(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    // Checked again because success means a folder really stands there.
    return !ec && fs::is_directory(path, ec);
}

}  // namespace

// The two special ids must be tested before the ranges: 7 gives U7 and 205 gives G5, but 201 would
// otherwise become G1.
std::string KVFileInfo::folderName(int idn) {
    if (idn == kRestoreId) return "UTMP";
    if (idn == kImportId) return "UIN";
    if (idn < kSharedBase) return "U" + std::to_string(idn);
    return "G" + std::to_string(idn - kSharedBase);
}

// The other paths build on path_, so it must be declared before them in the class.
KVFileInfo::KVFileInfo(int idn, const std::string& rootPath)
    : path_((fs::path(rootPath) / folderName(idn)).string()),
      pathDb_((fs::path(path_) / "kv.db3").string()),
      pathTmp_((fs::path(path_) / "tmp").string()),
      pathPics_((fs::path(path_) / "mexpics").string()),
      idn_(idn) {}

bool KVFileInfo::checkOrMakePaths() const {
    return ensureFolder(pathPics_) && ensureFolder(pathTmp_);
}
