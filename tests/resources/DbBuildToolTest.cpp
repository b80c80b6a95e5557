// The bundle's database builder: table sources pick their language columns, and a failed
// build leaves no output behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/resources/BundleDb.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kTool = std::string(KV_BUILD_DIR) + "/tools/kv_dbbuild";

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

int run(const std::string& args) {
    // The tool's error output is dropped because failing runs are expected. The result is the raw
    // status of the shell command, which the tests only compare with zero.
    return std::system((kTool + " " + args + " 2>/dev/null").c_str());
}

TEST(DbBuildTool, ImportsChosenLanguageAndEscapes) {
    kvtest::TempDir dir;
    write(dir / "s.sql", "CREATE TABLE t (id INTEGER, name TEXT, note TEXT);");
    // The doubled backslashes put the escapes themselves into the file: \t inside a field and \N
    // as a whole field. The column "extra" has no counterpart in the table.
    write(dir / "t.tsv",
          "# comment line\nid\tname@en\tname@de\tnote\textra\n"
          "1\tArm\tArm-de\ta\\tb\tx\n2\tLeg\tBein\t\\N\ty\n");
    ASSERT_EQ(run("--lang de " + (dir / "out.db3").string() + " " + (dir / "s.sql").string() +
                  " t=" + (dir / "t.tsv").string()),
              0);
    kvtest::BundleDb db(dir / "out.db3");
    // rows() reads NULL as empty text, so IS NULL is queried separately to tell the two apart.
    EXPECT_EQ(db.rows("SELECT id, typeof(id), name, note, note IS NULL FROM t ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1", "integer", "Arm-de", "a\tb", "0"},
                                                     {"2", "integer", "Bein", "", "1"}}));
}

TEST(DbBuildTool, FailedBuildLeavesNoDatabase) {
    kvtest::TempDir dir;
    write(dir / "ok.sql", "CREATE TABLE t (id INTEGER PRIMARY KEY);");
    write(dir / "bad.sql", "INSERT INTO missing VALUES (1);");
    // The header names two columns but the row has one field.
    write(dir / "short.tsv", "id\tname\n1\n");
    const auto out = (dir / "out.db3").string();
    const struct {
        const char* label;
        std::string sources;
    } cases[] = {
        {"bad script", (dir / "ok.sql").string() + " " + (dir / "bad.sql").string()},
        {"missing file", (dir / "none.sql").string()},
        {"short row", (dir / "ok.sql").string() + " t=" + (dir / "short.tsv").string()},
        {"unknown table", (dir / "ok.sql").string() + " u=" + (dir / "short.tsv").string()},
    };
    // All cases share one output path. In "bad script" the first script succeeds, so the failure
    // comes after a table was created.
    for (const auto& c : cases) {
        EXPECT_NE(run(out + " " + c.sources), 0) << c.label;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.label;
        // The name with ".tmp" added must be gone too, not only the final one.
        EXPECT_FALSE(std::filesystem::exists(out + ".tmp")) << c.label;
    }
}

}  // namespace
