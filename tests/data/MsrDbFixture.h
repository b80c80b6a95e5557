/*
 * Gives each data test its own KVModel over a fresh copy of the template database, with time and
 * zone held still. SetUp installs the zone and clock before the model exists; the model then names
 * the path the template is copied to, and switchToDb opens that copy.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/support/TempDir.h"

namespace kvtest {

// A user database made from the bundle's template, a manual clock and a zone with daylight
// saving, so that stored times differ from absolute ones.
class MsrDbFixture : public ::testing::Test {
  protected:
    // 2026-06-15 12:00 UTC, 14:00 in Berlin.
    static constexpr fnd::AbsTime kNow = 803217600;
    static constexpr double kDay = 86400;

    void SetUp() override {
        ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin"));
        fnd::setClock(&clock);
        kv = std::make_unique<KVModel>(1, std::make_shared<KVFileInfo>(0, (dir / "docs").string()),
                                       "", KV_BUNDLE_DIR);
        std::filesystem::copy_file(std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3",
                                   kv->fileInfo()->pathDb());
        ASSERT_TRUE(kv->switchToDb(kv->fileInfo()->pathDb()));
    }

    // Undoes SetUp in reverse, so the model is gone before the clock is taken away. setClock was
    // given a pointer to a member of this fixture, which must not stay installed.
    void TearDown() override {
        kv.reset();
        fnd::setClock(nullptr);
        fnd::TimeZone::setCurrent(savedZone);
    }

    static std::string stored(fnd::AbsTime t) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", toDbTime(t));
        return text;
    }

    int count(const std::string& sql) { return kv->sqlInt(sql, -1); }

    // Read during construction, before SetUp changes the zone.
    std::string savedZone = fnd::TimeZone::current().id();
    fnd::ManualClock clock{kNow};
    TempDir dir;
    std::unique_ptr<KVModel> kv;
};

}  // namespace kvtest
