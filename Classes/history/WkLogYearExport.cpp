/*
 * Writes the year's report as a tab file and, when the request is to go from the device's own
 * mail, also an HTML page, then packs both into one zip. write() runs the steps in order and stops
 * at the first failure; the request ends up naming either the report or the zip. The file names
 * come from the year, while the report has a fixed name on disk.
 */
#include "Classes/history/WkLogYearExport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVZip.h"
#include "Platform/foundation/FileSystem.h"

namespace {

// The search resumes after the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty, since an empty string matches at every position and
// the loop would not end.
void replaceAllLiteral(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A file that does not exist is no error for std::filesystem::remove, so false means only that the
// removal failed.
bool removeIfThere(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    return !error;
}

}  // namespace

WkLogYearExport::WkLogYearExport(const KVScreenContext& context) : ctx_(context) {}

bool WkLogYearExport::write(KVExportRequest& request, std::int64_t year) const {
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr || kv->fileInfo() == nullptr) return false;
    const std::filesystem::path folder = kv->fileInfo()->pathTmp();
    const std::string base = "workouts_log_(" + std::to_string(year) + ")";
    const auto report = folder / "workouts_log.tab";
    // These fields are set before anything is written, so they count only when the result is true.
    request.filePath = report.string();
    request.fileName = base + ".tab";
    request.fileDescr = std::to_string(year);

    if (!removeIfThere(report)) return false;
    std::ostringstream out;
    kv->log().exlogReportForYear(year, out);
    if (!fnd::FileSystem::writeFileAtomically(report, out.str())) return false;
    if (!request.fromMe) return true;

    const std::string htmlName = base + ".html";
    const auto page = folder / htmlName;
    const auto zip = folder / (base + ".zip");
    // The && chain keeps the order: the page must be written before it can be packed, and an old
    // zip is removed before the new one is made. For 2024 the report is stored in the archive as
    // workouts_log_(2024).tab.
    const bool zipped =
        removeIfThere(page) && writePage(page.string(), year) && removeIfThere(zip) &&
        KVZip::writeArchive(zip.string(),
                            {{request.fileName, report.string()}, {htmlName, page.string()}});
    // Both source files go whether or not the zip succeeded; on success it already holds their
    // contents.
    removeIfThere(report);
    removeIfThere(page);
    if (!zipped) return false;

    // The body needs the .tab name, so it is built before fileName changes to the zip's.
    request.fromMeMsgBody = messageBody(
        AppShared::trStrFromTxtRes("msgEmailWkLogEBody").value_or(""), request.fileName, htmlName);
    request.filePath = zip.string();
    request.fileName = base + ".zip";
    request.fileDescr = base;
    return true;
}

std::string WkLogYearExport::messageBody(std::string text, const std::string& dataFile,
                                         const std::string& htmlFile) {
    replaceAllLiteral(text, "[DATAFILE]", dataFile);
    replaceAllLiteral(text, "[HTMLFILE]", htmlFile);
    return text;
}

// Uses the open file without a check, as write() has already made sure there is one.
bool WkLogYearExport::writePage(const std::string& path, std::int64_t year) const {
    std::vector<std::shared_ptr<ELDay>> days;
    for (const fnd::AbsTime key : ctx_.data.kv()->log().exlogELMoveDatesForYear(year)) {
        auto day = std::make_shared<ELDay>();
        // Only the date is set here; the days tell the page builder which sessions to include.
        day->date = key;
        days.push_back(std::move(day));
    }
    // The keys come oldest first, so they are turned round when the preference asks for recent
    // sessions first.
    if (ctx_.data.prefsRef().scrRecentFirst) std::reverse(days.begin(), days.end());
    std::string html;
    html.reserve(10240);
    ctx_.open.history.makeWkDayLogHtml(html, false, false, 2, 1, days, 2, true, false);
    return fnd::FileSystem::writeFileAtomically(path, html);
}
