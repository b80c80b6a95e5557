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
};

}  // namespace fnd
