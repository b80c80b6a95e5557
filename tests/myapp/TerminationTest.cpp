#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "tests/myapp/MyAppTest.h"

namespace {

TEST_F(MyAppTest, WritesQueuedWhenTheApplicationEndsReachTheUserFile) {
    ASSERT_TRUE(launch());
    ASSERT_NE(app->kv(), nullptr);
    const std::string path = app->kv()->fileInfo()->pathDb();
    app->kv()->queuePendingSql(
        KVPendingSql("INSERT INTO dbprops (name, value) VALUES ('queued', '1')"));
    quit();
    KVModel reader(1, nullptr, "", "");
    ASSERT_TRUE(reader.switchToDb(path));
    EXPECT_EQ(reader.sqlInt("SELECT COUNT(*) FROM dbprops WHERE name = 'queued'", -1), 1);
}

}  // namespace
