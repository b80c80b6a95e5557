/*
 * Writes a routine or one of its days as a file to send, and answers its path, name and HTML
 * description. A routine file is made by listing the days, custom exercises and pictures from the
 * user's database, moving the database handle to a copy, trimming that copy by script, moving the
 * handle back and zipping the result. A page is made by turning the days into log days and
 * rendering them to HTML in writeDaysPage(). Both end up in the user file's temporary folder.
 */
#include "Classes/routines/WkExport.h"

#include <filesystem>
#include <memory>
#include <set>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace {

constexpr int kWkExportArea = 201;

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end.
std::string wkExpReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Counts every move of the day, those without an exercise too; a day without a move list gives 0.
std::string wkExpExCount(const CDay& day) {
    const size_t n = day.moves ? day.moves->size() : 0;
    return formatText(fnd::localized("exN"), {std::to_string(n)});
}

// Brings the user's own database back however the export ends.
class WkExpReopen {
  public:
    WkExpReopen(KVModel& kv, std::string path) : kv_(kv), path_(std::move(path)) {}
    ~WkExpReopen() { reopen(); }
    WkExpReopen(const WkExpReopen&) = delete;
    WkExpReopen& operator=(const WkExpReopen&) = delete;
    // Switches back once. The explicit call lets the caller see the result, and the destructor
    // covers an early exit; `done_` is set before the switch, so a failed one is not tried a
    // second time.
    bool reopen() {
        if (done_) return ok_;
        done_ = true;
        ok_ = kv_.switchToDb(path_);
        return ok_;
    }

  private:
    KVModel& kv_;
    std::string path_;
    bool done_ = false, ok_ = false;
};

}  // namespace

// A routine with a single day counts as whole even when the day was chosen, so `dayInd` is then
// not looked at and the file name has no day suffix.
bool WkExport::exportsAllDays(const Workout& wk, const Choice& choice) {
    return choice.option == 1 || wk.days.size() == 1;
}

// The day suffix is the index from 0: routine 12 gives a name ending in "_12" as a whole and
// "_12_0" for its first day.
std::string WkExport::baseName(const Workout& wk, bool all, int dayInd) {
    std::string base = "Kalvora_Routine_" + std::to_string(wk.idn);
    if (!all) base += "_" + std::to_string(dayInd);
    return base;
}

// `dayInd` must be valid unless `all` is set; exportFile() checks it first. Names are escaped
// because the text is HTML.
std::string WkExport::description(const Workout& wk, bool all, int dayInd) {
    std::string prefix;
    if (!all) {
        const CDay& day = *wk.days[static_cast<size_t>(dayInd)];
        prefix = formatText("%@: <b>%@</b> (%@)<br><br>\n\n",
                            {fnd::localized("wkDayName"),
                             htmlEscaped(AppShared::getCDayNameOrDef(day)), wkExpExCount(day)});
    }
    std::string descr = formatText("%@%@ <b>%@</b><br>\n%@",
                                   {prefix, fnd::localized("Routine"), htmlEscaped(wk.name),
                                    htmlEscaped(AppShared::getWkPropsDescription(wk, true))});
    // A single-day routine exported whole has no day line in front, so its exercise count goes at
    // the end.
    if (wk.days.size() == 1) descr += "<br>\n" + wkExpExCount(*wk.days.front());
    return descr + "<br>\n";
}

std::optional<WkExport::File> WkExport::exportFile(const Workout& wk, int dayInd,
                                                   const Choice& choice) {
    const bool all = exportsAllDays(wk, choice);
    if (!all && (dayInd < 0 || dayInd >= static_cast<int>(wk.days.size()))) return std::nullopt;
    const std::string base = baseName(wk, all, dayInd);
    if (choice.fileType != 1) return writePage(wk, all, dayInd, base, choice.fromMe);
    auto path = writeRoutineFile(wk, all, dayInd, base);
    if (!path) return std::nullopt;
    return File{*path, std::filesystem::path(*path).filename().string(),
                description(wk, all, dayInd)};
}

std::optional<std::string> WkExport::writeRoutineFile(const Workout& wk, bool all, int dayInd,
                                                      const std::string& base) {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->fileInfo()) return std::nullopt;
    // Held for the whole method, as its paths are needed after the handle has moved to the copy
    // and back.
    const std::shared_ptr<const KVFileInfo> source = kv->fileInfo();
    std::string days, exs;
    KVZip::Entries pictures;
    std::set<std::string> pictureNames;
    // Archive names use the bare file name, and a name already taken is skipped: an exercise used
    // in two days brings its pictures once. Missing files are left out without failing the export.
    auto addPicture = [&](const std::string& file) {
        const std::string name = "mexpics/" + std::filesystem::path(file).filename().string();
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
        if (pictureNames.insert(name).second) pictures.emplace_back(name, file);
    };
    for (size_t d = 0; d < wk.days.size(); ++d) {
        if (!all && static_cast<int>(d) != dayInd) continue;
        // The script gets day numbers from 1: index 1 alone gives "2", and a whole routine of
        // three days gives "1,2,3".
        days += (days.empty() ? "" : ",") + std::to_string(d + 1);
        if (!wk.days[d]->moves) continue;
        for (const auto& move : *wk.days[d]->moves) {
            const int exIdn = move->ex ? move->ex->getIdn() : 0;
            // Custom exercises have negative ids. Moves without an exercise count as 0 and are
            // skipped along with the built-in ones.
            if (exIdn >= 0) continue;
            exs += (exs.empty() ? "" : ",") + std::to_string(exIdn);
            for (const auto& pic : kv->exercises().exListPics(exIdn)) {
                addPicture(kv->exercises().exCustPicFile(exIdn, pic->pic));
                addPicture(kv->exercises().exCustPicFileSml(exIdn, pic->pic));
            }
        }
    }

    ctx_.open.history.cmpCancel();
    const KVFileInfo dest(kWkExportArea, ctx_.data.pathDbRoot());
    bool trimmed = false;
    {
        // The user's file stays the current one; only the handle moves to the copy and back.
        WkExpReopen reopen(*kv, source->pathDb());
        kv->switchToDb("");
        std::error_code ec;
        // Leftovers of an earlier export go first. The chain below stops at the first failure, and
        // its order matters: trimCopy() deletes through the current handle, so it may run only
        // once the switch to the copy has succeeded.
        std::filesystem::remove_all(dest.path(), ec);
        // The copy goes through the disk's room, which says a full disk as such.
        if (!ec && dest.checkOrMakePaths() &&
            fnd::FileSystem::copyFile(source->pathDb(), dest.pathDb()) &&
            kv->switchToDb(dest.pathDb()))
            trimmed = trimCopy(wk, all, exs, days);
        // Called here rather than left to the destructor so that a failure can be logged; the
        // handle is also off the copy before the copy is zipped.
        if (!reopen.reopen()) fnd::logMessage("The user database did not open again after export");
    }
    if (!trimmed) return std::nullopt;

    const std::string archive =
        (std::filesystem::path(source->pathTmp()) / (base + ".kvr")).string();
    std::error_code ec;
    std::filesystem::remove(archive, ec);
    KVZip::Entries entries{{"kv.db3", dest.pathDb()}};
    entries.insert(entries.end(), pictures.begin(), pictures.end());
    if (!KVZip::writeArchive(archive, entries)) return std::nullopt;
    return archive;
}

// Runs on the copy: the script, the renumbering of a single day, the check that nothing private
// is left, and the compaction.
bool WkExport::trimCopy(const Workout& wk, bool all, const std::string& exs,
                        const std::string& days) {
    KVModel& kv = *ctx_.data.kv();
    std::string text = script ? *script : kv.upgrade().updateScriptText("kvClearWkExport");
    // Without a script the export fails, so an untrimmed copy of the user's database is never
    // packed.
    if (text.empty()) return false;
    // The values are only digits, commas and minus signs, for example 12, "-3,-7" and "2". A
    // routine without custom exercises puts an empty text in place of [EXPEXS].
    text = wkExpReplaceAll(text, "[EXPWK]", std::to_string(wk.idn));
    text = wkExpReplaceAll(text, "[EXPEXS]", exs);
    text = wkExpReplaceAll(text, "[EXPWDAYS]", days);
    return kv.routines().wkExportTrimCopy(text, all);
}

std::optional<WkExport::File> WkExport::writePage(const Workout& wk, bool all, int dayInd,
                                                  const std::string& base, bool fromMe) {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->fileInfo()) return std::nullopt;
    std::vector<std::shared_ptr<ELDay>> logDays;
    ExLogDefaults defaults(*kv, ctx_.data, ctx_.ui.lang() == 0 ? 0 : 1);
    for (size_t d = 0; d < wk.days.size(); ++d) {
        if (!all && static_cast<int>(d) != dayInd) continue;
        auto day = std::make_shared<ELDay>();
        defaults.initWithWkDay(*day, *wk.days[d], fnd::clock().now());
        logDays.push_back(day);
    }
    // The page keeps a fixed name on disk, while the receiver sees the base name with ".html".
    return writeDaysPage(logDays, "export_wk.txt",
                         {"", base + ".html", description(wk, all, dayInd)}, fromMe);
}

std::optional<WkExport::File> WkExport::writeDaysPage(
    const std::vector<std::shared_ptr<ELDay>>& logDays, const std::string& tmpName, File file,
    bool fromMe) {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->fileInfo()) return std::nullopt;
    std::string html;
    html.reserve(20480);
    ctx_.open.history.makeWkDayLogHtml(html, false, false, 3, 2, logDays, 0, true, false);

    const std::filesystem::path tmp(kv->fileInfo()->pathTmp());
    const std::string page = (tmp / tmpName).string();
    std::error_code ec;
    // A stale page must not go out in place of one that could not be written.
    std::filesystem::remove(page, ec);
    if (!fnd::FileSystem::writeFileAtomically(page, html)) return std::nullopt;
    // The path ends in `tmpName` and not in `file.name`, so a sender must take the name from the
    // field.
    file.path = page;
    if (fromMe) {
        // A page named "a.html" goes out as "a.html.zip" with "a.html" inside. If zipping fails,
        // the page is removed too.
        const std::string archive = (tmp / (file.name + ".zip")).string();
        std::filesystem::remove(archive, ec);
        if (!KVZip::writeArchive(archive, file.name, page)) {
            std::filesystem::remove(page, ec);
            return std::nullopt;
        }
        file.path = archive;
        file.name += ".zip";
    }
    return file;
}
