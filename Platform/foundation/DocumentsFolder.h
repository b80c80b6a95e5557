#pragma once

#include <filesystem>

namespace fnd {

// The application's documents folder, where the platform's stand-ins keep what the phone
// would keep for the person (the mail outbox, the picture library). Empty until the program
// or a test names it. Main thread only.
class DocumentsFolder {
  public:
    DocumentsFolder() = delete;

    static const std::filesystem::path& path();
    static void set(std::filesystem::path folder);
    // Makes the folder when missing and keeps it its owner's alone (0700), and has every file
    // and folder the process makes from now on made for its owner alone (umask 077): the
    // person's training log is no other local user's to read. False when the folder cannot be
    // made or restricted.
    static bool makePrivate(const std::filesystem::path& folder);
};

}  // namespace fnd
