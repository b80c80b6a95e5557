/*
 * Walks the camera feed through its life: no shot yet, one chosen from the library, refused
 * requests, and removal. The picture library is a temporary folder holding a real JPEG and a text
 * file named like one. Requests go through the shared feeds, and the image picker's report of
 * whether a camera is available shows the result. The feed must be added before requests are
 * applied.
 */
#include <gtest/gtest.h>

#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/CameraFeed.h"
#include "Platform/ui/ImagePickerController.h"
#include "tests/support/TempDir.h"

namespace {

TEST(CameraFeed, GivesTheNextShotFromAFileOrTheLibrary) {
    kvtest::TempDir library;
    gfx::Canvas canvas({40, 30});
    canvas.setFillColor(gfx::Color::rgb(1, 0, 0));
    canvas.fillRect({0, 0, 40, 30});
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "shot.jpg",
                                                     *canvas.makeImage()->jpegData(0.8)));
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "notes.jpg", "not a picture"));
    ui::ImagePickerController::setLibraryFolder(library.path());
    auto& feeds = fnd::DeviceFeeds::shared();
    feeds.add(ui::CameraFeed::kName, std::make_shared<ui::CameraFeed>());
    using Source = ui::ImagePickerController::SourceType;
    // Adding the feed is not enough; the camera counts as available only once a shot has been
    // chosen.
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));

    // An empty result means the request was carried out; a refused one returns a text with the
    // reason.
    EXPECT_EQ(feeds.apply({{"feed", "camera"}, {"action", "use"}, {"name", "shot.jpg"}}),
              std::nullopt);
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    const auto described = feeds.describe().dump();
    EXPECT_NE(described.find("Camera: shot.jpg"), std::string::npos) << described;

    // Refused, and nothing changes: a file that is no picture, a name outside the library.
    const auto refused = feeds.apply(
        {{"feed", "camera"}, {"action", "load"}, {"path", (library / "notes.jpg").string()}});
    ASSERT_TRUE(refused);
    // The reason must name the file, so that whoever sent the request can tell which one was
    // turned down.
    EXPECT_NE(refused->find("notes.jpg"), std::string::npos);
    EXPECT_TRUE(feeds.apply({{"feed", "camera"}, {"action", "use"}, {"name", "../shot.jpg"}}));
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));

    EXPECT_EQ(feeds.apply({{"feed", "camera"}, {"action", "remove"}}), std::nullopt);
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    // The feeds and the library folder are shared state, and the temporary folder goes away with
    // this test, so both are reset here.
    feeds.remove(ui::CameraFeed::kName);
    ui::ImagePickerController::setLibraryFolder({});
}

}  // namespace
