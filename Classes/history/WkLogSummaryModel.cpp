/*
 * Gathers one month or one year of the log into totals and two exercise lists, then answers from
 * them what the summary shows and where its rows lead. Construction reads the totals and lists
 * first and the missing muscles second; later answers come from that copy until loadTableData()
 * runs again. The lists reach the table through section(), so row counts, titles and taps agree on
 * the numbering whether or not there is cardio.
 */
#include "Classes/history/WkLogSummaryModel.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/HistoryPrefs.h"
#include "Classes/history/WkTimeValues.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

// A bare exercise of the row, as the move cell and the body map read it.
std::shared_ptr<Exercise> wkLogSummaryExercise(const ExerciseHdr& hdr) {
    // Only the fields set here are filled; the others keep the defaults of Exercise, so this is
    // not a full record of the exercise.
    auto ex = std::make_shared<Exercise>();
    ex->idn = hdr.idn;
    ex->uid = hdr.uid;
    ex->name = hdr.name;
    ex->exType = hdr.exType;
    ex->muscles = hdr.muscles;
    return ex;
}

std::string wkLogSummaryWhole(double value) {
    return WsUtils::doubleToLocalizedStr(std::round(value), 0, false);
}

}  // namespace

WkLogSummaryModel::WkLogSummaryModel(const KVScreenContext& context, std::int64_t year,
                                     std::int64_t month)
    : ctx_(context), year_(year), month_(month) {
    // The muscles are looked up for the headers just read, so the lists have to be filled first.
    loadTableData();
    loadMusclesIfNeeded();
}

std::string WkLogSummaryModel::title() const {
    if (month_ < 1) return std::to_string(year_);
    fnd::DateComponents c;
    c.year = static_cast<int>(year_);
    c.month = static_cast<int>(month_);
    c.day = 1;
    // Languages that write month names in lower case (Russian, Spanish) start a title with a
    // capital all the same.
    return AppShared::capitalizeFirstLetter(
        fnd::DateFormatter::withTemplate("yMMMM").format(fnd::Calendar::current().date(c)));
}

void WkLogSummaryModel::loadTableData() {
    // The lists are emptied before the file is checked, so without an open file there are no
    // exercise rows, while the totals row stays.
    exsCar_.clear();
    exsWgt_.clear();
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    ttltmAll_ = kv->log().exlogTtlTmForYear(year_, month_);
    ttltmCar_ = kv->log().exlogCarTmForYear(year_, month_);
    ttlcalAll_ = kv->log().exlogTtlCalForYear(year_, month_);
    ttlcalCar_ = kv->log().exlogCarCalForYear(year_, month_);
    // Each header is moved into one of the two lists, which keeps the order the log returned
    // within each.
    for (auto& hdr : kv->log().exlogExHdrsForYear(year_, month_))
        (hdr->exType == Exercise::kTypeCardio ? exsCar_ : exsWgt_).push_back(std::move(hdr));
}

void WkLogSummaryModel::loadMusclesIfNeeded() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    Rows missing;
    for (const auto& hdr : exsWgt_)
        if (hdr->muscles.empty()) missing.push_back(hdr);
    // The headers are shared, so what is loaded through `missing` shows in exsWgt_ as well.
    if (!missing.empty()) kv->exercises().exsLoadMss(missing);
}

// ---------------------------------------------------------------- sections

const WkLogSummaryModel::Rows* WkLogSummaryModel::section(int section) const {
    // The two lists close up when there is no cardio: with 4 weights exercises alone, section 1 is
    // the weights list and section 2 is null; with 2 cardio exercises as well, section 1 is cardio
    // and section 2 weights. Section 0 has no list and gives null too.
    if (section == 1 && !exs1().empty()) return &exs1();
    if (section == 2 && !exs2().empty()) return &exs2();
    return nullptr;
}

int WkLogSummaryModel::sectionCount() const {
    return 1 + (exs1().empty() ? 0 : 1) + (exs2().empty() ? 0 : 1);
}

int WkLogSummaryModel::rowCount(int section) const {
    if (section == 0) return 1;
    const Rows* rows = this->section(section);
    return rows ? static_cast<int>(rows->size()) : 0;
}

const ExerciseHdr* WkLogSummaryModel::exAt(int section, int row) const {
    const Rows* rows = this->section(section);
    // Null stands for the totals row, an absent section and a row outside the list, so callers
    // test the result before using it.
    if (!rows || row < 0 || static_cast<size_t>(row) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(row)].get();
}

std::string WkLogSummaryModel::sectionTitle(int section) const {
    if (section == 0) return fnd::localized("wkDur") + " / " + fnd::localized("exInpCal");
    const Rows* rows = this->section(section);
    // The address tells which list it is, since section 1 can hold either kind.
    if (rows == &exsCar_) return fnd::localized("exCar");
    return fnd::localized("Exercises");
}

std::array<std::string, 3> WkLogSummaryModel::timeTexts() const {
    const auto total = [](double s) { return WsUtils::strTotalOfSeconds(s); };
    // The third value is what is left without cardio: 5400 s in all with 1800 s of cardio gives
    // 3600 s.
    return {total(ttltmAll_), total(ttltmCar_), total(ttltmAll_ - ttltmCar_)};
}

std::array<std::string, 3> WkLogSummaryModel::calTexts() const {
    // The rest is subtracted before rounding: 100.6 and 50.3 are written as 101, 50 and 50.
    return {wkLogSummaryWhole(ttlcalAll_), wkLogSummaryWhole(ttlcalCar_),
            wkLogSummaryWhole(ttlcalAll_ - ttlcalCar_)};
}

// ---------------------------------------------------------------- exercise rows

std::shared_ptr<WMove> WkLogSummaryModel::moveFor(const ExerciseHdr& hdr) const {
    return std::make_shared<WMove>(0, 0, wkLogSummaryExercise(hdr));
}

int WkLogSummaryModel::mvFlags() const {
    // 6 is 2 with bit 4 added; that bit is all the muscles preference changes.
    return ctx_.data.prefsRef().wkShowMss ? 6 : 2;
}

std::string WkLogSummaryModel::dtlLine1(const ExerciseHdr& hdr) const {
    const auto formatter = fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtMedNoYear);
    return formatter.format(hdr.tmStart) + " - " + formatter.format(hdr.tmEnd);
}

std::string WkLogSummaryModel::dtlLine2(const ExerciseHdr& hdr) const {
    return formatText(fnd::localized("exlogNSessions"), {std::to_string(hdr.tag)});
}

// ---------------------------------------------------------------- selection

void WkLogSummaryModel::openTotals() {
    // Date 0: the totals open at the current year and month.
    if (ctx_.open.history.state().lastExHistoryViewType == 1)
        ctx_.open.history.showWkTimeDates(0, 0);
    else
        ctx_.open.history.showWkTimeChartForType(0);
}

void WkLogSummaryModel::openEx(int section, int row) {
    const ExerciseHdr* hdr = exAt(section, row);
    if (!hdr) return;
    // The history calls below take no exercise, so the tapped one is loaded by its idn first.
    ctx_.open.exlib.exLoadIdn(hdr->idn, 2);
    if (ctx_.open.history.state().lastExHistoryViewType == 1)
        ctx_.open.history.showExLogDates(0);
    else
        ctx_.open.history.showExLogChart();
}

// ---------------------------------------------------------------- the menu

std::vector<std::string> WkLogSummaryModel::menuTitles() const {
    return {fnd::localized(ctx_.data.prefsRef().wkShowMss ? "wkMssHide" : "wkMssShow"),
            fnd::localized("hmBMap")};
}

WkLogSummaryModel::MenuItem WkLogSummaryModel::menuItemAt(long index) {
    // Follows the order of menuTitles(); an index past those two, such as a Cancel button's, gives
    // None.
    return index == 0 ? MenuItem::Muscles : index == 1 ? MenuItem::BodyMap : MenuItem::None;
}

void WkLogSummaryModel::toggleMuscles() {
    auto& prefs = historyPrefs(ctx_.data);
    prefs.wkShowMss = !prefs.wkShowMss;
    // Runs on hiding too, but asks only for exercises still without muscles.
    loadMusclesIfNeeded();
    ctx_.data.prefsSave();
}

std::shared_ptr<CDay> WkLogSummaryModel::bodyMapDay() const {
    auto day = std::make_shared<CDay>();
    for (const auto& hdr : exsWgt_) {
        if (hdr->muscles.empty()) continue;
        // The list is created with the first exercise that has muscles, so a day without any keeps
        // `moves` unset rather than empty.
        if (!day->moves) day->moves.emplace();
        auto ex = wkLogSummaryExercise(*hdr);
        day->moves->push_back(std::make_shared<WMove>(0, 0, ex));
    }
    return day;
}

std::array<std::string, 3> WkLogSummaryModel::legendNames() {
    const auto names = WkTimeValues::legendNames(0, 0);
    return {names[0], names[1], names[2]};
}
