/*
 * Checks the plain rules behind a user's details, without building a screen: which edits the age
 * field takes, which phone numbers become a call address, and what size a picture is stored at.
 * The first two run through tables of inputs and expected answers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/shell/UserLogic.h"

namespace {

TEST(UserLogic, AgeFieldTakesAtMostThreeCharacters) {
    struct Case {
        const char* text;
        std::size_t location;
        std::size_t length;
        const char* replacement;
        bool accepted;
    };
    // The length counted is the one after the edit: "123" with one character replaced by "9" stays
    // at 3, while "4" added at the end makes 4. An empty replacement passes even when 4 characters
    // remain. "éé" counts as two characters though it takes four bytes in UTF-8.
    const Case cases[] = {
        {"12", 2, 0, "3", true},   {"123", 3, 0, "4", false}, {"123", 0, 1, "9", true},
        {"123", 0, 3, "", true},   {"", 0, 0, "1234", false}, {"12", 0, 2, "456", true},
        {"1234", 4, 0, "", true},  {"", 0, 0, "éé", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserLogic::ageEditAccepted(c.text, c.location, c.length, c.replacement),
                  c.accepted)
            << c.text << " + " << c.replacement;
}

TEST(UserLogic, ACallOpensTheStoredNumberOnlyWhenItFormsAnAddress) {
    struct Case {
        const char* phone;
        std::optional<std::string> url;
    };
    // Spaces are dropped, while brackets, hyphens, plus, star and hash stay. Letters, a slash, or
    // no digits at all give no address.
    const Case cases[] = {
        {"650 253 0000", "tel:6502530000"},
        {"+1 (650) 253-0000", "tel:+1(650)253-0000"},
        {"*21#", "tel:*21#"},
        {"call me", std::nullopt},
        {"650/253", std::nullopt},
        {"", std::nullopt},
        {" - ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(UserLogic::telUrl(c.phone), c.url) << c.phone;
}

TEST(UserLogic, OnlyAPictureLargerThanTheWindowIsResized) {
    const gfx::Size window{375, 667};
    EXPECT_EQ(UserLogic::storedPictureSize({2000, 3000}, window), window);
    // Only the width is larger here, yet the result is the whole window size, so the proportions
    // are not kept.
    EXPECT_EQ(UserLogic::storedPictureSize({400, 300}, window), window);
    EXPECT_EQ(UserLogic::storedPictureSize({300, 500}, window), (gfx::Size{300, 500}));
    EXPECT_EQ(UserLogic::ownPicturePath("/docs", 4), "/docs/bgnd/usr4_bgnd0.jpg");
}

}  // namespace
