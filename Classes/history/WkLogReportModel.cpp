/*
 * Holds the period of a report as two local midnights and derives from them the key range to read,
 * the title and the dates in file names. It also sorts the page's own links from ordinary
 * addresses, remembering the scroll offset and whether the page must be read again, and writes the
 * page to a file for a mail. Rendering and the meaning of each link come from the subclass through
 * html() and followLink().
 */
#include "Classes/history/WkLogReportModel.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/DayPeriods.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/PageLink.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"

WkLogReportModel::WkLogReportModel(const KVScreenContext& context, FileNames files)
    : ctx_(context), files_(files), periods_(WsUtils::kvStandardPeriods()) {
    tmFrom_ = periods_.weekStart;
    tmTo_ = periods_.today;
}

void WkLogReportModel::setPeriod(fnd::AbsTime from, fnd::AbsTime to, int maxdays) {
    const auto calendar = fnd::Calendar::current();
    const auto [first, last] = DayPeriods::fromDialog(from, to, maxdays, calendar);
    tmFrom_ = first;
    // The last day is cut back to its midnight, so a dialog time of 18:30 on the 14th is stored as
    // 0:00 on the 14th, which is what keyRange() and the titles work from.
    tmTo_ = calendar.startOfDay(last);
}

std::pair<fnd::AbsTime, fnd::AbsTime> WkLogReportModel::keyRange() const {
    // A period from the 5th to the 7th gives 0:00 on the 5th to 0:00 on the 8th, so a late session
    // on the 7th is still covered. The calendar finds the next midnight because a day with a clock
    // change is not 24 hours long.
    return {tmFrom_, fnd::Calendar::current().startOfNextDay(tmTo_)};
}

std::string WkLogReportModel::periodTitle() const {
    if (auto name = WsUtils::periodsNameForTmFrom(periods_, tmFrom_, tmTo_, false)) return *name;
    const auto formatter = fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort);
    return formatter.format(tmFrom_) + "-" + formatter.format(tmTo_);
}

bool WkLogReportModel::link(const std::string& url, double pageScrollY) {
    const auto parts = PageLink::split(url);
    if (parts[0] != "end" && parts[0] != "reload") return true;
    // followLink() reads parts[1] without a check, so a link with a single part stops here,
    // neither loaded nor followed.
    if (parts.size() < 2) return false;
    yScrl_ = pageScrollY;
    // The flag is only ever raised here; a link that opened nothing does not clear a refresh that
    // is still due.
    if (followLink(parts)) needsRefresh_ = true;
    return false;
}

bool WkLogReportModel::openExHistory(const std::string& exIdn) {
    const auto idn = PageLink::number(exIdn);
    if (!idn) return false;
    // The exercise is made current first, since the history screens opened below are not told
    // which one to show.
    ctx_.open.exlib.exLoadIdn(*idn, 2);
    if (ctx_.open.history.state().lastExHistoryViewType == 1)
        ctx_.open.history.showExLogDates(tmFrom_);
    else
        ctx_.open.history.showExLogChart();
    return true;
}

std::string WkLogReportModel::fileDates() const {
    const auto formatter = fnd::DateFormatter::withPattern("yyyyMMdd");
    return formatter.format(tmFrom_) + "-" + formatter.format(tmTo_);
}

std::string WkLogReportModel::noSessionsPage(bool onScreen, const char* key) const {
    // On screen the page is see-through, so a dark scheme needs white text; the mailed page is
    // black on the reader's own background.
    const bool light = onScreen && ctx_.ui.theme().isDark();
    return std::string(
               "<html><head><meta charset='utf-8'><style>body {font-family: "
               "-apple-system, Helvetica, sans-serif; font-size: 15px; color: ") +
           (light ? "white" : "black") + ";}</style></head><body><p>" +
           htmlEscaped(fnd::localized(key)) + "</p></body></html>";
}

bool WkLogReportModel::exportFile(KVExportRequest& request) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->fileInfo()) return false;
    const auto path = std::filesystem::path(kv->fileInfo()->pathTmp()) / files_.temporary;
    std::error_code error;
    // An older export is removed first, with any error ignored, as there may be no such file.
    std::filesystem::remove(path, error);
    // The sessions read last are rendered as they are; nothing is loaded here, so the mail matches
    // the period shown once its refresh is done.
    const std::string page = html(false);
    if (!fnd::FileSystem::writeFileAtomically(path, page)) return false;
    const std::string dates = fileDates();
    // The file on disk has the fixed temporary name; the name with the dates is passed separately
    // for the attachment.
    request.filePath = path.string();
    request.fileName = formatText(files_.attachment, {dates});
    // The mail's subject names the period as the person writes dates; the file's name keeps
    // the sortable digits.
    const auto shown = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Medium,
                                                      fnd::DateFormatter::Style::None);
    request.fileDescr =
        formatText(files_.description, {shown.format(tmFrom_) + " – " + shown.format(tmTo_)});
    return true;
}
