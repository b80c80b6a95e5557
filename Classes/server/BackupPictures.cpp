/*
 * Gathers the picture files that belong to a user file and splits them into those the server holds
 * and those to send. candidates walks the stored picture records and pairs each existing file with
 * its digest from the record's name. match then compares these with the server's names and
 * digests. Neither step computes a digest from the file's contents, so the records are relied on
 * for that.
 */
#include "Classes/server/BackupPictures.h"

#include <system_error>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/IdNameTag.h"

namespace {

// The digests of a record that names a small and a large file: "small_large".
std::pair<std::string, std::string> twoDigests(const std::string& name) {
    // "ab_cd" gives "ab" and "cd". Without a bar the whole name is the small file's digest and the
    // large one's is empty.
    const auto bar = name.find('_');
    if (bar == std::string::npos) return {name, {}};
    return {name.substr(0, bar), name.substr(bar + 1)};
}

void addIfExists(std::vector<BackupPictures::Picture>& out, const std::string& path,
                 const std::string& md5) {
    // The overload with an error code makes an unreadable path count as no file, where the other
    // would throw.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
    const std::filesystem::path file(path);
    out.push_back({file, file.filename().string(), md5});
}

}  // namespace

std::vector<BackupPictures::Picture> BackupPictures::candidates(KVModel& kv) {
    std::vector<Picture> out;
    const auto exercises = kv.exercises().exListAllPics();
    for (auto pic = exercises.rbegin(); pic != exercises.rend(); ++pic) {
        const auto [small, large] = twoDigests((*pic)->name);
        addIfExists(out, kv.exercises().exCustPicFileSml((*pic)->idn, (*pic)->tag), small);
        addIfExists(out, kv.exercises().exCustPicFile((*pic)->idn, (*pic)->tag), large);
    }
    const auto measurements = kv.measurements().msrListAllPics();
    for (auto pic = measurements.rbegin(); pic != measurements.rend(); ++pic) {
        const auto [small, large] = twoDigests((*pic)->name);
        addIfExists(out, kv.measurements().msrPicFileSml((*pic)->idn), small);
        addIfExists(out, kv.measurements().msrPicFile((*pic)->idn), large);
    }
    const auto notes = kv.noteListAllPics();
    for (auto pic = notes.rbegin(); pic != notes.rend(); ++pic)
        addIfExists(out, kv.notePicFile((*pic)->idn), (*pic)->name);
    return out;
}

// The server lists are taken by value because matched entries are erased from them.
BackupPictures::Match BackupPictures::match(const std::vector<Picture>& candidates,
                                            std::vector<std::string> serverNames,
                                            std::vector<std::string> serverMd5s) {
    Match match;
    for (const auto& picture : candidates) {
        bool held = false;
        // Stops at the shorter list, so a name without a digest is not compared.
        for (std::size_t i = 0; i < serverNames.size() && i < serverMd5s.size(); ++i) {
            // Name and digest must both agree; a changed picture under the same name is uploaded
            // again.
            if (serverNames[i] != picture.fileName || serverMd5s[i] != picture.md5) continue;
            // The entry is used up: with two equal candidates and one server entry, the first is
            // held and the second is uploaded. Both lists lose the same position, so they stay
            // parallel.
            serverNames.erase(serverNames.begin() + static_cast<std::ptrdiff_t>(i));
            serverMd5s.erase(serverMd5s.begin() + static_cast<std::ptrdiff_t>(i));
            held = true;
            break;
        }
        if (held) {
            match.pics.push_back(picture.fileName);
            match.md5s.push_back(picture.md5);
        } else {
            match.nmd5s.push_back(picture.md5);
            match.upload.push_back(picture);
        }
    }
    return match;
}
