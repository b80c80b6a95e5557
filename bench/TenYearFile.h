#pragma once

#include <filesystem>
#include <memory>
#include <string>

class KVFileInfo;

// A user file (user file 0 of a documents folder) with ten years of training: four sessions a
// week, eight moves of four sets each. Built once per process with plain SQL; shared() gives it.
class TenYearFile {
  public:
    static TenYearFile& shared();
    ~TenYearFile();
    TenYearFile(const TenYearFile&) = delete;
    TenYearFile& operator=(const TenYearFile&) = delete;

    // The bundle's English strings database.
    static std::string strings();
    const std::shared_ptr<KVFileInfo>& file() const { return file_; }
    // The documents folder that holds the file as user file 0.
    const std::filesystem::path& documents() const { return root_; }

  private:
    TenYearFile();

    std::filesystem::path root_;
    std::shared_ptr<KVFileInfo> file_;
};
