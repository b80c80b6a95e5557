/*
 * Works out which pictures of a backup can be copied from local user files and which must be
 * downloaded. window picks the files to search by position, and plan matches the server's pictures
 * one to one against the digests recorded in those files. Nothing is copied or fetched here.
 */
#include "Classes/server/RestorePictures.h"

#include <algorithm>
#include <filesystem>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"

namespace {

constexpr int kRestoreWindow = 5;
constexpr int kRestoreWindowBefore = 2;

}  // namespace

bool RestorePictures::isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

std::vector<int> RestorePictures::window(int enabled, int current) {
    // With 10 files and current 8, min(6, 5) starts at 5 and gives 5 to 9; with current 1 the
    // negative start becomes 0. With only 3 files the result is 0 to 2.
    const int start =
        current < 0
            ? 0
            : std::max(0, std::min(current - kRestoreWindowBefore, enabled - kRestoreWindow));
    std::vector<int> out;
    for (int i = start; i < enabled && i < start + kRestoreWindow; ++i) out.push_back(i);
    return out;
}

std::vector<std::string> RestorePictures::digests(const KVFileInfo& file) {
    return KVModel::dbFilePicDigests(file.pathDb());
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
    // Names and digests are paired by index, and the loop ends with the shorter list.
    for (std::size_t k = 0; k < serverNames.size() && k < serverMd5s.size(); ++k) {
        const auto& name = serverNames[k];
        // The server names files in one folder only.
        if (!isPlainName(name)) continue;
        const auto found =
            std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                // With an error code, a path that cannot be examined counts as not found and does
                // not throw.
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
            // Each candidate serves once: a digest recorded once but listed twice by the server
            // gives at most one copy, and the other is downloaded.
            candidates.erase(found);
        }
    }
    return plan;
}
