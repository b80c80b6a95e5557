/*
 * Writes the HTML of an exercise's info page and of its separate history page. The helpers append
 * their parts to h, and appendInfoPage() sets the order: head, header strip, then the rows of one
 * table that it opens and closes itself. Input supplies the exercise, the display flags and the
 * callbacks for texts, picture names and bundled files. Links such as "delpic:2" or "mss:" carry a
 * verb and sometimes a number, which ExDetailsController::shouldStartLoad() acts on instead of
 * loading a page.
 */
#include "Classes/exlib/ExDetailsHtml.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/exlib/ExEditPicsPage.h"
#include "Classes/exlib/ExVideoPlayer.h"

namespace {

// The info table has three columns: the bullet, a narrow gap and the text. Rows that fill the
// whole width, like these spacers, therefore span 3.
constexpr const char* kExDetailsSpacer5 = "<tr><td nowrap colspan=3 height=5></td></tr>";
constexpr const char* kExDetailsSpacer7 = "<tr><td nowrap colspan=3 height=7></td></tr>";
constexpr const char* kExDetailsSpacer8 = "<tr><td nowrap colspan=3 height=8></td></tr>";

// Meant for short patterns with numbers and brief words: a result longer than 511 characters is
// cut. Texts of unknown length are joined with + instead.
std::string exDetailsFormat(const char* pattern, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

std::string exDetailsEscape(const std::string& text) {
    return ExEditPicsPage::escapeAttribute(text);
}

// Without a text callback the key itself is shown.
std::string exDetailsText(const ExDetailsHtml::Input& in, const std::string& key) {
    return in.text ? in.text(key) : key;
}

// Without a callback no file counts as present, so the page leaves out the built-in pictures.
bool exDetailsHasResource(const ExDetailsHtml::Input& in, const std::string& name) {
    return in.hasResource && in.hasResource(name);
}

std::string exDetailsThemed(const ExDetailsHtml::Input& in, const std::string& name) {
    return in.themedImName ? in.themedImName(name) : name;
}

// When a name needs both changes, the theme's name is looked up first and the result goes through
// this.
std::string exDetailsScaled(const ExDetailsHtml::Input& in, const std::string& name) {
    return in.scaledImName ? in.scaledImName(name) : name;
}

// The main muscles (targets in bold, then the other primary ones) and the secondary ones.
std::pair<std::string, std::string> exDetailsMuscleTexts(const Exercise& ex) {
    std::string targets, others, secondary;
    // Puts the comma only between names, and escapes each name here so that the finished lists can
    // go into the page as they are.
    const auto join = [](std::string& to, const std::string& name) {
        if (!to.empty()) to += ", ";
        to += exDetailsEscape(name);
    };
    for (const auto& link : ex.muscles) {
        if (!link || !link->ms) continue;
        // opt is tested before lvl, so a target is listed once, in bold, whatever its level. A
        // link that is no target and has a level other than 0 or 1 is not shown.
        if (link->opt == 1)
            join(targets, link->ms->nameAndNic());
        else if (link->lvl == 0)
            join(others, link->ms->nameAndNic());
        else if (link->lvl == 1)
            join(secondary, link->ms->nameAndNic());
    }
    // Targets "Chest" and others "Triceps" give "<b>Chest</b>, Triceps"; with no targets the comma
    // goes too.
    std::string main = targets.empty() ? "" : "<b>" + targets + "</b>";
    if (!others.empty()) main += (main.empty() ? "" : ", ") + others;
    return {main, secondary};
}

std::string exDetailsTypePicture(int type) {
    switch (type) {
        case 2:
            return "WPicWgt.png";
        case 4:
            return "WPicCar.png";
        case 5:
            return "WPicPlyo.png";
        default:
            return "WPicFlex.png";
    }
}

// Opens the document and leaves the body open for appendInfoPage() to close. The styles name the
// classes that the other helpers use, so a class renamed here has to change there as well.
void exDetailsHead(std::string& h) {
    h += "<html><head><style type='text/css'>";
    h += "BODY {margin:0em; background-color:white} ";
    h += ".hdr {padding: 0em; font-family:Verdana,Arial,Hevletica,sans-serif; font-size:small; "
         "color:#385480; background-color:#f1f2f2} ";
    h += ".tdHdr1 {padding: 0em 0em 0em 1em;} ";
    h += ".tdHdrUnderline {padding: 0em; background-color:#5a92a1} ";
    h += ".tbl {padding: 1em 1em} ";
    h += ".custompic {max-width:280px; max-height:420px; border: 1px solid #b2b2b2} ";
    h += ".picsAdd {float: right; padding: 1em 0em 0em 0em} ";
    h += ".clear {overflow: hidden; width: 100%;} ";
    h += "a.btnDelPic {background: transparent url('WPicDelPic_a.png') no-repeat scroll top "
         "right; \tcolor: #444; \tdisplay: block; \tfloat: left; \tfont: normal 12px arial, "
         "sans-serif; \theight: 23px; \tmargin-right: 6px; \tpadding-right: 23px; "
         "\ttext-decoration: none;} ";
    h += "a.btnDelPic span {background: transparent url('WPicDelPic_btn.png') no-repeat; "
         "\tdisplay: block; \tline-height: 14px; \tpadding: 4px 10px 5px 15px;} ";
    h += "a.zoom {color:#595959; text-decoration:none;}";
    // The history's own style sheet is needed here too, because appendInfoPage() can put a short
    // history at the foot of the page.
    h += "</style> <link href='exhistory.css' type='text/css' rel='stylesheet'></head> ";
    h += "<body bgcolor=#ffffff>";
}

// Draws the strip above the page: type picture, difficulty, kind and equipment. A cell with
// nothing to show gets a blank, so the row keeps its seven cells.
void exDetailsHeaderStrip(const ExDetailsHtml::Input& in, std::string& h) {
    const Exercise& ex = *in.exercise;
    const std::string gap = "<td nowrap width=10></td>";
    h += "<table border=0 cellpadding=0 cellspacing=0 width=100% class='hdr'><tr>";
    h += "<td class=tdHdr1 nowrap height=30><img src='" +
         exDetailsEscape(exDetailsThemed(in, exDetailsTypePicture(ex.exType))) + "' border=0></td>";
    h += gap;
    h += "<td nowrap height=30>";
    // Type 4 shows no difficulty picture.
    if (ex.exType == 4)
        h += "&nbsp;";
    else
        h += "<img src='" +
             exDetailsEscape(exDetailsScaled(
                 in, exDetailsThemed(in, ExDetailsHtml::difficultyPicture(ex.dif, in.lang)))) +
             "' border=0 width=56px height=23px>";
    // The kind and the equipment wrap between their words rather than widen a narrow page.
    h += "</td>" + gap + "<td>";
    // Type 2 names its kind, followed by a comma because the equipment comes next. Type 3 names
    // its first muscle, if the list has one and it is set.
    if (ex.exType == 2) {
        h += exDetailsEscape(WsTexts::getKVExIsoTypeName(ex.isoType, false)) + ",";
    } else if (ex.exType == 3 && !ex.muscles.empty() && ex.muscles.front() &&
               ex.muscles.front()->ms) {
        h += exDetailsEscape(ex.muscles.front()->ms->nameAndNic());
    } else {
        h += "&nbsp;";
    }
    h += "</td>" + gap + "<td width=100%>";
    h += ex.exType == 2 ? exDetailsEscape(WsTexts::getKVExEquipTypeName(ex.equipType, false))
                        : "&nbsp;";
    // Spans 7 columns: the four cells and the three gaps between them.
    h += "</td></tr><tr><td class=tdHdrUnderline nowrap colspan=7 width=100% height=1></td></tr>";
    h += "</table>";
}

// A built-in picture, with its zoom link when the enlarged file exists.
void exDetailsBuiltInPicture(const ExDetailsHtml::Input& in, int number, std::string& h) {
    const int idn = in.exercise->idn;
    const std::string name = exDetailsFormat("ex%d_%d.jpg", idn, number);
    const std::string img = "<img src='" + exDetailsEscape(name) + "' border=0>";
    // Exercise 12, picture 1 is "ex12_1.jpg" and its enlarged file "ex12_1x.jpg". The link
    // "zoompic:1" carries only the picture number, as the controller knows the exercise.
    if (exDetailsHasResource(in, exDetailsFormat("ex%d_%dx.jpg", idn, number)))
        h += exDetailsFormat("<a href='zoompic:%d' class=zoom>", number) + img + "&nbsp;⊕</a>";
    else
        h += img;
}

// Shows up to two bundled pictures, side by side on a tablet and in separate rows on a phone.
void exDetailsBuiltInPictures(const ExDetailsHtml::Input& in, std::string& h) {
    const int idn = in.exercise->idn;
    const bool has1 = exDetailsHasResource(in, exDetailsFormat("ex%d_1.jpg", idn));
    const bool has2 = exDetailsHasResource(in, exDetailsFormat("ex%d_2.jpg", idn));
    const std::string small = exDetailsFormat("ex%ds.jpg", idn);
    // The small picture is a substitute: a single numbered picture is enough to leave it out.
    const bool hasSmall = !has1 && !has2 && exDetailsHasResource(in, small);
    h += kExDetailsSpacer5;
    h += "<tr><td nowrap colspan=3>";
    if (hasSmall) {
        h += "<img src='" + exDetailsEscape(small) + "' border=0>&nbsp;&nbsp;&nbsp;";
    } else {
        if (has1) exDetailsBuiltInPicture(in, 1, h);
        if (in.tablet) {
            if (has1) h += "&nbsp;&nbsp;&nbsp;";
        } else {
            // Closes the first picture's row and opens another for the second, so the closing tags
            // after the branches fit both layouts.
            h += "</td></tr>";
            h += kExDetailsSpacer5;
            h += "<tr><td nowrap colspan=3>";
        }
        if (has2) exDetailsBuiltInPicture(in, 2, h);
    }
    h += "</td></tr>";
    h += kExDetailsSpacer7;
}

// The user's own description replaces the built-in one together with its tips. The tips appear
// only below the built-in text, under their own heading.
void exDetailsDescription(const ExDetailsHtml::Input& in, std::string& h) {
    const Exercise& ex = *in.exercise;
    if (ExDetailsHtml::isOwnDescription(ex.descr, in.defDescr)) {
        ExDetailsHtml::addInstr(ex.descr, in, h);
        return;
    }
    ExDetailsHtml::addInstr(in.defDescr, in, h);
    if (in.tips.empty()) return;
    h += kExDetailsSpacer5;
    h += "<tr><td nowrap colspan=3><b>" + exDetailsEscape(exDetailsText(in, "exTips")) +
         "</b></td> </tr>";
    ExDetailsHtml::addInstr(in.tips, in, h);
}

// Adds the rows that only type 2 has: the breathing rules, for a built-in exercise outside a
// popup, and the muscles.
void exDetailsWeightsRows(const ExDetailsHtml::Input& in, std::string& h) {
    const Exercise& ex = *in.exercise;
    if (ex.idn >= 1 && !in.popedUp) {
        h += kExDetailsSpacer5;
        h += "<tr><td nowrap colspan=3><b>" + exDetailsEscape(exDetailsText(in, "exBreathing")) +
             "</b></td></tr>";
        h += kExDetailsSpacer5;
        h += "<tr><td></td><td nowrap width=8></td><td valign=top width=100%><a "
             "href='breath:'><i>" +
             exDetailsEscape(exDetailsText(in, "exGenRules")) + "</i></a></td></tr>";
    }
    const auto [main, secondary] = exDetailsMuscleTexts(ex);
    h += kExDetailsSpacer8;
    h += kExDetailsSpacer5;
    h += "<tr><td></td><td colspan=2>";
    if (!main.empty() || !secondary.empty()) {
        const std::string mapped = "<img src='g3_BPicBodyMap.png'> " + main;
        // In a popup the muscles are plain text; elsewhere they link to the body table. The
        // secondary muscles follow outside the link, in italics.
        h += in.popedUp ? mapped : "<a href='mss:'>" + mapped + "</a>";
        if (!secondary.empty()) h += (main.empty() ? "" : ", ") + ("<i>" + secondary + "</i>");
    }
    h += "</td></tr>";
    h += kExDetailsSpacer5;
}

// A custom exercise lists what it logs in every case, a built-in one only when that differs from
// the defaults of its type.
void exDetailsLoggedValues(const ExDetailsHtml::Input& in, std::string& h) {
    const Exercise& ex = *in.exercise;
    if (ex.idn >= 1 && !ExDetailsHtml::logTypeDiffersFromDefault(ex)) return;
    h += kExDetailsSpacer5;
    h += "<tr><td nowrap colspan=3><b>" + exDetailsEscape(exDetailsText(in, "wkLogging")) +
         "</b></td></tr>";
    h += kExDetailsSpacer5;
    h += "<tr><td></td><td nowrap width=8></td><td valign=top width=100%>" +
         exDetailsEscape(ExDetailsHtml::loggedValueNames(ex, in.text)) + "</td></tr>";
    h += kExDetailsSpacer5;
}

// Gives links like "delmvi:3", whose verb and number the controller reads back.
std::string exDetailsDeleteLink(const char* verb, int number, const ExDetailsHtml::Input& in) {
    return exDetailsFormat("<a class=btnDelPic href='%s:%d'><span>", verb, number) +
           exDetailsEscape(exDetailsText(in, "Delete")) + "</span></a>";
}

// Lays out the user's pictures, two to a row on a tablet and one on a phone. Each row of pictures
// is followed by a row of delete links, except in a friend's file.
void exDetailsCustomPictures(const ExDetailsHtml::Input& in, std::string& h) {
    if (in.pictures.empty()) return;
    const size_t perRow = in.tablet ? 2 : 1;
    const auto image = [&](const ExDetailsHtml::Picture& p) {
        // The time in the address changes from one build of the page to the next, so a picture
        // replaced under the same path is not taken from the web view's cache.
        return "<img src='" + exDetailsEscape(p.path) + exDetailsFormat("?ignore=%.0f", in.now) +
               "' class=custompic>";
    };
    h += "<tr><td nowrap colspan=3><table border=0 cellpadding=0 cellspacing=0>";
    for (size_t i = 0; i < in.pictures.size(); i += perRow) {
        const auto& first = in.pictures[i];
        // Null on a phone and for the odd picture at the end: of three pictures on a tablet the
        // last stands alone in the second row.
        const auto* second =
            perRow == 2 && i + 1 < in.pictures.size() ? &in.pictures[i + 1] : nullptr;
        h += exDetailsFormat("<tr><td nowrap colspan=%d height=7></td></tr>",
                             static_cast<int>(perRow) + 1);
        h += "<tr><td nowrap valign=bottom>" + image(first) + "</td>";
        if (second)
            h += "<td nowrap width=5></td><td nowrap valign=bottom>" + image(*second) + "</td>";
        h += "</tr>";
        if (!in.friendsFile) {
            h += "<tr><td nowrap>" + exDetailsDeleteLink("delpic", first.pic, in) + "</td>";
            if (second)
                h += "<td nowrap width=5></td><td nowrap colspan=3>" +
                     exDetailsDeleteLink("delpic", second->pic, in) + "</td>";
            h += "</tr>";
        }
    }
    h += "</table></td></tr>";
}

// Lays out the video frames, five to a row on a tablet and two on a phone. Without a player
// address a note row precedes them.
void exDetailsVideoLinks(const ExDetailsHtml::Input& in, std::string& h) {
    if (in.links.empty()) return;
    const size_t perRow = in.tablet ? 5 : 2;
    const int width = in.tablet ? 300 : 120, height = in.tablet ? 200 : 120;
    if (in.videoPlayer.empty()) h += ExVideoPlayer::noteRowHtml(in.videoNote, 3);
    h += "<tr><td nowrap colspan=3><table border=0 cellpadding=0 cellspacing=0>";
    for (size_t row = 0; row < in.links.size(); row += perRow) {
        // Cuts the last row short: seven links on a tablet make rows of 0 to 4 and 5 to 6.
        const size_t end = std::min(in.links.size(), row + perRow);
        h += exDetailsFormat("<tr><td nowrap colspan=%d height=7></td></tr>",
                             static_cast<int>(perRow) + 1);
        h += "<tr>";
        for (size_t k = row; k < end; ++k) {
            if (k > row) h += "<td nowrap width=5></td>";
            h += "<td nowrap valign=bottom>" +
                 ExVideoPlayer::frameHtml(in.videoPlayer, in.links[k].mvi, in.links[k].clipId,
                                          width, height) +
                 "</td>";
        }
        h += "</tr>";
        // Stricter than for pictures: a popup has no delete links for videos either.
        if (!in.friendsFile && !in.popedUp) {
            h += "<tr>";
            for (size_t k = row; k < end; ++k) {
                if (k > row) h += "<td nowrap width=5></td>";
                h += "<td nowrap>" + exDetailsDeleteLink("delmvi", in.links[k].mvi, in) + "</td>";
            }
            h += "</tr>";
        }
    }
    h += "</table></td></tr>";
}

// Adds the links for new pictures and videos, which a friend's file does not get. The camera link
// depends on in.camera; the other two do not.
void exDetailsAddMedia(const ExDetailsHtml::Input& in, std::string& h) {
    if (in.friendsFile) return;
    const auto picture = [&](const std::string& name) {
        return exDetailsEscape(exDetailsScaled(in, name));
    };
    h += "<tr><td nowrap colspan=3 height=10></td></tr><tr><td nowrap colspan=3>";
    if (in.camera)
        h += "<a href='camera:'><img src='" + picture("WPicCamera.png") +
             "' width=55 height=48 border=0></a>&nbsp;";
    h += "&nbsp;<a href='pics:'><img src='" + picture("WPicPictures.png") +
         "' width=60 height=48 border=0></a>";
    h += "&nbsp;<a href='mvis:'><img src='" + picture("WMviYoutube.png") +
         "' width=60 height=48 border=0></a>";
    h += "</td></tr>";
}

// Whether `line` at `pos` opens one of the tags instructions may use; its length, else 0.
size_t exDetailsAllowedTag(const std::string& line, size_t pos) {
    static const char* const kTags[] = {"<b>",  "</b>",  "<i>",   "</i>",
                                        "<br>", "</br>", "<br/>", "<br />"};
    for (const char* tag : kTags) {
        const size_t n = std::char_traits<char>::length(tag);
        // Avoids reading past the end of the line. pos lies inside the line, so the subtraction
        // cannot wrap around.
        if (line.size() - pos < n) continue;
        bool same = true;
        // Only the line's letters are lowered, so the tags in the table have to be written in
        // lower case. "<B>" matches "<b>", while a tag with attributes matches nothing.
        for (size_t k = 0; k < n && same; ++k)
            same = std::tolower(static_cast<unsigned char>(line[pos + k])) == tag[k];
        if (same) return n;
    }
    return 0;
}

}  // namespace

std::string ExDetailsHtml::difficultyPicture(int dif, int lang) {
    // Difficulties 1 to 3 become 2 to 4, and any other value becomes 1: dif 2 with lang 1 gives
    // "Dif3_ru.png".
    const int n = dif >= 1 && dif <= 3 ? dif + 1 : 1;
    return exDetailsFormat("Dif%d_%s.png", n, lang == 1 ? "ru" : "en");
}

// Tells whether the stored text really differs from the built-in one. An empty text does not count
// as the user's own.
bool ExDetailsHtml::isOwnDescription(const std::string& descr, const std::string& defDescr) {
    // Drops one final line break, "\n" or "\r\n", so a text that gained only that in an editor
    // still counts as the built-in one. A second break at the end does make a difference.
    const auto withoutFinalBreak = [](std::string_view text) {
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        return text;
    };
    return !descr.empty() && withoutFinalBreak(descr) != withoutFinalBreak(defDescr);
}

// Copies the allowed tags as they stand and escapes the rest one character at a time, so
// instructions can use bold, italics and breaks but no other markup.
std::string ExDetailsHtml::escapeInstruction(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '<') {
            if (const size_t n = exDetailsAllowedTag(line, i)) {
                out.append(line, i, n);
                i += n;
                continue;
            }
        }
        out += exDetailsEscape(std::string(1, line[i]));
        ++i;
    }
    return out;
}

// Compares the exercise with a copy on which resetLogType() has set the defaults for its type.
bool ExDetailsHtml::logTypeDiffersFromDefault(const Exercise& ex) {
    Exercise defaults;
    defaults.exType = ex.exType;
    // The current values are copied before the reset, so a field that resetLogType() leaves alone
    // compares as equal.
    defaults.logsets = ex.logsets;
    defaults.logvals = ex.logvals;
    defaults.bdyPcnt = ex.bdyPcnt;
    defaults.wgtx2 = ex.wgtx2;
    defaults.resetLogType();
    return defaults.logsets != ex.logsets || defaults.logvals != ex.logvals ||
           defaults.bdyPcnt != ex.bdyPcnt || defaults.wgtx2 != ex.wgtx2;
}

// Names the values whose bits are set in logvals, in the order of the table for the type and not
// in the order of the bits. A set bit that the table lacks is not named.
std::string ExDetailsHtml::loggedValueNames(
    const Exercise& ex, const std::function<std::string(const std::string&)>& text) {
    static constexpr std::int32_t kWeights[] = {LogVal::Angle,    LogVal::Weight, LogVal::BodyLess,
                                                LogVal::BodyPlus, LogVal::Time,   LogVal::Distance,
                                                LogVal::Reps,     LogVal::Rest};
    static constexpr std::int32_t kOthers[] = {LogVal::Time,   LogVal::Distance, LogVal::Angle,
                                               LogVal::Weight, LogVal::Reps,     LogVal::Calories,
                                               LogVal::HrAvg,  LogVal::HrMax};
    // Both tables need the same number of entries, 8 now: with different lengths they would be
    // different types and order would no longer be an array that the loop can run over.
    const auto& order = ex.exType == 2 ? kWeights : kOthers;
    std::string names;
    for (const std::int32_t bit : order) {
        if (!(ex.logvals & bit)) continue;
        const std::string key = "exVal" + std::to_string(bit);
        std::string name = text ? text(key) : key;
        // A share of body weight other than 100 goes before the name, so a bdyPcnt of 60 puts "60%
        // " there.
        if ((bit == LogVal::BodyPlus || bit == LogVal::BodyLess) && ex.bdyPcnt != 100)
            name = std::to_string(ex.bdyPcnt) + "% " + name;
        if (!names.empty()) names += " • ";
        names += name;
    }
    return names;
}

// Turns each line of the text into a table row. A line starting with '#' loses that sign and spans
// the full width without a bullet; empty lines make no row.
void ExDetailsHtml::addInstr(const std::string& text, const Input& in, std::string& h) {
    if (text.empty()) return;
    const std::string bullet = "<td nowrap valign=top><img src='" +
                               exDetailsEscape(exDetailsScaled(in, "dot5.png")) +
                               "' border=0 vspace=6 height=5px width=5px></td>";
    size_t start = 0;
    // start moves to one past the line break, or past the end of the text after the last line,
    // which ends the loop. For "a\n" the second round finds an empty line and skips it.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines may end in "\r\n"; without this a blank one would hold "\r" and get a bullet of
        // its own.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        h += "<tr>";
        if (line[0] == '#')
            h += "<td valign=top width=100% colspan=3>" + escapeInstruction(line.substr(1));
        else
            h += bullet + "<td nowrap width=8></td><td valign=top width=100%>" +
                 escapeInstruction(line);
        h += "</td></tr>";
        h += kExDetailsSpacer5;
    }
}

// Writes a complete document of its own, which stays empty when there is no history callback.
void ExDetailsHtml::appendHistoryPage(const Input& in, std::string& h) {
    h += "<html><head> <style type='text/css'> BODY {margin:0.5em; background-color:white} "
         "</style> <link href='exhistory.css' type='text/css' rel='stylesheet'></head><body> ";
    if (in.history) in.history(h, in.histDepth, true, true);
    h += "</body></html>";
}

void ExDetailsHtml::appendInfoPage(const Input& in, std::string& h) {
    // Without an exercise h is left as it was, with no empty page in it. The helpers below
    // dereference in.exercise and depend on this check.
    if (!in.exercise) return;
    const Exercise& ex = *in.exercise;
    exDetailsHead(h);
    exDetailsHeaderStrip(in, h);
    h += "<table border=0 cellpadding=0 cellspacing=0 width=100% class=tbl>";
    // Bundled pictures are named by idn, so only built-in exercises can have them.
    if (ex.idn >= 1) exDetailsBuiltInPictures(in, h);
    exDetailsDescription(in, h);
    if (ex.exType == 2) exDetailsWeightsRows(in, h);
    exDetailsLoggedValues(in, h);
    exDetailsCustomPictures(in, h);
    exDetailsVideoLinks(in, h);
    exDetailsAddMedia(in, h);
    // The short history is left out of popups, which have a history segment of their own.
    if (!in.popedUp && in.hasHistory && !in.routinesLocked) {
        h += "<tr><td nowrap colspan=3 height=10>";
        h += "<tr><td nowrap colspan=3 align=middle>";
        if (in.history) in.history(h, 2, true, false);
        h += "</td></tr>";
    }
    h += "</table></body></html>";
}
