#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class WkDayEditing;
class WkDetailsLogic;

// The routine's names and properties edited in place: the routine and day names (trimmed; a
// blank name is not stored) and the split, equipment and difficulty chosen on the shared picker,
// each written at once to the edit copy. A split choice removes trailing empty days or adds days.
class WkHdrFields {
  public:
    enum class Field { Split, Equip, Dif };

    WkHdrFields(const KVScreenContext& context, const WkDetailsLogic& logic, WkDayEditing& days)
        : ctx_(context), logic_(logic), days_(days) {}

    // The picker's rows for a field and the row of the routine's value.
    static std::vector<std::string> pickerTitles(Field field);
    int pickerRow(Field field) const;
    // Takes the row's value; true when days were added or removed.
    bool choose(Field field, int row);

    // Each answers the trimmed text the field shows afterwards.
    std::string endRoutineName(const std::string& text);
    std::string endDayName(int dayInd, const std::string& text);
    static std::string trimmed(const std::string& text);

    // How far the table scrolls so that an edited day name's header ends just above the
    // keyboard: `rowHeights` holds the heights of the rows of every section before the edited
    // one, `headerHeight` that section's header height. Nullopt: no scrolling.
    struct KeyboardScroll {
        double tableHeaderHeight = 0, headerHeight = 0, contentOffsetY = 0, keyboardHeight = 0,
               visibleHeight = 0;
        std::vector<std::vector<double>> rowHeights;
    };
    static std::optional<double> offsetAboveKeyboard(const KeyboardScroll& k);

  private:
    bool chooseSplit(int row);

    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
    WkDayEditing& days_;
};
