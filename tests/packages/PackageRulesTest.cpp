/*
 * Tests the include rules on the real source tree and on small trees written to a temporary
 * folder. The first two tests read the project itself, so they fail when a source or a PACKAGE
 * file breaks a rule. The other two write PACKAGE files and sources first and only then build
 * PackageRules, which reads the packages in its constructor. They compare its output with exact
 * texts and numbers, so a change of wording in the messages must be made here too.
 */
#include "tests/packages/PackageRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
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

// Makes the folders above the file first. The temporary stream closes with the statement, so the
// text is on disk before the rules are read.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Every source of the program includes only what its package's rules allow; the floors are
// printed for the map of the code (docs/map.md).
TEST(PackageRules, TheTreeKeepsItsRules) {
    const PackageRules rules(KV_SOURCE_DIR);
    const auto broken = rules.violations();
    EXPECT_TRUE(broken.empty()) << joined(broken);
    // Turns the map around, so that the lowest floor is printed first with all its packages on one
    // line.
    std::map<int, std::string> byFloor;
    for (const auto& [folder, floor] : rules.floors()) byFloor[floor] += " " + folder;
    for (const auto& [floor, folders] : byFloor)
        std::cout << "[floor " << floor << "]" << folders << "\n";
}

// A subsystem writes its selections through its own `<Subsystem>Selection.h`, its part of the
// preferences through its own `<Subsystem>Prefs.h` and, for the user files' screens, the user
// slots through `<Subsystem>UserSlots.h`; every other package only reads them and calls the
// owner's named operations, so none may include those headers (the benchmarks, which see inner
// headers, aside). The context, which holds the preferences' record, is no such writer. A
// preferences' writer hands out its owner's part of the record only.
TEST(PackageRules, OnlyASubsystemIncludesItsWriters) {
    const PackageRules rules(KV_SOURCE_DIR);
    // Only the keys matter here: this is the way to get the names of all packages.
    const auto packages = rules.floors();
    // The expected counts keep the test from passing with nothing checked, as it would if a
    // renamed file or moved folder left the loops empty. A new writer means raising its count.
    const struct {
        std::string suffix;
        int writers;
    } kinds[] = {{"Selection.h", 6}, {"Prefs.h", 8}, {"UserSlots.h", 1}};
    for (const auto& kind : kinds) {
        int writers = 0;
        // Looks at the files directly in each folder of Classes, not in folders below them.
        for (const auto& folder : fs::directory_iterator(fs::path(KV_SOURCE_DIR) / "Classes")) {
            if (!folder.is_directory() || folder.path().filename() == "context") continue;
            const std::string owner = "Classes/" + folder.path().filename().string();
            for (const auto& file : fs::directory_iterator(folder.path())) {
                const std::string name = file.path().filename().string();
                if (!name.ends_with(kind.suffix)) continue;
                ++writers;
                // A preferences' writer hands out its owner's part, never the whole record.
                if (kind.suffix == "Prefs.h") {
                    std::ifstream in(file.path());
                    const std::string text((std::istreambuf_iterator<char>(in)), {});
                    EXPECT_EQ(text.find("KVPrefsStruct&"), std::string::npos) << name;
                }
                // The answer must be yes for the owner, whose own headers are open to it, and no
                // for everybody else, even a package that uses the owner.
                for (const auto& [package, floor] : packages)
                    if (package != "bench")
                        EXPECT_EQ(rules.mayInclude(package, owner + "/" + name), package == owner)
                            << package << " and " << owner << "/" << name;
            }
        }
        EXPECT_EQ(writers, kind.writers) << kind.suffix;
    }
}

TEST(PackageRules, FindsEachKindOfBrokenRule) {
    kvtest::TempDir tree;
    // Keys.h is kept for Classes/idle in spite of "public *": Low.cpp breaks that below, while
    // Idle.cpp includes the same header without a line.
    write(tree / "Platform/PACKAGE", "public *\npublic io/Keys.h to Classes/idle\n");
    write(tree / "Platform/io/File.h", "");
    write(tree / "Platform/io/Keys.h", "");
    write(tree / "Classes/low/PACKAGE",
          "# below every feature\nuses Platform\npublic Low.h\npublic Sql.h to Classes/idle\n");
    write(tree / "Classes/low/Sql.h", "");
    write(tree / "Classes/low/Low.h", "#include \"Platform/io/File.h\"\n");
    write(tree / "Classes/low/Inner.h", "");
    write(tree / "Classes/low/Low.cpp", "#include \"Platform/io/Keys.h\"\n");
    write(tree / "Classes/feature/PACKAGE", "uses Classes/low\npublic *\n");
    // Seven includes, four of them reported: Inner.h and Sql.h as not public, and Low.h twice for
    // its spelling. Its own header, <vector> and the plain Low.h give nothing.
    write(tree / "Classes/feature/Screen.cpp",
          "#include \"Classes/feature/Screen.h\"\n#include <vector>\n"
          "#include \"Classes/low/Low.h\"\n#include \"Classes/low/Inner.h\"\n"
          "#  include \"../low/Low.h\"\n#include <Classes/low/Low.h>\n"
          "#include \"Classes/low/Sql.h\"\n");
    write(tree / "Classes/feature/Screen.h", "");
    write(tree / "Classes/low/Up.cpp", "#include \"Classes/feature/Screen.h\"\n");
    write(tree / "Classes/stray/Loose.cpp", "");
    // This package keeps every rule, so it must add no line: it includes from both packages it
    // uses, and both restricted headers are shared with it.
    write(tree / "Classes/idle/PACKAGE", "uses Platform Classes/low\n");
    write(tree / "Classes/idle/Idle.cpp",
          "#include \"Platform/io/File.h\"\n#include \"Platform/io/Keys.h\"\n");
    write(tree / "Classes/idle/Store.cpp", "#include \"Classes/low/Sql.h\"\n");
    // Declares a use, but its one source includes nothing.
    write(tree / "Classes/spare/PACKAGE", "uses Classes/low\n");
    write(tree / "Classes/spare/Spare.cpp", "");
    // Each of the two allows the other, so the includes themselves pass and only the cycle is
    // reported. It is found once, from Classes/ring, which sorts first.
    write(tree / "Classes/ring/PACKAGE", "uses Classes/round\npublic *\n");
    write(tree / "Classes/ring/Ring.h", "#include \"Classes/round/Round.h\"\n");
    write(tree / "Classes/round/PACKAGE", "uses Classes/ring\npublic *\n");
    write(tree / "Classes/round/Round.h", "#include \"Classes/ring/Ring.h\"\n");
    // The source sits in a folder without a PACKAGE file of its own, so the rules of tools apply
    // to it.
    write(tree / "tools/PACKAGE", "uses Platform\n");
    write(tree / "tools/gen/main.cpp",
          "#include \"Classes/low/Low.h\"\n#include \"Platform/io/File.h\"\n");
    // The benchmark and MyApp include the same inner header; only "inner *" makes the difference,
    // so only MyApp is reported.
    write(tree / "bench/PACKAGE", "uses *\ninner *\n");
    write(tree / "bench/LowBench.cpp", "#include \"Classes/low/Inner.h\"\n");
    write(tree / "MyApp/PACKAGE", "uses * Classes/none\n");
    write(tree / "MyApp/main.cpp", "#include \"Classes/low/Inner.h\"\n");

    const auto broken = PackageRules(tree.path()).violations();
    const std::vector<std::string> expected = {
        "MyApp/PACKAGE uses Classes/none, which is no package",
        "Classes/feature/Screen.cpp includes Classes/low/Inner.h: Inner.h is not among the "
        "public headers of Classes/low",
        "Classes/feature/Screen.cpp includes ../low/Low.h: write a project header as "
        "\"Classes/low/Low.h\", from the root",
        "Classes/feature/Screen.cpp includes Classes/low/Low.h: write a project header as "
        "\"Classes/low/Low.h\", from the root",
        "Classes/low/Up.cpp includes Classes/feature/Screen.h: Classes/low may not include "
        "Classes/feature",
        "Classes/stray/Loose.cpp lies in no package (a folder with a PACKAGE file)",
        "tools/gen/main.cpp includes Classes/low/Low.h: tools may not include Classes/low",
        "MyApp/main.cpp includes Classes/low/Inner.h: Inner.h is not among the public headers "
        "of Classes/low",
        "Classes/feature/Screen.cpp includes Classes/low/Sql.h: Sql.h is not among the public "
        "headers of Classes/low",
        "Classes/low/Low.cpp includes Platform/io/Keys.h: io/Keys.h is not among the public "
        "headers of Platform",
        "Classes/spare/PACKAGE uses Classes/low, but no source of it includes one of its headers",
        "packages use each other in a cycle: Classes/ring → Classes/round → Classes/ring",
    };
    // Looks for each line anywhere, as the order in which a folder is walked is not fixed.
    for (const auto& line : expected)
        EXPECT_NE(std::find(broken.begin(), broken.end(), line), broken.end())
            << line << "\nnot among:\n"
            << joined(broken);
    // The equal count rules out extra lines: 12 expected, 12 found.
    EXPECT_EQ(broken.size(), expected.size()) << joined(broken);
}

// Classes/mid uses floors 0 and 1 and so gets 2. MyApp uses all three others, the highest on floor
// 2, and gets 3. No sources are needed, since floors come from the declared uses.
TEST(PackageRules, AFloorIsOneAboveTheHighestPackageUsed) {
    kvtest::TempDir tree;
    write(tree / "Platform/PACKAGE", "public *\n");
    write(tree / "Classes/low/PACKAGE", "uses Platform\n");
    write(tree / "Classes/mid/PACKAGE", "uses Platform Classes/low\n");
    write(tree / "MyApp/PACKAGE", "uses *\n");
    const std::map<std::string, int> expected = {
        {"Platform", 0}, {"Classes/low", 1}, {"Classes/mid", 2}, {"MyApp", 3}};
    EXPECT_EQ(PackageRules(tree.path()).floors(), expected);
}

}  // namespace
