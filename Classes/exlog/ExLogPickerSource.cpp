/*
 * Answers the picker view's questions from data and passes each turned row to the selected
 * callback. The setup points at this object, so it must outlive the picker's use of it.
 */
#include "Classes/exlog/ExLogPickerSource.h"

#include <algorithm>

int ExLogPickerSource::numberOfComponents(ui::PickerView& /*picker*/) {
    return static_cast<int>(data.titles.size());
}

int ExLogPickerSource::numberOfRows(ui::PickerView& /*picker*/, int component) {
    // Out-of-range columns and rows get an empty answer instead of an index error.
    if (component < 0 || component >= static_cast<int>(data.titles.size())) return 0;
    return static_cast<int>(data.titles[static_cast<size_t>(component)].size());
}

std::optional<std::string> ExLogPickerSource::titleForRow(ui::PickerView& /*picker*/, int row,
                                                          int component) {
    if (component < 0 || component >= static_cast<int>(data.titles.size())) return std::nullopt;
    const auto& rows = data.titles[static_cast<size_t>(component)];
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<size_t>(row)];
}

void ExLogPickerSource::didSelectRow(ui::PickerView& /*picker*/, int row, int component) {
    // The turn is not written back to data.selected; a later pickerSetup starts from the old rows
    // unless data is refilled.
    if (selected) selected(row, component);
}

KVPickerSession::PickerSetup ExLogPickerSource::pickerSetup() {
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    // Negative selections start on the first row.
    for (int32_t r : data.selected) setup.rows.push_back(std::max(r, 0));
    return setup;
}
