/*
 * Holds the state behind the measurements screen and turns stored measurements into row texts.
 * Data flows in a fixed order: loadTableData picks the entries, loadLastVals puts a number into
 * each, and convertLastVals formats the numbers in the current unit system. The entries and their
 * texts are parallel vectors, so whatever reorders or resizes one must do the same to the other.
 * Edit mode works on copies that reach the stored list only on saving, and the export writes its
 * report from the file's data through a temporary folder.
 */
#include "Classes/measure/MsrRootLogic.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/HeightParts.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/measure/MeasurePrefs.h"
#include "Classes/measure/MsrDisplay.h"
#include "Classes/measure/MsrList.h"
#include "Classes/measure/MsrOfflineReport.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr int kCalcWeight = 0;
constexpr int kCalcHeight = 15;
constexpr int kFirstUnitless = 22;
constexpr int kNoUnits = 4;
constexpr double kLbKg = 0.45359237;
const char* const kExportName = "KalvoraMsr.html";
const char* const kExportDescr = "Kalvora measurements and calculators log";
// The position is the option number that exportPeriod expects: 0 has no bounds, 1 is three years,
// 4 is thirty days. Reordering the keys means reordering the cases there.
const char* const kPeriods[] = {"msrSwAll", "msrSw3y", "msrSw1y", "msrSw90d", "msrSw30d"};

}  // namespace

MsrRootLogic::MsrRootLogic(const KVScreenContext& context) : ctx_(context) {
    shouldLog_ = ctx_.data.prefsRef().saveCalc;
    // Without an open file both systems keep their initial value of 1.
    if (KVModel* kv = ctx_.data.kv())
        msrSys_ = fileSys_ = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
    loadTableData();
}

void MsrRootLogic::willAppear() {
    if (KVModel* kv = ctx_.data.kv()) {
        // Without a stored value the file's system is the language's and says nothing of a
        // choice: the screen's own stays.
        const int now = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
        // The comparison is with the file's last known system, not the screen's. If the file said
        // 1 and the user chose 0 on screen, a file still saying 1 leaves the 0 alone.
        if (now != fileSys_) msrSys_ = fileSys_ = now;
    }
    // This empties the value texts, so the values have to be loaded and converted again
    // afterwards.
    loadTableData();
}

int MsrRootLogic::numberOfRows(int section) const {
    if (section == 0) return static_cast<int>(sec0_.size()) + (hasDisabledMsrs_ ? 1 : 0);
    return editing_ ? 0 : kCalculators;
}

double MsrRootLogic::rowHeight(int section, int row) const {
    // The same 44 is written into renameScrollOffset; both must change together.
    if (section == 0) return 44;
    return need4LinesForCalc(row) ? 80 : 60;
}

void MsrRootLogic::loadTableData() {
    sec0_.clear();
    int listed = 0;
    for (const auto& entry : MsrList(ctx_.data).msrInfos()) {
        // Entries that cannot be listed do not count as hidden either, so they never cause a
        // "more" row.
        if (!entry->canList()) continue;
        ++listed;
        // The rows being edited are copies: the list changes when it is saved, not before.
        if (editing_)
            sec0_.push_back(std::make_shared<MsrInfo>(*entry));
        else if (entry->visible)
            sec0_.push_back(entry);
    }
    // With 20 listable entries and 18 visible ones the "more" row appears. Edit mode lists all 20,
    // so it needs none.
    hasDisabledMsrs_ = !editing_ && static_cast<int>(sec0_.size()) < listed;
    valStrings_.assign(sec0_.size(), std::string());
}

void MsrRootLogic::loadLastVals(int idn) {
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return;
    for (const auto& entry : sec0_) {
        const int id = entry->kvmsr();
        if (idn != -1 && id != idn) continue;
        double value = kv->measurements().msrLatest(id, 0);
        // The other side of a pair is stored under the next id. Sides of 30 and 32 give 31; if
        // only one side has a value, that one is used, since averaging with 0 would halve it.
        if (Msr::sideOfMsr(id) == 1) {
            const double right = kv->measurements().msrLatest(id + 1, 0);
            if (value != 0 && right != 0)
                value = (value + right) / 2;
            else if (value == 0)
                value = right;
        }
        entry->lastVal = value;
    }
}

void MsrRootLogic::convertLastVals(int idn) {
    for (size_t row = 0; row < sec0_.size(); ++row) {
        const MsrInfo& entry = *sec0_[row];
        const int id = entry.kvmsr();
        if (idn != -1 && id != idn) continue;
        std::string& text = valStrings_[row];
        const double v = entry.lastVal;
        const int kind = Msr::typeOfMsr(id);
        const int decimals = MsrDisplay::decimals(id);
        // Zero stands for no value and must be caught before the number formats below.
        if (v <= 0) {
            text = "…";
        } else if (!CellNumber::shown(v)) {
            text = CellNumber::notShown();
        } else if (id == kCalcHeight) {
            const bool imperial = msrSys_ == 0;
            const auto parts = HeightParts::texts(v, imperial);
            // Whole feet or metres still name their inches or centimetres: "6 ft 0 in".
            text = parts[0] + " " + fnd::localized(imperial ? "ft" : "m") + " " +
                   (parts[1].empty() ? "0" : parts[1]);
        } else if (kind == 0 || kind == 1) {
            text = CellNumber::fixed(MsrDisplay::displayValue(v, id, msrSys_), decimals);
        } else {
            // Above 1000 the decimals are dropped; exactly 1000 keeps them.
            text = CellNumber::fixed(v, v > 1000 ? 0 : decimals);
        }
    }
}

std::string MsrRootLogic::unitKey(int idn) const {
    const int kind = Msr::typeOfMsr(idn);
    // The same two kinds are converted in convertLastVals; the tests must agree, or a number would
    // stand beside the wrong unit.
    return kind == 0 || kind == 1 ? MsrDisplay::unitKey(idn, msrSys_) : std::string();
}

std::string MsrRootLogic::calcText(int calc, int part) {
    const std::string text = AppShared::getCalcDescr(calc, part);
    // The short title beside the name says nothing where the name already holds it.
    if (part == 1 && AppShared::getCalcDescr(calc, 0).find(text) != std::string::npos) return "";
    return text;
}

bool MsrRootLogic::need4LinesForCalc(int calc) const {
    if (ctx_.ui.devPad()) return false;
    switch (ctx_.ui.lang()) {
        case 4:  // French
            return calc == 0 || calc == 3;
        case 5:  // German
            return calc == 1 || calc == 2 || calc == 3 || calc == 5;
        default:
            return false;
    }
}

void MsrRootLogic::setMsrSys(int msrSys) {
    KVModel* kv = ctx_.data.kv();
    // Any value other than 0 becomes 1. Without an open file the choice lasts only as long as this
    // object.
    msrSys_ = msrSys == 0 ? 0 : 1;
    if (kv != nullptr) {
        // The change is made on a copy, which is then saved, so the profile entry handed out is
        // not altered in place.
        auto weight = MsrProfile::defMsr(kv->measurements(), kCalcWeight, ctx_.ui.lang())->copy();
        weight->units = msrSys_;
        kv->measurements().msrSave(*weight);
        // Read back from the file, so that the next willAppear does not take this very choice for
        // an outside change.
        fileSys_ = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
    }
    // Only the texts are renewed: the stored numbers do not depend on the chosen system.
    convertLastVals(-1);
}

void MsrRootLogic::setShouldLog(bool on) {
    shouldLog_ = on;
    measurePrefs(ctx_.data).saveCalc = on;
    ctx_.data.prefsSave();
}

void MsrRootLogic::setEditing(bool on, bool save) {
    // Saving must come before loadTableData, which clears the edited copies. Leaving without
    // saving simply drops them.
    if (editing_ && !on && save) {
        MsrList list(ctx_.data);
        auto rebuilt = sec0_;
        for (const auto& entry : list.msrInfos())
            if (!entry->canList()) rebuilt.push_back(entry);
        list.saveMsrInfos(std::move(rebuilt));
    }
    editing_ = on;
    loadTableData();
    // loadLastVals returns early without an open file, so old numbers are cleared here first.
    for (const auto& entry : sec0_) entry->lastVal = 0;
    loadLastVals(-1);
    convertLastVals(-1);
}

void MsrRootLogic::moveRow(int from, int to) {
    const int n = static_cast<int>(sec0_.size());
    // The "more" row has the index n and is refused here too.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    auto entry = sec0_[static_cast<size_t>(from)];
    sec0_.erase(sec0_.begin() + from);
    // The target counts after the removal: moving row 0 to 2 in A B C D gives B C A D.
    sec0_.insert(sec0_.begin() + to, entry);
    auto text = valStrings_[static_cast<size_t>(from)];
    valStrings_.erase(valStrings_.begin() + from);
    valStrings_.insert(valStrings_.begin() + to, text);
}

int MsrRootLogic::entryMsrSys(int idn) const {
    // Id 21 still takes the screen's system, while id 22 gets 4.
    return idn < kFirstUnitless ? msrSys_ : kNoUnits;
}

int MsrRootLogic::rowOf(int idn) const {
    for (size_t row = 0; row < sec0_.size(); ++row)
        if (sec0_[row]->kvmsr() == idn) return static_cast<int>(row);
    return -1;
}

int MsrRootLogic::hkShowNewMsr(int idn) {
    loadLastVals(idn);
    convertLastVals(idn);
    return rowOf(idn);
}

KVEmailSetup MsrRootLogic::emailSetup() const {
    KVEmailSetup setup;
    for (const char* key : kPeriods) setup.options.push_back(fnd::localized(key));
    return setup;
}

std::optional<double> MsrRootLogic::renameScrollOffset(int row, double headerHeight, double offset,
                                                       double tableHeight, double keyboardHeight) {
    const double visible = tableHeight - keyboardHeight;
    // The distance from the keyboard's upper edge to the row's lower edge, positive when the row
    // is covered. Row 9 under a header of 60 ends at 500; with no offset, a table of 600 and a
    // keyboard of 250, 350 points are visible, so the table scrolls by 150.
    const auto d = static_cast<std::int64_t>((row + 1) * 44 + headerHeight - offset - visible);
    if (d >= -50 && d <= 0) return std::nullopt;
    const double target = offset + static_cast<double>(d);
    if (target < 1) return std::nullopt;
    return target;
}

std::pair<double, double> MsrRootLogic::exportPeriod(int option, double now) {
    if (option <= 0 || option > 4) return {0, 0};
    const fnd::Calendar cal = fnd::Calendar::current();
    const double midnight = cal.startOfDay(now);
    // The last second of today, so that values entered later today still fall within the period.
    const double to = cal.startOfNextDay(now) - 1;
    switch (option) {
        case 1:
            return {cal.adding(midnight, fnd::Calendar::Unit::Year, -3), to};
        case 2:
            return {cal.adding(midnight, fnd::Calendar::Unit::Year, -1), to};
        case 3:
            // 7776000 seconds are 90 days, counted back from the end of today and not from
            // midnight as the year options are. Below, 2592000 seconds are 30 days.
            return {to - 7776000, to};
        default:
            return {to - 2592000, to};
    }
}

// The request may already name the page when packing fails, so its fields count only after a
// result of true.
bool MsrRootLogic::exportFile(KVExportRequest& request) const {
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return false;
    const std::filesystem::path tmp = kv->fileInfo()->pathTmp();
    const std::filesystem::path html = tmp / kExportName;
    // An earlier export goes first, so a failure below cannot leave an old report to be taken for
    // the new one.
    fnd::FileSystem::remove(html);
    const auto [from, to] = exportPeriod(request.option, fnd::mainLoop().now());
    std::ostringstream page;
    // The page is built in memory and written only if it came out whole.
    const bool whole = MsrOfflineReport(ctx_).htmlToStream(page, from, to, msrSys_, true) &&
                       fnd::FileSystem::writeFileAtomically(html, std::move(page).str());
    if (!whole) {
        // Nothing half-written goes out.
        fnd::FileSystem::remove(html);
        return false;
    }
    request.filePath = html.string();
    request.fileName = kExportName;
    request.fileDescr = kExportDescr;
    // Otherwise the plain page is handed over; only a request with fromMe set gets the archive,
    // whose path and name then replace the page's while the description stays.
    if (!request.fromMe) return true;
    const std::filesystem::path zip = tmp / "KalvoraMsr.zip";
    if (!KVZip::writeArchive(zip.string(), kExportName, html.string())) {
        // Nothing that goes out alone is left of an export that did not.
        fnd::FileSystem::remove(html);
        return false;
    }
    request.filePath = zip.string();
    request.fileName = "KalvoraMsr.zip";
    return true;
}
