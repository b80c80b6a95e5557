#pragma once

#include <optional>
#include <string>

#include "Classes/services/KVServiceError.h"

// The alerts that end a fitness service's export or tell of an Under Armour failure: the title
// and the message, translated. An error adds its description on a line, and its code with its
// reason (the code only together with a reason).
class KVServiceAlerts {
  public:
    struct Texts {
        std::string title;
        std::string message;
    };

    // `savedSome`: at least one day reached RunKeeper.
    static Texts rkSaved(bool savedSome, const std::optional<KVServiceError>& error);
    // An error whose "success" is a text saved some of the export.
    static Texts uaSaved(const std::optional<KVServiceError>& error);
    static Texts uaFailed(const KVServiceError& error);
};
