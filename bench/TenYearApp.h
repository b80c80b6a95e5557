#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/MemorySecretStore.h"
#include "Platform/ui/DeviceProfile.h"

class MyApp;

// The application launched on a copy of the ten-year file in a documents folder of its own, on
// the 375-point phone (or another device), its manual clock after the file's last session.
class TenYearApp {
  public:
    // A day in 2036, after the ten years of the file.
    static constexpr double kNow = 1100000000;

    // `name` names the documents folder under the temporary folder.
    explicit TenYearApp(const std::string& name,
                        const ui::DeviceProfile& device = ui::DeviceProfile::phone375x667());
    ~TenYearApp();
    TenYearApp(const TenYearApp&) = delete;
    TenYearApp& operator=(const TenYearApp&) = delete;

    MyApp& app() { return *app_; }
    fnd::ManualRunLoop& loop() { return loop_; }
    const std::string& pathDb() const { return pathDb_; }

  private:
    fnd::ManualClock clock_;
    fnd::ManualRunLoop loop_;
    fnd::MemorySecretStore secrets_;
    std::filesystem::path docs_;
    std::string pathDb_;
    std::unique_ptr<MyApp> app_;
};
