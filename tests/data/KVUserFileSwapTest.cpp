/*
 * Puts a user folder into the states an interrupted replace can leave, runs the recovery and
 * checks which data stands under the target name. The swap receives its move and its usability
 * check as functions, so the test moves real folders but decides by itself what counts as usable.
 * It also checks which names are taken for set-aside folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/data/KVUserFileSwap.h"
#include "Platform/foundation/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

// A replace stopped at each point: what stands at U0 and beside it afterwards. Folders hold a
// file "kv.db3" naming them; "usable" is what the check says of the one at U0.
TEST(KVUserFileSwap, AReplaceLeftHalfDoneIsSettledWithoutLosingData) {
    struct Case {
        const char* what;
        const char* target;  // nullptr: missing
        const char* aside;
        bool usable;
        const char* kept;
    };
    const Case cases[] = {
        {"stopped before the new folder came in", nullptr, "old", false, "old"},
        {"stopped before the old folder went", "new", "old", true, "new"},
        {"stopped with an unusable folder in place", "new", "old", false, "old"},
        {"nothing aside", "mine", nullptr, false, "mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TempDir dir;
        const auto target = dir / "U0";
        const auto aside = dir / "U0.old";
        for (const auto& [path, name] : {std::pair{target, c.target}, std::pair{aside, c.aside}})
            if (name) {
                ASSERT_TRUE(fnd::FileSystem::createFolders(path));
                ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(path / "kv.db3", name));
            }
        const KVUserFileSwap swap(
            [](const auto& from, const auto& to) { return fnd::FileSystem::move(from, to); },
            [&](const auto&) { return c.usable; });
        EXPECT_TRUE(swap.recover(target));
        // With nothing aside, the target is kept even though the check calls it unusable, as there
        // is no folder to take its place.
        EXPECT_EQ(fnd::FileSystem::readFile(target / "kv.db3"), c.kept);
        // Comparing the whole listing makes a leftover U0.old fail as well.
        EXPECT_EQ(fnd::FileSystem::contents(dir.path()), std::vector<std::string>{"U0"});
    }
    EXPECT_TRUE(KVUserFileSwap::isAside("U0.old"));
    EXPECT_TRUE(KVUserFileSwap::isAside("G12.old"));
    // These names lack the digits after U or G, have letters there, start differently or miss the
    // suffix.
    for (const char* name : {"UIN.old", "U0", "kv.db3.old", ".old", "U.old", "Ux1.old"}) {
        EXPECT_FALSE(KVUserFileSwap::isAside(name)) << name;
    }
}

}  // namespace
