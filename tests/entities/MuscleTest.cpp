/*
 * Checks how Muscles turns a flat list into a tree and how Muscle answers questions about its
 * ancestors, its listing and its names. buildTree must cope with input in arbitrary order and with
 * faulty groups, because later walks rely on reaching every muscle from the roots.
 */
#include "Classes/entities/Muscle.h"

#include <gtest/gtest.h>

#include "Classes/entities/Muscles.h"

namespace {

// Fills the flat list and then builds the tree, where `grp` names the parent's idn; afterwards
// list() holds only the roots.
Muscles treeOf(std::initializer_list<std::pair<int32_t, int32_t>> idAndGrp) {
    Muscles t;
    for (auto [id, grp] : idAndGrp) {
        auto m = std::make_shared<Muscle>();
        m->idn = id;
        m->grp = grp;
        m->name = "m" + std::to_string(id);
        t.list().push_back(m);
    }
    t.buildTree();
    return t;
}

std::vector<int32_t> ids(const std::vector<Muscle*>& list) {
    std::vector<int32_t> out;
    for (auto* m : list) out.push_back(m->idn);
    return out;
}

}  // namespace

TEST(Muscles, ChildListedBeforeParentIsStillHung) {
    // 3 is listed before its parent 2, and 2 hangs under 1. The walk goes depth first, so 3 comes
    // before 4.
    Muscles t = treeOf({{3, 2}, {1, 0}, {2, 1}, {4, 1}});
    ASSERT_EQ(t.list().size(), 1u);
    std::vector<Muscle*> all;
    t.addAllToArray(all, false);
    EXPECT_EQ(ids(all), (std::vector<int32_t>{1, 2, 3, 4}));
    Muscle* three = t.muscleByIdn(3);
    ASSERT_TRUE(three);
    EXPECT_TRUE(three->belongsTo(3));
    EXPECT_TRUE(three->belongsTo(1));
    EXPECT_FALSE(t.muscleByIdn(2)->belongsTo(3));
    EXPECT_TRUE(three->belongsToOneOf({9, 2}));
    EXPECT_FALSE(three->belongsToOneOf({}));
}

TEST(Muscles, SelfOrCyclicGroupsStayRoots) {
    Muscles self = treeOf({{5, 5}});
    ASSERT_EQ(self.list().size(), 1u);
    EXPECT_EQ(self.list()[0]->parent, nullptr);

    // Each muscle names another as its group, so one link has to stay open; without a root none of
    // the three could be reached.
    Muscles cycle = treeOf({{1, 2}, {2, 3}, {3, 1}});
    ASSERT_EQ(cycle.list().size(), 1u);
    std::vector<Muscle*> all;
    cycle.addAllToArray(all, false);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(cycle.muscleByIdn(7), nullptr);

    Muscles orphan = treeOf({{1, 99}});
    EXPECT_EQ(orphan.list().size(), 1u);
}

TEST(Muscle, ListingHonoursCollapsedNodes) {
    Muscles t = treeOf({{1, 0}, {2, 1}});
    std::vector<Muscle*> list;
    // A collapsed node lists itself but not its children.
    t.list()[0]->listAllTo(list, true);
    EXPECT_EQ(ids(list), std::vector<int32_t>{1});
    t.list()[0]->expand = true;
    list.clear();
    t.list()[0]->listAllTo(list, true);
    EXPECT_EQ(ids(list), (std::vector<int32_t>{1, 2}));
}

TEST(Muscle, NameTexts) {
    Muscle m;
    m.name = "Biceps";
    EXPECT_EQ(m.nameAndNic(), "Biceps");
    EXPECT_EQ(m.nicOrName(), "Biceps");
    m.nic = "Guns";
    EXPECT_EQ(m.nameAndNic(), "Biceps (Guns)");
    EXPECT_EQ(m.nicOrName(), "Guns");
}
