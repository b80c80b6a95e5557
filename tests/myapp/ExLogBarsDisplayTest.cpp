#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/MessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/ui/DisplayClient.h"

using nlohmann::json;

namespace {

// A shown node of the display's tree with its frame in window points.
struct BarsDisplayPlaced {
    const json* node = nullptr;
    double x = 0, y = 0, width = 0, height = 0;
};

void barsDisplayCollect(const json& node, double ox, double oy, const std::string& name,
                        std::vector<BarsDisplayPlaced>& out) {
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
        for (const auto& child : node["children"]) barsDisplayCollect(child, cx, cy, name, out);
}

class ExLogBarsDisplayTest : public MyAppTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    void TearDown() override {
        client.reset();
        display.stop();
    }

    std::vector<BarsDisplayPlaced> shown(const std::string& name) {
        tree = client->tree();
        std::vector<BarsDisplayPlaced> out;
        if (tree.is_object() && tree.contains("root"))
            barsDisplayCollect(tree["root"], 0, 0, name, out);
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a.y < b.y; });
        return out;
    }
    void post(const json& event) {
        ASSERT_EQ(client->post(event), 204) << event.dump();
        loop.advance(0.5);
        loop.advance(0.5);
    }
    void tapNamed(const std::string& name, size_t row = 0) {
        const auto nodes = shown(name);
        ASSERT_GT(nodes.size(), row) << name << "\n" << tree.dump(1);
        post({{"type", "tap"}, {"view", (*nodes[row].node)["id"]}});
    }
    void typeInto(const std::string& name, size_t row, const std::string& text) {
        const auto nodes = shown(name);
        ASSERT_GT(nodes.size(), row) << name << "\n" << tree.dump(1);
        const json& field = *nodes[row].node;
        post({{"type", "tap"}, {"view", field["id"]}});
        post({{"type", "text"},
              {"view", field["id"]},
              {"start", 0},
              {"length", field.value("text", std::string()).size()},
              {"text", text}});
    }
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3* db = nullptr;
        std::vector<std::vector<std::string>> out;
        EXPECT_EQ(sqlite3_open_v2(app->kv()->fileInfo()->pathDb().c_str(), &db,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = sqlite3_column_text(st, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    ui::Display display;
    std::unique_ptr<DisplayClient> client;
    json tree;
};

// The move settings, opened by the name bar's gear, lead to the actual maximum of the day: typed
// there, it is stored with the logged move.
TEST_F(ExLogBarsDisplayTest, AnActualMaximumIsEnteredFromTheMoveSettings) {
    std::shared_ptr<Exercise> ex;
    for (int idn = 1; idn < 400 && !ex; ++idn)
        if (auto e = app->kv()->exByIdn(idn, true); e && e->getExType() == 2 && !e->getWgtx2())
            ex = e;
    ASSERT_TRUE(ex);
    // An earlier log of the exercise, so that the settings offer the actual maximum.
    const double today = fnd::Calendar::current().startOfDay(loop.now());
    ELDay earlier;
    earlier.setDateTimeForDate(today - 86400 * 4, 1);
    earlier.moves.emplace();
    auto old = std::make_shared<WMove>(earlier.date, 1, ex);
    old->sets = WMove::SetList{std::make_shared<WSet>()};
    old->sets->front()->weight = 80;
    old->sets->front()->reps = 3;
    earlier.moves->push_back(old);
    earlier.setDate(earlier.date);
    ASSERT_TRUE(app->kv()->exlogELDayReplace(earlier));

    app->state().exercise = ex;
    app->showExLogOptionsForSchDay(nullptr, 0, 0);
    loop.advance(1);
    tapNamed("btnTbLog");
    auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    const std::string key = std::to_string(log->session().dtPerformed());
    typeInto("edtWeight", 0, "100");
    typeInto("edtReps", 0, "1");
    post({{"type", "endEditing"}});

    tapNamed("btnSettings");
    tree = client->tree();
    const std::string actual = fnd::localized("ex1RMActual");
    const json* row = DisplayClient::find(tree["root"], [&](const json& n) {
        return n.value("type", "") == "TableViewCell" &&
               DisplayClient::find(n, [&](const json& c) { return c.value("text", "") == actual; });
    });
    ASSERT_TRUE(row) << tree.dump(1);
    post({{"type", "tap"}, {"view", (*row)["id"]}});
    ASSERT_TRUE(dynamic_cast<ORMActController*>(app->navController()->presentedViewController()));
    typeInto("edtValue", 0, "110");
    post({{"type", "endEditing"}});
    tapNamed("btnSave");
    EXPECT_FALSE(app->navController()->presentedViewController());

    const auto stored = rows("SELECT ormact FROM exlog WHERE dt = " + key + " AND movenum = 1");
    ASSERT_EQ(stored.size(), 1u);
    const double kg = log->session().wmove()->wgtunit == 0 ? 110 * 0.45359237 : 110;
    EXPECT_NEAR(std::atof(stored[0][0].c_str()), kg, 1e-5);
}

// In a workout the information button shows the exercise's details over the log, and the
// workout's time its day page.
TEST_F(ExLogBarsDisplayTest, TheNavigationButtonsOpenTheDetailsAndTheDaysPage) {
    std::shared_ptr<Exercise> ex;
    for (int idn = 1; idn < 400 && !ex; ++idn)
        if (auto e = app->kv()->exByIdn(idn, true); e && e->getExType() == 2) ex = e;
    ASSERT_TRUE(ex);
    app->state().exercise = ex;
    app->showExLogOptionsForSchDay(nullptr, 0, 0);
    loop.advance(1);
    tapNamed("btnTbLog");
    ASSERT_TRUE(dynamic_cast<ExLogMoveController*>(app->navController()->topViewController()));

    tapNamed("btnInfo");
    auto* details =
        dynamic_cast<ExDetailsController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->logic().exercise()->idn, ex->idn);
    app->dismissPresentedViewController(*details, false, nullptr);
    loop.advance(0.5);

    tapNamed("btnWkTtl");
    EXPECT_TRUE(dynamic_cast<MessageController*>(app->navController()->presentedViewController()));
}

}  // namespace
