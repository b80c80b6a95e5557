#pragma once

#include "Classes/exlib/ExFilterPickerDialog.h"

// The highest difficulty the exercise list shows (layout "ExFilterDif"), one picker row each.
class ExFilterDifController : public ExFilterPickerDialog {
  public:
    ExFilterDifController(const KVExFilter& filter, const KVScreenContext& context);

    // The row shown for a filter, and what OK writes for a row.
    static int rowForFilter(const KVExFilter& filter);
    static void writeRow(int row, KVExFilter& filter);
};
