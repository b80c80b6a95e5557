#include "Classes/server/RestorePictures.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "Classes/data/KVFileInfo.h"

namespace {

constexpr int kRestoreWindow = 5;
constexpr int kRestoreWindowBefore = 2;

void restoreReadDigests(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string name = text != nullptr ? text : "";
        // A record without "_" names no file pair and gives nothing.
        const auto bar = name.find('_');
        if (bar == std::string::npos) continue;
        out.push_back(name.substr(0, bar));
        out.push_back(name.substr(bar + 1));
    }
    sqlite3_finalize(st);
}

}  // namespace

bool RestorePictures::isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

std::vector<int> RestorePictures::window(int enabled, int current) {
    const int start =
        current < 0
            ? 0
            : std::max(0, std::min(current - kRestoreWindowBefore, enabled - kRestoreWindow));
    std::vector<int> out;
    for (int i = start; i < enabled && i < start + kRestoreWindow; ++i) out.push_back(i);
    return out;
}

std::vector<std::string> RestorePictures::digests(const KVFileInfo& file) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file.pathDb(), ec)) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.pathDb().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        restoreReadDigests(db, "SELECT md5 FROM expic", out);
        restoreReadDigests(db, "SELECT md5 FROM msrpic", out);
    }
    sqlite3_close(db);
    return out;
}

RestorePictures::Plan RestorePictures::plan(
    const std::vector<std::shared_ptr<const KVFileInfo>>& files,
    const std::vector<std::string>& serverNames, const std::vector<std::string>& serverMd5s) {
    struct Candidate {
        int file;
        std::string md5;
    };
    std::vector<Candidate> candidates;
    for (std::size_t f = 0; f < files.size(); ++f)
        for (auto& md5 : digests(*files[f]))
            candidates.push_back({static_cast<int>(f), std::move(md5)});

    Plan plan;
    for (std::size_t k = 0; k < serverNames.size() && k < serverMd5s.size(); ++k) {
        const auto& name = serverNames[k];
        // The server names files in one folder only.
        if (!isPlainName(name)) continue;
        const auto found =
            std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                std::error_code ec;
                return c.md5 == serverMd5s[k] &&
                       std::filesystem::is_regular_file(
                           std::filesystem::path(files[c.file]->pathPics()) / name, ec);
            });
        if (found == candidates.end()) {
            plan.names.push_back(name);
            plan.md5s.push_back(serverMd5s[k]);
        } else {
            plan.copies.push_back({found->file, name});
            candidates.erase(found);
        }
    }
    return plan;
}
