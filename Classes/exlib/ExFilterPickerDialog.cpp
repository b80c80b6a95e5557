/*
 * Runs a one-column picker from the titles and functions in picker_. showFilter turns the filter
 * into a selected row, the picker view asks this object for its rows and titles, and writeFilter
 * turns the selected row back into filter fields.
 */
#include "Classes/exlib/ExFilterPickerDialog.h"

#include "Platform/ui/PickerView.h"

ExFilterPickerDialog::ExFilterPickerDialog(std::string layoutName, std::string titleKey,
                                           std::string helpPage, Picker picker,
                                           const KVExFilter& filter,
                                           const KVScreenContext& context)
    : ExFilterDialog(std::move(layoutName), std::move(titleKey), std::move(helpPage), filter,
                     context),
      picker_(std::move(picker)) {}

std::vector<ui::Outlet> ExFilterPickerDialog::controlOutlets() {
    return {ui::outlet(picker_.outlet, pickerView_)};
}

void ExFilterPickerDialog::showFilter() {
    pickerView_->setBackgroundColor(gfx::Color::grey(1, 0.9));
    // The rows come from this object, so it is connected before the reload, and the row is
    // selected once the rows are loaded.
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    pickerView_->reloadAllComponents();
    pickerView_->selectRow(picker_.rowForFilter(filter_), 0);
}

void ExFilterPickerDialog::writeFilter(KVExFilter& filter) {
    // Without a picker view there is no row to read, and the filter stays unchanged.
    if (pickerView_) picker_.writeRow(pickerView_->selectedRow(0), filter);
}

int ExFilterPickerDialog::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(picker_.titles.size());
}

std::optional<std::string> ExFilterPickerDialog::titleForRow(ui::PickerView& /*picker*/, int row,
                                                             int /*component*/) {
    if (row < 0 || row >= static_cast<int>(picker_.titles.size())) return std::nullopt;
    return picker_.titles[static_cast<size_t>(row)];
}
