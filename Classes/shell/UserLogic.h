#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Platform/graphics/Size.h"

namespace gfx {
class Image;
}

// The rules of a user file's screens that need no view: what the age field takes, the texts
// shown for age and gender, the address a call opens, and where and how the file's own
// background picture is stored.
class UserLogic {
  public:
    UserLogic() = delete;

    static constexpr std::size_t kAgeChars = 3;
    static constexpr double kPictureQuality = 0.8;

    // Whether replacing `length` UTF-16 units at `location` of the age text by `replacement`
    // keeps it within kAgeChars; a deletion is always taken.
    static bool ageEditAccepted(const std::string& text, std::size_t location, std::size_t length,
                                const std::string& replacement);
    // The age as the screen shows it: empty when not given.
    static std::string ageText(int age);
    // "♂" for 0, "♀" for 1, empty otherwise.
    static std::string genderMark(int gender);
    // "tel:" with the stored number, its spaces dropped; nothing when no valid address results.
    static std::optional<std::string> telUrl(const std::string& phone);

    // documents/bgnd/usr<file>_bgnd0.jpg
    static std::string ownPicturePath(const std::string& documents, int fileId);
    // The picture's size, or the window's when the picture is wider or taller.
    static gfx::Size storedPictureSize(gfx::Size picture, gfx::Size window);
    // Fits the picture to the window, makes the folder and writes it as JPEG in place of an
    // older one; false when it cannot be encoded or written (no picture is left then).
    static bool storeOwnPicture(const gfx::Image& picture, gfx::Size window,
                                const std::string& path);
};
