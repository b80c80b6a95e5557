/*
 * Makes a uniquely named folder with mkdtemp, which fills in the X's of the pattern in place, and
 * removes it on destruction.
 */
#include "tests/support/TempDir.h"

#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace kvtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace kvtest
