#include "Classes/exlib/ExFilterIsoController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/PickerView.h"

ExFilterIsoController::ExFilterIsoController(const KVExFilter& filter,
                                             const KVScreenContext& context)
    : ExFilterDialog("ExFilterIso", "exIsoType", "wkHlpIso", filter, context) {
    for (const char* key : {"ExIso0And1", "ExIso1Only", "ExIso0Only"})
        pickerViewArray_.push_back(fnd::Bundle::main().localizedString(key));
}

ExFilterIsoController::~ExFilterIsoController() {
    if (picIso) {
        picIso->setDataSource(nullptr);
        picIso->setDelegate(nullptr);
    }
}

int ExFilterIsoController::rowForFilter(const KVExFilter& filter) {
    if (filter.isoIso && !filter.isoCmp) return 2;
    if (filter.isoCmp && !filter.isoIso) return 1;
    return 0;
}

void ExFilterIsoController::writeRow(int row, KVExFilter& filter) {
    filter.isoIso = row != 1;
    filter.isoCmp = row != 2;
}

std::vector<ui::Outlet> ExFilterIsoController::controlOutlets() {
    return {ui::outlet("picIso", picIso)};
}

void ExFilterIsoController::showFilter() {
    picIso->setBackgroundColor(gfx::Color::grey(1, 0.9));
    picIso->setDataSource(this);
    picIso->setDelegate(this);
    picIso->reloadAllComponents();
    picIso->selectRow(rowForFilter(filter_), 0);
}

void ExFilterIsoController::writeFilter(KVExFilter& filter) {
    if (picIso) writeRow(picIso->selectedRow(0), filter);
}

int ExFilterIsoController::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(pickerViewArray_.size());
}

std::optional<std::string> ExFilterIsoController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                              int /*component*/) {
    if (row < 0 || row >= static_cast<int>(pickerViewArray_.size())) return std::nullopt;
    return pickerViewArray_[static_cast<size_t>(row)];
}
