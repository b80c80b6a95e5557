#include "Classes/services/KVServiceError.h"

#include "Platform/foundation/Bundle.h"

std::string KVServiceError::localizedDescription() const {
    return descriptionKey.empty() ? std::string() : fnd::localized(descriptionKey);
}

std::string KVServiceError::localizedFailureReason() const {
    return reasonKey.empty() ? reasonText : fnd::localized(reasonKey);
}
