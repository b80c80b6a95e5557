/*
 * Applies header edits to the routine held by `logic_` and passes each one on to the routine store
 * at once. Picker rows are translated to and from the routine's values, and a new split also adds
 * or removes days through `days_`. Names are trimmed before they are compared or stored. The
 * keyboard calculation stands apart and works only on the measurements it is given.
 */
#include "Classes/routines/WkHdrFields.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/routines/WkDayEditing.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Platform/foundation/Bundle.h"

std::vector<std::string> WkHdrFields::pickerTitles(Field field) {
    std::vector<std::string> titles;
    switch (field) {
        case Field::Split:
            // Splits count from 1 but picker rows from 0, so row 3 stands for split 4; pickerRow()
            // and chooseSplit() rely on the same shift.
            for (int split = 1; split <= 8; ++split)
                titles.push_back(WsTexts::getWkSplitName(split, 0));
            titles[0] += fnd::Bundle::main().localizedString("wkNoSplit");
            break;
        case Field::Equip:
            for (int n = 0; n < 3; ++n) titles.push_back(WsTexts::getWkEquipName(n, false));
            break;
        case Field::Dif:
            for (int n = 0; n < 3; ++n) titles.push_back(WsTexts::getKVExDifTypeName(n, false));
            break;
    }
    return titles;
}

int WkHdrFields::pickerRow(Field field) const {
    const auto& wk = logic_.workout();
    if (!wk) return 0;
    switch (field) {
        case Field::Split:
            return wk->split - 1;
        case Field::Equip:
            return wk->equip;
        case Field::Dif:
            return wk->dif;
    }
    return 0;
}

bool WkHdrFields::choose(Field field, int row) {
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    // Without a routine or an open model, or with a negative row, nothing is changed and no days
    // are reported as changed.
    if (!wk || !kv || row < 0) return false;
    bool daysChanged = false;
    switch (field) {
        case Field::Split:
            daysChanged = chooseSplit(row);
            break;
        case Field::Equip:
            wk->equip = row;
            break;
        case Field::Dif:
            wk->dif = row;
            break;
    }
    // The header is stored after the switch, so a split choice has already adjusted the days by
    // then.
    kv->routines().wkUpdateHdr(*wk, true);
    return daysChanged;
}

bool WkHdrFields::chooseSplit(int row) {
    const auto& wk = logic_.workout();
    wk->split = row + 1;
    const int n = static_cast<int>(wk->days.size());
    bool changed = false;
    // With 5 days and row 2 (split 3), days 4 and 3 are candidates; if day 3 has moves, only day 4
    // goes and 4 days remain. In the other direction, 2 days and row 3 add two days, unless
    // addDay() refuses. An equal count changes nothing.
    if (row + 1 < n) {
        // Only trailing empty days go: the first day with moves stops the removal.
        for (int i = n - 1; i >= row + 1; --i) {
            const auto& d = wk->days[static_cast<size_t>(i)];
            if (d->moves && !d->moves->empty()) break;
            // Working from the end keeps the lower indexes valid after each deletion; a refused
            // deletion ends the loop.
            if (!days_.deleteDay(i)) break;
            changed = true;
        }
    } else if (n <= row) {
        while (static_cast<int>(wk->days.size()) < row + 1 && days_.addDay()) changed = true;
    }
    return changed;
}

std::string WkHdrFields::trimmed(const std::string& text) {
    static const char* kBlanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    // Blank text has no first character to start from, and substr() would throw on that position.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    // Both positions are inclusive, hence the added 1: " Leg day " has first 1 and last 7, giving
    // 7 characters.
    return text.substr(first, last - first + 1);
}

std::string WkHdrFields::endRoutineName(const std::string& text) {
    std::string name = trimmed(text);
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    // An unchanged name causes no write, and a blank one leaves the stored name as it was.
    if (!name.empty() && wk && kv && name != wk->name) {
        wk->name = name;
        kv->routines().wkUpdateHdr(*wk, true);
    }
    return name;
}

std::string WkHdrFields::endDayName(int dayInd, const std::string& text) {
    std::string name = trimmed(text);
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    if (!name.empty() && wk && kv && dayInd >= 0 && dayInd < static_cast<int>(wk->days.size())) {
        wk->days[static_cast<size_t>(dayInd)]->title = name;
        kv->routines().wkUpdateDayHdrInd(*wk, true, dayInd);
    }
    return name;
}

std::optional<double> WkHdrFields::offsetAboveKeyboard(const KeyboardScroll& k) {
    const double h = std::trunc(k.headerHeight);
    const double offset = std::trunc(k.contentOffsetY);
    double b = std::trunc(k.tableHeaderHeight) + h - offset;
    for (const auto& rows : k.rowHeights) {
        b += h;
        for (double r : rows) b += std::trunc(r);
    }
    // Adds up to how far the edited header's bottom lies below the keyboard's top. With a table
    // header of 100, section headers of 30, rows of 50 and 50 before it and no offset, b is 260; a
    // keyboard of 300 in a visible height of 500 gives d = 60, so the table scrolls to 60.
    const double d = b + std::trunc(k.keyboardHeight) - std::trunc(k.visibleHeight);
    if (d > 0 && offset + d >= 1) return offset + d;
    return std::nullopt;
}
