#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/KVFileInfo.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/StoredRows.h"
#include "tests/support/display/DisplayClient.h"

class Exercise;
class ExLogMoveController;

// The launched application with its display running, driven over HTTP as the browser page
// drives it. Whenever the program has done something, the layout check looks at the window as
// the display shows it, and each fault it finds (not on the allow-list) fails the test once.
class MyAppDisplayTest : public MyAppTest {
  protected:
    using json = nlohmann::json;

    void SetUp() override {
        ASSERT_TRUE(launch());
        startDisplay();
    }
    void TearDown() override {
        client.reset();
        display.stop();
    }
    void startDisplay() {
        // The tests read the tree; a picture of one pixel a point is all they look at.
        display.setPictureScale(1);
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
        loop.observeIdle([this] { checkLayout(); }, layoutWatch_);
    }
    void checkLayout() {
        ui::Window* window = ui::Application::shared().keyWindow();
        if (!window) return;
        const std::string language = fnd::Bundle::main().language();
        if (language != layoutLanguage_) {
            layoutCheck_.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", language);
            layoutLanguage_ = language;
        }
        for (const auto& f : unallowed(layoutCheck_.run(*window))) {
            const std::string text = ui::testing::describe(f);
            if (layoutTold_.insert(text).second) ADD_FAILURE() << "layout: " << text;
        }
    }

    // Posts the event, lets the program and the display catch up and answers the tree after
    // `before`.
    json act(const json& event, const json& before) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        return client->tree(before["version"].get<std::uint64_t>());
    }

    // Posts the event and lets the screens finish what it started: the event lands during the
    // first turn, what it starts runs on the later ones.
    void post(const json& event) {
        ASSERT_EQ(client->post(event), 204) << event.dump();
        loop.advance(0.5);
        loop.advance(0.5);
    }

    // A shown node of the tree with its frame in window points.
    struct Placed {
        const json* node = nullptr;
        double x = 0, y = 0, width = 0, height = 0;
    };
    // The shown nodes of that name from the top of the window down.
    static std::vector<Placed> shown(const json& tree, const std::string& name) {
        std::vector<Placed> out;
        if (tree.is_object() && tree.contains("root")) collect(tree["root"], 0, 0, name, out);
        std::stable_sort(out.begin(), out.end(),
                         [](const Placed& a, const Placed& b) { return a.y < b.y; });
        return out;
    }
    // Taps the shown view of that name (the row-th from the top).
    void tapNamed(const std::string& name, std::size_t row = 0) {
        const json tree = client->tree();
        const auto nodes = shown(tree, name);
        ASSERT_GT(nodes.size(), row) << name << "\n" << tree.dump(1);
        post({{"type", "tap"}, {"view", (*nodes[row].node)["id"]}});
    }
    // Taps the middle of a segment of the one shown segmented control of that name.
    void tapSegment(const std::string& name, int segment, int segments) {
        const auto found = shown(client->tree(), name);
        ASSERT_EQ(found.size(), 1u) << name;
        const auto& s = found[0];
        post({{"type", "tap"},
              {"x", s.x + s.width * (segment + 0.5) / segments},
              {"y", s.y + s.height / 2}});
    }
    // Taps the row-th shown field of that name and types the text over what it holds.
    void typeInto(const std::string& name, std::size_t row, const std::string& text) {
        const json tree = client->tree();
        const auto nodes = shown(tree, name);
        ASSERT_GT(nodes.size(), row) << name << "\n" << tree.dump(1);
        const json& field = *nodes[row].node;
        post({{"type", "tap"}, {"view", field["id"]}});
        post({{"type", "text"},
              {"view", field["id"]},
              {"start", 0},
              {"length", field.value("text", std::string()).size()},
              {"text", text}});
    }

    // The alert or action sheet the tree shows, or nullptr.
    static const json* shownAlert(const json& tree) {
        if (!tree.is_object() || !tree.contains("root")) return nullptr;
        return DisplayClient::find(tree["root"], [](const json& n) { return n.contains("alert"); });
    }
    // A tap on the centre of an action sheet's button on a phone: the box sits 10 points above
    // the bottom, its rows 44 high under 90 points of title and message.
    static json sheetButton(const json& sheet, std::size_t index) {
        const auto& frame = sheet["frame"];
        const double rows = static_cast<double>(sheet["alert"]["actions"].size());
        const double top = frame[3].get<double>() - (90 + rows * 44) - 10;
        return {{"type", "tap"},
                {"x", frame[2].get<double>() / 2},
                {"y", top + 90 + static_cast<double>(index) * 44 + 22}};
    }

    // The rows the query reads from the current user's stored file, as a browser user's work
    // reaches it; each column as text.
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        return kvtest::storedRows(app->kv()->fileInfo()->pathDb(), sql);
    }

    // The first built-in exercise logged with one weight a set (not per side).
    std::shared_ptr<Exercise> weightsExercise();
    // Today's log of the exercise, opened through its start options' Log button; null when it
    // did not open.
    ExLogMoveController* openTodaysLog(const std::shared_ptr<Exercise>& ex);

    ui::Display display;
    std::unique_ptr<DisplayClient> client;

  private:
    std::shared_ptr<int> layoutWatch_ = std::make_shared<int>();
    ui::testing::LayoutCheck layoutCheck_;
    std::string layoutLanguage_;
    std::set<std::string> layoutTold_;

    static void collect(const json& node, double ox, double oy, const std::string& name,
                        std::vector<Placed>& out) {
        if (node.value("hidden", false)) return;
        const auto& f = node["frame"];
        const double x = ox + f[0].get<double>(), y = oy + f[1].get<double>();
        if (node.value("name", std::string()) == name)
            out.push_back({&node, x, y, f[2].get<double>(), f[3].get<double>()});
        double cx = x, cy = y;
        if (node.contains("origin")) {
            cx -= node["origin"][0].get<double>();
            cy -= node["origin"][1].get<double>();
        }
        if (node.contains("children"))
            for (const auto& child : node["children"]) collect(child, cx, cy, name, out);
    }
};
