#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/WeakLink.h"
#include "Platform/ui/ImagePickerControllerDelegate.h"
#include "Platform/ui/ViewController.h"

namespace gfx {
class Image;
}

namespace ui {

class Button;
class ImageView;
class Label;
class ScrollView;
class StandInBar;

// The system's picture picker. The photo library is a folder of JPEG and PNG files: "Pictures"
// under the documents folder unless a test names another. This machine has no camera: a test
// may feed the picture the camera would take, and until then the camera is not available.
// The person taps a picture of the library (or "Use Photo" for the camera's), and the
// delegate gets it decoded; "Cancel" reaches the delegate as a cancel. Main thread only.
class ImagePickerController : public ViewController {
  public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

    static bool isSourceTypeAvailable(SourceType type);
    // The library folder; an empty path goes back to the documents folder's "Pictures".
    static void setLibraryFolder(std::filesystem::path folder);
    static std::filesystem::path libraryFolder();
    // The picture the camera takes next; nullptr: no camera.
    static void setCameraPicture(std::shared_ptr<gfx::Image> picture);

    ImagePickerController();
    ~ImagePickerController() override;

    ImagePickerControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ImagePickerControllerDelegate* d);
    SourceType sourceType() const { return source_; }
    void setSourceType(SourceType type);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on) { allowsEditing_ = on; }

    // The library folder's picture files, sorted by name, as many as a picker shows.
    static std::vector<std::filesystem::path> libraryFiles();
    // The person picks the library picture at the index, or takes the camera's picture;
    // false when there is none or it cannot be decoded.
    bool userPick(size_t index);
    bool userTakePicture();
    void userCancel();

    void loadView() override;
    void viewDidLayoutSubviews() override;

  private:
    void showSource();
    bool hand(std::shared_ptr<gfx::Image> image, const std::string& referenceURL);

    fnd::WeakLink<ImagePickerControllerDelegate> delegate_;
    SourceType source_ = SourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::vector<std::filesystem::path> shown_;

    std::shared_ptr<StandInBar> bar_;
    std::shared_ptr<ScrollView> grid_;
    std::vector<std::shared_ptr<Button>> cells_;
    std::shared_ptr<ImageView> preview_;
    std::shared_ptr<Label> note_;
};

}  // namespace ui
