#include "Platform/ui/display/ViewTreeWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "Platform/ui/Label.h"
#include "Platform/ui/ViewController.h"
#include "UiTest.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;
using nlohmann::json;

namespace {

class ViewTreeWriterTest : public UiTest {
  protected:
    void SetUp() override {
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
    }
    // Views made in `place` go while it is still there.
    void TearDown() override {
        window->setRootViewController(nullptr);
        root.reset();
    }

    long long idIn(const json& tree, const std::string& name) {
        const auto* node = DisplayClient::named(tree, name);
        return node ? (*node)["id"].get<long long>() : -1;
    }

    // A label made in `place`, so that the next one takes the same address.
    std::shared_ptr<Label> labelInPlace() {
        return std::shared_ptr<Label>(new (place) Label(gfx::Rect{10, 10, 100, 20}),
                                      [this](Label* label) {
                                          label->~Label();
                                          destroyed = true;
                                      });
    }

    alignas(Label) unsigned char place[sizeof(Label)];
    bool destroyed = false;
    std::shared_ptr<ViewController> root;
    ViewTreeWriter writer;
};

// The page keeps a field's typed text and sends input by a view's name: a view keeps it while
// it lives, wherever it moves and whatever comes and goes beside it.
TEST_F(ViewTreeWriterTest, AViewKeepsItsNameAcrossRelayoutsAndRepublishes) {
    auto kept = std::make_shared<Label>(gfx::Rect{10, 10, 100, 20});
    kept->setIdentifier("kept");
    root->view().addSubview(kept);
    const long long id = idIn(writer.write(*window), "kept");
    ASSERT_GT(id, 0);

    auto before = std::make_shared<Label>(gfx::Rect{0, 0, 10, 10});
    root->view().insertSubview(before, 0);
    kept->setFrame({40, 200, 200, 30});
    window->setNeedsLayout();
    EXPECT_EQ(idIn(writer.write(*window), "kept"), id);
    before->removeFromSuperview();
    EXPECT_EQ(idIn(writer.write(*window), "kept"), id);
    EXPECT_EQ(writer.viewWithId(*window, id), kept.get());
}

// A view made where a removed one lived is another view: it takes none of the old one's name,
// and input the page still sends to that name reaches nothing.
TEST_F(ViewTreeWriterTest, AViewMadeWhereARemovedOneLivedIsNamedAnew) {
    auto first = labelInPlace();
    first->setIdentifier("first");
    root->view().addSubview(first);
    const long long id = idIn(writer.write(*window), "first");
    ASSERT_GT(id, 0);
    first->removeFromSuperview();
    first.reset();
    ASSERT_TRUE(destroyed);

    auto second = labelInPlace();
    second->setIdentifier("second");
    root->view().addSubview(second);
    EXPECT_NE(idIn(writer.write(*window), "second"), id);
    EXPECT_EQ(writer.viewWithId(*window, id), nullptr);
}

}  // namespace
