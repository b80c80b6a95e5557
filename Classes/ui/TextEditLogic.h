#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Classes/ui/TextEditRequest.h"

namespace gfx {
class Image;
}

// The note editor's rules without views: which controls show in preview and in editing, what
// OK takes over, the picture (taking a picked one, fitting it, its thumbnail, removing it), the
// preview page and the earlier notes offered for copying.
class TextEditLogic {
  public:
    explicit TextEditLogic(TextEditRequest request);

    const TextEditRequest& request() const { return req_; }
    bool preview() const { return req_.preview; }
    bool allowImg() const { return req_.allowImg; }
    bool hasOldNotes() const { return !req_.oldNotes.empty(); }

    // What the title bar and the editing area show; titles are string keys.
    struct Controls {
        std::string cancelTitle;
        std::string okTitle;
        bool clearHidden = false;
        bool webShown = false;
        bool imageShown = false;
        bool editShown = true;
    };
    // `hasText`: the text being edited is not empty.
    Controls controls(bool hasText) const;

    // OK with the text as edited: in preview it only turns to editing and answers false; else
    // the edited text is taken over and true answers that the editor closes with 0.
    bool ok(const std::string& edited);
    const std::optional<std::string>& text() const { return req_.text; }
    bool textDirty() const { return textDirty_; }

    // ---- The picture
    const std::shared_ptr<gfx::Image>& image() const { return req_.image; }
    bool imageDirty() const { return imageDirty_; }
    // The picture fitted into 50 x 50, made when first asked; null without a picture.
    std::shared_ptr<gfx::Image> thumbnail();
    void deletePicture();
    // A picked still picture, or the copy of a picked GIF file (`gifPath` not empty): a GIF of
    // one frame becomes the picture, an animated or unreadable one changes nothing. A picture
    // larger than 280 x 420 points at the screen's scale is fitted into that box.
    void takePicture(std::shared_ptr<gfx::Image> still, const std::string& gifPath, double scale);

    // ---- The preview page of a note with text, for a screen view of that size
    std::string previewHtml(const std::string& text, double viewWidth, double viewHeight) const;

    // ---- Earlier notes
    std::size_t noteCount() const { return req_.oldNotes.size(); }
    // The short date of the note, empty for the first version of the text.
    std::string noteDate(std::size_t row) const;
    // The row's text: after room for the date when there is one.
    std::string noteRowText(std::size_t row) const;
    // The title of the note's alert: its long date, or "OrigTxt" for the first version.
    std::string noteAlertTitle(std::size_t row) const;
    const std::string& noteText(std::size_t row) const { return req_.oldNotes.at(row).name; }
    // The note last opened, for copying into the text; -1 for none.
    int selectedNote = -1;
    // The text that copying the selected note gives; none when no note is selected.
    std::optional<std::string> copySelectedNote() const;

  private:
    TextEditRequest req_;
    bool textDirty_ = false;
    bool imageDirty_ = false;
    std::shared_ptr<gfx::Image> thumbnail_;
};
