#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Classes/services/KVImportPreviewController.h"

// The preview of a RunKeeper import, opened when an imported move wants an exercise.
class RKExImportController : public KVImportPreviewController {
  public:
    RKExImportController(const KVScreenContext& context, std::vector<std::shared_ptr<ELDay>> days,
                         KVTimeBounds period)
        : KVImportPreviewController(context, KVImportPreview::kRunKeeper, std::move(days), period) {
    }
};
