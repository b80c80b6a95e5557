/*
 * Lets the person choose a picture file from a folder, or take one preset camera picture, and
 * gives the result to the delegate. loadView() builds the views, showSource() fills them for the
 * current source, and viewDidLayoutSubviews() places them. Taps lead to userPick() or
 * userTakePicture(), which both finish in hand(). The folder override and the camera picture are
 * static, so all pickers share them.
 */
#include "Platform/ui/ImagePickerController.h"

#include <algorithm>
#include <cctype>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerControllerDelegate.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/StandInBar.h"

namespace ui {
namespace {

constexpr double kThumbnail = 75;
constexpr double kGap = 4;
// More pictures than a person scrolls through here are left out of the grid.
constexpr size_t kMostShown = 200;

// An empty path means that no override is set. The reference returned is the storage itself, which
// the setter writes through.
std::filesystem::path& libraryOverride() {
    static std::filesystem::path folder;
    return folder;
}

std::shared_ptr<gfx::Image>& cameraPicture() {
    static std::shared_ptr<gfx::Image> picture;
    return picture;
}

bool isPictureName(const std::string& name) {
    std::string lower = name;
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    // Lower-casing lets "A.JPG" match ".jpg".
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* ext : {".jpg", ".jpeg", ".png", ".gif"}) {
        // The length test refuses a name that is nothing but an extension, such as ".png".
        if (lower.ends_with(ext) && lower.size() > std::char_traits<char>::length(ext)) return true;
    }
    return false;
}

}  // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    if (type == SourceType::Camera) return cameraPicture() != nullptr;
    return true;
}

void ImagePickerController::setLibraryFolder(std::filesystem::path folder) {
    libraryOverride() = std::move(folder);
}

std::filesystem::path ImagePickerController::libraryFolder() {
    if (!libraryOverride().empty()) return libraryOverride();
    const auto& documents = fnd::DocumentsFolder::path();
    // An empty documents path is passed on as it is; appending to it would give a relative
    // "Pictures", and libraryFiles() relies on an empty folder to list nothing.
    return documents.empty() ? documents : documents / "Pictures";
}

void ImagePickerController::setCameraPicture(std::shared_ptr<gfx::Image> picture) {
    cameraPicture() = std::move(picture);
}

ImagePickerController::ImagePickerController() = default;
ImagePickerController::~ImagePickerController() = default;

void ImagePickerController::setSourceType(SourceType type) {
    source_ = type;
    // Before the view is loaded this does nothing, and loadView() calls it again, so the source
    // may be set at either time.
    showSource();
}

std::vector<std::filesystem::path> ImagePickerController::libraryFiles() {
    std::vector<std::filesystem::path> files;
    const auto folder = libraryFolder();
    if (folder.empty()) return files;
    for (const auto& name : fnd::FileSystem::contents(folder)) {
        const auto path = folder / name;
        std::error_code ec;
        // The error_code form returns false for a file that cannot be examined, where the other
        // form would throw.
        if (isPictureName(name) && std::filesystem::is_regular_file(path, ec))
            files.push_back(path);
        // The limit counts the pictures accepted, not the names looked at, so other files in the
        // folder do not use it up.
        if (files.size() == kMostShown) break;
    }
    return files;
}

void ImagePickerController::loadView() {
    auto root = std::make_shared<View>();
    root->setBackgroundColor(gfx::Color::white());
    // The system's own button speaks the interface language.
    bar_ = std::make_shared<StandInBar>(fnd::localized("Cancel"), "pickerCancel",
                                        fnd::localized("pickerUsePhoto"), "cameraUse");
    bar_->leftButton().addTarget(this, TouchUpInside, [this](Control&) { userCancel(); });
    bar_->rightButton().addTarget(this, TouchUpInside, [this](Control&) { userTakePicture(); });
    grid_ = std::make_shared<ScrollView>();
    grid_->setIdentifier("pickerGrid");
    preview_ = std::make_shared<ImageView>();
    preview_->setIdentifier("cameraPreview");
    preview_->setContentMode(ContentMode::ScaleAspectFit);
    preview_->setBackgroundColor(gfx::Color::black());
    note_ = std::make_shared<Label>();
    note_->setIdentifier("pickerNote");
    note_->setTextAlignment(gfx::TextAlignment::Center);
    note_->setNumberOfLines(0);
    note_->setTextColor(gfx::Color::grey(0.45));
    for (const auto& v : std::vector<std::shared_ptr<View>>{grid_, preview_, note_, bar_})
        root->addSubview(v);
    // showSource() returns at once while no view is loaded, so the root has to be set first.
    setView(root);
    showSource();
}

void ImagePickerController::showSource() {
    if (!isViewLoaded()) return;
    const bool camera = source_ == SourceType::Camera;
    bar_->titleLabel().setText(fnd::localized(camera ? "pickerCamera" : "pickerPhotos"));
    bar_->rightButton().setHidden(!camera);
    bar_->rightButton().setEnabled(camera && cameraPicture());
    grid_->setHidden(camera);
    preview_->setHidden(!camera);
    // The grid also holds the old cells, so they are taken out of it before the list is cleared.
    // cells_ and shown_ are emptied together because cell i stands for shown_[i].
    for (auto& cell : cells_) cell->removeFromSuperview();
    cells_.clear();
    shown_.clear();
    if (camera) {
        preview_->setImage(cameraPicture());
        note_->setText(cameraPicture() ? "" : fnd::localized("pickerNoCamera"));
    } else {
        shown_ = libraryFiles();
        for (size_t i = 0; i < shown_.size(); ++i) {
            auto cell = std::make_shared<Button>();
            cell->setIdentifier("picture" + std::to_string(i));
            // A file that does not decode still gets a cell, without an image, which keeps the
            // cell numbers in step with shown_. userPick() refuses it when it is tapped.
            if (auto picture = gfx::Image::fromFile(shown_[i].string())) {
                cell->setImage(
                    picture->scaledToFit({kThumbnail, kThumbnail}, Device::screenScale()),
                    StateNormal);
            }
            // The index is captured by value, so each button keeps its own number after the loop
            // moves on.
            cell->addTarget(this, TouchUpInside, [this, i](Control&) { userPick(i); });
            grid_->addSubview(cell);
            cells_.push_back(cell);
        }
        std::string none = fnd::localized("pickerNoPictures");
        // The placeholder is replaced by the folder's path; a text without one is shown unchanged.
        if (const auto at = none.find("%@"); at != std::string::npos)
            none.replace(at, 2, libraryFolder().string());
        note_->setText(shown_.empty() ? none : "");
    }
    // New cells have no place yet: viewDidLayoutSubviews() gives them their frames.
    view().setNeedsLayout();
}

void ImagePickerController::viewDidLayoutSubviews() {
    const gfx::Rect b = view().bounds();
    const double top = StandInBar::height();
    bar_->setFrame({0, 0, b.width, top});
    const gfx::Rect content{0, top, b.width, std::max(0.0, b.height - top)};
    grid_->setFrame(content);
    preview_->setFrame(content);
    note_->setFrame({20, top + 20, b.width - 40, 60});
    // A width of 320 gives (320 - 4) / 79, cut to 4 cells a row. The floor of 1 keeps the
    // divisions below from dividing by zero in a very narrow view.
    const int perRow = std::max(1, static_cast<int>((b.width - kGap) / (kThumbnail + kGap)));
    for (size_t i = 0; i < cells_.size(); ++i) {
        // With 4 cells a row, cell 5 is in column 1 of row 1, at x = 83 and y = 83.
        const double x = kGap + static_cast<double>(i % perRow) * (kThumbnail + kGap);
        const double y = kGap + static_cast<double>(i / perRow) * (kThumbnail + kGap);
        cells_[i]->setFrame({x, y, kThumbnail, kThumbnail});
    }
    // Rounds up so that a part-filled row counts: 9 cells at 4 a row make (9 + 3) / 4 = 3 rows and
    // a content height of 4 + 3 * 79 = 241.
    const size_t rows = (cells_.size() + perRow - 1) / perRow;
    grid_->setContentSize({b.width, kGap + static_cast<double>(rows) * (kThumbnail + kGap)});
}

bool ImagePickerController::userPick(size_t index) {
    // With the view loaded, the index refers to the list on screen even if the folder has changed
    // since. Without a view the folder is read now, so a pick works before anything is shown.
    const auto files = isViewLoaded() ? shown_ : libraryFiles();
    if (source_ == SourceType::Camera || index >= files.size()) return false;
    auto picture = gfx::Image::fromFile(files[index].string());
    if (!picture) {
        fnd::logMessage("The picture '" + files[index].string() + "' cannot be decoded");
        return false;
    }
    return hand(std::move(picture), "file://" + files[index].string());
}

bool ImagePickerController::userTakePicture() {
    if (source_ != SourceType::Camera || !cameraPicture()) return false;
    return hand(cameraPicture(), "");
}

bool ImagePickerController::hand(std::shared_ptr<gfx::Image> image,
                                 const std::string& referenceURL) {
    PickedMedia media;
    media.originalImage = image;
    // Both fields share one image object; editedImage stays null when editing is not allowed.
    if (allowsEditing_) media.editedImage = image;
    media.referenceURL = referenceURL;
    // A delegate takes over the dismissal. Without one the picker dismisses itself, if it is
    // presented at all, and the pick still counts as made.
    if (delegate_) {
        delegate_->imagePickerController(*this, media);
    } else if (presentingViewController()) {
        dismissViewController(true);
    }
    return true;
}

void ImagePickerController::userCancel() {
    // The delegate's default answer to a cancel is to dismiss the picker, so both branches close
    // it unless the delegate overrides that.
    if (delegate_) {
        delegate_->imagePickerControllerDidCancel(*this);
    } else if (presentingViewController()) {
        dismissViewController(true);
    }
}

void ImagePickerController::setDelegate(ImagePickerControllerDelegate* d) {
    delegate_ = d;
}

}  // namespace ui
