#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Classes/services/KVImportPreviewController.h"

// The preview of an Under Armour import, opened when an imported move wants an exercise.
class UAExImportController : public KVImportPreviewController {
  public:
    UAExImportController(const KVScreenContext& context, std::vector<std::shared_ptr<ELDay>> days,
                         KVTimeBounds period)
        : KVImportPreviewController(context, KVImportPreview::kUnderArmour, std::move(days),
                                    period) {}
};
