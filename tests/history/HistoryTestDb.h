#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Bundle.h"
#include "tests/data/LogTestDb.h"

namespace kvtest {

// A user file for the history pages and sums, with the bundle's English texts.
class HistoryTestDb : public LogTestDb {
  protected:
    void SetUp() override {
        LogTestDb::SetUp();
        auto& b = fnd::Bundle::main();
        savedPath_ = b.resourcePath();
        savedLang_ = b.language();
        b.setResourcePath(KV_BUNDLE_DIR);
        b.setLanguage("en");
    }
    void TearDown() override {
        fnd::Bundle::main().setResourcePath(savedPath_);
        fnd::Bundle::main().setLanguage(savedLang_);
    }

    // A cardio move with its totals: seconds, kilocalories and a distance in a distance unit.
    static std::shared_ptr<WMove> cardioMove(const std::shared_ptr<Exercise>& ex, double seconds,
                                             double kcal, double dst, int unit) {
        auto m = std::make_shared<WMove>(0, 0, ex);
        m->ttltm = seconds;
        m->ttlcal = kcal;
        m->ttldst = dst;
        m->dstunit = unit;
        return m;
    }

    // Stores the session in the user file and reads it back whole, as the reports do.
    std::shared_ptr<ELDay> storedSession(double date, std::vector<std::shared_ptr<WMove>> moves) {
        ELDay day;
        day.date = date;
        for (auto& m : moves) m->date = date;
        day.moves = std::move(moves);
        EXPECT_TRUE(kv->log().exlogELDayReplace(day));
        return kv->log().exlogELDay(date, nullptr);
    }

  private:
    std::filesystem::path savedPath_;
    std::string savedLang_;
};

}  // namespace kvtest
