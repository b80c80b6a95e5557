#pragma once

#include <functional>

#include "Classes/sensors/KVHRZonePicker.h"
#include "Classes/ui/KVPickerSession.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"

// Serves a zone picker's rows to the shared picker view: one column of the zones the width of
// the window, or the range's three columns of 0.45, 0.1 and 0.45 of it; each row turned to is
// reported.
class KVHRZonePickerSource : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
  public:
    KVHRZonePicker::Rows rows;
    double windowWidth = 320;
    std::function<void(int row, int component)> selected;

    KVPickerSession::PickerSetup pickerSetup();
    // Shows `newRows` in the picker, the chosen rows selected.
    void reload(ui::PickerView& picker, KVHRZonePicker::Rows newRows);
    // The rows the picker shows as chosen: column 0 and, for a range, column 2.
    static std::pair<int32_t, int32_t> chosenRows(const ui::PickerView& picker);

    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
};
