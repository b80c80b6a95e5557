/*
 * Checks the exercise editor through display events: adding an activity to a new cardio exercise,
 * reading the header on a narrow phone in long-worded languages, and adding a picture to a custom
 * exercise. The base fixture starts the program and the display; the one here keeps the last view
 * tree, which act replaces after each event and named searches. Screens opened by a direct call
 * need the loop to run and the tree to be read again before a view is looked up. Results are
 * checked in the store as well as on the screen.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlib/MetSelectController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/TempDir.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class ExEditDisplayTest : public MyAppDisplayTest {
  protected:
    // act needs the version of an earlier tree, so the first one is read here.
    void SetUp() override {
        MyAppDisplayTest::SetUp();
        tree = client->tree();
    }

    // Posts an event where the browser shows it and lets the program and the display catch up.
    void act(const json& event) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.advance(1);
        // Passing the old version asks for a tree that includes the event just posted.
        tree = client->tree(tree["version"].get<std::uint64_t>());
    }
    // Takes a point in the view's own coordinates and taps it in the window's, so a test can reach
    // parts of a view that are no views of their own.
    void tapAt(ui::View& view, gfx::Point local) {
        const gfx::Point p = view.convertPointTo(local, nullptr);
        act({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
    }
    void tapSegment(ui::SegmentedControl& control, int segment) {
        tapAt(control, control.segmentFrame(segment).center());
    }
    // The result points into tree, and the next act assigns a new tree. Whatever is needed after
    // that, such as an id, has to be copied first.
    const json* named(const std::string& name) {
        const json* node = DisplayClient::named(tree, name);
        EXPECT_TRUE(node) << name << "\n" << tree.dump(1);
        return node;
    }

    json tree;
};

TEST_F(ExEditDisplayTest, AnActivityFoundByItsNameIsAddedToANewCardioExercise) {
    // Static because the selection keeps a pointer to it: the filter has to outlive the test body
    // should an assertion end the test before the last line clears that pointer.
    static KVExFilter cardio;
    // The new exercise takes its kind from the current filter; with exCar set, exType is expected
    // to be 4.
    cardio.exCar = true;
    exlibSelection(app->exlibOpeners()).exCurFilter = &cardio;
    app->exlibOpeners().addExAction();
    loop.advance(1);
    auto* editor = dynamic_cast<ExEditController*>(app->navController()->topViewController());
    ASSERT_TRUE(editor);
    // The editor was opened by a direct call and not by act, so tree still shows the screen before
    // it.
    tree = client->tree();
    const json* name = named("edtName");
    ASSERT_TRUE(name);
    const std::string shown = (*name)["text"];
    const json nameId = (*name)["id"];
    // Replaces the whole shown text, from 0 over its full length, so the name becomes "Trail run"
    // and is not appended to the old one.
    act({{"type", "text"},
         {"view", nameId},
         {"start", 0},
         {"length", shown.size()},
         {"text", "Trail run"},
         {"before", shown}});
    act({{"type", "return"}, {"view", nameId}});
    // The new exercise already has an idn, a negative one. The pointer is held to watch the same
    // object gain its activity later.
    auto ex = app->exlibOpeners().state().exercise;
    ASSERT_TRUE(ex && ex->idn < 0);
    ASSERT_EQ(ex->exType, 4);
    // An exercise without activities may have no list at all, which counts as 0.
    const size_t before = ex->metItems ? ex->metItems->size() : 0;

    tapSegment(*editor->infoSegments(), 3);
    ASSERT_EQ(editor->infoSegments()->selectedSegmentIndex(), 3);
    auto* table = editor->valuesTable();
    ASSERT_TRUE(table);
    // The row for adding comes right after the activities: with two entries they are rows 0 and 1,
    // and the new one is added at row 2.
    const int addRow = static_cast<int>(editor->exMetsFlat().size());
    const gfx::Rect add = table->rectForRow({0, addRow});
    // Half the editing control's width from the left edge hits the control itself and not the
    // row's text.
    tapAt(*table, {ui::TableViewCell::kEditingControlWidth / 2, add.midY()});
    auto* chooser =
        dynamic_cast<MetSelectController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(chooser) << tree.dump(1);

    tapSegment(*chooser->viewSwitch(), 1);
    const json* field = named("edtSearch");
    ASSERT_TRUE(field);
    // Copied because three events follow, and each replaces the tree that field points into.
    const json fieldId = (*field)["id"];
    act({{"type", "tap"}, {"view", fieldId}});
    act({{"type", "text"}, {"view", fieldId}, {"start", 0}, {"length", 0}, {"text", "running"}});
    act({{"type", "return"}, {"view", fieldId}});
    ASSERT_FALSE(chooser->logic().filteredMets().empty());
    const auto found = chooser->logic().filteredMets().front();
    const json* row = named("met" + std::to_string(found->code));
    ASSERT_TRUE(row);
    act({{"type", "tap"}, {"view", (*row)["id"]}});
    // Tapping a row only selects the activity; it reaches the exercise with btnOK.
    ASSERT_FALSE(chooser->selectedMets().empty());
    const json* ok = named("btnOK");
    ASSERT_TRUE(ok);
    act({{"type", "tap"}, {"view", (*ok)["id"]}});
    EXPECT_FALSE(app->navController()->presentedViewController());

    ASSERT_TRUE(ex->metItems);
    ASSERT_EQ(ex->metItems->size(), before + 1);
    EXPECT_EQ(ex->metItems->back()->code, found->code);
    // A found activity need not contain the word itself: an entry with children is accepted too.
    EXPECT_TRUE(KVUtils::strMatchesAnyWord(found->name, {"running"}) || !found->children().empty());
    // Read from the store, which shows that the activity was saved and not just added to the
    // object in the editor.
    const auto stored = app->kv()->exercises().exByIdn(ex->idn, true);
    ASSERT_TRUE(stored && stored->metItems);
    EXPECT_EQ(stored->metItems->back()->code, found->code);
    // The name is dumped as JSON first, so its quotes and escapes are written as they are in the
    // dumped tree.
    EXPECT_NE(tree.dump().find(json(found->name).dump()), std::string::npos) << tree.dump(1);
    exlibSelection(app->exlibOpeners()).exCurFilter = nullptr;
}

class ExEditNarrowPhoneTest : public ExEditDisplayTest,
                              public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
        ExEditDisplayTest::SetUp();
    }

    // Members are constructed before SetUp, so the language is in force when the program starts.
    MeasuredInLanguage language{GetParam()};
};

// The header's captions and choices share the 320-point row three by three: in the languages
// with long words they are read whole (the fixture's layout check finds a cut text) and no
// choice shrinks below the 12 points of the small captions.
TEST_P(ExEditNarrowPhoneTest, TheHeadersCaptionsAndChoicesAreWholeAndReadable) {
    const int kFreeWeights = 2;
    std::shared_ptr<Exercise> ex;
    // Takes the first exercise with this equipment among idns 1 to 399, so the test is not tied to
    // one entry of the library.
    for (int idn = 1; idn < 400 && !ex; ++idn)
        if (auto e = app->kv()->exercises().exByIdn(idn, true); e && e->equipType == kFreeWeights)
            ex = e;
    ASSERT_TRUE(ex);
    app->exlibOpeners().exEdit(ex->idn);
    loop.advance(1);
    ASSERT_TRUE(dynamic_cast<ExEditController*>(app->navController()->topViewController()));
    checkLayout();
    const json shownTree = client->tree();
    for (const char* name : {"edtDif", "edtIso", "edtEquip"}) {
        const auto found = shown(shownTree, name);
        ASSERT_EQ(found.size(), 1u) << name;
        const json& field = *found[0].node;
        // Text may be shrunk to fit its third of the row, but not below 12 points.
        EXPECT_GE(field["font"]["size"].get<double>(), 12) << name << " " << field["text"];
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ExEditNarrowPhoneTest, ::testing::Values("de", "ru"));

// Follows a picture from the library folder through the editor's "pics:" link and the picker into
// the store, the pictures folder and the editor's page.
TEST_F(ExEditDisplayTest, APictureFromTheLibraryIsAddedToACustomExercise) {
    kvtest::TempDir library;
    gfx::Canvas canvas({400, 300});
    canvas.setFillColor(gfx::Color::rgb255(40, 160, 60));
    canvas.fillRect({0, 0, 400, 300});
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "a.jpg",
                                                     *canvas.makeImage()->jpegData(0.8)));
    // Holds for the whole process; the empty folder set after the choice undoes it.
    ui::ImagePickerController::setLibraryFolder(library.path());

    auto ex = std::make_shared<Exercise>();
    ex->name = "Sled push";
    ex->exType = 2;
    ex->resetLogType();
    // The save assigns the idn by which the editor is opened.
    ASSERT_TRUE(app->kv()->exercises().exSave(*ex));
    app->screenContext().open.exlib.exEdit(ex->idn);
    loop.advance(1);
    auto* editor = dynamic_cast<ExEditController*>(app->navController()->topViewController());
    ASSERT_TRUE(editor);
    tree = client->tree();
    // The pictures page belongs to segment 1, so that segment is opened before webPics is looked
    // up.
    tapSegment(*editor->infoSegments(), 1);
    const json* page = named("webPics");
    ASSERT_TRUE(page);
    act({{"type", "link"}, {"view", (*page)["id"]}, {"url", "pics:"}});
    ASSERT_TRUE(app->navController()->presentedViewController()) << tree.dump(1);
    const json* picture = named("picture0");
    ASSERT_TRUE(picture);
    act({{"type", "tap"}, {"view", (*picture)["id"]}});
    ui::ImagePickerController::setLibraryFolder({});

    EXPECT_FALSE(app->navController()->presentedViewController());
    const auto pics = app->kv()->exercises().exListPics(ex->idn);
    ASSERT_EQ(pics.size(), 1u);
    // The name is built from the idn and the picture's number, here 1 as the exercise had none
    // before.
    const std::string file = "mex" + std::to_string(ex->idn) + "_1.jpg";
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(app->kv()->fileInfo()->pathPics()) / file));
    EXPECT_NE(editor->picturesPage()->html().find(file), std::string::npos);
}

}  // namespace
