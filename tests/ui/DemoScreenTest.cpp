/*
 * Loads a small settings screen from its layout file and uses it the way a person would: typing,
 * switching, choosing, saving, then comparing a snapshot's pixels. The loader fills the screen's
 * fields by name before the screen wires up its delegates and actions, and a tap on save joins the
 * values into the status label. The remaining tests feed the loader wrong outlets, bad names and
 * broken files and look for a telling word in the error. The layout folder is set through a static
 * call, so the fixture sets it before each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"
#include "UiTest.h"
#include "tests/support/TempDir.h"

using namespace ui;

namespace {

// A small settings screen built from its layout file: a name limited to 8 characters, a
// sound switch, a unit choice and a save button that sums them up.
class DemoScreen : public ViewController, TableViewDataSource, TextFieldDelegate {
  public:
    DemoScreen() : ViewController("DemoSettings") {}

    // Ties each name in the layout to a field. The field's type counts too, as a name that belongs
    // to another kind of view fails the load.
    std::vector<Outlet> layoutOutlets() override {
        return {outlet("edtName", edtName),     outlet("swSound", swSound),
                outlet("sgmUnits", sgmUnits),   outlet("btnSave", btnSave),
                outlet("lblStatus", lblStatus), outlet("tblItems", tblItems),
                outlet("cellAbout", cellAbout)};
    }
    // Uses the outlets without checking them, so it relies on the load having filled them all.
    void viewDidLoad() override {
        edtName->setDelegate(this);
        btnSave->addTarget(this, TouchUpInside, [this](Control&) { save(); });
        tblItems->setDataSource(this);
    }
    // Works out the length after the edit, before it happens, so replacing text in a full field
    // still works: 8 - 3 + 3 = 8 is allowed. Lengths are in UTF-16 units, so a character outside
    // the basic plane counts as two.
    bool shouldChangeCharacters(TextField& f, TextRange range, const std::string& s) override {
        return utf16Length(f.text()) - range.length + utf16Length(s) <= 8;
    }
    int numberOfRows(TableView&, int) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) override {
        // The one cell from the layout is handed out again each time, which works because the
        // table has a single row.
        return cellAbout;
    }
    void save() {
        // A question mark takes the place of the unit when the selected index has no title.
        lblStatus->setText(edtName->text() + (swSound->isOn() ? " sound " : " quiet ") +
                           sgmUnits->title(sgmUnits->selectedSegmentIndex()).value_or("?"));
    }

    std::shared_ptr<TextField> edtName;
    std::shared_ptr<Switch> swSound;
    std::shared_ptr<SegmentedControl> sgmUnits;
    std::shared_ptr<Button> btnSave;
    std::shared_ptr<Label> lblStatus;
    std::shared_ptr<TableView> tblItems;
    std::shared_ptr<TableViewCell> cellAbout;
};

}  // namespace

class DemoScreenTest : public UiTest {
  protected:
    void SetUp() override {
        LayoutLoader::setFolder(std::string(KV_SOURCE_DIR) + "/tests/ui/fixtures");
    }
};

TEST_F(DemoScreenTest, ScreenIsDrivenAndSnapshotted) {
    auto screen = std::make_shared<DemoScreen>();
    window->setRootViewController(screen);
    // Checked first, because the steps below go straight through the outlets.
    ASSERT_FALSE(screen->layoutFailed());

    ASSERT_TRUE(driver->type(*driver->find<TextField>("edtName"), "Alexandra Jones"));
    ASSERT_TRUE(driver->toggle(*screen->swSound));
    ASSERT_TRUE(driver->tapSegment(*screen->sgmUnits, 1));
    ASSERT_TRUE(driver->tap(*driver->find<Button>("btnSave"))) << driver->lastError();
    // The name stops at 8 characters because each later one would make 9 and is refused, and the
    // rest of the line comes from the switch and the second segment.
    EXPECT_EQ(screen->lblStatus->text(), "Alexandr sound lb");
    EXPECT_EQ(driver->findByTag(7), screen->btnSave.get());
    ASSERT_NE(driver->cellAt(*screen->tblItems, {0, 0}), nullptr);

    // The keyboard's panel would cover the table's rows.
    ASSERT_TRUE(window->endEditing());
    kvtest::TempDir dir;
    auto path = (dir / "demo.png").string();
    ASSERT_TRUE(writeSnapshotPng(*window, path));
    // Reads the file back, so the writing and the decoding of the picture are covered as well as
    // the drawing.
    auto png = gfx::Image::fromFile(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixelWidth(), 320);
    EXPECT_EQ(png->pixelHeight(), 480);
    // Allows a difference of under 3 steps out of 255 for rounding in each colour, but none in
    // opacity.
    auto near = [](const gfx::Color& c, int r, int g, int b) {
        return std::abs(c.red * 255 - r) < 3 && std::abs(c.green * 255 - g) < 3 &&
               std::abs(c.blue * 255 - b) < 3 && c.alpha == 1;
    };
    EXPECT_TRUE(near(png->pixel(2, 2), 0xF0, 0xE8, 0xD8));     // screen background
    EXPECT_TRUE(near(png->pixel(15, 175), 0x20, 0x60, 0xC0));  // save button
    EXPECT_TRUE(near(png->pixel(20, 110), 76, 217, 100));      // switch turned on
    EXPECT_TRUE(near(png->pixel(300, 270), 255, 255, 255));    // the fixed cell
}

TEST_F(DemoScreenTest, MissingOrMistypedOutletFailsTheLoad) {
    std::shared_ptr<Button> button;
    std::shared_ptr<Label> label;
    std::string error;
    EXPECT_FALSE(LayoutLoader::load("DemoSettings", {outlet("btnMissing", button)}, &error));
    EXPECT_NE(error.find("btnMissing"), std::string::npos);
    // The name exists but belongs to a text field, and the error has to say which type was found.
    EXPECT_FALSE(LayoutLoader::load("DemoSettings", {outlet("edtName", label)}, &error));
    EXPECT_NE(error.find("TextField"), std::string::npos);
    // The same missing name is accepted when the outlet is declared optional.
    EXPECT_TRUE(LayoutLoader::load("DemoSettings", {optionalOutlet("btnMissing", button)}));
    // A name may not lead out of the layout folder, and a layout that does not exist fails in the
    // same way.
    EXPECT_FALSE(LayoutLoader::load("../DemoSettings", {}, &error));
    EXPECT_FALSE(LayoutLoader::load("NoSuchScreen", {}, &error));
}

TEST_F(DemoScreenTest, MalformedLayoutsAreReportedWithThePlace) {
    kvtest::TempDir dir;
    struct Case {
        const char* text;
        // Each text breaks one rule, and the word beside it must appear in the error. For the
        // short frame that word is the place, View/x, made of the view's type, which the text
        // leaves out, and its name.
        const char* expected;
    } cases[] = {
        {"{", "parse"},
        {R"({"root": {"type": "Gizmo"}})", "Gizmo"},
        {R"({"root": {"subviews": [{"name": "x", "frame": [1, 2]}]}})", "View/x"},
        {R"({"root": {"background": "red"}})", "colour"},
        {R"({"root": {"subviews": [{"name": "a"}, {"name": "a"}]}})", "twice"},
    };
    for (const auto& c : cases) {
        auto path = (dir / "bad.json").string();
        // The stream is a temporary, so the file is written and closed before it is loaded;
        // opening it again for the next case empties it first.
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(LayoutLoader::loadFile(path, {}, &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(LayoutFolder, DefaultsToTheBundlesLayoutsFolder) {
    // The main bundle is shared by the whole process, so its path is kept here and put back at the
    // end. The path set in between need not exist, as only the folder's name is compared and
    // nothing is loaded.
    auto kept = fnd::Bundle::main().resourcePath();
    LayoutLoader::setFolder("");
    fnd::Bundle::main().setResourcePath("/opt/kv/bundle");
    EXPECT_EQ(LayoutLoader::folder(), "/opt/kv/bundle/layouts");
    fnd::Bundle::main().setResourcePath(kept);
}
