#pragma once

#include <optional>
#include <string>

#include "Classes/services/KVServiceError.h"

// The alerts that end a fitness service's transfer or tell of its failure: the title and the
// message, translated. An error adds what failed on a line, and why in words; the raw reply a
// failure brought stays in the log.
class KVServiceAlerts {
  public:
    struct Texts {
        std::string title;
        std::string message;
        // The service no longer accepts the sign-in: the alert offers to connect again.
        bool reconnect = false;
    };

    // `savedSome`: at least one day reached RunKeeper.
    static Texts rkSaved(bool savedSome, const std::optional<KVServiceError>& error);
    // An import that failed: nothing of it reached the log.
    static Texts rkNotImported(const KVServiceError& error);
    // An error whose "success" is a text saved some of the export.
    static Texts uaSaved(const std::optional<KVServiceError>& error);
    static Texts uaFailed(const KVServiceError& error);
};
