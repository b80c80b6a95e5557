/*
 * Follows topic trees from their construction to the screen that lists them. The first tests check
 * how a tree is split into sections and rows and which rows have an article, then how topics sort,
 * then that the built-in trees match the bundle's strings and pages in six languages. The
 * controller tests hand a small tree to a real screen, select rows and compare the recorded
 * showArticle calls.
 */
#include "Classes/shell/TopicsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/Utf16Text.h"
#include "Classes/shell/KVTopic.h"
#include "Classes/shell/TopicTrees.h"
#include "Classes/shell/TopicsLogic.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A root of leaves named as given, each with a page of its own name.
std::unique_ptr<KVTopic> flatTree(const std::vector<std::string>& names) {
    auto root = std::make_unique<KVTopic>("Root", std::nullopt);
    // "Reps" gets the page "pageReps", so an expected page can be read off the name.
    for (const auto& name : names) root->addTopic(name, "page" + name);
    return root;
}

// Lists the direct subtopics only, in their current order.
std::vector<std::string> names(const KVTopic& node) {
    std::vector<std::string> out;
    for (const auto& t : node.topics()) out.push_back(t->name());
    return out;
}

TEST(TopicsLogic, SectionsOnlyWhenTheFirstOfSeveralSubtopicsHasSubtopics) {
    // One subtopic with subtopics: flat, its row opens nothing.
    auto single = std::make_unique<KVTopic>("Root", std::nullopt);
    // addTopic returns the topic it added, so the chained call puts Leaf under Group, not beside
    // it.
    single->addTopic("Group", "pageGroup").addTopic("Leaf", "pageLeaf");
    TopicsLogic one(std::move(single));
    EXPECT_FALSE(one.inSections());
    EXPECT_EQ(one.numberOfSections(), 1);
    EXPECT_EQ(one.numberOfRows(0), 1);
    // Group has a page of its own, yet its subtopic keeps the row from opening it.
    EXPECT_FALSE(one.articleAt(0, 0));

    // The first subtopic is a leaf: flat even though a later one has subtopics.
    auto leafFirst = flatTree({"A"});
    leafFirst->addTopic("B", std::nullopt).addTopic("B1", "pageB1");
    TopicsLogic flat(std::move(leafFirst));
    EXPECT_FALSE(flat.inSections());
    EXPECT_EQ(flat.numberOfRows(0), 2);
    EXPECT_EQ(flat.articleAt(0, 0), "pageA");
    EXPECT_FALSE(flat.articleAt(0, 1));
    EXPECT_FALSE(flat.headerTitle(0));

    // Two groups, the first with subtopics: one section each, headed by its name.
    auto grouped = std::make_unique<KVTopic>("Root", std::nullopt);
    grouped->addTopic("G1", std::nullopt).addTopic("X", "pageX");
    // Kept as a reference because two subtopics go under the same group.
    auto& g2 = grouped->addTopic("G2", std::nullopt);
    g2.addTopic("Y", "pageY");
    g2.addTopic("Z", "");
    TopicsLogic sections(std::move(grouped));
    EXPECT_TRUE(sections.inSections());
    EXPECT_EQ(sections.numberOfSections(), 2);
    EXPECT_EQ(sections.headerTitle(1), "G2");
    EXPECT_EQ(sections.numberOfRows(1), 2);
    EXPECT_EQ(sections.articleAt(1, 0), "pageY");
    EXPECT_FALSE(sections.articleAt(1, 1));  // an empty page name opens nothing
    // Section 2 is one past the last; it answers with no rows and a null topic.
    EXPECT_EQ(sections.numberOfRows(2), 0);
    EXPECT_EQ(sections.topicAt(2, 0), nullptr);

    // No subtopics: one empty section without a header.
    TopicsLogic empty(std::make_unique<KVTopic>("Root", std::nullopt));
    EXPECT_EQ(empty.numberOfSections(), 1);
    EXPECT_EQ(empty.numberOfRows(0), 0);
    EXPECT_FALSE(empty.headerTitle(0));
}

TEST(KVTopic, SortingIsCaseSensitiveWithCapitalsFirst) {
    auto root = flatTree({"set", "Set", "circuit", "Aero", "aero"});
    root->sortTopicsAlphabetically();
    // Capitals have lower character codes than small letters, so "Set" comes before "aero"
    // although s follows a.
    EXPECT_EQ(names(*root), (std::vector<std::string>{"Aero", "Set", "aero", "circuit", "set"}));
}

TEST(TopicTrees, ProteinKeepsItsOrderAndTheGlossaryIsSortedInEveryLanguage) {
    fnd::Bundle& bundle = fnd::Bundle::main();
    bundle.setResourcePath(KV_BUNDLE_DIR);
    // The bundle is shared by the whole process, so the language is remembered here and put back
    // after the loop.
    const std::string saved = bundle.language();
    for (const std::string lang : {"en", "ru", "es", "ja", "fr", "de"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(bundle.setLanguage(lang));
        // Built after the language is set, so that its titles can be compared with that language's
        // strings.
        const auto protein = TopicTrees::protein();
        EXPECT_EQ(protein->name(), bundle.localizedString("Protein"));
        EXPECT_FALSE(protein->file());
        const std::vector<std::string> pages = {"protAbout",  "protTypes", "protMuscle",
                                                "protWhySup", "protWhey",  "protOther"};
        ASSERT_EQ(protein->topics().size(), pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            const KVTopic& t = *protein->topics()[i];
            // Title and page are paired by position: protLearn0 belongs to protAbout, protLearn5
            // to protOther.
            EXPECT_EQ(t.name(), bundle.localizedString("protLearn" + std::to_string(i)));
            EXPECT_EQ(t.file(), pages[i]);
            EXPECT_TRUE(bundle.path(pages[i], "html"));
        }

        const auto glossary = TopicTrees::glossary();
        EXPECT_EQ(glossary->name(), bundle.localizedString("Glossary"));
        ASSERT_EQ(glossary->topics().size(), 11u);
        std::vector<std::string> localised;
        for (int i = 0; i < 11; ++i) {
            localised.push_back(bundle.localizedString("glos" + std::to_string(i)));
            // Getting the key itself back would not be a translated title.
            EXPECT_NE(localised.back(), "glos" + std::to_string(i));
        }
        // The expected order is worked out anew for each language from its own titles, using the
        // UTF-16 comparison instead of the byte order of std::string.
        std::sort(localised.begin(), localised.end(),
                  [](const auto& a, const auto& b) { return compareUtf16(a, b) < 0; });
        EXPECT_EQ(names(*glossary), localised);
        for (const auto& t : glossary->topics()) {
            ASSERT_TRUE(t->file());
            // The page must exist in the current language's bundle; the streamed name tells which
            // one failed.
            EXPECT_TRUE(bundle.path(*t->file(), "html")) << *t->file();
        }
    }
    bundle.setLanguage(saved);
}

class TopicsControllerTest : public ::testing::Test {
  protected:
    // Members are initialised before this body runs, so the profile is set after the context is
    // made but before a screen is built.
    TopicsControllerTest() { ui::Device::setProfile(ui::DeviceProfile::phone375x667()); }
    ~TopicsControllerTest() override {
        // The screen goes before the context it was built from.
        screen.reset();
        ctx.reset();
    }
    // Takes the tree over and passes it on to the controller, so the caller's pointer is empty
    // afterwards.
    void show(std::unique_ptr<KVTopic> root) {
        screen = std::make_shared<TopicsController>(ctx->context(), std::move(root));
        ctx->show(screen);
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx =
        std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR);
    std::shared_ptr<TopicsController> screen;
};

TEST_F(TopicsControllerTest, ARowOpensItsArticleAndAGroupRowNothing) {
    auto root = flatTree({"Sets", "Reps"});
    // The first topic is a leaf, so the list stays flat and Group becomes its third row.
    root->addTopic("Group", std::nullopt).addTopic("Inner", "pageInner");
    show(std::move(root));
    ui::TableView& table = *screen->table();
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(table.numberOfRows(0), 3);
    auto* cell = ctx->driver().cellAt(table, {0, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1))->text(), "Reps");

    ASSERT_TRUE(ctx->driver().selectRow(table, {0, 1}));
    ASSERT_EQ(ctx->callsNamed("showArticle").size(), 1u);
    EXPECT_EQ(ctx->callsNamed("showArticle")[0].args,
              (std::vector<std::string>{"pageReps", "Reps"}));
    ASSERT_TRUE(ctx->driver().selectRow(table, {0, 2}));
    // Selecting the group row succeeds, but the count stays at the one call made for "Reps".
    EXPECT_EQ(ctx->callsNamed("showArticle").size(), 1u);
}

TEST_F(TopicsControllerTest, SectionsHaveTheirHeaders) {
    auto root = std::make_unique<KVTopic>("Root", std::nullopt);
    root->addTopic("Strength", std::nullopt).addTopic("Squat", "pageSquat");
    root->addTopic("Cardio", std::nullopt).addTopic("Rowing", "pageRowing");
    show(std::move(root));
    ui::TableView& table = *screen->table();
    ASSERT_EQ(table.numberOfSections(), 2);
    // Asked of the controller directly, so the header is checked without depending on what the
    // table has laid out.
    auto header = screen->viewForHeader(table, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Label*>(header->viewWithTag(1))->text(), "Cardio");
    EXPECT_EQ(screen->heightForHeader(table, 0), 45);
    ASSERT_TRUE(ctx->driver().selectRow(table, {1, 0}));
    // Section 1, row 0 is the first topic under Cardio, so the section index must be used as well
    // as the row.
    EXPECT_EQ(ctx->callsNamed("showArticle").at(0).args,
              (std::vector<std::string>{"pageRowing", "Rowing"}));
}

}  // namespace
