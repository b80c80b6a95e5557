/*
 * Turns a received archive into files in the import area in a fixed order: the area is emptied,
 * the archive's first bytes are tested, the database is extracted, then the pictures, and last the
 * database is checked against the template. A step that fails ends the work and decides the
 * outcome, so the database check runs only on a complete extraction. The two extractions read the
 * same archive with a name filter and a budget of their own.
 */
#include "Classes/shell/KVReceivedFile.h"

#include <fstream>
#include <string>

#include "Classes/data/UserDbCheck.h"
#include "Classes/entities/KVZip.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace {

constexpr const char* kReceivedDb = "kv.db3";
constexpr const char* kReceivedPics = "mexpics/";

// A zip archive starts with a local entry or, when empty, with its directory's end. Only a
// regular file is read: a named pipe or a device would hold the main thread until it answers.
bool receivedLooksLikeZip(const std::filesystem::path& file) {
    // With an error code the test answers false for a missing or unreachable path instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::string head(4, '\0');
    // A file shorter than four bytes fails the read and so counts as no zip.
    return in.read(head.data(), 4) && (head == "PK\3\4" || head == "PK\5\6");
}

// Accepts only entries directly inside the picture folder: "mexpics/a.jpg" passes, "mexpics/"
// alone fails the size test, and "mexpics/x/a.jpg" fails on the second separator. A backslash
// counts as a separator too.
bool receivedIsPicture(const std::string& entry) {
    const std::string prefix = kReceivedPics;
    return entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0 &&
           entry.find_first_of("/\\", prefix.size()) == std::string::npos;
}

}  // namespace

KVReceivedFile::Outcome KVReceivedFile::unpack(const std::filesystem::path& archive,
                                               const KVFileInfo& area,
                                               const std::filesystem::path& templateDb) {
    return unpack(archive, area, templateDb, Budget{});
}

KVReceivedFile::Outcome KVReceivedFile::unpack(const std::filesystem::path& archive,
                                               const KVFileInfo& area,
                                               const std::filesystem::path& templateDb,
                                               Budget budget) {
    // This comes before the archive is tested, so files of an earlier import are cleared even when
    // the answer is NotArchive.
    fnd::FileSystem::removeContents(area.path());
    if (!receivedLooksLikeZip(archive)) return Outcome::NotArchive;
    const auto database = KVZip::extractOnly(
        archive.string(), area.path(),
        [](const std::string& entry) { return entry == kReceivedDb; }, budget.database);
    // The pictures are tried only after the database came out; otherwise an empty result stands
    // in, and the tests below rest on the database's flags.
    const auto pictures = database.ok ? KVZip::extractOnly(archive.string(), area.path(),
                                                           receivedIsPicture, budget.pictures)
                                      : KVZip::Extraction{};
    // Lack of room is tested before the general failure, so that a full disk is not reported as a
    // damaged archive.
    if (database.noRoom || pictures.noRoom) {
        fnd::logMessage("A received file could not be unpacked: no room left on the disk");
        return Outcome::NoRoom;
    }
    if (!database.ok || !pictures.ok) {
        const bool over = database.overBudget || pictures.overBudget;
        fnd::logMessage(over ? "A received file unpacks to more than a user file holds"
                             : "A received file is no whole zip archive");
        return over ? Outcome::TooLarge : Outcome::Damaged;
    }
    switch (UserDbCheck::check(area.pathDb(), templateDb)) {
        case UserDbCheck::Verdict::Usable:
            return Outcome::Ready;
        case UserDbCheck::Verdict::Newer:
            return Outcome::Newer;
        case UserDbCheck::Verdict::Damaged:
            return Outcome::Damaged;
        // Leaves the switch for the NoData below it.
        case UserDbCheck::Verdict::Unreadable:
            break;
    }
    return Outcome::NoData;
}
