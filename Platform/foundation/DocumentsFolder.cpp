#include "Platform/foundation/DocumentsFolder.h"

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

}  // namespace fnd
