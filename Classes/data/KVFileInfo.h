#pragma once

#include <cstdint>
#include <string>

// The folders and database path of one user file, derived from its id. Immutable.
class KVFileInfo {
  public:
    KVFileInfo(int idn, const std::string& rootPath);

    // Makes the picture folder, then the scratch folder (with any missing parents). NO as soon as
    // one cannot be made; never touches the database file.
    bool checkOrMakePaths() const;

    int idn() const { return idn_; }
    const std::string& path() const { return path_; }
    const std::string& pathDb() const { return pathDb_; }
    const std::string& pathTmp() const { return pathTmp_; }
    const std::string& pathPics() const { return pathPics_; }

    // The largest database, and the most bytes of pictures, a user file holds: what a restored
    // backup or a received file may unpack.
    static constexpr std::uint64_t kMaxDbBytes = std::uint64_t{1} << 30;
    static constexpr std::uint64_t kMaxPicsBytes = std::uint64_t{1} << 30;

    // "U%d" for users, "G%d" for shared data, "UIN" and "UTMP" for the import and restore areas.
    static std::string folderName(int idn);

  private:
    std::string path_;
    std::string pathDb_;
    std::string pathTmp_;
    std::string pathPics_;
    int idn_;
};
