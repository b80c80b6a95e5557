/*
 * Maps the two isolation flags of a filter to three picker rows and back, handing the titles and
 * both mapping functions to the base dialog, which calls them.
 */
#include "Classes/exlib/ExFilterIsoController.h"

#include "Platform/foundation/Bundle.h"

namespace {

std::vector<std::string> exFilterIsoTitles() {
    std::vector<std::string> titles;
    // The key order is the row order that rowForFilter and writeRow count on.
    for (const char* key : {"ExIso0And1", "ExIso1Only", "ExIso0Only"})
        titles.push_back(fnd::Bundle::main().localizedString(key));
    return titles;
}

}  // namespace

ExFilterIsoController::ExFilterIsoController(const KVExFilter& filter,
                                             const KVScreenContext& context)
    : ExFilterPickerDialog("ExFilterIso", "exIsoType", "wkHlpIso",
                           {"picIso", exFilterIsoTitles(), &rowForFilter, &writeRow}, filter,
                           context) {}

int ExFilterIsoController::rowForFilter(const KVExFilter& filter) {
    if (filter.isoIso && !filter.isoCmp) return 2;
    if (filter.isoCmp && !filter.isoIso) return 1;
    return 0;
}

void ExFilterIsoController::writeRow(int row, KVExFilter& filter) {
    // Row 0 turns both flags on, so a filter that had neither comes back with both.
    filter.isoIso = row != 1;
    filter.isoCmp = row != 2;
}
