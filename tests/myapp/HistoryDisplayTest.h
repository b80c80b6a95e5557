#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppDisplayTest.h"

// A history screen of the launched program on the phone of 375 points or the tablet, with texts
// measured as the program measures them, so that the pictures show what a person sees.
class HistoryDisplayTest : public MyAppDisplayTest,
                           public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        const bool tablet = std::string(GetParam()) == "tablet";
        ui::Device::setProfile(tablet ? ui::DeviceProfile::tablet768x1024()
                                      : ui::DeviceProfile::phone375x667());
        gfx::setTextMeasurer(&textMeasurer);
        // As the program does: the display serves the documents folder's pictures.
        fnd::DocumentsFolder::set(docs.path());
        MyAppDisplayTest::SetUp();
        // The home screen shows the bar before it opens a screen.
        app->navController()->setNavigationBarHidden(false);
    }
    // The application outlives this fixture's measurer.
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        fnd::DocumentsFolder::set({});
        gfx::setTextMeasurer(&measurer);
    }

    template <class T>
    T* top() {
        return dynamic_cast<T*>(app->navController()->topViewController());
    }
    // What the display shows where the chart is (PNG bytes); empty when no chart is shown.
    std::string chartDrawing() {
        const json tree = client->tree();
        const auto graph = shown(tree, "graph");
        if (graph.size() != 1) return {};
        auto picture = client->pictureOf(tree, *graph[0].node);
        return picture ? picture->pngData().value_or(std::string()) : std::string();
    }
    // Taps a segment of a shown segmented control where it is drawn.
    void tapSegment(const std::string& name, int index, int count) {
        const json tree = client->tree();
        const auto nodes = shown(tree, name);
        ASSERT_EQ(nodes.size(), 1u) << name;
        const auto& s = nodes[0];
        post({{"type", "tap"},
              {"x", s.x + s.width * (index + 0.5) / count},
              {"y", s.y + s.height / 2}});
    }
    void snapshot(const std::string& screen, const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            *app->window(),
            (out / (screen + "-" + std::string(GetParam()) + "-" + state + ".png")).string()));
    }

    gfx::CairoTextMeasurer textMeasurer;
};
