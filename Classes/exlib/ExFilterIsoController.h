#pragma once

#include "Classes/exlib/ExFilterPickerDialog.h"

// Isolation, compound or both kinds of exercises in the list (layout "ExFilterIso").
class ExFilterIsoController : public ExFilterPickerDialog {
  public:
    ExFilterIsoController(const KVExFilter& filter, const KVScreenContext& context);

    // Row 0 both kinds (also when neither is on), 1 compound only, 2 isolation only.
    static int rowForFilter(const KVExFilter& filter);
    static void writeRow(int row, KVExFilter& filter);
};
