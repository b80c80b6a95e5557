#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"

class KVImagePick;
class KVMessageDelegate;
class MviLinkController;
class QZAlertManageDelegate;
namespace ui {
class ViewController;
}

// The picture and video-link verbs of an exercise's page, shared by the exercise editor and
// the details page: "camera:" and "pics:" take a picture with the image picker and add it to
// the exercise's custom pictures, "delpic:" asks before a picture goes, and "mvis:" opens the
// video link dialog once the network is reachable.
class ExPicVerbs {
  public:
    // `scaledThumbnail`: thumbnails of 50 points times the screen's scale (the details page);
    // `exIdn` names the exercise at the moment a picture arrives; `pictureAdded` runs after.
    ExPicVerbs(const KVScreenContext& context, ui::ViewController& screen, bool scaledThumbnail,
               std::function<std::int32_t()> exIdn, std::function<void()> pictureAdded);
    ~ExPicVerbs();
    ExPicVerbs(const ExPicVerbs&) = delete;
    ExPicVerbs& operator=(const ExPicVerbs&) = delete;

    // The image picker with the camera or the photo library as source.
    void pickPicture(bool camera);
    // The question before picture `pic` is deleted ("PicDel", No and Yes), with the tag.
    void askDeletePicture(QZAlertManageDelegate* delegate, std::int64_t tag) const;
    void deletePicture(std::int32_t pic) const;
    // The video link dialog with that link (none: a new one), told to the delegate when it
    // closes; on a tablet in a popover when `popoverOnPad`. A new link needs the network:
    // without one only the connection error shows, and null is returned.
    std::shared_ptr<MviLinkController> openVideoLink(KVMessageDelegate* delegate,
                                                     std::optional<std::string> link,
                                                     bool popoverOnPad) const;

    KVImagePick* imagePick() const { return pick_.get(); }

  private:
    void addPicture(const std::shared_ptr<gfx::Image>& still, const std::string& gifPath) const;

    KVScreenContext ctx_;
    ui::ViewController& screen_;
    bool scaledThumbnail_;
    std::function<std::int32_t()> exIdn_;
    std::function<void()> pictureAdded_;
    std::unique_ptr<KVImagePick> pick_;
};
