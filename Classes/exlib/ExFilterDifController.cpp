#include "Classes/exlib/ExFilterDifController.h"

#include "Classes/entities/WsTexts.h"
#include "Platform/ui/PickerView.h"

ExFilterDifController::ExFilterDifController(const KVExFilter& filter,
                                             const KVScreenContext& context)
    : ExFilterDialog("ExFilterDif", "Dif", "wkHlpDif", filter, context) {
    for (int d = 0; d < 4; ++d) pickerViewArray_.push_back(WsTexts::getKVExDifTypeName(d, true));
}

ExFilterDifController::~ExFilterDifController() {
    if (picDif) {
        picDif->setDataSource(nullptr);
        picDif->setDelegate(nullptr);
    }
}

int ExFilterDifController::rowForFilter(const KVExFilter& filter) {
    return filter.maxDif >= 0 && filter.maxDif <= 3 ? filter.maxDif : 0;
}

void ExFilterDifController::writeRow(int row, KVExFilter& filter) {
    filter.maxDif = row;
}

std::vector<ui::Outlet> ExFilterDifController::controlOutlets() {
    return {ui::outlet("picDif", picDif)};
}

void ExFilterDifController::showFilter() {
    picDif->setBackgroundColor(gfx::Color::grey(1, 0.9));
    picDif->setDataSource(this);
    picDif->setDelegate(this);
    picDif->reloadAllComponents();
    picDif->selectRow(rowForFilter(filter_), 0);
}

void ExFilterDifController::writeFilter(KVExFilter& filter) {
    if (picDif) writeRow(picDif->selectedRow(0), filter);
}

int ExFilterDifController::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(pickerViewArray_.size());
}

std::optional<std::string> ExFilterDifController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                              int /*component*/) {
    if (row < 0 || row >= static_cast<int>(pickerViewArray_.size())) return std::nullopt;
    return pickerViewArray_[static_cast<size_t>(row)];
}
