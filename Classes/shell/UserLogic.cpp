/*
 * Works out whether an age edit fits, how age and gender read, which address a phone number dials,
 * and where and in what size a background picture is kept. The functions share no state and take
 * all they need as arguments. storeOwnPicture chains storedPictureSize, a resize where needed,
 * JPEG encoding and an atomic write, and a failure at one link makes the whole call return false.
 */
#include "Classes/shell/UserLogic.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "Classes/entities/Utf16Text.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

bool UserLogic::ageEditAccepted(const std::string& text, std::size_t location, std::size_t length,
                                const std::string& replacement) {
    if (replacement.empty()) return true;
    const auto current = static_cast<std::size_t>(utf16Length(text));
    // Counts only units that exist, so a range past the end cannot underflow the subtraction. With
    // "12", location 1 and length 5, one unit goes; replacing it by "34" gives 2 - 1 + 2 = 3,
    // which is accepted.
    const auto removed = std::min(length, current - std::min(location, current));
    return current - removed + static_cast<std::size_t>(utf16Length(replacement)) <= kAgeChars;
}

std::string UserLogic::ageText(int age) {
    return age != 0 ? std::to_string(age) : std::string();
}

std::string UserLogic::genderMark(int gender) {
    return gender == 0 ? "\u2642" : gender == 1 ? "\u2640" : "";
}

std::optional<std::string> UserLogic::telUrl(const std::string& phone) {
    // The characters a dialled number may hold; visual separators other than spaces stay.
    static constexpr std::string_view kAllowed = "0123456789+*#-.()";
    std::string number;
    for (const char c : phone) {
        if (c == ' ') continue;
        // One foreign character refuses the whole number, so "12 ext 3" is not shortened to a
        // different one.
        if (kAllowed.find(c) == std::string_view::npos) return std::nullopt;
        number += c;
    }
    // Signs alone are no number: "+ ()" passes the loop but is refused here.
    if (number.find_first_of("0123456789") == std::string::npos) return std::nullopt;
    return "tel:" + number;
}

std::string UserLogic::ownPicturePath(const std::string& documents, int fileId) {
    return (std::filesystem::path(documents) / "bgnd" / KVWindowBackground::ownPictureName(fileId))
        .string();
}

gfx::Size UserLogic::storedPictureSize(gfx::Size picture, gfx::Size window) {
    // Both sides come from the window even if only one is too large: 400 by 300 in 320 by 480
    // gives 320 by 480.
    return picture.width > window.width || picture.height > window.height ? window : picture;
}

bool UserLogic::storeOwnPicture(const gfx::Image& picture, gfx::Size window,
                                const std::string& path) {
    const gfx::Size picSize = picture.size();
    const gfx::Size size = storedPictureSize(picSize, window);
    std::optional<std::string> jpeg;
    if (size.width != picSize.width || size.height != picSize.height) {
        const auto resized = KVGeometry::copyResized(picture, size.width, size.height, 3);
        if (const auto image = resized ? resized->makeImage() : nullptr)
            jpeg = image->jpegData(kPictureQuality);
    } else {
        jpeg = picture.jpegData(kPictureQuality);
    }
    const std::filesystem::path file(path);
    if (!jpeg || !fnd::FileSystem::createFolders(file.parent_path()) ||
        !fnd::FileSystem::writeFileAtomically(file, *jpeg)) {
        // Also reached when encoding failed, so an older picture at this path goes as well.
        fnd::FileSystem::remove(file);
        return false;
    }
    return true;
}
