/*
 * Switches a move on: finds values to copy, asks when two candidates compete, and fills in the
 * move. `switchOn` either goes straight to `performWith` or stores both candidates and shows a
 * sheet, whose answer arrives later in `actionSheet`. A copy from the drawn history reaches the
 * same `performWith` through a short timer. `performWith` marks the move performed, saves copied
 * values and has the page show the result.
 */
#include "Classes/exlog/ExLogPerforming.h"

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogFooter.h"
#include "Classes/exlog/ExLogLinks.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogPerfSource.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/ViewController.h"

namespace {

std::string performScreenText(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

int performYear(double date) {
    return fnd::Calendar::current().components(date).year;
}

}  // namespace

ExLogPerforming::ExLogPerforming(const KVScreenContext& context, ExLogSession& session,
                                 Screen screen)
    : ctx_(context), session_(session), screen_(std::move(screen)) {}

ExLogPerforming::~ExLogPerforming() = default;

void ExLogPerforming::switchOn() {
    const auto& m = session_.wmove();
    KVModel* kv = ctx_.data.kv();
    if (!m || !kv || !session_.cday()) return;
    // Supersets and silent mode never look for sources; a null source leaves out the copying step
    // in `performWith`.
    if (session_.isSupset() || session_.silent) {
        performWith(nullptr);
        return;
    }
    const auto plan = ExLogPerfSource::plannedSource(*m, session_.followed().routine.get());
    const auto sources = ExLogDefaults(*kv, ctx_.data, session_.person().msrSysDef())
                             .defValsToMoveInd(*session_.cday(), session_.moveInd(), plan);
    // Both flags are passed as false because the exit above has already dealt with those cases.
    const auto d = ExLogPerfSource::decide(false, false, sources, m->date, session_.isSets());
    using Kind = ExLogPerfSource::Decision::Kind;
    if (d.kind != Kind::Ask) {
        performWith(d.kind == Kind::Copy ? d.source : nullptr);
        return;
    }
    // The sheet is answered after this method has returned, so both candidates are held in members
    // until then.
    last_ = d.source;
    sameWeek_ = d.second;
    const std::string pattern = ExLogPerfSource::labelDatePattern(
        performYear(fnd::mainLoop().now()), performYear(d.source->date),
        performYear(d.second->date), ctx_.ui.lang(),
        fnd::DateFormatter::withTemplate("MMMd").pattern(),
        fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                       fnd::DateFormatter::Style::None)
            .pattern());
    auto sheet = QZAlertManage::actionSheet(
        performScreenText("wkSchedPerfSwS"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(performScreenText("Cancel")),
        std::nullopt,
        {ExLogPerfSource::label(*d.source, pattern), ExLogPerfSource::label(*d.second, pattern)});
    sheet->setTag(kTagSource);
    sheet->setActionSheetStyle(1);
    sheet->showInView(screen_.owner->isViewLoaded() ? &screen_.owner->view() : nullptr);
}

void ExLogPerforming::actionSheet(QZAlertManage& /*sheet*/, std::int64_t b) {
    if (b == 0 && last_) {
        performWith(last_);
    } else if (b == 1 && sameWeek_) {
        performWith(sameWeek_);
    } else {
        // Any other button number, such as one for cancelling, leaves the move unperformed, so the
        // switch has to go back off.
        screen_.page->turnPerformedSwitchOff();
    }
}

void ExLogPerforming::performWith(const std::shared_ptr<WMove>& source) {
    auto& s = session_;
    if (!s.wmove()) return;
    // Without a loaded view the session keeps the width it had.
    s.viewWidth =
        screen_.owner->isViewLoaded() ? screen_.owner->view().bounds().width : s.viewWidth;
    // A move whose `num` is already set is not marked again, so a copy from the history can also
    // refill a performed move.
    if (s.wmove()->num == 0) s.setPerformed(true);
    KVModel* kv = ctx_.data.kv();
    if (source && kv && s.cday() && !s.isSupset()) {
        // The defaults came from the first source: the chosen move replaces them.
        auto& m = *s.wmove();
        // Body weight and height are looked up for the date of the move being filled, not for that
        // of the source.
        ExLogDefaults(*kv, ctx_.data, s.person().msrSysDef())
            .loadDefValsToMoveInd(*s.cday(), s.moveInd(), source, s.person().bdyWgtForDate(m.date),
                                  s.person().heightForDate(m.date));
        // The chosen move brings its own session's clock time along.
        s.timeAsLoggedNow(m);
        // Statistics and saving come after the copy and the time change, so that both work on the
        // final values.
        s.calcStats();
        s.save();
    }
    // Runs without a source too, because the performed state may have changed above.
    screen_.page->showMove();
}

void ExLogPerforming::copyFromHistory(std::int64_t index) {
    // The index refers to the history as drawn in the footer. Without a footer a null history is
    // passed on.
    const auto source = ExLogLinks::copySource(
        index, session_.wmove().get(),
        (screen_.page->pane().footer() ? screen_.page->pane().footer()->drawnHistory().get()
                                       : nullptr));
    if (!source) return;
    // The lambda holds `source` by shared pointer, so the move outlives the 0.1 second wait.
    // `this` is captured as a bare pointer, so the `life_` token has to stay with the timer.
    // `performWith` checks the session's move again, as it may have changed meanwhile.
    fnd::mainLoop().scheduleTimer(
        0.1, false, [this, source](fnd::Timer&) { performWith(source); }, life_.token());
}
