#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/LayoutCheck.h"

// A shown timer screen as a person sees it: nothing overlapping, cut or unreadable, and its
// picture as "<picture>.png" in the build's snapshots folder.
inline void expectTimerScreenLooksRight(ui::Window& window, const std::string& picture) {
    EXPECT_EQ(ui::testing::describe(ui::testing::LayoutCheck().run(window)), "");
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ui::writeSnapshotPng(window, (out / (picture + ".png")).string()));
}
