#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Platform/foundation/WeakLink.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/WebViewDelegate.h"
#include "UiTest.h"

using namespace ui;

namespace {

// A screen's worth of delegates, as a controller that owns its views but not their lives.
class Owner : public TableViewDataSource,
              public TableViewDelegate,
              public PickerViewDataSource,
              public PickerViewDelegate,
              public TextFieldDelegate,
              public WebViewDelegate {
  public:
    int numberOfRows(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) override {
        return std::make_shared<TableViewCell>(TableViewCell::Style::Default, "row");
    }
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRows(PickerView&, int) override { return 3; }
};

class DelegateLink : public UiTest {};

}  // namespace

// Views outlive the screen that fed them (a parent view, an animation or the display still holds
// them): once it has ended they ask nothing of it.
TEST_F(DelegateLink, ViewsForgetTheirDelegatesWhenTheOwnerEnds) {
    auto table = std::make_shared<TableView>(gfx::Rect{0, 0, 320, 300});
    auto picker = std::make_shared<PickerView>(gfx::Rect{0, 0, 320, 216});
    auto field = std::make_shared<TextField>(gfx::Rect{0, 0, 200, 30});
    auto web = std::make_shared<WebView>(gfx::Rect{0, 0, 320, 200});
    window->addSubview(table);
    {
        Owner owner;
        table->setDataSource(&owner);
        table->setDelegate(&owner);
        picker->setDataSource(&owner);
        picker->setDelegate(&owner);
        field->setDelegate(&owner);
        web->setDelegate(&owner);
        table->layoutIfNeeded();
        EXPECT_EQ(table->dataSource(), &owner);
    }
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->tableDelegate(), nullptr);
    EXPECT_EQ(picker->dataSource(), nullptr);
    EXPECT_EQ(picker->delegate(), nullptr);
    EXPECT_EQ(field->delegate(), nullptr);
    EXPECT_EQ(web->delegate(), nullptr);
    table->reloadData();
    table->layoutIfNeeded();
    picker->reloadAllComponents();
}

// A copied delegate is a second object: each link follows the life of the one it was given.
TEST(DelegateLinkCopy, ACopyHasALifeOfItsOwn) {
    Owner original;
    fnd::WeakLink<TableViewDelegate> toOriginal = &original;
    fnd::WeakLink<TableViewDelegate> toCopy;
    {
        Owner copy = original;
        toCopy = &copy;
        EXPECT_EQ(toCopy.get(), &copy);
    }
    EXPECT_EQ(toCopy.get(), nullptr);
    EXPECT_EQ(toOriginal.get(), &original);
    toOriginal = nullptr;
    EXPECT_FALSE(toOriginal);
}
