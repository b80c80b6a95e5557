/*
 * Checks how placeholder tags in HTML text and bundled resources are replaced by colours, a page
 * width and an inserted style sheet. The first tests call the replacers directly on strings, which
 * they change in place. The last one writes small files through the fixture's put and reads them
 * back through the resource functions, which shows which tags each function handles and which it
 * leaves for its caller. The theme's scheme number selects the colours, and the current device
 * profile supplies the width when none is given.
 */
#include "Classes/ui/KVHtmlRes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Classes/ui/KVTheme.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "tests/entities/BundleScope.h"

namespace {

// Gives the theme a null picture for each name, since these tests only need its colours.
const auto noPictures = [](const std::string&) { return std::shared_ptr<gfx::Image>(); };

class HtmlResTest : public testing::Test {
  protected:
    // Creates the parent folders first, so a name such as "ru/page.html" works. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before a test
    // reads it.
    void put(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((bundle.path() / file).parent_path());
        std::ofstream(bundle.path() / file) << text;
    }
    kvtest::BundleScope bundle;
};

TEST_F(HtmlResTest, ColourTagsFollowTheScheme) {
    const std::string page = "<p style='color:%CLR_TEXT'>%CLR_BLUETEXT %CLR_REDTEXT %CLR_TEXT</p>";
    const struct {
        int scheme;
        const char* expected;
    } cases[] = {
        {0, "<p style='color:black'>blue red black</p>"},
        {1, "<p style='color:black'>blue red black</p>"},
        {2, "<p style='color:black'>blue red black</p>"},
        {3, "<p style='color:white'>#a4c2f0 #ff7850 white</p>"},
    };
    for (const auto& c : cases) {
        const KVTheme theme(c.scheme, noPictures);
        std::string html = page;
        KVHtmlRes::htmlReplaceColors(html, theme);
        EXPECT_EQ(html, c.expected) << c.scheme;
    }
}

// Matching takes no notice of word ends: "%CLR_TEXTual" loses its first nine characters to "black"
// and keeps "ual". Tags that differ only in letter case stay as they are.
TEST_F(HtmlResTest, TagsAreLiteralAndCaseSensitive) {
    const KVTheme theme(0, noPictures);
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"no tags at all", "no tags at all"},
        {"%CLR_TEXTual", "blackual"},
        {"%clr_text %CLR_Text", "%clr_text %CLR_Text"},
        {"%CLR_TEXT%CLR_TEXT", "blackblack"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string html = c.text;
        KVHtmlRes::htmlReplaceColors(html, theme);
        EXPECT_EQ(html, c.expected) << c.text;
    }
}

// A width of 0 stands for the device's own, here 375, so the tag becomes 345. The 290 in the tag
// is part of its name and not a default: at width 768 the result is 738.
TEST_F(HtmlResTest, TheWidthTagIsTheWidthLessThirty) {
    ui::Application::shared().reset();
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    const struct {
        int width;
        const char* expected;
    } cases[] = {{0, "345|345"}, {320, "290|290"}, {768, "738|738"}};
    for (const auto& c : cases) {
        std::string html = "%DEVWD_290|%DEVWD_290";
        KVHtmlRes::htmlReplaceDevWidth(html, c.width);
        EXPECT_EQ(html, c.expected) << c.width;
    }
}

TEST_F(HtmlResTest, ResourcesAreReadWithTheirTagsReplaced) {
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    const KVTheme dark(3, noPictures);
    put("page.html", "<div style='width:%DEVWD_290px;color:%CLR_TEXT'>%STYLE_IFRAME</div>");
    put("iframe.css", "iframe { color: %CLR_REDTEXT; }");
    put("ru/page.html", "русская %CLR_TEXT");

    EXPECT_EQ(KVHtmlRes::htmlReplaceColorsInResource("page", "html", dark),
              "<div style='width:%DEVWD_290px;color:white'>%STYLE_IFRAME</div>");
    // Width 0 takes the 320-point profile set above, hence 290. The style tag survives because
    // only the iframe functions insert the sheet.
    EXPECT_EQ(KVHtmlRes::htmlReplaceKVTagsInResource("page", "html", 0, dark),
              "<div style='width:290px;color:white'>%STYLE_IFRAME</div>");
    // Only the inserted style is coloured; the page's own tags are left for the caller.
    EXPECT_EQ(KVHtmlRes::hmtlInsertIFrameStyle("page", dark),
              "<div style='width:%DEVWD_290px;color:%CLR_TEXT'>iframe { color: #ff7850; }</div>");
    // A page on the tips panel, light in the dark scheme too, is coloured for it whole.
    EXPECT_EQ(KVHtmlRes::hmtlInsertIFrameStyleOnPale("page"),
              "<div style='width:%DEVWD_290px;color:black'>iframe { color: red; }</div>");

    std::string text = "before ";
    // A resource that doesn't exist and a name that climbs out of the folder both append nothing,
    // so the text already gathered is kept.
    KVHtmlRes::addTextRes("missing", "html", text);
    KVHtmlRes::addTextRes("../page", "html", text);
    EXPECT_EQ(text, "before ");

    // Once the language is set, the copy under ru/ is chosen over the page of the same name at the
    // top.
    fnd::Bundle::main().setLanguage("ru");
    EXPECT_EQ(KVHtmlRes::htmlReplaceColorsInResource("page", "html", dark), "русская white");
}

}  // namespace
