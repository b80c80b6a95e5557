/*
 * Writes a measurement report as one HTML page to a stream: a section per measurement with a
 * heading, its values in tables side by side and, if asked for, a line chart embedded as a PNG.
 * htmlToStream decides which measurements get a section and in which group. htmlForMsr loads one
 * log, converts it and fills the members that the table, number and chart methods read, so these
 * hold good only for the measurement loaded last. A single graph view serves all the charts and
 * asks this class back for its axis labels.
 */
#include "Classes/measure/MsrOfflineReport.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/measure/MsrDisplay.h"
#include "Classes/measure/MsrList.h"
#include "Classes/ui/GraphView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Snapshot.h"

namespace {

constexpr double kChartWidth = 600;
constexpr double kChartHeight = 300;
constexpr double kDay = 86400;
constexpr int kWeight = 0;
constexpr int kHeight = 15;
constexpr int kBodyFat = 18;
constexpr int kAvgFat = 105;
constexpr int kLeanMass = 2010;
constexpr int kFatMass = 2011;
constexpr int kOtherType = 5;
// These values are also indexes into the table of date formats in chartForLog, so the two must be
// changed together.
constexpr int kQuarters = 0, kMonths = 1, kWeeks = 2, kDays = 3, kHalfYears = 4;

std::string text(const std::string& key) {
    return fnd::localized(key);
}

bool contains(const std::vector<int>& ids, int idn) {
    return std::find(ids.begin(), ids.end(), idn) != ids.end();
}

// The limits are 32, 93, 366 and 1098 days in seconds. A span of 40 days gives weekly ticks, one
// of two years quarterly ticks.
int periodForSpan(double span) {
    if (span < 2764800) return kDays;
    if (span < 8035200) return kWeeks;
    if (span < 31622400) return kMonths;
    if (span < 94867200) return kQuarters;
    return kHalfYears;
}

}  // namespace

MsrOfflineReport::MsrOfflineReport(const KVScreenContext& context)
    : ctx_(context),
      graphView_(std::make_shared<GraphView>(gfx::Rect{0, 0, kChartWidth, kChartHeight})) {
    graphView_->setDelegate(this);
}

// Does nothing outside htmlToStream, which sets the stream at its start and clears it at its end.
void MsrOfflineReport::write(const std::string& text) {
    if (outs_ != nullptr) streamWriteStr(text, *outs_);
}

bool MsrOfflineReport::htmlToStream(std::ostream& out, double from, double to, int msrSys,
                                    bool withPics) {
    // The stream is only borrowed for the length of this call.
    outs_ = &out;
    dtFrom_ = from;
    dtTo_ = to;
    msrSys_ = msrSys;
    withPics_ = withPics;
    written_.clear();
    write("<html><head><style type='text/css'>\n");
    write("body {margin:2em;}\n");
    write("body,th,td,p {font-family: Verdana, Arial, Hevletica;}\n");
    write("h2 {margin:30px 0px 15px 0px;}\n");
    write("h3 {margin:20px 0px 0px 0px; font-weight:normal; color:grey;}\n");
    write(".units {font-size:small;}\n");
    write("th {font-size:small; font-weight:bold; color:grey;}\n");
    write("</style></head>\n");
    write("<body>\n");

    KVModel* kv = ctx_.data.kv();
    const std::vector<int> logged =
        kv != nullptr ? kv->measurements().msrAllLoggedIds() : std::vector<int>{};
    const auto isLogged = [&](int idn) { return contains(logged, idn); };

    write("<h2>" + text("Measurements") + "</h2>\n");
    for (const auto& entry : MsrList(ctx_.data).msrInfos()) {
        if (entry->canList() && entry->visible && isLogged(entry->kvmsr()))
            htmlForMsr(entry->kvmsr());
    }

    // The body-fat group appears when at least one of these is logged; the sections for lean mass,
    // fat mass and skinfolds depend on it too.
    std::vector<int> fat;
    for (int idn : {kBodyFat, 100, 101, 102, 103, 104, kAvgFat})
        if (isLogged(idn)) fat.push_back(idn);
    if (!fat.empty()) {
        write("<h2>" + text("clc0n1") + "</h2>\n");
        for (int idn : fat) sectionOnce(idn);
        if (isLogged(kLeanMass)) sectionOnce(kLeanMass);
        if (isLogged(kFatMass)) sectionOnce(kFatMass);
        // The average gets a section as soon as two methods have values, even if it is not logged
        // itself. If it was written by the loop above, sectionOnce skips it.
        if (fat.size() > 1) sectionOnce(kAvgFat);
        // With a weight logged as well, both masses get their sections without logged values of
        // their own.
        if (isLogged(kWeight)) {
            sectionOnce(kFatMass);
            sectionOnce(kLeanMass);
        }
        std::vector<int> skinfolds;
        for (int idn = 200; idn <= 207; ++idn)
            if (isLogged(idn)) skinfolds.push_back(idn);
        if (!skinfolds.empty()) {
            write("<h2>" + text("msrSF") + "</h2>\n");
            for (int idn : skinfolds) sectionOnce(idn);
        }
    }

    std::vector<int> calculators;
    for (int idn : {19, 20})
        if (isLogged(idn)) calculators.push_back(idn);
    if (!calculators.empty()) {
        write("<h2>" + text("Calculators") + "</h2>\n");
        for (int idn : calculators) sectionOnce(idn);
    }
    write("</body></html>");
    out.flush();
    outs_ = nullptr;
    // Write errors are not checked along the way; a stream that failed at any point shows it here,
    // after the flush.
    return out.good();
}

void MsrOfflineReport::sectionOnce(int idn) {
    // A derived measurement that also has values of its own is reached twice; the others
    // stand in the list and in their group alike.
    const bool derived = idn == kAvgFat || idn == kLeanMass || idn == kFatMass;
    if (derived && !written_.insert(idn).second) return;
    htmlForMsr(idn);
}

void MsrOfflineReport::htmlForMsr(int idn) {
    // These members must be set before anything below, because the conversion, the tables and the
    // axis labels read them.
    kvmsr_ = idn;
    msrType_ = Msr::typeOfMsr(idn);
    const int side = Msr::sideOfMsr(idn);
    nFrac_ = MsrDisplay::decimals(idn);

    const std::string name = AppShared::capitalizeFirstLetter(WsTexts::getMsrDefName(idn));
    const std::string unitKey = MsrDisplay::unitKey(idn, msrSys_);
    const std::string unit =
        unitKey.empty() ? std::string() : " <span class=units>(" + text(unitKey) + ")</span>";
    write("<h3>" + name + unit + "</h3>\n");

    // Keeps the former measurement's values out. Without a model the logs stay empty, and the
    // section has a heading but no values.
    llGr_.clear();
    lrGr_.clear();
    laGr_.clear();
    if (KVModel* kv = ctx_.data.kv())
        kv->measurements().msrlog(idn, dtFrom_, dtTo_, llGr_, &lrGr_, &laGr_);
    // Slot 1 is the source and stays as stored; slot 0 receives the value in the units of the
    // report, and it is the one that tables and chart use.
    for (auto* log : {&llGr_, &lrGr_, &laGr_})
        for (auto& entry : *log) entry.getVals()[0] = convertVal(entry.getVals()[1]);

    // The tables get copies that may be reversed. The chart keeps the original order, since its
    // first and last entries serve as the earliest and latest date.
    llTbl_ = llGr_;
    lrTbl_ = lrGr_;
    laTbl_ = laGr_;
    if (ctx_.data.prefsRef().scrRecentFirst) {
        for (auto* log : {&llTbl_, &lrTbl_, &laTbl_}) std::reverse(log->begin(), log->end());
    }

    // A measurement with sides is laid out by its averages. Its tables are wider, so there are at
    // most two of them, against three without sides.
    const int n = static_cast<int>(side != 0 ? laTbl_.size() : llTbl_.size());
    int columns = 1;
    if (side != 0)
        columns = n <= 5 ? 1 : 2;
    else
        columns = n <= 5 ? 1 : n <= 8 ? 2 : 3;
    // Rounded up: ten values without sides make three columns of 4, 4 and 2. With no values rows
    // is 0, but the loop below then never runs.
    const int rows = (n + columns - 1) / columns;
    write("<table border=0 cellpadding=15 cellspacing=0><tr>\n");
    for (int p = 0; p < n; p += rows) {
        write("<td valign=top>\n");
        tableFromInd(p, p + rows - 1);
        write("</td>\n");
    }
    write("</tr></table>\n");

    if (!withPics_) return;
    const auto& log = side != 0 ? laGr_ : llGr_;
    // A limit of 0 means an open end, which is taken from the log with one second to spare.
    tmMin_ = dtFrom_;
    if (dtFrom_ == 0 && !log.empty()) tmMin_ = log.front().date - 1.0;
    tmMax_ = dtTo_;
    if (dtTo_ == 0 && !log.empty()) tmMax_ = log.back().date + 1.0;
    const double span = tmMax_ - tmMin_;
    // Chosen before the margins are added, so that they do not push the span over a limit. A span
    // of 100 days gives monthly ticks and then 5 days of margin on each side; a day or less gets a
    // full day.
    period_ = periodForSpan(span);
    const double margin = span > kDay ? span / 20 : kDay;
    tmMin_ -= margin;
    tmMax_ += margin;
    chartForLog(log);
    if (auto url = chartDataUrl()) write("<p><img src='" + *url + "'/></p>\n");
}

// Expects chartForLog to have prepared the view. Each chart goes through the same temporary file,
// so its bytes are read back before the next one is drawn. Any failure gives no value, and the
// section is left without a picture.
std::optional<std::string> MsrOfflineReport::chartDataUrl() {
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return std::nullopt;
    const std::filesystem::path file =
        std::filesystem::path(kv->fileInfo()->pathTmp()) / "graph.png";
    const auto image = ui::snapshot(*graphView_, 1.0);
    if (!image || !image->writePng(file.string())) {
        fnd::logMessage("The measurement chart could not be written to " + file.string());
        return std::nullopt;
    }
    const auto bytes = fnd::FileSystem::readFile(file);
    if (!bytes) return std::nullopt;
    const auto base64 = WsUtils::encodeBase64WithData(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!base64) return std::nullopt;
    return "data:image/png;base64," + *base64;
}

// Both bounds are inclusive. The last may lie behind the end of the log, as it does for an
// incomplete last column, and is cut off there.
void MsrOfflineReport::tableFromInd(int first, int last) {
    const auto dateFormat = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                                           fnd::DateFormatter::Style::None);
    const auto color = [](int i) { return i % 2 == 0 ? "#EDF5F8" : "#DAEAF1"; };
    write("<table border=0 cellpadding=7 cellspacing=0>\n");
    if (Msr::sideOfMsr(kvmsr_) == 0) {
        write("<tr><th>" + text("Date") + "</th><th>" + text("Value") + "</th></tr>\n");
        for (int i = std::max(first, 0); i <= last && i < static_cast<int>(llTbl_.size()); ++i) {
            const DatedVals& e = llTbl_[static_cast<size_t>(i)];
            write(std::string("<tr bgcolor=") + color(i) + "><td>" + dateFormat.format(e.date) +
                  "</td><td align=right>" + strForValue(e.getVals()[0]) + "</td></tr>\n");
        }
    } else {
        write("<tr><th>" + text("Date") + "</th><th>" + text("msrSwLeft") + "</th><th>" +
              text("msrSwRight") + "</th><th>" + text("msrSwAvg") + "</th></tr>\n");
        // Finds the side's value saved at exactly the date-time of the average. If there is none
        // it returns 0, which strForValue turns into an empty cell.
        const auto valueOn = [](const std::vector<DatedVals>& log, double date) {
            for (const auto& e : log)
                if (e.date == date) return e.getVals()[0];
            return 0.0;
        };
        for (int i = std::max(first, 0); i <= last && i < static_cast<int>(laTbl_.size()); ++i) {
            const DatedVals& avg = laTbl_[static_cast<size_t>(i)];
            write(std::string("<tr bgcolor=") + color(i) + "><td>" + dateFormat.format(avg.date) +
                  "</td><td align=right>" + strForValue(valueOn(llTbl_, avg.date)) +
                  "</td><td align=right>" + strForValue(valueOn(lrTbl_, avg.date)) +
                  "</td><td align=right>" + strForValue(avg.getVals()[0]) + "</td></tr>\n");
        }
    }
    write("</table>\n");
}

std::string MsrOfflineReport::strForValue(double value) const {
    if (value == 0) return {};
    if (kvmsr_ == kHeight) {
        const bool imperial = msrSys_ == 0;
        const auto parts =
            imperial ? WsUtils::strFeetAndInchesOfInches(value) : WsUtils::strMAndCmOfCm(value);
        return parts[0] + " " + text(imperial ? "ft" : "m") + " " + parts[1];
    }
    // Above 1000 the decimals are dropped.
    return WsUtils::doubleNot0ToLocalizedStr(value, value > 1000 ? 0 : nFrac_, false);
}

double MsrOfflineReport::convertVal(double metric) const {
    return MsrDisplay::displayValue(metric, kvmsr_, msrSys_);
}

// Sets the ticks, points, goal and label format of the graph view from the period and time limits
// that htmlForMsr has stored.
void MsrOfflineReport::chartForLog(const std::vector<DatedVals>& log) {
    using Unit = fnd::Calendar::Unit;
    const fnd::Calendar cal = fnd::Calendar::current();
    const fnd::DateComponents top = cal.components(tmMax_);
    fnd::DateComponents firstDay;
    firstDay.year = top.year;
    firstDay.month = top.month;
    firstDay.day = 1;
    Unit unit = Unit::Month;
    int amount = 1;
    double first = 0;
    switch (period_) {
        case kQuarters:
            amount = 3;
            first = cal.date(firstDay);
            break;
        case kMonths:
            first = cal.date(firstDay);
            break;
        case kWeeks:
            unit = Unit::Day;
            amount = 7;
            first = cal.date(firstDay);
            break;
        case kDays:
            unit = Unit::Day;
            first = cal.startOfDay(tmMax_);
            break;
        // Starts at 1 January of the year after the last date, so the ticks fall on January and
        // July.
        default:
            amount = 6;
            firstDay.year = top.year + 1;
            firstDay.month = 1;
            first = cal.date(firstDay);
            break;
    }
    // Moves up to the last tick before the right edge. With weekly ticks and an edge on the 25th
    // it goes from the 1st over the 8th and 15th to the 22nd, as the 29th is too late.
    double topTick = first;
    for (int k = 1;; ++k) {
        const double next = cal.adding(first, unit, k * amount);
        if (next >= tmMax_) break;
        topTick = next;
    }
    std::vector<double> ticks;
    ticks.reserve(10);
    // Goes back from there to the left edge, so the ticks are listed from the newest to the
    // oldest. Each is counted from topTick in calendar units, which keeps months of different
    // length right.
    for (int k = 0;; ++k) {
        const double tick = cal.adding(topTick, unit, -k * amount);
        if (tick <= tmMin_) break;
        ticks.push_back(tick);
    }

    auto points = std::make_shared<std::vector<GraphPoint>>();
    bool earlier = false;
    for (const auto& e : log) {
        if (e.date >= tmMin_ && e.date < tmMax_) points->push_back({e.date, e.getVals()[0]});
        earlier = earlier || e.date < tmMin_;
    }
    // The line enters the chart from the log's first value.
    if (earlier && !points->empty())
        points->insert(points->begin(), {log.front().date, log.front().getVals()[0]});

    // The size is 0 while the data is exchanged, so it never counts more points than the view
    // holds.
    graphView_->setDataSize1(0);
    graphView_->setXLblTics(std::move(ticks));
    graphView_->setMinTime(tmMin_);
    graphView_->setMaxTime(tmMax_);
    // Has to be read before the pointer is moved away in the next line.
    const auto count = static_cast<std::int32_t>(points->size());
    graphView_->setData1(std::move(points));
    graphView_->setDataSize1(count);
    static const char* const kFormats[] = {"yy-M", "yy-M", "M/d", "d", "yyyy"};
    graphView_->setXLblFormat(kFormats[period_]);

    MsrGoalStruct goal;
    KVModel* kv = ctx_.data.kv();
    // Measurements outside the goal table keep the empty goal. The goal is a copy, so converting
    // it below leaves the stored one untouched.
    if (kv != nullptr && kvmsr_ >= 0 && kvmsr_ < MeasurementStore::kMsrGoalCount)
        goal = kv->measurements().msrgoalsRef()[kvmsr_];
    if (goal.startdt != 0) goal.startval = convertVal(goal.startval);
    if (goal.shortdt != 0) goal.shortval = convertVal(goal.shortval);
    if (goal.longdt != 0) goal.longval = convertVal(goal.longval);
    graphView_->setGoal(goal);
    graphView_->refresh();
}

// Decimals are dropped above 1000 for one type only, unlike in strForValue, where the value alone
// decides.
std::optional<std::string> MsrOfflineReport::yLblForValue(GraphView&, double value) {
    const bool large = msrType_ == kOtherType && value > 1000;
    return CellNumber::fixed(value, large ? 0 : nFrac_);
}

// No value leaves the label to the format set in chartForLog, while an empty string blanks it.
std::optional<std::string> MsrOfflineReport::xLblForDate(GraphView&, double time) {
    if (period_ != kHalfYears) return std::nullopt;
    // Half-year ticks: only the years are labelled.
    if (fnd::Calendar::current().components(time).month == 1) return std::nullopt;
    return std::string();
}
