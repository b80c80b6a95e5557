/*
 * Checks the ordering and naming rules of the user list without a screen. A table of cases fills
 * the slots, and each case names the sort segment, the language and the ids in the order expected.
 * The other tests check the segment titles and how a row's names are ordered and shortened. In
 * both, language 3 puts the last name before the first.
 */
#include "Classes/shell/UsersLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/entities/KVUserInfo.h"
#include "Platform/foundation/Bundle.h"

namespace {

struct User {
    int id;
    std::string fname, lname;
    int color = 0;
};

// The name becomes the test's suffix, so it may hold only letters, digits and underscores and must
// be unique.
struct OrderCase {
    const char* name;
    std::vector<User> users;
    int usrSort;
    int lang;
    std::vector<int> order;
};

class UsersOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(UsersOrderTest, SortsTheEnabledFiles) {
    const auto& c = GetParam();
    KVPrefs::UserSlots slots;
    for (const auto& u : c.users) {
        slots[u.id] = std::make_shared<KVUserInfo>(u.id);
        slots[u.id]->enabled = true;
        slots[u.id]->fname = u.fname;
        slots[u.id]->lname = u.lname;
        slots[u.id]->color = u.color;
    }
    slots[9] = std::make_shared<KVUserInfo>(9);  // not enabled: never listed
    slots[KVPrefs::kFriendSlot] = std::make_shared<KVUserInfo>(KVPrefs::kFriendSlot);
    // Enabled on purpose: this slot must be left out because of its place, not for being disabled.
    slots[KVPrefs::kFriendSlot]->enabled = true;
    EXPECT_EQ(UsersLogic::sortedUsers(slots, c.usrSort, c.lang), c.order);
}

// Each case gives users, sort segment, language and expected ids. In LabelThenId the colors 0, 2,
// 2, 5 belong to files 3, 0, 4, 1, and the two with color 2 fall back to the lower id. In the
// Japanese case segment 1 compares Abe with Yamada and gives 1, 0; comparing the first names Aki
// and Yui would give 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Orders, UsersOrderTest,
    ::testing::Values(
        OrderCase{"ByNumber", {{7, "A", ""}, {0, "C", ""}, {1, "B", ""}}, 0, 0, {0, 1, 7}},
        OrderCase{"FirstNameCapitalFirst", {{0, "anna", ""}, {1, "Anna", ""}}, 1, 0, {1, 0}},
        OrderCase{"FirstNameThenLastName",
                  {{0, "Ben", "Zorn"}, {1, "Ben", "Adam"}, {2, "Al", "Zed"}},
                  1,
                  0,
                  {2, 1, 0}},
        OrderCase{"LastNameThenFirstName",
                  {{0, "Cid", "Berg"}, {1, "Al", "Berg"}, {2, "Zoe", "Adam"}},
                  2,
                  0,
                  {2, 1, 0}},
        OrderCase{"JapaneseSegmentOneIsLastName",
                  {{0, "Aki", "Yamada"}, {1, "Yui", "Abe"}},
                  1,
                  3,
                  {1, 0}},
        OrderCase{"LabelThenId",
                  {{4, "", "", 2}, {1, "", "", 5}, {0, "", "", 2}, {3, "", "", 0}},
                  3,
                  0,
                  {3, 0, 4, 1}},
        OrderCase{"EqualNamesKeepIdOrder",
                  {{5, "Eva", "Lind"}, {2, "Eva", "Lind"}, {8, "Eva", "Lind"}},
                  1,
                  0,
                  {2, 5, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsersLogic, SegmentTitlesMarkTheOrderAndFollowTheLanguage) {
    // The resource path must be set before the titles are looked up.
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    auto& bundle = fnd::Bundle::main();
    const auto english = UsersLogic::segmentTitles(1, 0);
    EXPECT_EQ(english, (std::vector<std::string>{bundle.localizedString("CNum"),
                                                 bundle.localizedString("FName") + " ▼",
                                                 bundle.localizedString("LName"), "■"}));
    // Segment 3 is chosen, so the arrow joins the square, and the name titles swap places.
    const auto japanese = UsersLogic::segmentTitles(3, 3);
    EXPECT_EQ(japanese[1], bundle.localizedString("LName"));
    EXPECT_EQ(japanese[3], "■ ▼");
}

TEST(UsersLogic, RowNamesOrderAndPhoneCut) {
    KVUserInfo user(0);
    user.fname = "Abcdefghijkl";  // 12
    user.lname = "Berg";
    EXPECT_EQ(UsersLogic::rowNames(user, 0, false).first, "Abcdefghijkl");
    // One character over the limit: the first 12 are kept and three dots added.
    user.fname = "Abcdefghijklm";  // 13
    EXPECT_EQ(UsersLogic::rowNames(user, 0, false).first, "Abcdefghijkl...");
    // The last argument set to true leaves the name whole.
    EXPECT_EQ(UsersLogic::rowNames(user, 0, true).first, "Abcdefghijklm");
    // Only the order of the pair changes with the language; the full first name is now second.
    const auto japanese = UsersLogic::rowNames(user, 3, true);
    EXPECT_EQ(japanese.first, "Berg");
    EXPECT_EQ(japanese.second, "Abcdefghijklm");
}

}  // namespace
