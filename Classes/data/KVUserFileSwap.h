#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Puts a prepared user-file folder (received data, a restored backup) in the place of another
// without ever losing the old one: the old folder is moved aside, the new one moved in and
// checked, and the old one removed only then. Any failure puts everything back as it was.
class KVUserFileSwap {
  public:
    using Path = std::filesystem::path;
    // A move of a whole folder; tests make one step fail.
    using Move = std::function<bool(const Path& from, const Path& to)>;
    // Whether the folder now standing at the target is usable (its database opens).
    using Check = std::function<bool(const Path& folder)>;

    KVUserFileSwap();
    KVUserFileSwap(Move move, Check check);

    // `source` takes the path of `target`. False when it could not: the target is then as it
    // was, and the source folder is still where it was (unless it is moved in and fails the
    // check, in which case it is back in its own place too).
    bool replace(const Path& source, const Path& target) const;

    // Whether a folder's name is that of a user file's folder moved aside ("U0.old").
    static bool isAside(const std::string& name);
    // Settles a replace of `target` that a stopped run left half done, losing no data: with the
    // target missing, the folder aside goes back; with both there, the target stays when it is
    // usable and the folder aside goes, else the folder aside goes back in its place. False when
    // a move failed (both are then left as they are).
    bool recover(const Path& target) const;

  private:
    Move move_;
    Check check_;
};
