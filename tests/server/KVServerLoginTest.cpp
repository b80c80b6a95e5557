/*
 * Checks where the server password is kept: in a secret store, under a name that belongs to the
 * user file, and not in the database table. A password found in the old table row is moved over
 * and the row removed. The tests look at the result through the model, through a direct query of
 * the database and in the raw bytes of its file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Platform/foundation/MemorySecretStore.h"
#include "tests/server/ServerFrameTest.h"
#include "tests/support/StoredRows.h"

namespace kvtest {
namespace {

class KVServerLoginTest : public ServerFrameTest {
  protected:
    // Queries the database file past the model, so a row that the model merely hides would still
    // show. The name is pasted into the SQL and must hold no quote.
    std::vector<std::vector<std::string>> propRows(const std::string& name) {
        return storedRows(ctx->model().fileInfo()->pathDb(),
                          "SELECT value FROM dbprops WHERE name='" + name + "'");
    }
    // A deleted row can leave its text in unused parts of a database file, so the tests search the
    // bytes as well as the table.
    std::string fileBytes() {
        std::ifstream in(ctx->model().fileInfo()->pathDb(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    fnd::MemorySecretStore secrets;
};

TEST_F(KVServerLoginTest, AnOldPasswordInTheTableMovesIntoTheSecretStoreOnce) {
    KVModel& kv = ctx->model();
    ASSERT_TRUE(kv.dbProp("srvlogin", "anna"));
    ASSERT_TRUE(kv.dbProp("srvpsw", "old-Secret-4711"));
    const KVServerLogin login(kv, secrets);
    EXPECT_EQ(login.login(), "anna");
    EXPECT_EQ(login.password(), "old-Secret-4711");
    EXPECT_EQ(secrets.get(KVServerLogin::secretName(0)), "old-Secret-4711");
    EXPECT_TRUE(propRows("srvpsw").empty());
    EXPECT_EQ(kv.dbPropRead("srvpsw"), std::nullopt);
    EXPECT_EQ(fileBytes().find("old-Secret-4711"), std::string::npos);
    // Read again: the store answers; nothing comes back into the table.
    EXPECT_EQ(KVServerLogin(kv, secrets).password(), "old-Secret-4711");
    EXPECT_TRUE(propRows("srvpsw").empty());
}

// Nothing is stored for an empty row: the secret store answers nullopt, not an empty password.
TEST_F(KVServerLoginTest, AnEmptyOldRowIsOnlyRemoved) {
    KVModel& kv = ctx->model();
    ASSERT_TRUE(kv.dbProp("srvpsw", ""));
    EXPECT_EQ(KVServerLogin(kv, secrets).password(), "");
    EXPECT_TRUE(propRows("srvpsw").empty());
    EXPECT_EQ(secrets.get(KVServerLogin::secretName(0)), std::nullopt);
}

// The secret's name ends in the folder name of the user file, so a password set for file 1 leaves
// the one of file 0 alone.
TEST_F(KVServerLoginTest, EachUserFileKeepsItsOwnPassword) {
    EXPECT_EQ(KVServerLogin::secretName(0), "srvpsw:" + KVFileInfo::folderName(0));
    EXPECT_NE(KVServerLogin::secretName(1), KVServerLogin::secretName(0));
    EXPECT_NE(KVServerLogin::secretName(200), KVServerLogin::secretName(0));
    KVServerLogin(ctx->model(), secrets).store("anna", "pw-0", "anna@mail.example");
    secrets.set(KVServerLogin::secretName(1), "pw-1");
    EXPECT_EQ(KVServerLogin(ctx->model(), secrets).password(), "pw-0");
    EXPECT_EQ(KVServerLogin(ctx->model(), secrets).email(), "anna@mail.example");
    EXPECT_TRUE(propRows("srvpsw").empty());
    EXPECT_EQ(fileBytes().find("pw-0"), std::string::npos);
}

}  // namespace
}  // namespace kvtest
