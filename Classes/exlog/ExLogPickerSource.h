#pragma once

#include <functional>

#include "Classes/exlog/ExLogPickerData.h"
#include "Classes/ui/KVPickerSession.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"

// Serves the rows of one of the log's pickers to the shared picker view and reports each row
// the person turns to.
class ExLogPickerSource : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
  public:
    ExLogPickerData data;
    std::function<void(int row, int component)> selected;

    // The shared picker view served by this source, on the rows the data selects.
    KVPickerSession::PickerSetup pickerSetup();

    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
};
