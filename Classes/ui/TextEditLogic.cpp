/*
 * Keeps the note's data and decides what the editor shows, without touching a view. The request is
 * both the input and the store for results: ok() writes the text into it, and takePicture() and
 * deletePicture() replace its picture. Each picture change drops the cached thumbnail and marks
 * the picture as changed. The rest derives titles, the preview page and the notes' texts from the
 * request.
 */
#include "Classes/ui/TextEditLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "Classes/entities/HtmlText.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVGeometry.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/GifReader.h"
#include "Platform/graphics/Image.h"

namespace {

// Notes shorter than this are centred in the preview.
constexpr std::int32_t kTextEditCentredBelow = 200;
// Room for the date before the text of an earlier note's row.
constexpr const char* kTextEditDateRoom = "                  ";

std::string textEditShortDate(double t) {
    using Style = fnd::DateFormatter::Style;
    return fnd::DateFormatter::withStyles(Style::Short, Style::None).format(t);
}

// The template names the parts wanted, which are year, short month, weekday and day; the locale
// decides their order.
std::string textEditLongDate(double t) {
    return fnd::DateFormatter::withTemplate("yMMMEd").format(t);
}

}  // namespace

// imageDirty_ is read from req_ because the parameter has been moved from by then. This needs req_
// to be declared before imageDirty_ in the class.
TextEditLogic::TextEditLogic(TextEditRequest request)
    : req_(std::move(request)), imageDirty_(req_.imageUnsaved) {}

// A preview shows the page if there is text and otherwise the picture; outside a preview only the
// editing area shows. The titles are keys, which the controller localizes.
TextEditLogic::Controls TextEditLogic::controls(bool hasText) const {
    Controls c;
    c.cancelTitle = req_.preview ? "Close" : "tbCancel";
    c.okTitle = req_.preview ? "tbEdit" : "OK";
    c.clearHidden = req_.preview;
    c.webShown = req_.preview && hasText;
    c.imageShown = req_.preview && !hasText;
    c.editShown = !req_.preview;
    return c;
}

// Returns false when it has only ended the preview; the text passed in is then ignored. True means
// that the text has been stored.
bool TextEditLogic::ok(const std::string& edited) {
    if (req_.preview) {
        req_.preview = false;
        return false;
    }
    // Has to be compared before the old text is overwritten. A request without a text counts as
    // changed even if the edited text is empty.
    textDirty_ = req_.textUnsaved || !req_.text || *req_.text != edited;
    req_.text = edited;
    return true;
}

// ---------------------------------------------------------------- the picture

std::shared_ptr<gfx::Image> TextEditLogic::thumbnail() {
    if (!req_.image) return nullptr;
    // Made once and kept until the picture changes. If the resizing fails nothing is kept, and the
    // next call tries again.
    if (!thumbnail_) {
        if (auto canvas = KVGeometry::copyResized(*req_.image, 50, 50, 1))
            thumbnail_ = canvas->makeImage();
    }
    return thumbnail_;
}

void TextEditLogic::deletePicture() {
    req_.image.reset();
    thumbnail_.reset();
    imageDirty_ = true;
}

// A GIF path takes precedence over the still image, and only a GIF with a single frame is
// accepted. When no usable picture results, the method returns early and the old picture, its
// thumbnail and the changed mark all stay.
void TextEditLogic::takePicture(std::shared_ptr<gfx::Image> still, const std::string& gifPath,
                                double scale) {
    std::shared_ptr<gfx::Image> picture = std::move(still);
    if (!gifPath.empty()) {
        picture.reset();
        if (auto bytes = fnd::FileSystem::readFile(gifPath)) {
            const auto gif = gfx::GifReader::read(*bytes);
            if (gif && gif->frames == 1) picture = gif->firstFrame;
        }
    }
    if (!picture || picture->size().width <= 0 || picture->size().height <= 0) return;
    // At scale 2 the limits are 560 by 840 pixels: a picture of 500 by 800 is kept as it is, one
    // of 1000 by 500 is resized because of its width.
    const double wMax = std::round(280 * scale);
    const double hMax = std::round(420 * scale);
    if (picture->size().width > wMax || picture->size().height > hMax) {
        auto canvas = KVGeometry::copyResized(*picture, wMax, hMax, 2);
        auto fitted = canvas ? canvas->makeImage() : nullptr;
        if (!fitted) return;
        picture = fitted;
    }
    req_.image = std::move(picture);
    // Without this the button would go on showing the previous picture.
    thumbnail_.reset();
    imageDirty_ = true;
}

// ---------------------------------------------------------------- the preview page

std::string TextEditLogic::previewHtml(const std::string& text, double viewWidth,
                                       double viewHeight) const {
    std::string html = "<html><head><style type='text/css'>";
    html += "BODY {margin:1em; background-color:white} ";
    // The length is counted in UTF-16 units: a text of 199 is centred, one of 200 is not.
    if (utf16Length(text) < kTextEditCentredBelow) html += "p {text-align:center;} ";
    char style[160];
    // The picture may take three quarters of the view, but the limits never fall below 300 by 420.
    // A view 320 wide gives 240 and so 300; one 1000 wide gives 750.
    std::snprintf(style, sizeof style,
                  ".custompic {max-width:%dpx; max-height:%dpx; border: 1px solid #b2b2b2} ",
                  std::max(static_cast<int>(std::trunc(viewWidth * 0.75)), 300),
                  std::max(static_cast<int>(std::trunc(viewHeight * 0.75)), 420));
    html += style;
    html += "</style> </head> <body>";
    if (req_.image && req_.image->size().height > 0) {
        const auto jpeg = req_.image->jpegData(0.8);
        const auto base64 =
            jpeg ? WsUtils::encodeBase64WithData(
                       std::span(reinterpret_cast<const std::uint8_t*>(jpeg->data()), jpeg->size()))
                 : std::nullopt;
        // If the picture can't be encoded it is left out, and the page still shows the text.
        if (base64) {
            html +=
                "<table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td "
                "align='center'><img src='data:image/jpg;base64,";
            html += *base64;
            html += "' class=custompic></td></tr></table>";
        }
    }
    // Each line becomes a paragraph, empty ones included: "a", an empty line and "b" give three.
    // An empty text gives one empty paragraph. Escaping makes markup in the note appear as plain
    // characters.
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        html += "<p>" +
                htmlEscaped(std::string_view(text).substr(
                    start, end == std::string::npos ? std::string::npos : end - start)) +
                "</p>";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    html += "</body></html>";
    return html;
}

// ---------------------------------------------------------------- earlier notes

std::string TextEditLogic::noteDate(std::size_t row) const {
    // at() throws for a row out of range. A date of 0 stands for no date and gives an empty label.
    const double date = req_.oldNotes.at(row).date;
    return date == 0 ? std::string() : textEditShortDate(date);
}

std::string TextEditLogic::noteRowText(std::size_t row) const {
    const auto& note = req_.oldNotes.at(row);
    // The spaces leave room for the date label, which lies over the start of the text. The line
    // breaks fill the label's second line, so that a short name stays on the first, level with the
    // date.
    return (note.date == 0 ? "" : kTextEditDateRoom) + note.name + "\n\n\n";
}

std::string TextEditLogic::noteAlertTitle(std::size_t row) const {
    const double date = req_.oldNotes.at(row).date;
    return date == 0 ? fnd::localized("OrigTxt") : textEditLongDate(date);
}

std::optional<std::string> TextEditLogic::copySelectedNote() const {
    // The negative case is tested before the cast to an unsigned type. Without a valid selection
    // nothing is returned, and the editor's text stays.
    if (selectedNote < 0 || static_cast<std::size_t>(selectedNote) >= req_.oldNotes.size())
        return std::nullopt;
    return req_.oldNotes[static_cast<std::size_t>(selectedNote)].name;
}
