#pragma once

#include <filesystem>
#include <optional>

class KVModel;

// The database a backup uploads: a consistent copy of the open user file, taken after its
// deferred statements ran, so that neither a half-written page nor a queued change is missed.
class BackupSnapshot {
  public:
    // "kv.db3.gz" in the user file's scratch folder: the copy, gzipped; the copy itself
    // ("kv.db3") when it cannot be compressed. Nullopt when no copy could be made.
    static std::optional<std::filesystem::path> make(KVModel& kv);
};
