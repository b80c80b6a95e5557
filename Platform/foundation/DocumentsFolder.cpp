/*
 * Holds one process-wide folder path, without a lock, and can prepare a folder that only its owner
 * may enter.
 */
#include "Platform/foundation/DocumentsFolder.h"

#include <sys/stat.h>

#include <system_error>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace fnd {
namespace {
std::filesystem::path& folder() {
    static std::filesystem::path documents;
    return documents;
}
}  // namespace

const std::filesystem::path& DocumentsFolder::path() {
    return folder();
}

void DocumentsFolder::set(std::filesystem::path documents) {
    folder() = std::move(documents);
}

// The umask comes first, so folders created here start out private; the permissions call then
// narrows one that already existed. The umask stays changed even when this returns false.
bool DocumentsFolder::makePrivate(const std::filesystem::path& documents) {
    ::umask(077);
    if (!FileSystem::createFolders(documents)) return false;
    std::error_code ec;
    std::filesystem::permissions(documents, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    if (ec) logMessage("Cannot restrict '" + documents.string() + "': " + ec.message());
    return !ec;
}

}  // namespace fnd
