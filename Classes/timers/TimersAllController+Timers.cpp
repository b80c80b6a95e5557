// The all-timers screen's timers: how each header and body shows its timer's state, the 0.5 s
// refresh with its colours and texts, and the timer controls.
#include <algorithm>
#include <cmath>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/TimersAllController.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

// Finds a part by its tag and gives null when the parent is missing, the tag is absent or the view
// is of another kind, so callers need to test only the result.
template <class T>
T* timersAllPart(ui::View* parent, int tag) {
    return parent != nullptr ? dynamic_cast<T*>(parent->viewWithTag(tag)) : nullptr;
}

// Unlike timersAllPart this needs a parent that is not null; tags that are not found are skipped.
void timersAllHide(ui::View* parent, std::initializer_list<int> tags, bool hidden) {
    for (int tag : tags)
        if (ui::View* v = parent->viewWithTag(tag)) v->setHidden(hidden);
}

void timersAllSetX(ui::View* v, double x, double width) {
    if (v == nullptr) return;
    const auto f = v->frame();
    v->setFrame({x, f.y, width, f.height});
}

// The big time ends left of the pause button and, once a pause was taken, left of the pause's
// time and word beside the button, so that none of them is drawn over the digits.
void timersAllKeepBigTimeLeftOf(ui::Label& big, std::initializer_list<const ui::View*> right) {
    // A label at x 10 and 200 wide ends at 210; with the pause button at 180 the end becomes 175
    // and the width 165. Null views do not count, and the width stops at 0 if a view stands left
    // of the label.
    constexpr double kGap = 5;
    const auto f = big.frame();
    double end = f.x + f.width;
    for (const ui::View* v : right)
        if (v != nullptr) end = std::min(end, v->frame().x - kGap);
    big.setFrame({f.x, f.y, std::max(0.0, end - f.x), f.height});
}

// A time and, after it, its total over all laps in a smaller, paler type.
ui::AttributedString timersAllWithTotal(const std::string& time, const gfx::Color& colour,
                                        const std::string& total) {
    // The time carries no font of its own, while the total brings its smaller one; an empty total
    // adds no run, not even the space.
    ui::AttributedString text;
    text.runs.push_back({time, std::nullopt, colour});
    if (!total.empty())
        text.runs.push_back({" " + total, gfx::Font::boldSystem(14), gfx::Color::grey(1, 0.85)});
    return text;
}

// The first two colours and the offset are for the time left in the header, the other two for the
// open body.
struct TimersAllColours {
    gfx::Color remains, shadow, background, big;
    gfx::Size shadowOffset;
};

// Any phase other than End and Mid gets white on black. The dark texts take a pale shadow at +1,
// the white one a dark shadow at -1.
TimersAllColours timersAllColoursOf(KVTimerPhase phase) {
    const gfx::Color lightShadow = gfx::Color::grey(1, 0.3);
    switch (phase) {
        case KVTimerPhase::End:
            return {gfx::Color::rgb(0.5, 0, 0),
                    lightShadow,
                    gfx::Color::rgb(1, 0.5, 0),
                    gfx::Color::black(),
                    {0, 1}};
        case KVTimerPhase::Mid:
            return {gfx::Color::rgb(0, 0.3, 0),
                    lightShadow,
                    gfx::Color::rgb(0.85, 0.85, 0),
                    gfx::Color::black(),
                    {0, 1}};
        default:
            return {gfx::Color::white(),
                    gfx::Color::grey(0, 0.2),
                    gfx::Color::black(),
                    gfx::Color::white(),
                    {0, -1}};
    }
}

}  // namespace

// Sets which parts of the header show and where they stand. It runs when the layout has to change,
// while the running texts come from refreshTimer.
void TimersAllController::adjustTimerHeader(int i) {
    ui::View* h = headers_[static_cast<size_t>(i)];
    const KVTimerInfo* t = timer(i);
    if (h == nullptr || t == nullptr) return;
    const auto look = TimersAllLogic::header(*t, expanded_[static_cast<size_t>(i)]);
    // At rest the button keeps no title: it only opens and closes the body.
    if (auto* length = timersAllPart<ui::Button>(h, 3))
        length->setTitle(look.length ? TimersAllLogic::headerLength(*t) : "", ui::StateNormal);
    timersAllHide(h, {4, 5}, !look.times);
    timersAllHide(h, {7, 8}, !look.remains);
    timersAllHide(h, {12}, !look.stop);
    timersAllHide(h, {10, 11}, !look.minusPlus);
    auto* elapsed = h->viewWithTag(4);
    // Each column holds a label and the button tied to it, placed alike, so the columns are set
    // only when all four parts are there.
    if (elapsed != nullptr && h->viewWithTag(5) && h->viewWithTag(7) && h->viewWithTag(8)) {
        // Until the original width is known 320 stands in: a view 480 wide then gives a scale of
        // 1.5.
        const double scale = view().frame().width / (origW_ > 0 ? origW_ : 320);
        const auto cols = TimersAllLogic::columns(scale, elapsed->frame().x, t->repeat);
        timersAllSetX(elapsed, cols.x, cols.width);
        timersAllSetX(h->viewWithTag(5), cols.x, cols.width);
        timersAllSetX(h->viewWithTag(7), cols.remainsX, cols.width);
        timersAllSetX(h->viewWithTag(8), cols.remainsX, cols.width);
    }
    for (int tag : {1, 2})
        if (ui::View* v = h->viewWithTag(tag)) {
            const auto f = v->frame();
            v->setFrame({f.x, f.y, f.width, look.numberHeight});
        }
    if (auto* arrow = timersAllPart<ui::ImageView>(h, 1))
        arrow->setImage(KVImages::named(look.arrow));
}

// Lays out the body for the timer's state, its settings flag and its row height. The order
// matters: the big time first gets its full width, is then trimmed, and the colours come after
// that.
void TimersAllController::adjustTimerBody(int i) {
    ui::View* body = bodies_[static_cast<size_t>(i)];
    const KVTimerInfo* t = timer(i);
    if (body == nullptr || t == nullptr) return;
    const auto slot = static_cast<size_t>(i);
    const auto b = TimersAllLogic::body(*t, expanded_[slot], settings_[slot], body->frame().width,
                                        rowHeights_[slot]);
    auto* big = timersAllPart<ui::Label>(body, 21);
    auto* pauseTime = timersAllPart<ui::Label>(body, 29);
    auto* pauseWord = timersAllPart<ui::Label>(body, 30);
    // A closed body hides its parts and stops here. The pause's time (29) is emptied and not
    // hidden, so showPausedTime only has to set its text when the body is open again.
    if (!expanded_[slot]) {
        timersAllHide(body, {21, 23, 24, 31, 22, 25, 26, 27, 28, 30}, true);
        if (pauseTime != nullptr) pauseTime->setText("");
        return;
    }
    timersAllHide(body, {21}, !b.bigTime);
    timersAllHide(body, {23, 24, 31}, !b.lap);
    timersAllHide(body, {22}, !b.gear);
    timersAllHide(body, {28}, !b.pause);
    timersAllHide(body, {26, 27}, !b.length);
    timersAllHide(body, {25}, !b.volume);
    // The picture is set for every control state, so that a pressed button does not fall back to
    // an earlier one.
    if (auto* pause = timersAllPart<ui::Button>(body, 28); pause && b.pause) {
        auto picture = KVImages::named(b.pausePicture);
        for (unsigned s : ui::kAllControlStates) pause->setImage(picture, s);
        showPausedTime(i);
    }
    if (auto* volume = timersAllPart<ui::SegmentedControl>(body, 25))
        volume->setTintColor(b.volumeWhite ? gfx::Color::white() : gfx::Color::grey(0.5));
    // refreshTimer paints the background only while the timer runs, so a stopped timer's last
    // colour has to be cleared here.
    if (t->tmStart == 0) {
        body->setBackgroundColor(gfx::Color::clear());
        // A stopped timer has no pause left to show.
        if (pauseTime != nullptr) pauseTime->setText("");
    }
    if (big != nullptr) {
        big->setAlpha(b.bigAlpha);
        // The width starts from the layout's full value each time, otherwise the trimming below
        // would work on an already shortened label.
        timersAllSetX(big, b.bigX, b.bigWidth);
        if (b.pause && !settings_[slot]) {
            // The pause's time limits the digits only when it is really in view; without it they
            // may reach as far as the button.
            const bool pauseTexts = b.pausedLook || b.pauseWord;
            timersAllKeepBigTimeLeftOf(*big,
                                       {body->viewWithTag(28), pauseTexts ? pauseTime : nullptr});
        }
    }
    showTimerBodySettings(i);
    // Running, the big time is in front in white and the pause texts are pale; paused, the two
    // change places.
    if (!b.pausedLook) {
        if (big != nullptr) {
            body->bringSubviewToFront(big);
            big->setTextColor(gfx::Color::white());
        }
        for (ui::Label* l : {pauseTime, pauseWord})
            if (l != nullptr) l->setTextColor(gfx::Color::grey(1, 0.6));
    } else {
        for (ui::Label* l : {pauseWord, pauseTime})
            if (l != nullptr) {
                body->bringSubviewToFront(l);
                l->setTextColor(gfx::Color::white());
            }
        if (big != nullptr) big->setTextColor(gfx::Color::grey(1, 0.6));
    }
    // This comes last because showPausedTime above sets the same word's visibility from the time
    // text alone; in this pass the layout decides.
    if (pauseWord != nullptr) pauseWord->setHidden(!b.pauseWord);
}

// The field in the body always gets the length, the header only while the timer runs, as its
// button keeps no title at rest.
void TimersAllController::showEndTime(int i) {
    const KVTimerInfo* t = timer(i);
    if (t == nullptr) return;
    if (auto* length = timersAllPart<ui::Button>(headers_[static_cast<size_t>(i)], 3))
        length->setTitle(t->tmStart != 0 ? TimersAllLogic::headerLength(*t) : "", ui::StateNormal);
    if (auto* field = timersAllPart<ui::TextField>(bodies_[static_cast<size_t>(i)], 26))
        field->setText(TopMenuLogic::lengthText(*t, units_));
}

void TimersAllController::showTimerBodySettings(int i) {
    const auto slot = static_cast<size_t>(i);
    const KVTimerInfo* t = timer(i);
    auto* volume = timersAllPart<ui::SegmentedControl>(bodies_[slot], 25);
    if (t == nullptr || volume == nullptr || !expanded_[slot]) return;
    // While a timer runs, the volume is brought up to date only with its settings open; at rest an
    // open body is enough.
    if (t->tmStart != 0 && !settings_[slot]) return;
    // Under this guard volumeAction ignores the change, so showing the level does not write it
    // back to the timers.
    KVUpdatingGUI updating(updatingGUI_);
    volume->setSelectedSegmentIndex(t->soundLevel());
}

// The word beside the time appears only when there is a time to show. For a timer at rest nothing
// is touched; adjustTimerBody empties the label.
void TimersAllController::showPausedTime(int i) {
    const auto slot = static_cast<size_t>(i);
    const KVTimerInfo* t = timer(i);
    ui::View* body = bodies_[slot];
    if (t == nullptr || body == nullptr || !expanded_[slot] || t->tmStart == 0) return;
    const std::string time = TopMenuLogic::pausedTime(*t);
    if (auto* label = timersAllPart<ui::Label>(body, 29)) label->setText(time);
    timersAllHide(body, {30}, time.empty());
}

// The two buttons work as a pair: the one for the time chosen takes the ON colour, the other the
// OFF colour.
void TimersAllController::showHeaderButtons(int i, bool elapsed) {
    ui::View* h = headers_[static_cast<size_t>(i)];
    if (auto* b = timersAllPart<ui::Button>(h, 5))
        b->setTitleColor(elapsed ? clrBarSettingON_ : clrBarSettingOFF_, ui::StateNormal);
    if (auto* b = timersAllPart<ui::Button>(h, 8))
        b->setTitleColor(elapsed ? clrBarSettingOFF_ : clrBarSettingON_, ui::StateNormal);
}

// The regular refresh, also called after the controls so that a change shows at once. For each
// slot it lays out header and body if the look is out of date, then fills in the running texts.
// Slots without a timer or views are passed over.
void TimersAllController::timerAction() {
    for (int i = 0; i < TimersAllLogic::kTimers; ++i) {
        const auto slot = static_cast<size_t>(i);
        const KVTimerInfo* t = timer(i);
        if (t == nullptr || headers_[slot] == nullptr || bodies_[slot] == nullptr) continue;
        const bool runs = t->tmStart != 0;
        // Done before the layout, so that a timer that has just ended is not drawn with its
        // settings still open.
        if (!runs) settings_[slot] = false;
        // The elapsed time shows while a timer runs (a stopwatch's time left never does).
        const ui::View* elapsed = headers_[slot]->viewWithTag(4);
        const bool shownRunning = elapsed != nullptr && !elapsed->isHidden();
        // The label's visibility tells which state was last drawn. When a timer ends, tmStart is 0
        // while the label still shows, and the mismatch brings a new layout. A cleared didLayout_
        // forces one even when running has not changed.
        if (runs != shownRunning || !didLayout_[slot]) {
            adjustTimerHeader(i);
            adjustTimerBody(i);
            didLayout_[slot] = true;
        }
        // This has to follow the layout, which paints the big time white; the phase's colour is
        // put on here.
        if (runs) refreshTimer(i, *t);
    }
    if (!canAnimate_) return;
    // Fractions are cut off so that a refresh can meet the multiple: 120.3 and 120.8 both count as
    // 120. Two refreshes in the same second may then both switch, which leaves the same end state.
    const auto now = static_cast<std::int64_t>(std::trunc(fnd::mainLoop().now()));
    if (now % kKeepAwakeEvery == 0) {
        // Switched off and on again, so that the device keeps awake.
        auto& app = ui::Application::shared();
        app.setIdleTimerDisabled(false);
        app.setIdleTimerDisabled(true);
    }
}

// Writes only what changes with time: texts and phase colours. Visibility and positions are left
// to the two adjust methods.
void TimersAllController::refreshTimer(int i, const KVTimerInfo& t) {
    const auto slot = static_cast<size_t>(i);
    ui::View* h = headers_[slot];
    ui::View* body = bodies_[slot];
    const auto colours = timersAllColoursOf(TimersAllLogic::phase(t));
    auto* elapsed = timersAllPart<ui::Label>(h, 4);
    auto* remains = timersAllPart<ui::Label>(h, 7);
    auto* big = timersAllPart<ui::Label>(body, 21);
    const auto texts = TopMenuLogic::texts(t, units_);
    if (elapsed != nullptr)
        elapsed->setAttributedText(
            timersAllWithTotal(texts.elapsed, gfx::Color::white(), texts.elapsedTotal));
    if (remains != nullptr) {
        remains->setTextColor(colours.remains);
        remains->setShadowColor(colours.shadow);
        remains->setShadowOffset(colours.shadowOffset);
        remains->setAttributedText(
            timersAllWithTotal(texts.remains, colours.remains, texts.remainsTotal));
    }
    if (expanded_[slot]) body->setBackgroundColor(colours.background);
    if (big != nullptr) {
        // During a pause the big time keeps the pale colour from adjustTimerBody; the phase's
        // colour would bring it forward again.
        if (!t.isPaused()) big->setTextColor(colours.big);
        big->setText(TimersAllLogic::bigTime(t));
    }
    // A timer with a single lap has no lap count to fill in.
    if (t.repeat >= 2)
        if (auto* lap = timersAllPart<ui::Label>(body, 24)) lap->setText(texts.lap);
    // Pause time that rounds to 0 s is not shown here: 0.4 gives 0 and is skipped, 0.5 gives 1 and
    // is shown.
    if (std::llround(t.snapPause()) > 0) showPausedTime(i);
}

// Opening or closing a body also closes its settings. The heights are worked out before the table
// is reloaded, because they depend on which bodies are open.
void TimersAllController::expandAction(ui::Control& sender) {
    const int i = slotOf(sender);
    if (i < 0) return;
    const auto slot = static_cast<size_t>(i);
    settings_[slot] = false;
    expanded_[slot] = !expanded_[slot];
    calcHeights();
    reloadTable();
}

void TimersAllController::settingsAction(ui::Control& sender) {
    const int i = slotOf(sender);
    if (i < 0) return;
    settings_[static_cast<size_t>(i)] = !settings_[static_cast<size_t>(i)];
    // Running has not changed, so timerAction would not lay out the body by itself. Its call
    // afterwards puts back the phase's colours and, for a timer at rest, clears the settings flag.
    adjustTimerBody(i);
    timerAction();
}

void TimersAllController::startAction(ui::Control& sender) {
    const int i = slotOf(sender);
    if (i < 0) return;
    // The picker goes first, so that its wheels cannot go on changing the length of a timer
    // already started.
    hidePicker();
    // As the top bar's: without the permission a timer's end would not be heard.
    controls_.start(i, true);
    timerAction();
    showEndTime(i);
}

// No layout flag is cleared here: once tmStart is 0, timerAction sees that the elapsed label still
// shows and lays the slot out again.
void TimersAllController::stopAction(ui::Control& sender) {
    const int i = slotOf(sender);
    if (i >= 0 && controls_.stop(i)) timerAction();
}

// When the control answers false the screen stays as it is. Otherwise the length is written again
// here, because the refresh does not rewrite it for a timer that keeps running.
void TimersAllController::minusAction(ui::Control& sender) {
    const int i = slotOf(sender);
    if (i < 0 || !controls_.minus(i)) return;
    showEndTime(i);
    timerAction();
}

void TimersAllController::plusAction(ui::Control& sender) {
    const int i = slotOf(sender);
    if (i < 0 || !controls_.plus(i)) return;
    showEndTime(i);
    timerAction();
}

// A timer can still be running after the skip, and then the running test would find no difference;
// clearing the flag makes timerAction lay the slot out again.
void TimersAllController::ffAction(ui::Control& sender) {
    const int i = slotOf(sender);
    if (i < 0 || !controls_.skip(i)) return;
    didLayout_[static_cast<size_t>(i)] = false;
    timerAction();
}

void TimersAllController::pauseAction(ui::Control& sender) {
    const int i = slotOf(sender);
    // The watch is not told from this screen.
    if (i < 0 || !controls_.pause(i, false)) return;
    // The button's picture and the choice of which time stands in front are set only by the
    // layout, so a pause or resume has to ask for one.
    didLayout_[static_cast<size_t>(i)] = false;
    timerAction();
}

// The guard drops changes made by showTimerBodySettings, so only the user's own choice reaches the
// controls; the segment's index is passed on as the volume step.
void TimersAllController::volumeAction(ui::Control& sender) {
    if (updatingGUI_) return;
    const int i = slotOf(sender);
    auto* volume = dynamic_cast<ui::SegmentedControl*>(&sender);
    if (i < 0 || volume == nullptr) return;
    controls_.setVolumeStep(i, volume->selectedSegmentIndex());
}

// The choice is stored first and the pair of header buttons coloured after it, without waiting for
// the next refresh, which does not touch those colours.
void TimersAllController::setShowElapsed(bool elapsed, ui::Control& sender) {
    if (updatingGUI_) return;
    const int i = slotOf(sender);
    if (i < 0) return;
    controls_.setShowElapsed(i, elapsed);
    showHeaderButtons(i, elapsed);
}
