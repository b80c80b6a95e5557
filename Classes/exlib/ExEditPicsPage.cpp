/*
 * Puts together a complete HTML document as one string, from the style sheet through the picture
 * rows and video rows to the add buttons. The result depends only on the Input passed in, since no
 * state is kept between calls. The helpers above html build the repeated pieces, and caller text
 * such as paths and button titles goes through escapeAttribute before it lands in the markup. A
 * delete button carries its item's number in its link, so the screen can tell which one was
 * tapped.
 */
#include "Classes/exlib/ExEditPicsPage.h"

#include <algorithm>
#include <cstdio>

#include "Classes/entities/HtmlText.h"
#include "Classes/exlib/ExVideoPlayer.h"

namespace {

std::string format(const char* pattern, auto... args) {
    // Anything past 511 characters is cut off by snprintf, so this is for short patterns with
    // numbers; text of unknown length is joined on as a std::string instead.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

// With verb "delpic" and number 12 the link reads 'delpic:12'. The title is added outside the
// pattern, so its length doesn't count against the buffer.
std::string deleteButton(const char* verb, int number, const std::string& text) {
    return format("<a class=btnDelPic href='%s:%d'><span>", verb, number) +
           ExEditPicsPage::escapeAttribute(text) + "</span></a>";
}

// The path is escaped before the query is added; a now of 1700000000 gives "?ignore=1700000000",
// without decimals.
std::string picture(const ExEditPicsPage::Picture& pic, double now) {
    return "<img src='" + ExEditPicsPage::escapeAttribute(pic.path) + format("?ignore=%.0f", now) +
           "' class=custompic>";
}

}  // namespace

std::string ExEditPicsPage::escapeAttribute(const std::string& text) {
    return htmlEscaped(text);
}

std::string ExEditPicsPage::html(const Input& in) {
    std::string h;
    h.reserve(1000);
    h += "<html><head><style type='text/css'>";
    h += "BODY {margin:0em; background-color:white} .tbl {padding: 1em 1em} ";
    h += format(".custompic {max-width:%dpx; max-height:%dpx; border:1px solid #b2b2b2} ",
                in.tablet ? 280 : 130, in.tablet ? 420 : 195);
    h += "a.btnDelPic {background: transparent url('WPicDelPic_a.png') no-repeat scroll top "
         "right; color: #444; display: block; float: left; font: normal 12px arial, sans-serif; "
         "height: 23px; margin-right: 6px; padding-right: 23px; text-decoration: none;} ";
    h += "a.btnDelPic span {background: transparent url('WPicDelPic_btn.png') no-repeat; "
         "display: block; line-height: 14px; padding: 4px 10px 5px 15px;} ";
    h += "</style> <link rel='stylesheet' type='text/css' href='exhistory.css'></head> ";
    h += "<body bgcolor=#ffffff><table border=0 cellpadding=0 cellspacing=0 class=tbl>";

    const std::string spacer = "<tr><td nowrap colspan=3 height=7></td></tr>";
    const std::string gap = "<td nowrap width=5></td>";
    // Three pictures give two rows: 0 and 1, then 2 alone, where second is null and its cells are
    // left out.
    for (size_t i = 0; i < in.pictures.size(); i += 2) {
        const Picture& first = in.pictures[i];
        const Picture* second = i + 1 < in.pictures.size() ? &in.pictures[i + 1] : nullptr;
        h += spacer;
        h += "<tr><td nowrap valign=bottom>" + picture(first, in.now) + "</td>";
        if (second) h += gap + "<td nowrap valign=bottom>" + picture(*second, in.now) + "</td>";
        h += "</tr><tr><td nowrap>" + deleteButton("delpic", first.pic, in.deleteText) + "</td>";
        if (second)
            h += gap + "<td nowrap colspan=3>" +
                 deleteButton("delpic", second->pic, in.deleteText) + "</td>";
        h += "</tr>";
    }

    if (!in.links.empty()) {
        // Seven links make rows of five and two on a tablet, and of two, two, two and one on a
        // phone.
        const size_t perRow = in.tablet ? 5 : 2;
        const int size = in.tablet ? 150 : 100;
        if (in.videoPlayer.empty()) h += ExVideoPlayer::noteRowHtml(in.videoNote, 3);
        h += "<tr><td nowrap colspan=3><table border=0 cellpadding=0 cellspacing=0>";
        for (size_t row = 0; row < in.links.size(); row += perRow) {
            const size_t end = std::min(in.links.size(), row + perRow);
            h += format("<tr><td nowrap colspan=%d height=7></td></tr>", in.tablet ? 6 : 3);
            h += "<tr>";
            for (size_t k = row; k < end; ++k) {
                if (k > row) h += gap;
                h += "<td nowrap valign=bottom>" +
                     ExVideoPlayer::frameHtml(in.videoPlayer, in.links[k].mvi,
                                              in.links[k].clipId, size, size) +
                     "</td>";
            }
            h += "</tr><tr>";
            // The delete buttons repeat the cells and gaps of the row of players above, so each
            // button falls in its own player's column.
            for (size_t k = row; k < end; ++k) {
                if (k > row) h += gap;
                h += "<td nowrap>" + deleteButton("delmvi", in.links[k].mvi, in.deleteText) +
                     "</td>";
            }
            h += "</tr>";
        }
        h += "</table></td></tr>";
    }

    // An unset scaledImName leaves the plain file name, as calling an empty std::function would
    // throw.
    const auto pictureName = [&](const std::string& name) {
        return escapeAttribute(in.scaledImName ? in.scaledImName(name) : name);
    };
    h += spacer + "<tr><td nowrap colspan=3>";
    if (in.camera)
        h += "<a href='camera:'><img src='" + pictureName("WPicCamera.png") +
             "' width=55 height=48 border=0></a>&nbsp;";
    h += "&nbsp;<a href='pics:'><img src='" + pictureName("WPicPictures.png") +
         "' width=60 height=48 border=0></a>";
    h += "&nbsp;<a href='mvis:'><img src='" + pictureName("WMviYoutube.png") +
         "' width=60 height=48 border=0></a>";
    h += "</td></tr></table></body></html>";
    return h;
}
