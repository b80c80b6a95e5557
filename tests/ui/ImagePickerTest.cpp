/*
 * Presents an image picker from a root controller in the test window, taps its buttons through the
 * driver and reads what the delegate was handed. The resource path, documents folder, picture
 * library and camera picture are static settings shared by the whole process, so the fixture
 * points them at test data and resets them after each test. Library files are written before the
 * picker is presented.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ViewController.h"
#include "UiTest.h"
#include "tests/support/TempDir.h"

using namespace ui;
using Source = ImagePickerController::SourceType;

namespace {

// One flat colour over the whole picture lets a test check a single pixel after the picture has
// been encoded and decoded.
std::shared_ptr<gfx::Image> filled(gfx::Size size, const gfx::Color& color) {
    gfx::Canvas canvas(size);
    canvas.setFillColor(color);
    canvas.fillRect({0, 0, size.width, size.height});
    return canvas.makeImage();
}

// Keeps a copy of what was picked and closes the picker without animation, so a test can expect no
// presented controller right after the tap.
class Recorder : public ImagePickerControllerDelegate {
  public:
    void imagePickerController(ImagePickerController& picker, const PickedMedia& media) override {
        picked.push_back(media);
        picker.dismissViewController(false);
    }
    std::vector<PickedMedia> picked;
};

}  // namespace

class ImagePickerTest : public UiTest {
  protected:
    void SetUp() override {
        // The picker speaks the interface language from the program's string tables.
        resources = fnd::Bundle::main().resourcePath();
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::DocumentsFolder::set(documents.path());
        window->setRootViewController(root);
        driver->settle();
    }
    // Runs before the fixture's members are destroyed, so the static settings let go of the
    // temporary folders' paths while those members still exist.
    void TearDown() override {
        fnd::Bundle::main().setResourcePath(resources);
        fnd::DocumentsFolder::set({});
        ImagePickerController::setLibraryFolder({});
        ImagePickerController::setCameraPicture(nullptr);
    }

    // Shows the picker unanimated and settles the driver, so its buttons can be found at once. The
    // delegate is a plain pointer to the fixture's recorder.
    std::shared_ptr<ImagePickerController> present(Source source) {
        auto picker = std::make_shared<ImagePickerController>();
        picker->setSourceType(source);
        picker->setDelegate(&recorder);
        root->presentViewController(picker, false);
        driver->settle();
        return picker;
    }

    std::filesystem::path resources;
    kvtest::TempDir documents;
    kvtest::TempDir library;
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    Recorder recorder;
};

TEST_F(ImagePickerTest, LibraryPictureIsShownScaledAndHandedOverDecoded) {
    ImagePickerController::setLibraryFolder(library.path());
    ASSERT_TRUE(filled({40, 20}, gfx::Color::rgb(1, 0, 0))->writePng((library / "a.png").string()));
    const auto jpeg = filled({300, 150}, gfx::Color::rgb(0, 0, 1))->jpegData(0.9);
    ASSERT_TRUE(jpeg && fnd::FileSystem::writeFileAtomically(library / "b.JPG", *jpeg));
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "notes.txt", "not a picture"));
    present(Source::PhotoLibrary);

    // The text file gets no button: the two pictures take indices 0 and 1, and the upper-case
    // extension of b.JPG still counts as a picture.
    ASSERT_EQ(driver->find("picture2"), nullptr);
    auto* first = driver->find<Button>("picture0");
    auto* second = driver->find<Button>("picture1");
    ASSERT_TRUE(first && second);
    // Thumbnails fit 75 points at the screen's scale, keeping their proportions.
    EXPECT_EQ(first->currentImage()->size(), (gfx::Size{75, 38}));
    // 300 by 150 scaled to a width of 75 gives a height of 37.5, shown as 38. The smaller 40 by 20
    // picture is enlarged to the same size.
    EXPECT_EQ(second->currentImage()->size(), (gfx::Size{75, 38}));
    // 75 points at two pixels a point make 150 pixels.
    EXPECT_EQ(second->currentImage()->pixelWidth(), 150);

    ASSERT_TRUE(driver->tap(*second));
    ASSERT_EQ(recorder.picked.size(), 1u);
    const PickedMedia& media = recorder.picked[0];
    EXPECT_EQ(media.mediaType, "public.image");
    EXPECT_EQ(media.referenceURL, "file://" + (library / "b.JPG").string());
    ASSERT_TRUE(media.originalImage);
    EXPECT_EQ(media.originalImage->size(), (gfx::Size{300, 150}));
    // JPEG is lossy, so the middle pixel is held to bounds rather than to exact blue.
    const gfx::Color centre = media.originalImage->pixel(150, 75);
    EXPECT_GT(centre.blue, 0.9);
    EXPECT_LT(centre.red, 0.1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ImagePickerTest, DefaultLibraryIsTheDocumentsPicturesFolder) {
    // SetUp sets the documents folder but no library folder, which leaves the default in force.
    EXPECT_EQ(ImagePickerController::libraryFolder(), documents / "Pictures");
    auto picker = present(Source::PhotoLibrary);
    EXPECT_TRUE(picker->libraryFiles().empty());
    EXPECT_NE(driver->find<Label>("pickerNote")->text().find("No pictures"), std::string::npos);
    ASSERT_TRUE(driver->tap(*driver->find<Button>("pickerCancel")));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(recorder.picked.empty());
}

TEST_F(ImagePickerTest, CameraTakesTheFedPictureOrIsNotAvailable) {
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    auto picker = present(Source::Camera);
    EXPECT_EQ(driver->find<Label>("pickerNote")->text(), "Camera not available");
    EXPECT_FALSE(driver->tap(*driver->find<Button>("cameraUse")));
    EXPECT_FALSE(picker->userTakePicture());
    // Nothing was picked, so the recorder did not close this picker; it has to go before the root
    // presents the next one.
    picker->dismissViewController(false);
    driver->settle();

    auto photo = filled({64, 48}, gfx::Color::rgb(0, 1, 0));
    ImagePickerController::setCameraPicture(photo);
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    present(Source::Camera)->setAllowsEditing(true);
    ASSERT_TRUE(driver->tap(*driver->find<Button>("cameraUse")));
    ASSERT_EQ(recorder.picked.size(), 1u);
    // Compares pointers: the very image that was fed comes back, not a copy of it.
    EXPECT_EQ(recorder.picked[0].originalImage, photo);
    EXPECT_EQ(recorder.picked[0].editedImage, photo);
    EXPECT_TRUE(recorder.picked[0].referenceURL.empty());
}
