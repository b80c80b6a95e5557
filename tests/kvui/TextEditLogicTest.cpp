/*
 * Checks the rules behind the text editor without any views: which controls show, when text or
 * picture counts as changed, how the preview page is built, how pictures are fitted, and how
 * earlier notes are labelled and copied. Each case fills a TextEditRequest, builds a TextEditLogic
 * from it and asks for results. Small pictures and GIF files are made on the spot.
 */
#include "Classes/ui/TextEditLogic.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "tests/support/TempDir.h"

namespace {

std::shared_ptr<gfx::Image> textEditPhoto(double w, double h) {
    gfx::Canvas canvas({w, h});
    canvas.setFillColor(gfx::Color::rgb255(30, 150, 60));
    canvas.fillRect({0, 0, w, h});
    return canvas.makeImage();
}

// A 1 x 1 GIF of `frames` red frames.
std::string textEditTinyGif(int frames) {
    std::string gif = "GIF89a";
    // The lengths are given explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    gif += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);
    gif += std::string("\xff\x00\x00\x00\x00\xff", 6);
    // The same block is appended once per frame, so files differ just in their number of frames.
    for (int f = 0; f < frames; ++f)
        gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    return gif + ";";
}

TEST(TextEditLogic, PreviewShowsThePageOrThePictureAndOkTurnsToEditing) {
    // The has-text flag matters in preview alone, where it chooses between page and picture; while
    // editing, both rows agree.
    const struct {
        bool preview;
        bool hasText;
        const char* cancel;
        const char* ok;
        bool web, image, edit;
    } cases[] = {
        {true, true, "Close", "tbEdit", true, false, false},
        {true, false, "Close", "tbEdit", false, true, false},
        {false, true, "tbCancel", "OK", false, false, true},
        {false, false, "tbCancel", "OK", false, false, true},
    };
    for (const auto& c : cases) {
        TextEditRequest request;
        request.preview = c.preview;
        const auto controls = TextEditLogic(request).controls(c.hasText);
        EXPECT_EQ(controls.cancelTitle, c.cancel);
        EXPECT_EQ(controls.okTitle, c.ok);
        EXPECT_EQ(controls.clearHidden, c.preview);
        EXPECT_EQ(controls.webShown, c.web);
        EXPECT_EQ(controls.imageShown, c.image);
        EXPECT_EQ(controls.editShown, c.edit);
    }
    TextEditRequest request;
    request.preview = true;
    request.text = "note";
    TextEditLogic logic(request);
    // False means the dialog stays open: the first OK in a preview turns to editing and must not
    // mark the text as changed.
    EXPECT_FALSE(logic.ok("note"));
    EXPECT_FALSE(logic.preview());
    EXPECT_FALSE(logic.textDirty());
}

// What came back from a failed save counts as changed, left as it opens.
TEST(TextEditLogic, OkTakesTheEditedTextAndSaysWhetherItChanged) {
    // A missing text and an empty one are different, so confirming an empty note where none was
    // given is a change, while "" left as "" is not.
    const struct {
        std::optional<std::string> given;
        std::string edited;
        bool unsaved;
        bool dirty;
    } cases[] = {
        {"same", "same", false, false},  {"old", "new", false, true},
        {std::nullopt, "", false, true}, {"", "", false, false},
        {"same", "same", true, true},
    };
    for (const auto& c : cases) {
        TextEditRequest request;
        request.text = c.given;
        request.textUnsaved = request.imageUnsaved = c.unsaved;
        TextEditLogic logic(request);
        EXPECT_EQ(logic.imageDirty(), c.unsaved);
        EXPECT_TRUE(logic.ok(c.edited));
        EXPECT_EQ(logic.text(), c.edited);
        EXPECT_EQ(logic.textDirty(), c.dirty) << c.edited;
    }
}

TEST(TextEditLogic, ThePreviewPageCentresShortNotesAndEscapesTheText) {
    TextEditLogic logic({});
    // This note has 155 characters and is centred, the one below has 250 and is not, so the limit
    // lies between. Its markup characters must come out escaped.
    const std::string shortNote = std::string(150, 'a') + "\n<b>&";
    const auto page = logic.previewHtml(shortNote, 320, 480);
    EXPECT_NE(page.find("p {text-align:center;} "), std::string::npos);
    EXPECT_NE(page.find("<p>" + std::string(150, 'a') + "</p><p>&lt;b&gt;&amp;</p>"),
              std::string::npos);
    // The picture's limits follow the page size: 320 by 480 allows 300 by 420, and 800 by 1000
    // allows 600 by 750.
    EXPECT_NE(page.find(".custompic {max-width:300px; max-height:420px;"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);

    const auto longPage = logic.previewHtml(std::string(250, 'b'), 800, 1000);
    EXPECT_EQ(longPage.find("text-align:center"), std::string::npos);
    EXPECT_NE(longPage.find("max-width:600px; max-height:750px;"), std::string::npos);

    TextEditRequest withPicture;
    withPicture.image = textEditPhoto(20, 10);
    const auto pictured = TextEditLogic(withPicture).previewHtml("x", 320, 480);
    // The picture is embedded in the page as base64 data, ahead of the text, so the page needs no
    // separate file.
    EXPECT_NE(pictured.find("<img src='data:image/jpg;base64,/9j/"), std::string::npos);
    EXPECT_NE(pictured.find("' class=custompic></td></tr></table><p>x</p>"), std::string::npos);
}

TEST(TextEditLogic, APickedPictureIsFittedAndAGifKeptOnlyWithOneFrame) {
    kvtest::TempDir temp;
    TextEditRequest request;
    request.allowImg = true;
    TextEditLogic logic(request);
    logic.takePicture(textEditPhoto(3000, 2000), "", 2);
    ASSERT_TRUE(logic.image());
    // At scale 2 the width limit is 280 * 2 = 560, and the height follows as 560 * 2000 / 3000 =
    // 373.3, well under 840. The tolerance of 1 allows for rounding.
    EXPECT_EQ(logic.image()->size().width, 560);
    EXPECT_LE(logic.image()->size().height, 840);
    EXPECT_NEAR(logic.image()->size().height, 373, 1);
    EXPECT_TRUE(logic.imageDirty());
    const auto thumb = logic.thumbnail();
    ASSERT_TRUE(thumb);
    // The thumbnail is square although the picture is not.
    EXPECT_EQ(thumb->size().width, 50);
    EXPECT_EQ(thumb->size().height, 50);

    // Pointers are compared below: after a refused GIF, with two frames or unreadable data, the
    // earlier picture object must still be in place.
    const auto before = logic.image();
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(temp / "a.gif", textEditTinyGif(2)));
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(temp / "b.gif", "GIF89a broken"));
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(temp / "c.gif", textEditTinyGif(1)));
    logic.takePicture(nullptr, (temp / "a.gif").string(), 2);
    EXPECT_EQ(logic.image(), before);
    logic.takePicture(nullptr, (temp / "b.gif").string(), 2);
    EXPECT_EQ(logic.image(), before);
    logic.takePicture(nullptr, (temp / "c.gif").string(), 2);
    ASSERT_NE(logic.image(), before);
    // The accepted GIF keeps its single pixel of width, so small pictures are not enlarged to the
    // limit.
    EXPECT_EQ(logic.image()->size().width, 1);

    logic.deletePicture();
    EXPECT_FALSE(logic.image());
    EXPECT_FALSE(logic.thumbnail());
    EXPECT_TRUE(logic.imageDirty());
}

TEST(TextEditLogic, EarlierNotesShowTheirDatesAndCopyWholly) {
    TextEditRequest request;
    request.oldNotes.resize(2);
    request.oldNotes[0].name = "first version";
    request.oldNotes[1].date = 800000000;
    request.oldNotes[1].name = "later";
    TextEditLogic logic(request);
    // A note whose date was never set has an empty date, and its alert is titled as the original
    // text.
    EXPECT_EQ(logic.noteDate(0), "");
    EXPECT_FALSE(logic.noteDate(1).empty());
    EXPECT_EQ(logic.noteRowText(0), "first version\n\n\n");
    // A dated row starts with 18 spaces and an undated one with none; both end in three line
    // breaks. Copying returns the bare note without this padding.
    EXPECT_EQ(logic.noteRowText(1), std::string(18, ' ') + "later\n\n\n");
    EXPECT_EQ(logic.noteAlertTitle(0), fnd::localized("OrigTxt"));
    EXPECT_NE(logic.noteAlertTitle(1), logic.noteDate(1));
    // Nothing is selected at first, and index 2 below is one past the last note; both must give no
    // text.
    EXPECT_FALSE(logic.copySelectedNote());
    logic.selectedNote = 1;
    EXPECT_EQ(logic.copySelectedNote(), "later");
    logic.selectedNote = 2;
    EXPECT_FALSE(logic.copySelectedNote());
}

}  // namespace
