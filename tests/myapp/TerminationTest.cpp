/*
 * Saves a measurement through the running application's store, ends the application, and opens the
 * same file with a separate model to see that the row reached it.
 */
#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "tests/myapp/MyAppTest.h"

namespace {

TEST_F(MyAppTest, ValuesSyncedJustBeforeTheApplicationEndsReachTheUserFile) {
    ASSERT_TRUE(launch());
    ASSERT_NE(app->kv(), nullptr);
    // The path is taken while the application still runs; after quit() the test turns only to the
    // file.
    const std::string path = app->kv()->fileInfo()->pathDb();
    app->kv()->measurements().msrLoadCache();
    Msr synced;
    synced.date = app->kv()->tdDate();
    synced.val = 81.5;
    synced.src = 1;
    ASSERT_EQ(app->kv()->measurements().msrSaveInCache(synced), MeasurementStore::kMsrWritten);
    quit();
    KVModel reader(1, nullptr, "", "");
    ASSERT_TRUE(reader.switchToDb(path));
    EXPECT_EQ(reader.sqlInt("SELECT COUNT(*) FROM msr WHERE val = 81.5", -1), 1);
}

}  // namespace
