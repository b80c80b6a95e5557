/*
 * Shows the platform's picker and passes the picked picture on a moment later. A pick leaves
 * either the picture in still_ or the path of a copied file in gifPath_, then schedules handOver
 * and dismisses the picker. handOver gives the handler what was kept and clears both. A cancelled
 * picker is dismissed without a call to the handler.
 */
#include "Classes/ui/KVImagePick.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVChildDialog.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImagePickerController.h"

KVImagePick::KVImagePick(const KVScreenContext& context, Handler handler)
    : ctx_(context), handler_(std::move(handler)) {}

KVImagePick::~KVImagePick() {
    removeGifCopy();
}

bool KVImagePick::hasCamera() {
    return ui::ImagePickerController::isSourceTypeAvailable(
        ui::ImagePickerController::SourceType::Camera);
}

void KVImagePick::present(ui::ViewController& owner, bool camera, bool animated) {
    if (!picker_) {
        picker_ = std::make_shared<ui::ImagePickerController>();
        picker_->setDelegate(this);
    }
    // Set on each call, because the same picker serves both sources.
    picker_->setSourceType(camera ? ui::ImagePickerController::SourceType::Camera
                                  : ui::ImagePickerController::SourceType::PhotoLibrary);
    KVChildDialog::present(owner, picker_, ctx_.ui.devPad(), false, animated);
}

void KVImagePick::imagePickerController(ui::ImagePickerController& picker,
                                        const ui::PickedMedia& media) {
    const auto& image = media.originalImage;
    if (media.mediaType != "public.image" || !image || image->size().width <= 0 ||
        image->size().height <= 0)
        return;
    // A pick that was not handed over yet is dropped with its file, so that gifPath_ speaks for
    // the new pick alone.
    still_.reset();
    removeGifCopy();
    const std::string prefix = "file://";
    // An address that is not a file gives an empty path, which has no extension, and the picture
    // then goes on as a still.
    const std::filesystem::path from =
        media.referenceURL.starts_with(prefix) ? media.referenceURL.substr(prefix.size()) : "";
    std::string ext = from.extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".GIF") {
        char name[64];
        std::snprintf(name, sizeof name, "KVEXPIC%.0f", fnd::clock().now());
        const auto copy = std::filesystem::temp_directory_path() /
                          (std::string(name) + from.extension().string());
        if (fnd::FileSystem::copyFile(from, copy)) gifPath_ = copy.string();
    }
    // Also taken when the copy of a GIF failed: the handler then gets the picture without its
    // frames.
    if (gifPath_.empty()) still_ = image;
    fnd::mainLoop().performAfter(
        0.1, [this] { handOver(); }, lifetime_.token());
    ctx_.ui.dismissPresentedViewController(picker, true, nullptr);
}

void KVImagePick::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    ctx_.ui.dismissPresentedViewController(picker, true, nullptr);
}

void KVImagePick::handOver() {
    auto still = std::move(still_);
    still_.reset();
    // The file is removed right after this call, so the handler has to read or copy it before it
    // returns.
    if (handler_ && (still || !gifPath_.empty())) handler_(still, gifPath_);
    removeGifCopy();
}

void KVImagePick::removeGifCopy() {
    if (!gifPath_.empty()) fnd::FileSystem::remove(gifPath_);
    gifPath_.clear();
}
