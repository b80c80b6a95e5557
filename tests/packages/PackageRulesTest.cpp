#include "tests/packages/PackageRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Every source of the program includes only what its package's rules allow.
TEST(PackageRules, TheTreeKeepsItsRules) {
    const auto broken = PackageRules(KV_SOURCE_DIR).violations();
    EXPECT_TRUE(broken.empty()) << joined(broken);
}

TEST(PackageRules, FindsEachKindOfBrokenRule) {
    kvtest::TempDir tree;
    write(tree / "Platform/PACKAGE", "public *\n");
    write(tree / "Platform/io/File.h", "");
    write(tree / "Classes/low/PACKAGE", "# below every feature\nuses Platform\npublic Low.h\n");
    write(tree / "Classes/low/Low.h", "#include \"Platform/io/File.h\"\n");
    write(tree / "Classes/low/Inner.h", "");
    write(tree / "Classes/feature/PACKAGE", "uses Classes/low Platform\npublic *\n");
    write(tree / "Classes/feature/Screen.cpp",
          "#include \"Classes/feature/Screen.h\"\n#include <vector>\n"
          "#include \"Classes/low/Low.h\"\n#include \"Classes/low/Inner.h\"\n");
    write(tree / "Classes/feature/Screen.h", "");
    write(tree / "Classes/low/Up.cpp", "#include \"Classes/feature/Screen.h\"\n");
    write(tree / "Classes/stray/Loose.cpp", "");
    write(tree / "MyApp/PACKAGE", "uses * Classes/none\n");
    write(tree / "MyApp/main.cpp", "#include \"Classes/low/Inner.h\"\n");

    const auto broken = PackageRules(tree.path()).violations();
    const std::vector<std::string> expected = {
        "MyApp/PACKAGE uses Classes/none, which is no package",
        "Classes/feature/Screen.cpp includes Classes/low/Inner.h: Inner.h is not among the "
        "public headers of Classes/low",
        "Classes/low/Up.cpp includes Classes/feature/Screen.h: Classes/low may not include "
        "Classes/feature",
        "Classes/stray/Loose.cpp lies in no package (a folder with a PACKAGE file)",
        "MyApp/main.cpp includes Classes/low/Inner.h: Inner.h is not among the public headers "
        "of Classes/low",
    };
    for (const auto& line : expected)
        EXPECT_NE(std::find(broken.begin(), broken.end(), line), broken.end())
            << line << "\nnot among:\n"
            << joined(broken);
    EXPECT_EQ(broken.size(), expected.size()) << joined(broken);
}

}  // namespace
