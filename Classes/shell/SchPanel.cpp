/*
 * Turns the current schedule into the rows, texts and heights of the home screen's schedule table
 * and carries out the taps on them. The schedule stays in the routines state; the positions of
 * today and of the last done day, the session to resume and the row list are derived from it and
 * kept here, so they do not follow a change by themselves. While a resume row stands on top, table
 * rows and schedule rows differ by one; schRowOf converts and gives a negative number for the
 * resume row. The text methods take schedule rows, while heights, cell kinds and taps take table
 * rows.
 */
#include "Classes/shell/SchPanel.h"

#include <algorithm>
#include <cmath>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/shell/RootMenuLogic.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TextDrawing.h"

namespace {

constexpr int kReplaceHint = 4;
// The session slots of one schedule day; a row's sesNum is the slot plus one, so it runs from 1 to
// 4.
constexpr int kSlots = 4;

// Lowercases by the rules of the current locale on whole characters; a bytewise tolower would miss
// letters outside ASCII and the Turkish dotless i.
std::string lowercased(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text)
        .toLower(icu::Locale(fnd::Locale::current().c_str()))
        .toUTF8String(out);
    return out;
}

std::string orNoName(const std::string& name) {
    return name.empty() ? "(" + fnd::localized("noname") + ")" : name;
}

// The routine's name for a one-day routine, else the day's.
std::string dayName(const Workout* wk, const CDay& day) {
    return orNoName(wk != nullptr && wk->days.size() == 1 ? wk->name
                                                          : AppShared::getCDayNameOrDef(day));
}

// Lines are unlimited here, so the result grows with the wrapping and placeLabels can derive a
// line count from it.
double textHeight(const std::string& text, const gfx::Font& font, double width) {
    ui::TextStyle style;
    style.font = font;
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    return ui::measureText(text, style, width).height;
}

// Keeps empty fields, so positions stay fixed: "a;;b" gives three fields. Text without a separator
// gives one field, since substr cuts the oversized count at the end of the text.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(sep, start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

bool wideScreen() {
    return ui::Device::screenBounds().width >= 375;
}

}  // namespace

// The formatter is built once and shared by the copies of the returned function, which keeps it
// alive as long as one of them exists.
SchPanel::Formats SchPanel::localeFormats() {
    using Style = fnd::DateFormatter::Style;
    const auto shortDate = fnd::DateFormatter::withStyles(Style::Short, Style::None);
    auto day = std::make_shared<fnd::DateFormatter>(fnd::DateFormatter::withTemplate("yyMdE"));
    return {shortDate.shortWeekdaySymbols(), [day](fnd::AbsTime t) { return day->format(t); }};
}

// Needs at least six fields separated by semicolons; the fifth is skipped and the sixth is kept as
// text. A number that cannot be read or is out of range makes stod or stoi throw, which ends as
// nullopt like a short text does.
std::optional<SchPanel::Resume> SchPanel::parseResume(const std::string& navData) {
    const auto fields = split(navData, ';');
    if (fields.size() < 6) return std::nullopt;
    try {
        return Resume{std::stod(fields[0]), std::stoi(fields[1]), std::stoi(fields[2]),
                      std::stoi(fields[3]), fields[5]};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

SchPanel::SchPanel(const KVScreenContext& context) : ctx_(context), formats_(localeFormats()) {}

// ---- Panels

int SchPanel::panelsStatus(bool hasSwitch, int segment, bool hasSchedule) {
    // Whether there is a schedule is reported apart from what is visible, so the notes segment
    // still tells the caller that one exists.
    int status = 16 | 64 | (hasSchedule ? HasSchedule : NoSchedule);
    const int scheduleOrIntro = hasSchedule ? ShowsSchedule : ShowsIntro;
    // Without a switch the three panels are shown together; with one, a single panel is shown, and
    // an unknown segment falls back to the schedule or the intro.
    if (!hasSwitch) return status | scheduleOrIntro | ShowsNotes | ShowsTip;
    switch (segment) {
        case 1:
            return status | ShowsNotes;
        case 2:
            return status | ShowsTip;
        default:
            return status | scheduleOrIntro;
    }
}

// A session to resume counts as a schedule, so its row can be shown even when no schedule is set.
int SchPanel::panelsStatus(bool hasSwitch, int segment) const {
    return panelsStatus(hasSwitch, segment, resumeLogging() || schedule() != nullptr);
}

// With two tables the schedule's own never shows notes. A single table takes the first match of
// intro, schedule and notes, so it also answers notes while only the tip is visible.
int SchPanel::panelForTable(bool bothTables, bool isScheduleTable, int status) {
    if (bothTables) {
        if (!isScheduleTable) return PanelNotes;
        return (status & ShowsIntro) != 0 ? PanelIntro : PanelSchedule;
    }
    if ((status & ShowsIntro) != 0) return PanelIntro;
    return (status & ShowsSchedule) != 0 ? PanelSchedule : PanelNotes;
}

// ---- Today's position

const std::shared_ptr<Schedule>& SchPanel::schedule() const {
    return ctx_.open.routines.state().schedule;
}

// Finds the last done day and today's row, both -1 without a schedule or model. Call it again
// after the schedule or the day changed, since marks, dates and scrolling use the stored values.
void SchPanel::refreshSchPos() {
    sdDoneInd_ = -1;
    sdTodayInd_ = -1;
    const auto& sch = schedule();
    const KVModel* kv = ctx_.data.kv();
    if (!sch || kv == nullptr) return;
    const fnd::AbsTime today = kv->tdDate();
    sdDoneInd_ = sch->lastDayIndBeforeDate(today);
    // Only type 0 ties rows to weekdays; for the others the schedule itself tells today's index.
    if (sch->stype != 0) {
        sdTodayInd_ = sch->dayIndForToday(today);
        return;
    }
    const auto& days = sch->orderedDays;
    const auto n = static_cast<std::int64_t>(days.size());
    std::int64_t ref = sdDoneInd_;
    if (ref >= 0) {
        // A session logged on another weekday than planned: the week of the empty row of the
        // logged weekday next to it counts.
        const int logged = WsUtils::weekDayForDate(days[ref]->lastDt);
        if (logged != sch->schRowToWeekDay(ref)) {
            auto search = [&](int step) -> std::optional<std::int64_t> {
                // Looks at most a week away and stops at the first row that has sessions, so only
                // a gap directly next to the done row can match. The double modulo keeps the index
                // in range going backwards: from row 0 of 14, one step back is -1 and becomes 13.
                for (int k = 1; k <= 7; ++k) {
                    const std::int64_t i = ((ref + step * k) % n + n) % n;
                    if (!days[i]->isEmpty()) return std::nullopt;
                    if (sch->schRowToWeekDay(i) == logged) return i;
                }
                return std::nullopt;
            };
            // The rows after the done one are tried first; if neither direction matches, the done
            // row itself keeps deciding the week.
            if (auto found = search(1))
                ref = *found;
            else if (auto back = search(-1))
                ref = *back;
        }
    }
    // Places today's weekday in the week of the reference row; integer division gives the week, so
    // row 9 belongs to the second one, starting at 7. With nothing done yet the first week is
    // used.
    sdTodayInd_ = sch->schWeekDayToRow(static_cast<std::int32_t>(kv->tdWeekDay())) +
                  7 * (ref < 0 ? 0 : ref / 7);
    // A weekday before the reference row means the next week has begun. With 14 rows, reference 6
    // and today 0, the result is 7; with reference 13 and today 9, adding 7 would leave the
    // schedule, so it wraps to 2.
    if (sdTodayInd_ < ref && n >= 8)
        sdTodayInd_ = sdTodayInd_ + 7 < n ? sdTodayInd_ + 7 : sdTodayInd_ % 7;
}

// ---- Rows

void SchPanel::takeResumeLogging() {
    // Cleared first, so that no old resume row survives once logging has ended or its data cannot
    // be parsed.
    resume_.reset();
    if (ctx_.open.routines.wkIsLogging())
        resume_ = parseResume(ctx_.open.routines.state().lastWkNavData);
}

int SchPanel::maxPics() const {
    return ctx_.ui.devPad() ? 3 : 2;
}

std::shared_ptr<Workout> SchPanel::headerOf(const CDay& day) const {
    const KVModel* kv = ctx_.data.kv();
    if (day.parent == nullptr || kv == nullptr) return nullptr;
    return kv->routines().wkHdrByIdn(day.parent->idn);
}

// Builds one row for each filled slot, or one empty row for a day without sessions, and returns
// the kept list on later calls. Slots holding 12, 0, 15, 0 give two rows with sesNum 1 and 3.
const std::vector<SchRow>& SchPanel::rows() {
    if (rows_) return *rows_;
    // The list exists from here on, so a call without a schedule or model keeps an empty list too.
    rows_.emplace();
    const auto& sch = schedule();
    const KVModel* kv = ctx_.data.kv();
    if (!sch || kv == nullptr) return *rows_;
    const bool pictures = wideScreen();
    for (std::size_t i = 0; i < sch->orderedDays.size(); ++i) {
        const auto& day = sch->orderedDays[i];
        bool any = false;
        for (int slot = 0; slot < kSlots; ++slot) {
            const std::int32_t uid = day->wdUids()[slot];
            if (uid == 0) continue;
            any = true;
            SchRow row;
            row.sd = day;
            row.sdInd = static_cast<std::int64_t>(i);
            row.sesNum = slot + 1;
            row.cd = kv->routines().wkDayByUidCached(uid);
            if (row.cd) row.wkHdr = headerOf(*row.cd);
            if (row.hasMoves() && pictures) {
                // Moves without an exercise are left out of the picture strip.
                std::vector<std::shared_ptr<KVEx>> exs;
                for (const auto& move : *row.cd->moves)
                    if (move->ex) exs.push_back(move->ex);
                row.im = ctx_.open.exlib.exImgCircStripForExs(exs, maxPics());
            }
            rows_->push_back(std::move(row));
        }
        if (!any) {
            SchRow empty;
            empty.sd = day;
            empty.sdInd = static_cast<std::int64_t>(i);
            rows_->push_back(std::move(empty));
        }
    }
    return *rows_;
}

int SchPanel::tableRowCount() {
    return static_cast<int>(rows().size()) + (resume_ ? 1 : 0);
}

// The resume row wins as it is on top. Otherwise no resume row exists, so the schedule row found
// is also the table row; for a day with several sessions it is the first.
std::optional<int> SchPanel::rowToShow() {
    if (resume_) return 0;
    const auto& sch = schedule();
    if (!sch || sdTodayInd_ < 0 ||
        sdTodayInd_ >= static_cast<std::int64_t>(sch->orderedDays.size()))
        return std::nullopt;
    const auto& all = rows();
    for (std::size_t r = 0; r < all.size(); ++r)
        if (all[r].sdInd == sdTodayInd_) return static_cast<int>(r);
    return std::nullopt;
}

// Sessions of one day share a date. With today at index 2, a row of day 5 is dated three days
// ahead and one of day 0 two days back.
fnd::AbsTime SchPanel::dateForSchRow(int r) {
    const KVModel* kv = ctx_.data.kv();
    const fnd::AbsTime today = kv != nullptr ? kv->tdDate() : 0;
    const auto days = static_cast<int>(rows().at(r).sdInd - sdTodayInd_);
    // Whole calendar days: a day across a clock change is not 86400 s long.
    return fnd::Calendar::current().adding(today, fnd::Calendar::Unit::Day, days);
}

// Week, weekday and mark are shown on this row only, so further sessions of the same day do not
// repeat them. The test for r == 0 must come first, as the last one reads the row before.
bool SchPanel::isFirstRowOfDay(int r) {
    const auto& all = rows();
    const SchRow& row = all.at(r);
    return r == 0 || !row.sd || row.sesNum == 0 || all[r - 1].sdInd != row.sdInd;
}

bool SchPanel::multiWeek() const {
    const auto& sch = schedule();
    return sch && sch->stype == 0 && sch->orderedDays.size() > 7;
}

SchPanel::Mark SchPanel::markOf(int r) {
    if (!isFirstRowOfDay(r)) return Mark::None;
    const std::int64_t ind = rows().at(r).sdInd;
    // Today is tested first and wins when today's session is already done.
    if (ind == sdTodayInd_) return Mark::Today;
    return ind == sdDoneInd_ ? Mark::Done : Mark::None;
}

std::string SchPanel::weekText(int r) {
    if (!multiWeek() || !isFirstRowOfDay(r)) return {};
    // Days 0 to 6 are week 1, and day 8 is in week 2.
    return formatText(fnd::localized("schWeekN"), {std::to_string(rows().at(r).sdInd / 7 + 1)});
}

std::string SchPanel::dayText(int r) {
    const auto& sch = schedule();
    if (!sch || !isFirstRowOfDay(r)) return {};
    const std::int64_t ind = rows().at(r).sdInd;
    if (sch->stype != 0) return " " + std::to_string(ind + 1);
    // Weekdays count from 1 and the symbols from 0. A weekday of 0 would wrap to a huge index,
    // which the bounds check turns into an empty text.
    const auto weekday = static_cast<std::size_t>(sch->schRowToWeekDay(ind) - 1);
    return weekday < formats_.weekDaySymbols.size() ? formats_.weekDaySymbols[weekday] : "";
}

std::string SchPanel::nameText(int r) {
    const SchRow& row = rows().at(r);
    if (!row.hasMoves()) return {};
    return dayName(row.wkHdr.get(), *row.cd);
}

std::string SchPanel::doneText(int r) {
    const SchRow& row = rows().at(r);
    if (!row.hasMoves() || row.sesNum < 1) return {};
    // Each slot has its own last date, hence the index from sesNum; 0 means the session was never
    // done.
    const double last = row.sd->lastDts()[row.sesNum - 1];
    if (last == 0) return {};
    const fnd::AbsTime day = WsUtils::dateRemoveTime(last);
    const KVModel* kv = ctx_.data.kv();
    const double today = kv != nullptr ? kv->tdDate() : day;
    // Rounding absorbs clock changes: midnight to midnight may be 23 hours, about 0.96 of a day,
    // and still counts as 1.
    const auto days = static_cast<long long>(std::round((today - day) / 86400));
    std::string ago;
    if (days == 0)
        ago = lowercased(fnd::localized("Today"));
    else if (days == 1)
        ago = lowercased(fnd::localized("Yesterday"));
    else
        ago = formatText(fnd::localized("NDaysAgo"), {std::to_string(days)});
    return "\u2713" + dateText(day) + ", " + ago;
}

bool SchPanel::showsPictures(int r) {
    return rows().at(r).hasMoves() && wideScreen();
}

// Must agree with cellKind, because cells of one kind share a height. Without pictures, names of
// one, two and three lines give 45, 64 and 86.
double SchPanel::rowHeight(int tableRow, double tableWidth) {
    const int r = schRowOf(tableRow);
    // The resume row's done text keeps its two lines below a name of two or more.
    if (r < 0) {
        const int lines = resumeNameLines(tableWidth);
        return lines > 1 ? 79 + 22 * (lines - 2) : 45;
    }
    // Each line of the name past the row's own grows it by a line, of any script.
    const int lines = nameLines(r, tableWidth);
    // Beside pictures two lines of name fit the normal height, so growth starts at the third: 64
    // becomes 86, or 66 becomes 88 on a tall screen.
    if (showsPictures(r))
        return (ui::Device::screenBounds().height >= 736 ? 66 : 64) + 22 * std::max(0, lines - 2);
    return lines > 1 ? 64 + 22 * (lines - 2) : 45;
}

std::string SchPanel::cellKind(int tableRow, double tableWidth) {
    const int r = schRowOf(tableRow);
    if (r < 0) {
        const int lines = resumeNameLines(tableWidth);
        return lines > 1 ? "sr" + std::to_string(lines) : "sr";
    }
    const std::string kind = showsPictures(r) ? "sdp" : (rows().at(r).hasMoves() ? "sdt" : "sde");
    // A row grown for a long name is made at its own height.
    const int lines = nameLines(r, tableWidth);
    // The line count becomes part of the kind only when the height grows, as in "sdt2" or "sdp3";
    // a two-line name beside pictures stays plain "sdp".
    return lines > (showsPictures(r) ? 2 : 1) ? kind + std::to_string(lines) : kind;
}

int SchPanel::nameLines(int r, double tableWidth) {
    const SchRow& row = rows().at(r);
    if (!row.hasMoves()) return 1;
    // Without a strip image the width is 0, and nameWidth then leaves room for the disclosure mark
    // instead.
    const double strip = showsPictures(r) && row.im ? std::trunc(row.im->size().width) : 0;
    return placeLabels(nameText(r), "", 0, 64, nameWidth(tableWidth, strip)).nameLines;
}

int SchPanel::resumeNameLines(double tableWidth) {
    // The resume row's name starts at 90 beside "Resume" and keeps 20 from its right, before the
    // disclosure mark.
    return placeLabels(resumeName(), "", 0, 64, tableWidth - 140).nameLines;
}

double SchPanel::nameWidth(double tableWidth, double stripWidth) {
    // The labels start 90 from the row's left and keep 10 from their right; the disclosure mark
    // and its margin take 30.
    return tableWidth - 100 - (stripWidth > 0 ? stripWidth : 30);
}

// Stacks the name and done labels, centred in the height, and reports how many lines each needs.
// nameLines and resumeNameLines call it with an empty done text just for the count.
SchPanel::LabelPlacement SchPanel::placeLabels(const std::string& name, const std::string& done,
                                               double x, double height, double width) {
    LabelPlacement out;
    const gfx::Font font = gfx::Font::boldSystem(16);
    const double nameHeight = textHeight(name, font, width);
    // An empty name is measured as "X", and the minimum of 1 keeps the division below from
    // dividing by zero.
    const double lineHeight = std::max(1.0, textHeight(name.empty() ? "X" : name, font, 0));
    out.nameLines = std::max(1, static_cast<int>(std::lround(nameHeight / lineHeight)));
    const bool twoLineName = out.nameLines > 1;
    // A line is 20 high where the script's lines are not taller.
    const int nh =
        twoLineName ? std::max(20 * out.nameLines, static_cast<int>(std::ceil(nameHeight))) : 20;
    const auto h = static_cast<int>(height);
    if (done.empty()) {
        out.name = {x, static_cast<double>((h - nh) / 2), width, static_cast<double>(nh)};
        out.done = {x, out.name.maxY(), width, 0};
        return out;
    }
    int dh = 15, gap = 4;
    // The done text gets a second line only under a name of one line; the gap is given up to make
    // room for it.
    if (!twoLineName && textHeight(done, gfx::Font::boldSystem(12), width) > 20) {
        dh = 30;
        gap = 0;
        out.doneLines = 2;
    }
    // Centred and then raised by 2. At height 64 with single lines this is (64 - 20 - 4 - 15) / 2
    // - 2 = 10, so the name starts at 10 and the done text at 34.
    const int top = (h - nh - gap - dh) / 2 - 2;
    out.name = {x, static_cast<double>(top), width, static_cast<double>(nh)};
    out.done = {x, static_cast<double>(top + nh + gap), width, static_cast<double>(dh)};
    return out;
}

std::shared_ptr<CDay> SchPanel::resumeDay() {
    KVModel* kv = ctx_.data.kv();
    if (!resume_ || kv == nullptr) return nullptr;
    auto wk = kv->routines().wkHdrByIdn(resume_->wkIdn);
    if (!wk) return nullptr;
    // A header may come without its days, so they are loaded before the saved index is checked;
    // that index may lie outside the routine's days.
    if (wk->days.empty()) kv->routines().wkLoadBody(*wk, false);
    if (resume_->dayInd < 0 || resume_->dayInd >= static_cast<int>(wk->days.size())) return nullptr;
    return wk->days[resume_->dayInd];
}

std::string SchPanel::resumeName() {
    if (!resume_) return {};
    const auto day = resumeDay();
    // Shows the date when the routine or day cannot be found; resumeDone then stays empty, so the
    // date does not appear twice.
    if (!day) return dateText(resume_->date);
    return dayName(day->parent, *day);
}

std::string SchPanel::resumeDone() {
    if (!resume_) return {};
    const auto day = resumeDay();
    if (!day) return {};
    // A one-day routine already gives its name to the row, so it is added here only when the name
    // shown is the day's.
    const bool manyDays = day->parent != nullptr && day->parent->days.size() > 1;
    return formatText("%@ %@", {dateText(resume_->date), manyDays ? day->parent->name : ""});
}

// ---- Actions

bool SchPanel::friendFile() const {
    return ctx_.data.prefsRef().fileId == RootMenuLogic::kFriendFileId;
}

// Compares pointers, so the day must be the very object in the header's list. The index counts
// from 0; without a match, select and dayInfo do nothing.
std::optional<int> SchPanel::dayIndexOf(const SchRow& row) const {
    if (!row.wkHdr || !row.cd) return std::nullopt;
    const auto& days = row.wkHdr->days;
    for (std::size_t i = 0; i < days.size(); ++i)
        if (days[i] == row.cd) return static_cast<int>(i);
    return std::nullopt;
}

void SchPanel::select(int tableRow, const std::function<void()>& showNavigationBar) {
    // Leaves before the health calls, so a tap in the friend's file has no effect at all.
    if (friendFile()) return;
    ctx_.web.hkRequestPermissions();
    ctx_.web.hkSyncMeasurements();
    const int r = schRowOf(tableRow);
    if (r < 0) {
        if (!resume_) return;
        ctx_.web.hkCacheWorkouts();
        // With routine number 0 there is nothing to load, and the log opens from the saved date
        // and move alone.
        if (resume_->wkIdn != 0) {
            ctx_.open.routines.loadWorkoutIfNeeded(resume_->wkIdn);
            ctx_.open.exlog.wkListExsForDayInd(resume_->dayInd);
        }
        showNavigationBar();
        ctx_.nav.setRestoringGUI(true);
        ctx_.open.exlog.editExLog(resume_->date, resume_->move, false, resume_->savedExs, false);
        return;
    }
    if (r >= static_cast<int>(rows().size())) return;
    // Refers into the kept row list, so the list must not be rebuilt before the last use of row
    // below.
    const SchRow& row = rows()[r];
    const auto dayInd = dayIndexOf(row);
    if (!row.hasMoves() || !dayInd) return;
    // The routine must be current before its exercises are listed, because the day index counts
    // within it.
    ctx_.open.routines.loadWorkoutIfNeeded(row.wkHdr->idn);
    ctx_.open.exlog.wkListExsForDayInd(*dayInd);
    ctx_.open.exlib.exLoadListInd(-1, 0);
    ctx_.open.exlog.showExLogOptionsForSchDay(row.sd, dateForSchRow(r), row.sesNum);
}

// Lists the schedule's routines once each, in order of first appearance. The list is also stored,
// and editSchRoutineInd takes its index, so call this first.
std::vector<std::shared_ptr<Workout>> SchPanel::collectSchRoutines() {
    schRoutines_.clear();
    const auto& sch = schedule();
    const KVModel* kv = ctx_.data.kv();
    if (!sch || kv == nullptr) return schRoutines_;
    // Looks for the day in the routines already listed: when the days 31 and 32 belong to one
    // routine, 31 adds it and 32 is skipped.
    auto collected = [this](std::int32_t uid) {
        for (const auto& wk : schRoutines_)
            for (const auto& day : wk->days)
                if (day->uid == uid) return true;
        return false;
    };
    for (const auto& day : sch->orderedDays) {
        for (int slot = 0; slot < kSlots; ++slot) {
            const std::int32_t uid = day->wdUids()[slot];
            if (uid == 0 || collected(uid)) continue;
            const auto cd = kv->routines().wkDayByUidCached(uid);
            if (auto wk = cd ? headerOf(*cd) : nullptr) schRoutines_.push_back(std::move(wk));
        }
    }
    return schRoutines_;
}

// Loads the chosen routine but does not open its details; editWk does that for the routine held in
// the routines state. An index outside the stored list returns false and changes nothing.
bool SchPanel::editSchRoutineInd(int i) {
    if (i < 0 || i >= static_cast<int>(schRoutines_.size())) return false;
    ctx_.open.routines.loadWorkoutIfNeeded(schRoutines_[i]->idn);
    ctx_.open.routines.reloadWkDaysIfNeeded();
    ctx_.ui.showActIndWithOptions(1);
    return true;
}

void SchPanel::editWk() {
    const auto wk = ctx_.open.routines.state().workout;
    KVModel* kv = ctx_.data.kv();
    if (!wk || kv == nullptr) return;
    // Begins the temporary state of the routine before the details screen opens on it.
    kv->routines().wkTmpBegin(*wk);
    ctx_.open.routines.showWorkoutDetailsForIdn(wk->idn, true, false);
}

void SchPanel::dayInfo(int tableRow) {
    const int r = schRowOf(tableRow);
    if (r < 0 || r >= static_cast<int>(rows().size())) return;
    const SchRow& row = rows()[r];
    const auto dayInd = dayIndexOf(row);
    if (!dayInd) return;
    ctx_.open.routines.loadWorkoutIfNeeded(row.wkHdr->idn);
    // The modal counts days from 1, so index 0 is passed as 1. The resume row was turned away
    // above, as it has no schedule row.
    ctx_.open.routines.showWorkoutDayModal(*dayInd + 1);
}

// Asks about the same message number that replaceHintShown switches off; without a model the
// footer is short.
bool SchPanel::longFooter() const {
    KVModel* kv = ctx_.data.kv();
    return kv != nullptr && kv->shouldShowMsg(kReplaceHint);
}

void SchPanel::replaceHintShown() {
    ctx_.data.setMsg(kReplaceHint, false);
}
