#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/TempDir.h"

namespace kvtest {

// A fresh user database from the bundle's template in a fixed zone and locale, with helpers
// to make exercises and moves.
class LogTestDb : public ::testing::Test {
  protected:
    explicit LogTestDb(const std::string& locale = "en_US",
                       const std::string& zone = "Europe/Berlin")
        : calendar_(locale, zone) {
        calendar_.setNow(CalendarScope::local(2024, 6, 15, 12));
        kv = std::make_unique<KVModel>(77, nullptr, "", "");
    }

    void SetUp() override {
        std::filesystem::copy_file(std::string(KV_BUNDLE_DIR) + "/kv.db3", dir / "kv.db3");
        ASSERT_TRUE(kv->switchToDb((dir / "kv.db3").string()));
        // The tests make the exercises and muscles they log.
        for (const char* table : {"exercise", "exms", "muscle"}) {
            ASSERT_TRUE(kv->sqlExecStatement(std::string("DELETE FROM ") + table));
        }
    }

    static fnd::AbsTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return CalendarScope::local(y, mo, d, h, mi, s);
    }

    // A time as the log stores it, printed as in statements.
    static std::string stored(fnd::AbsTime t) {
        return std::to_string(static_cast<long long>(toDbTime(t)));
    }
    int count(const std::string& sql) { return kv->sqlInt(sql, -1); }
    // The first column of the first row as text; "<none>" without a row.
    std::string text(const std::string& sql) {
        SqlStatement statement(kv->db(), sql);
        return statement.step() ? statement.columnText(0) : "<none>";
    }

    // An exercise row and its record.
    std::shared_ptr<Exercise> addExercise(int id, int type, const std::string& name) {
        kv->sqlExecStatement("INSERT INTO exercise (id,uid,name,type) VALUES (" +
                             std::to_string(id) + "," + std::to_string(id * 10 + 1) + ",'" + name +
                             "'," + std::to_string(type) + ")");
        auto ex = std::make_shared<Exercise>();
        ex->idn = id;
        ex->uid = id * 10 + 1;
        ex->name = name;
        ex->exType = type;
        return ex;
    }

    // A move with `sets` sets of 10 reps at 50 + set index.
    static std::shared_ptr<WMove> makeMove(fnd::AbsTime date, int num,
                                           const std::shared_ptr<Exercise>& ex, int sets) {
        auto move = std::make_shared<WMove>(date, num, ex);
        move->wgtunit = 1;
        move->sets.emplace();
        for (int i = 0; i < sets; ++i) {
            auto set = std::make_shared<WSet>();
            set->reps = 10;
            set->weight = 50 + i;
            move->sets->push_back(set);
        }
        return move;
    }

    kvtest::TempDir dir;
    CalendarScope calendar_;
    std::unique_ptr<KVModel> kv;
};

}  // namespace kvtest
