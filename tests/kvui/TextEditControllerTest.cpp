/*
 * Drives the text editor dialog as a user would, with typed text, taps, alerts and picked
 * pictures, and checks what its owner is told on closing. The fixture prepares a phone device and
 * a screen context, open() presents an editor for a request, and NoteOwner copies the editor's
 * results when the close message arrives. Taps on buttons that close the dialog are followed by
 * settle(), after which the owner's copies are read. The tablet case builds its own context, since
 * the fixture always selects a phone.
 */
#include "Classes/ui/TextEditController.h"

#include <gtest/gtest.h>

#include "Classes/ui/KVImagePick.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The owner of the editor: what it read when told that the editor closed.
class NoteOwner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        auto* editor = dynamic_cast<TextEditController*>(&dialog);
        ASSERT_TRUE(editor);
        // The message has to come after the dismissal, when the editor no longer has a presenter.
        // The results are copied here because the editor pointer is not kept by the owner.
        EXPECT_EQ(editor->presentingViewController(), nullptr);
        ++closed;
        result = editor->messageResult();
        text = editor->text();
        textDirty = editor->textDirty();
        image = editor->image();
        imageDirty = editor->imageDirty();
        tag = editor->tag();
    }
    int closed = 0;
    // Neither OK (0) nor Cancel (1), so a close message that never came cannot pass for a result.
    int result = -1;
    std::optional<std::string> text;
    bool textDirty = false;
    std::shared_ptr<gfx::Image> image;
    bool imageDirty = false;
    int tag = 0;
};

class TextEditControllerTest : public ::testing::Test {
  protected:
    // The comma expression runs setUpDevice() before ctx is constructed, so the context already
    // sees the phone profile and the registered layouts. The function is static because no member
    // exists yet at that point.
    TextEditControllerTest() : ctx((setUpDevice(), KV_BUNDLE_DIR)) {}
    ~TextEditControllerTest() override {
        // Members are destroyed in reverse order, owner before ctx. Emptying the window here
        // releases its controllers while the owner they may report to still exists.
        editor = nullptr;
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice() {
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        KVLayoutTypes::registerAll();
    }

    // The editor of the request, presented as an owner opens it.
    void open(TextEditRequest request) {
        // A fresh root screen is shown for every call, so a test can open several editors in turn.
        // The editor pointer does not own the dialog and is replaced by the next call.
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.showTextEditor(*ctx.navController(), &owner, request);
        ctx.driver().settle();
        editor = dynamic_cast<TextEditController*>(ctx.navController()->presentedViewController());
        ASSERT_TRUE(editor);
    }

    kvtest::TestScreenContext ctx;
    NoteOwner owner;
    TextEditController* editor = nullptr;
};

TEST_F(TextEditControllerTest, OkHandsBackTheTypedTextAndCancelLeavesItAsGiven) {
    for (bool ok : {true, false}) {
        TextEditRequest request;
        request.text = "Warm up";
        request.tag = 7;
        open(request);
        // The context records the call with the tag as text, followed by the note.
        EXPECT_EQ(ctx.callsNamed("showTextEditor").back().args,
                  (std::vector<std::string>{"7", "Warm up"}));
        // Typing adds at the end of the given text: "Warm up" becomes "Warm up first". After
        // Cancel the owner still has to read "Warm up", unchanged.
        ASSERT_TRUE(ctx.driver().type(*editor->textView(), " first"));
        ASSERT_TRUE(ctx.driver().tap(ok ? *editor->okButton() : *editor->cancelButton()));
        ctx.driver().settle();
        EXPECT_EQ(owner.closed, 1);
        EXPECT_FALSE(ctx.navController()->presentedViewController());
        EXPECT_EQ(owner.result, ok ? 0 : 1);
        EXPECT_EQ(owner.text, ok ? "Warm up first" : "Warm up");
        EXPECT_EQ(owner.textDirty, ok);
        EXPECT_EQ(owner.tag, 7);
        // Reset so that the second round also expects exactly one close message.
        owner.closed = 0;
    }
}

TEST_F(TextEditControllerTest, WithoutNotesOrPictureTheTextFillsTheEditingArea) {
    TextEditRequest request;
    request.placeholder = "New reminder";
    open(request);
    const auto area = editor->editingArea()->frame();
    // The text view's frame is relative to the editing area, so filling it means an origin of 0, 0
    // and the same size.
    EXPECT_EQ(editor->textView()->frame(), (gfx::Rect{0, 0, area.width, area.height}));
    EXPECT_FALSE(editor->placeholderButton()->isHidden());
    EXPECT_EQ(editor->placeholderButton()->title(ui::StateNormal), "New reminder");
    EXPECT_TRUE(editor->notesTable()->isHidden());
    EXPECT_TRUE(editor->folderButton()->isHidden());
    // The placeholder is a button lying over the text; a tap on it must hide it and also give the
    // text view the focus.
    ASSERT_TRUE(ctx.driver().tap(*editor->placeholderButton()));
    EXPECT_TRUE(editor->textView()->isFirstResponder());
    EXPECT_TRUE(editor->placeholderButton()->isHidden());
}

TEST_F(TextEditControllerTest, PreviewShowsThePageOrThePictureUntilEdit) {
    TextEditRequest request;
    request.preview = true;
    request.text = "Line one\nLine two";
    open(request);
    EXPECT_FALSE(editor->webView()->isHidden());
    EXPECT_TRUE(editor->imageView()->isHidden());
    EXPECT_TRUE(editor->editingArea()->isHidden());
    // Each line of the note becomes a paragraph of its own in the page.
    EXPECT_NE(editor->webView()->html().find("<p>Line one</p><p>Line two</p>"), std::string::npos);
    EXPECT_EQ(editor->okButton()->title(ui::StateNormal), fnd::localized("tbEdit"));
    // In a preview the OK button reads as Edit, and the first tap switches to editing without
    // closing. The second tap closes with result 0, and the untouched text does not count as
    // changed.
    ASSERT_TRUE(ctx.driver().tap(*editor->okButton()));
    EXPECT_TRUE(editor->webView()->isHidden());
    EXPECT_FALSE(editor->editingArea()->isHidden());
    EXPECT_EQ(editor->okButton()->title(ui::StateNormal), fnd::localized("OK"));
    ASSERT_TRUE(ctx.driver().tap(*editor->okButton()));
    ctx.driver().settle();
    EXPECT_EQ(owner.result, 0);
    EXPECT_FALSE(owner.textDirty);

    gfx::Canvas canvas({30, 20});
    // With a picture and no text, the preview shows the image view in place of the page.
    TextEditRequest pictured;
    pictured.preview = true;
    pictured.allowImg = true;
    pictured.image = canvas.makeImage();
    open(pictured);
    EXPECT_TRUE(editor->webView()->isHidden());
    EXPECT_FALSE(editor->imageView()->isHidden());
    EXPECT_EQ(editor->imageView()->image(), pictured.image);
}

TEST_F(TextEditControllerTest, AnEarlierNoteIsCopiedWhollyAndCloseChangesNothing) {
    TextEditRequest request;
    request.text = "mine";
    // The first note keeps its default date, the second gets one; both appear as rows below the
    // text view.
    request.oldNotes.resize(2);
    request.oldNotes[0].name = "the default description";
    request.oldNotes[1].date = 800000000;
    request.oldNotes[1].name = "an older note";
    open(request);
    auto* table = editor->notesTable();
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(editor->folderButton()->isHidden());
    EXPECT_TRUE(editor->deleteButton()->isHidden());
    EXPECT_GT(table->frame().y, editor->textView()->frame().maxY());
    // Section 0, row 1 is the dated note. Its accessory button opens an alert offering to copy the
    // note or close.
    auto* cell = ctx.driver().cellAt(*table, {0, 1});
    ASSERT_TRUE(cell);
    auto* disclosure = dynamic_cast<ui::Button*>(cell->accessoryView().get());
    ASSERT_TRUE(disclosure);
    ASSERT_TRUE(ctx.driver().tap(*disclosure));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("Close")));
    EXPECT_EQ(editor->textView()->text(), "mine");
    ASSERT_TRUE(ctx.driver().tap(*disclosure));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("tbCopy")));
    // Copying replaces "mine" entirely and does not append to it, and the result counts as a
    // change on OK.
    EXPECT_EQ(editor->textView()->text(), "an older note");
    ASSERT_TRUE(ctx.driver().tap(*editor->okButton()));
    ctx.driver().settle();
    EXPECT_EQ(owner.text, "an older note");
    EXPECT_TRUE(owner.textDirty);
}

TEST_F(TextEditControllerTest, APictureFromTheLibraryIsAttachedAndCanBeRemoved) {
    kvtest::TempDir library;
    gfx::Canvas canvas({1200, 900});
    canvas.setFillColor(gfx::Color::rgb255(20, 120, 20));
    canvas.fillRect({0, 0, 1200, 900});
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "a.jpg",
                                                     *canvas.makeImage()->jpegData(0.8)));
    // The folder is a static setting of the picker, shared by the whole process, so it is cleared
    // again once the pick is done.
    ui::ImagePickerController::setLibraryFolder(library.path());
    TextEditRequest request;
    request.allowImg = true;
    open(request);
    EXPECT_FALSE(editor->folderButton()->isHidden());
    // Unlike the folder button, the camera button depends on the device as well as on the request.
    EXPECT_EQ(editor->cameraButton()->isHidden(), !KVImagePick::hasCamera());
    EXPECT_TRUE(editor->thumbnailButton()->isHidden());
    ASSERT_TRUE(ctx.driver().tap(*editor->folderButton()));
    auto* picker = dynamic_cast<ui::ImagePickerController*>(editor->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->userPick(0));
    // Lets loop time pass and then settles, so that the picked picture has reached the editor and
    // the picker is gone before either is checked.
    ctx.loop().advance(0.1);
    ctx.driver().settle();
    ui::ImagePickerController::setLibraryFolder({});
    EXPECT_FALSE(editor->presentedViewController());
    const double scale = ui::Device::screenScale();
    ASSERT_TRUE(editor->image());
    // Pictures are narrowed to 280 points at the screen's scale: at scale 2 the 1200 pixels become
    // 560.
    EXPECT_EQ(editor->image()->size().width, std::round(280 * scale));
    EXPECT_FALSE(editor->thumbnailButton()->isHidden());
    EXPECT_FALSE(editor->deleteButton()->isHidden());
    // An attached picture swaps the folder button for the thumbnail and the delete button;
    // deleting it swaps them back.
    EXPECT_TRUE(editor->folderButton()->isHidden());

    ASSERT_TRUE(ctx.driver().tap(*editor->deleteButton()));
    EXPECT_FALSE(editor->folderButton()->isHidden());
    ASSERT_TRUE(ctx.driver().tap(*editor->okButton()));
    ctx.driver().settle();
    EXPECT_EQ(owner.result, 0);
    // A picture taken and then deleted still counts as a change, although the request had none
    // either. The flag together with an empty image tells the owner that there is no picture now.
    EXPECT_TRUE(owner.imageDirty);
    EXPECT_FALSE(owner.image);
}

TEST(TextEditControllerTablet, ThePickerComesInAPopoverFromTheBottomMiddle) {
    // The profile is global, so the previous one is kept and set again at the end.
    const ui::DeviceProfile before = ui::Device::profile();
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    KVLayoutTypes::registerAll();
    {
        // The inner block destroys the context while the tablet profile is still in force.
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
        ctx.show(std::make_shared<ui::ViewController>());
        TextEditRequest request;
        request.allowImg = true;
        // The editor has to open without an owner too.
        ctx.showTextEditor(*ctx.navController(), nullptr, request);
        ctx.driver().settle();
        auto* editor =
            dynamic_cast<TextEditController*>(ctx.navController()->presentedViewController());
        ASSERT_TRUE(editor);
        ASSERT_TRUE(ctx.driver().tap(*editor->folderButton()));
        auto* picker = dynamic_cast<ui::ImagePickerController*>(editor->presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
        const auto b = editor->view().bounds();
        // The popover points at a single spot on the bottom edge, halfway across: a view of 768 by
        // 1024 would give {384, 1023, 1, 1}.
        EXPECT_EQ(picker->popoverPresentation().sourceRect,
                  (gfx::Rect{std::floor(b.width / 2), b.height - 1, 1, 1}));
        EXPECT_EQ(picker->preferredContentSize(), (gfx::Size{320, 640}));
        picker->userCancel();
        ctx.driver().settle();
        EXPECT_FALSE(editor->presentedViewController());
        ctx.window().setRootViewController(nullptr);
    }
    ui::Device::setProfile(before);
}

}  // namespace
