#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class MsrInfo;
struct KVEmailSetup;
struct KVExportRequest;

// The rules of the measurements screen: the listed measurements with their last values, the
// "more" row, the six calculators, the unit system and the save-results switch, the edit mode
// that renames, hides and reorders the list, and the export of the measurement report.
class MsrRootLogic {
  public:
    static constexpr int kCalculators = 6;

    explicit MsrRootLogic(const KVScreenContext& context);

    int msrSys() const { return msrSys_; }
    bool shouldLog() const { return shouldLog_; }
    bool editing() const { return editing_; }
    bool hasDisabledMsrs() const { return hasDisabledMsrs_; }
    const std::vector<std::shared_ptr<MsrInfo>>& entries() const { return sec0_; }

    int numberOfSections() const { return editing_ ? 1 : 2; }
    // Section 0: the entries and the "more" row; section 1: the calculators.
    int numberOfRows(int section) const;
    double rowHeight(int section, int row) const;
    bool isMoreRow(int row) const { return row == static_cast<int>(sec0_.size()); }

    // Before the screen shows again: the rows, and the file's unit system when it changed while
    // the screen was covered (a calculator saved its values in the other system).
    void willAppear();
    // Rebuilds the rows from the list: the listed entries, only the shown ones outside edit mode.
    void loadTableData();
    // The latest value of one id (-1 every row), a pair's mean of both sides.
    void loadLastVals(int idn);
    // The value texts of one id's row (-1 every row).
    void convertLastVals(int idn);
    const std::string& valueText(int row) const { return valStrings_[static_cast<size_t>(row)]; }
    // "kg" or "lb" for masses, "cm" or "in" for lengths; empty for other values.
    std::string unitKey(int idn) const;
    // The calculator's texts, part 0 to 2: its name, its short title (empty where the name
    // already says it) and its description.
    static std::string calcText(int calc, int part);
    // French and German names wrap on a phone.
    bool need4LinesForCalc(int calc) const;

    // The unit system chosen: kept on the profile weight, as the file's default.
    void setMsrSys(int msrSys);
    void setShouldLog(bool on);
    // Entering or leaving edit mode; leaving with `save` writes the order and names.
    void setEditing(bool on, bool save);
    void moveRow(int from, int to);
    // The value entry's unit system: none for the custom values from 22 on.
    int entryMsrSys(int idn) const;
    // The row of an id refreshed after a health-store import, or -1.
    int hkShowNewMsr(int idn);

    // The e-mail screen's texts and the five periods.
    KVEmailSetup emailSetup() const;
    // The period of an export option at `now`: from (0 none), to (0 none).
    static std::pair<double, double> exportPeriod(int option, double now);
    // Where the table scrolls so that the renamed row stands above the keyboard: none when the
    // row is already in view (up to 50 points under its edge) or the offset would fall under 1.
    static std::optional<double> renameScrollOffset(int row, double headerHeight, double offset,
                                                    double tableHeight, double keyboardHeight);
    // Writes the report for the option into the user file's temporary folder, zipped when it
    // goes from the device; false when it was not written whole.
    bool exportFile(KVExportRequest& request) const;

  private:
    int rowOf(int idn) const;

    KVScreenContext ctx_;
    int msrSys_ = 1;
    // The file's unit system when the screen last took or set its own.
    int fileSys_ = 1;
    bool shouldLog_ = true;
    bool editing_ = false;
    bool hasDisabledMsrs_ = false;
    std::vector<std::shared_ptr<MsrInfo>> sec0_;
    std::vector<std::string> valStrings_;
};
