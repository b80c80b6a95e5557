/*
 * Draws the pane under the set rows in two steps. showTableFooter() picks the footer's kind, loads
 * its layout when needed and discards the cached pages; showNotes() then fills the pane for the
 * selected segment. Kind 1 shows HTML in a web view, built on first use and cached per segment,
 * while other kinds show a note button and labels. Links tapped in the HTML come back through
 * shouldStartLoad() and go to the onLink_ callback. Call showTableFooter() before showNotes(), as
 * the latter relies on the controls and kind it leaves behind.
 */
#include "Classes/exlog/ExLogFooter.h"

#include <cmath>
#include <initializer_list>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogPane.h"
#include "Classes/exlog/ExLogShortInfo.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"

namespace {

std::string footerText(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

std::string footerShortDate(double date) {
    return fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                          fnd::DateFormatter::Style::None)
        .format(date);
}

// Base address for the generated pages, so that relative references in their HTML resolve to the
// bundle's resources. The closing slash makes the last path part count as a folder.
std::string footerBaseUrl() {
    return "file://" + fnd::Bundle::main().resourcePath().string() + "/";
}

}  // namespace

ExLogFooter::ExLogFooter(const KVScreenContext& context, ExLogHistory& history,
                         std::function<void(const ExLogLinks::Pane&)> onLink)
    : ctx_(context), onLink_(std::move(onLink)), history_(history) {}

// The table can still hold the old footer view, and with it the web view, after these pointers are
// dropped. The delegate is therefore detached first, so that the old web view no longer calls this
// object.
void ExLogFooter::releaseControls() {
    if (webRem_) webRem_->setDelegate(nullptr);
    viewFtr_.reset();
    vNoteTypeUnder_.reset();
    sgmNoteType_.reset();
    btnNoteHlp_.reset();
    btnNoteText_.reset();
    lblNoteHdr_.reset();
    lblNoteCannot_.reset();
    imvRemBgnd_.reset();
    webRem_.reset();
}

// Meant to run once per loaded layout: on the dark scheme it shifts frames relative to where they
// are, so a second run on the same controls would inset them again.
void ExLogFooter::styleNoteButton(ui::Button& button) const {
    const auto& theme = ctx_.ui.theme();
    button.titleLabel().setNumberOfLines(2);
    button.titleLabel().setLineBreakMode(gfx::LineBreakMode::WordWrap);
    button.setContentEdgeInsets({0, 5, 0, 5});
    if (!theme.isDark()) {
        ctx_.ui.controlFactory().initBtnEdt(button);
        return;
    }
    // On the dark scheme the note sits on a bar picture, inset from the pane's edges.
    auto normal = KVImages::named("BtnBarNameL.png");
    auto down = KVImages::named("BtnBarNameLDown.png");
    if (normal) normal = normal->stretchable(10, 0);
    if (down) down = down->stretchable(10, 0);
    KVControlFactory::buttonSetBgIm(button, normal, down, down);
    button.titleLabel().setFont(gfx::Font::system(15));
    button.setTitleColor(theme.clrText, ui::StateNormal);
    // Each control moves in by 5 on both sides: x 10 and width 300 become x 15 and width 290.
    // Controls the layout lacks are null and skipped.
    for (ui::View* v : std::initializer_list<ui::View*>{sgmNoteType_.get(), lblNoteHdr_.get(),
                                                        &button, lblNoteCannot_.get()}) {
        if (!v) continue;
        const auto f = v->frame();
        v->setFrame({f.x + 5, f.y, f.width - 10, f.height});
    }
    // The help button keeps its size and only moves left by 5, in step with the inset right edge.
    if (btnNoteHlp_) {
        const auto f = btnNoteHlp_->frame();
        btnNoteHlp_->setFrame({f.x - 5, f.y, f.width, f.height});
    }
}

// An empty string marks a page as not built, so clearing both makes showNotes() build them again
// when they are next shown.
void ExLogFooter::dropPages() {
    htmlInfo_.clear();
    htmlHist_.clear();
}

void ExLogFooter::showTableFooter(ui::TableView& table, const Page& page) {
    const int kind = ExLogPane::footerKind(page.startOrEnd, false, page.performed);
    // The missing view is tested as well as the kind, so a load that failed is tried again on the
    // next call even when the kind is the same.
    if (kind != kind_ || !viewFtr_) {
        // Most outlets are optional. Without this release, a control the new layout lacks would
        // still point into the old footer, and the null checks would take it for a present one.
        releaseControls();
        std::string error;
        auto layout = ui::LayoutLoader::load(
            kind == 1 ? "MoveFtrNotPerf" : "MoveFtr",
            {ui::outlet("viewFtr", viewFtr_), ui::optionalOutlet("sgmNoteType", sgmNoteType_),
             ui::optionalOutlet("vNoteTypeUnder", vNoteTypeUnder_),
             ui::optionalOutlet("btnNoteHlp", btnNoteHlp_),
             ui::optionalOutlet("btnNoteText", btnNoteText_),
             ui::optionalOutlet("lblNoteHdr", lblNoteHdr_),
             ui::optionalOutlet("lblNoteCannot", lblNoteCannot_),
             ui::optionalOutlet("imvRemBgnd", imvRemBgnd_), ui::optionalOutlet("webRem", webRem_)},
            &error);
        if (!layout) {
            fnd::logMessage("The log pane cannot be loaded: " + error);
            return;
        }
        // Recorded only after a successful load.
        kind_ = kind;
        const auto& theme = ctx_.ui.theme();
        // The second segment is the history for kind 1 and the note for the others; the first is
        // the reminder in both.
        label0_ = footerText("wkReminder");
        label1_ = footerText(kind == 1 ? "hmHistory" : "wkNote");
        if (sgmNoteType_) {
            sgmNoteType_->setTintColor(theme.clrSegmentTint);
            KVSegmentUtils::segments(sgmNoteType_.get(), label0_, 0);
            KVSegmentUtils::segments(sgmNoteType_.get(), label1_, 1);
            // The callback is looked up when the event fires, so the screen may set or change it
            // after the footer is built.
            sgmNoteType_->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
                if (onNoteTypeChange) onNoteTypeChange();
            });
        }
        if (btnNoteText_)
            btnNoteText_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
                if (onNoteButton) onNoteButton();
            });
        if (btnNoteHlp_)
            btnNoteHlp_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
                if (onNoteHelp) onNoteHelp();
            });
        if (lblNoteCannot_) lblNoteCannot_->setTextColor(theme.clrGreyText);
        if (lblNoteHdr_) ctx_.ui.controlFactory().initHdrLbl(*lblNoteHdr_);
        if (btnNoteText_) styleNoteButton(*btnNoteText_);
        if (webRem_) {
            webRem_->setDelegate(this);
            webRem_->setBackgroundColor(gfx::Color::clear());
        }
        // Outside a workout the segments give way to a plain header. The hidden control still
        // holds the selection that showNotes() reads: 1, the note, for a logged day and 0, the
        // reminder, otherwise. This is set only when a layout is loaded, so a segment the user
        // picked survives later calls of the same kind.
        if (kind != 1) {
            if (sgmNoteType_) sgmNoteType_->setHidden(!page.inWorkout);
            if (vNoteTypeUnder_) vNoteTypeUnder_->setHidden(!page.inWorkout);
            if (btnNoteHlp_) btnNoteHlp_->setHidden(!page.inWorkout);
            if (lblNoteHdr_) lblNoteHdr_->setHidden(page.inWorkout);
            if (sgmNoteType_)
                sgmNoteType_->setSelectedSegmentIndex(page.loggedDay && !page.inWorkout ? 1 : 0);
        }
        viewFtr_->setTag(kind);
        table.setTableFooterView(viewFtr_);
    }
    // Runs on calls that keep the footer too, so the header follows the current selection.
    if (lblNoteHdr_ && sgmNoteType_)
        lblNoteHdr_->setText(sgmNoteType_->selectedSegmentIndex() == 0 ? label0_ : label1_);
    // The footer may be kept while the move has changed, so pages built for the earlier content
    // must not be reused.
    dropPages();
}

// The selected segment decides what is shown, so a layout without the segmented control shows
// nothing here.
void ExLogFooter::showNotes(const Page& page) {
    if (!sgmNoteType_) return;
    const int s = sgmNoteType_->selectedSegmentIndex();
    if (kind_ == 1) {
        // The reference picks the cache of the selected segment, and building into it fills that
        // cache. Switching back and forth reloads the stored HTML without building it again.
        std::string& html = s == 0 ? htmlInfo_ : htmlHist_;
        if (html.empty()) html = s == 0 ? reminderPage(page) : historyPage(page);
        if (webRem_) webRem_->loadHTMLString(html, footerBaseUrl());
        return;
    }
    // The start and end pages show the note of the day, so they are handled before the check for a
    // move, which they don't need.
    if (page.startOrEnd) {
        if (lblNoteCannot_) lblNoteCannot_->setHidden(true);
        if (btnNoteText_)
            btnNoteText_->setTitle(ExLogPane::dayNoteTitle(page.logged, page.routine, s),
                                   ui::StateNormal);
        return;
    }
    if (!page.move) return;
    const bool hidden = sgmNoteType_->isHidden();
    // The earlier notes are passed as a function, so the log is read only if ExLogPane::notes()
    // asks for them.
    const auto notes = ExLogPane::notes(
        *page.move, s, hidden, label0_, label1_, footerText("wkRemCannot"),
        [this, &page]() -> const std::vector<DatedVals>& { return oldNotes(page); },
        footerShortDate);
    // The titles come back with the notes, so the segments are rewritten each time.
    KVSegmentUtils::segments(sgmNoteType_.get(), notes.segment0, 0);
    KVSegmentUtils::segments(sgmNoteType_.get(), notes.segment1, 1);
    if (btnNoteText_) {
        btnNoteText_->setHidden(!notes.hasSubject);
        btnNoteText_->setTitle(notes.buttonTitle, ui::StateNormal);
    }
    if (lblNoteCannot_) {
        lblNoteCannot_->setHidden(notes.underText.empty());
        lblNoteCannot_->setText(notes.underText);
    }
}

// The returned reference points into the cache, whose contents are replaced when a page with
// another exercise asks. Without an exercise the list is empty and the log is not read.
const std::vector<DatedVals>& ExLogFooter::oldNotes(const Page& page) {
    // Read once per exercise: another move's exercise has notes of its own.
    const int32_t idn = page.move && page.move->ex ? page.move->ex->getIdn() : 0;
    // The optional tells "not read yet" from "read and empty", so an exercise without notes is not
    // read again on every call.
    if (!oldNotes_ || oldNotesIdn_ != idn) {
        KVModel* kv = ctx_.data.kv();
        oldNotes_ = kv && idn != 0 ? kv->log().exlogNotesForEx(idn) : std::vector<DatedVals>{};
        oldNotesIdn_ = idn;
    }
    return *oldNotes_;
}

std::string ExLogFooter::reminderPage(const Page& page) {
    const std::string head =
        KVHtmlRes::htmlReplaceKVTagsInResource("_exLogInfo_head", "html", 0, ctx_.ui.theme());
    std::string info;
    KVModel* kv = ctx_.data.kv();
    // Appends the info block of one move. The exercise is looked up in the store by its id, and a
    // move whose exercise is missing or not found adds nothing.
    auto block = [&](const WMove& m, bool showName) {
        const auto ex = kv && m.ex ? kv->exercises().exByIdn(m.ex->getIdn(), true) : nullptr;
        if (!ex) return;
        auto in = ExLogShortInfo::inputFor(*kv, *ex, showName);
        in.windowWidth = page.windowWidth;
        in.pathRes = fnd::Bundle::main().resourcePath().string();
        in.now = fnd::mainLoop().now();
        in.moreInfoText = footerText("exMoreInfo");
        info += ExLogShortInfo::html(in);
    };
    // Names are shown only in a superset, where several blocks follow one another and have to be
    // told apart.
    if (page.supset) {
        for (const auto& m : page.supsetMoves)
            if (m) block(*m, true);
    } else if (page.move) {
        block(*page.move, false);
    }
    // Without a shown move there is no reminder to list, so the page ends after the info blocks.
    if (!page.move) return head + "<body>" + info + "</body></html>";
    return ExLogPane::reminderPage(
        head, page.windowWidth, *page.move, info,
        {footerText("wkReminder"), footerText("Edit"), footerText("Delete"),
         footerText("wkNewReminder"), footerText("wkRemCannot")});
}

// A single move gets a title with the number of logs and a table with copying on. A superset gets
// one table per member under the exercise's name, with copying off; members without an exercise
// are skipped.
std::string ExLogFooter::historyPage(const Page& page) {
    std::string h =
        KVHtmlRes::htmlReplaceKVTagsInResource("_exLogHist_head", "html", 0, ctx_.ui.theme()) +
        "<body>";
    if (!page.supset && page.move) {
        const bool more = page.move->ex && history_.more(*page.move->ex);
        h += ExLogPane::historyTitle(footerText("wkHistLastN"), historyDepth(*page.move), more,
                                     footerText("more___"));
        h += historyTable(page, *page.move, true);
    } else {
        for (const auto& m : page.supsetMoves) {
            if (!m || !m->ex) continue;
            h += ExLogPane::historyExName(m->ex->getName());
            h += historyTable(page, *m, false);
        }
    }
    return h + "</body></html>";
}

std::string ExLogFooter::historyTable(const Page& page, const WMove& move, bool withCopy) {
    auto list = history_.forEx(move.ex, !withCopy);
    // Only the single move's table records its list, which drawnHistory() then hands out as the
    // one the page was drawn from.
    if (withCopy) drawnHistory_ = list;
    if (!move.ex) return {};
    const WMove* planned = move.mvPlan.get();
    // The plan is passed on only when the routine plans performance and the plan is for this same
    // exercise. After the move's exercise has been replaced by another, the old plan would not fit
    // these logs.
    if (!page.routinePlansPerformance || !planned || !planned->ex ||
        planned->ex->getIdn() != move.ex->getIdn())
        planned = nullptr;
    // Stands in for a null list, since the history builder is given a reference.
    static const ExLogHistory::Moves kNoLogs;
    std::string h;
    ctx_.open.history.exMakeHistoryHtml(*move.ex, list ? *list : kNoLogs, historyDepth(move),
                                        planned, false, false, false, true, withCopy, h);
    return h;
}

int64_t ExLogFooter::historyDepth(const WMove& move) const {
    // As many logs as the title names.
    return move.ex ? history_.depth(*move.ex) : ExLogHistory::kDepth;
}

// Returning false keeps the web view on its page. Links that ExLogLinks::pane() doesn't recognize
// load normally; an incomplete one is stopped without calling anything.
bool ExLogFooter::shouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                  ui::NavigationType /*type*/) {
    const auto link = ExLogLinks::pane(url);
    if (link.kind == ExLogLinks::Pane::Kind::None) return true;
    if (!link.incomplete && onLink_) {
        // The page goes on drawing; what the link opens happens on the next turn.
        auto onLink = onLink_;
        // The posted task holds copies of the callback and the link and doesn't capture this
        // object, so it doesn't depend on the footer still existing when it runs.
        fnd::mainLoop().post([onLink, link] { onLink(link); });
    }
    return false;
}
