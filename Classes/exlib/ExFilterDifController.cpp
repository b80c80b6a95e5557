/*
 * Offers the four difficulty levels as picker rows, where the row number is itself the filter's
 * maxDif, so the order of the titles must match those values.
 */
#include "Classes/exlib/ExFilterDifController.h"

#include "Classes/entities/WsTexts.h"

namespace {

std::vector<std::string> exFilterDifTitles() {
    std::vector<std::string> titles;
    for (int d = 0; d < 4; ++d) titles.push_back(WsTexts::getKVExDifTypeName(d, true));
    return titles;
}

}  // namespace

ExFilterDifController::ExFilterDifController(const KVExFilter& filter,
                                             const KVScreenContext& context)
    : ExFilterPickerDialog("ExFilterDif", "Dif", "wkHlpDif",
                           {"picDif", exFilterDifTitles(), &rowForFilter, &writeRow}, filter,
                           context) {}

int ExFilterDifController::rowForFilter(const KVExFilter& filter) {
    // Values outside 0 to 3, such as -1, select the first row; 2 selects the third.
    return filter.maxDif >= 0 && filter.maxDif <= 3 ? filter.maxDif : 0;
}

void ExFilterDifController::writeRow(int row, KVExFilter& filter) {
    filter.maxDif = row;
}
