/*
 * Builds the home screen's tips page as HTML and decides when each kind of tip moves on. page()
 * compares the day noted in the preferences for each kind with the model's today, lets addTips
 * append both blocks, and writes the cursor and day back for a kind that moved. After drop() on
 * the same day the page is rebuilt with the same cursors.
 */
#include "Classes/shell/HomeTips.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/shell/ShellPrefs.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Platform/foundation/Bundle.h"

HomeTips::HomeTips(const KVScreenContext& context) : ctx_(context) {}

const std::string& HomeTips::page() {
    KVModel* kv = ctx_.data.kv();
    const double today = kv != nullptr ? kv->tdDate() : 0;
    auto& prefs = shellPrefs(ctx_.data);
    if (page_ && prefs.tipLastFDate == today && prefs.tipLastMDate == today) return *page_;
    std::string html;
    html.reserve(512);
    html +=
        "<html><head><meta http-equiv='content-type' content='text/html; charset=utf-8'>"
        "<meta name='viewport' content='minimum-scale=1.0, maximum-scale=1.6'><style>";
    // The tips lie on the home screen's pale panel in every scheme, the dark one too.
    std::string css;
    // Kept apart from the page until its colours are replaced, so that the replacement works on
    // the style sheet alone.
    KVHtmlRes::addTextRes("iframe", "css", css);
    KVHtmlRes::htmlReplaceColorsOnPale(css);
    html += css;
    html += "</style></head><body>";
    const bool nextFit = prefs.tipLastFDate != today;
    const int fit = addTips(0, html, nextFit);
    if (nextFit) {
        prefs.tipLastFDate = today;
        prefs.tipLastF = fit;
    }
    html += "<p class=p0>&nbsp;</p>";
    const bool nextMsr = prefs.tipLastMDate != today;
    const int msr = addTips(1, html, nextMsr);
    if (nextMsr) {
        prefs.tipLastMDate = today;
        prefs.tipLastM = msr;
    }
    html += "</body></html>";
    page_ = std::move(html);
    return *page_;
}

int HomeTips::addTips(int type, std::string& html, bool increment) {
    auto& prefs = shellPrefs(ctx_.data);
    int cursor = type == 0 ? prefs.tipLastF : prefs.tipLastM;
    KVModel* kv = ctx_.data.kv();
    // The cursor is a local copy; page() stores the answer, and only when it asked for the next
    // tip.
    const auto tip = kv != nullptr ? kv->tipForType(type, cursor, increment) : std::nullopt;
    if (!tip || tip->empty()) return cursor;
    html += "<p class=h2>" + fnd::localized(type == 0 ? "hmTipFit" : "hmTipMs") + "</p>";
    bool first = true;
    std::string::size_type start = 0;
    // Each non-empty line becomes a paragraph, the first in its own class. "A\r\n\nB" gives A as
    // p10, skips the blank line and gives B as p7. A text ending in a line break yields one last
    // empty line, skipped likewise.
    while (start <= tip->size()) {
        auto end = tip->find('\n', start);
        if (end == std::string::npos) end = tip->size();
        std::string line = tip->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            html += std::string(first ? "<p class=p10>" : "<p class=p7>") + line + "</p>";
            first = false;
        }
        start = end + 1;
    }
    return cursor;
}
