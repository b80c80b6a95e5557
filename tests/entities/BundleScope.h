#pragma once

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Bundle.h"
#include "tests/support/TempDir.h"

namespace kvtest {

// Points the main bundle at a folder whose English string table holds `strings`, and puts the
// bundle back as it was afterwards.
class BundleScope {
  public:
    explicit BundleScope(const std::map<std::string, std::string>& strings = {})
        : oldPath_(fnd::Bundle::main().resourcePath()),
          oldLanguage_(fnd::Bundle::main().language()) {
        std::filesystem::create_directories(dir_.path() / "strings");
        std::ofstream(dir_.path() / "strings" / "en.json") << nlohmann::json(strings).dump();
        fnd::Bundle::main().setResourcePath(dir_.path());
        fnd::Bundle::main().setLanguage("en");
    }
    ~BundleScope() {
        fnd::Bundle::main().setResourcePath(oldPath_);
        fnd::Bundle::main().setLanguage(oldLanguage_);
    }
    BundleScope(const BundleScope&) = delete;
    BundleScope& operator=(const BundleScope&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    TempDir dir_;
    std::filesystem::path oldPath_;
    std::string oldLanguage_;
};

}  // namespace kvtest
