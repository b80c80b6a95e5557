/*
 * Feeds rows made by KVHRZonePicker to a picker view, as both its data source and its delegate.
 * The count, title and width methods read the one member rows, so its number of columns decides
 * whether zones or a range are laid out. Turning a row only calls selected; nothing here changes
 * the setting itself.
 */
#include "Classes/sensors/KVHRZonePickerSource.h"

#include <algorithm>

#include "Platform/ui/PickerView.h"

KVPickerSession::PickerSetup KVHRZonePickerSource::pickerSetup() {
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    for (int32_t r : rows.selected) setup.rows.push_back(std::max(r, 0));
    return setup;
}

void KVHRZonePickerSource::reload(ui::PickerView& picker, KVHRZonePicker::Rows newRows) {
    // The new rows go in before the reload, so the counts and titles asked for are already the new
    // ones; selecting comes last, once those rows exist.
    rows = std::move(newRows);
    picker.reloadAllComponents();
    for (size_t c = 0; c < rows.selected.size(); ++c)
        picker.selectRow(std::max(rows.selected[c], 0), static_cast<int>(c));
}

std::pair<int32_t, int32_t> KVHRZonePickerSource::chosenRows(const ui::PickerView& picker) {
    // A zone picker has no column 2, so the second value is 0, which KVHRZonePicker::choose
    // ignores in zone mode.
    return {picker.selectedRow(0), picker.numberOfComponents() > 2 ? picker.selectedRow(2) : 0};
}

int KVHRZonePickerSource::numberOfComponents(ui::PickerView&) {
    return static_cast<int>(rows.titles.size());
}

int KVHRZonePickerSource::numberOfRows(ui::PickerView&, int component) {
    if (component < 0 || component >= static_cast<int>(rows.titles.size())) return 0;
    return static_cast<int>(rows.titles[static_cast<size_t>(component)].size());
}

std::optional<std::string> KVHRZonePickerSource::titleForRow(ui::PickerView&, int row,
                                                             int component) {
    if (component < 0 || component >= static_cast<int>(rows.titles.size())) return std::nullopt;
    const auto& column = rows.titles[static_cast<size_t>(component)];
    if (row < 0 || row >= static_cast<int>(column.size())) return std::nullopt;
    return column[static_cast<size_t>(row)];
}

std::optional<double> KVHRZonePickerSource::widthForComponent(ui::PickerView&, int component) {
    if (rows.titles.size() != 3) return windowWidth;
    // At a width of 320 the columns get 144, 32 and 144.
    return windowWidth * (component == 1 ? 0.1 : 0.45);
}

void KVHRZonePickerSource::didSelectRow(ui::PickerView&, int row, int component) {
    if (selected) selected(row, component);
}
