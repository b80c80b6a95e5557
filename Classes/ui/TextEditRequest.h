#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"

namespace gfx {
class Image;
}

// What an owner hands the note editor: the text and how it may be edited. The editor hands
// the edited text and picture back through its own fields when it has closed.
struct TextEditRequest {
    // The text to edit; none counts as changed by any OK.
    std::optional<std::string> text;
    // Shown while the text is empty.
    std::string placeholder;
    // Earlier notes offered for copying: each a date (0: the first version of the text) and
    // the note's text in `name`.
    std::vector<DatedVals> oldNotes;
    // A picture may be attached, taken from the photo library or the camera.
    bool allowImg = false;
    // Opens read-only, the note shown as a page (or its picture alone); OK turns to editing.
    bool preview = false;
    std::shared_ptr<gfx::Image> image;
    // The owner's number for the edited field.
    std::int32_t tag = 0;
    // The text and picture came back from a save that failed: OK hands them back as changed
    // even when they are left as they open.
    bool textUnsaved = false;
    bool imageUnsaved = false;
};
