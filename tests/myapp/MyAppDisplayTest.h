#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/ui/DisplayClient.h"

// The launched application with its display running, driven over HTTP as the browser page
// drives it.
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
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }

    // Posts the event, lets the program and the display catch up and answers the tree after
    // `before`.
    json act(const json& event, const json& before) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        return client->tree(before["version"].get<std::uint64_t>());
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

    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};
