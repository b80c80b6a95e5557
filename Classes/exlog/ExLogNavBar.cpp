/*
 * Runs the buttons of the log's navigation bar and of the name bar with its arrows, counts and
 * finish button. `buildNavigationItem` creates the first group, while the second comes from the
 * layout through `outlets` and gets its actions in `wire`, which therefore has to follow the
 * binding. `show` then refreshes everything for the session's current move. Stepping, information,
 * the day's table and the circuit save the page's edits before they go on, because the session or
 * another screen reads the move next. Dialog answers come back through `actionSheet` and
 * `kvMessageDidClose`.
 */
#include "Classes/exlog/ExLogNavBar.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVCircuitScreen.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/TimersOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogCircuit.h"
#include "Classes/exlog/ExLogDayPage.h"
#include "Classes/exlog/ExLogHeaderRules.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Classes/exlog/ExLogMoveAnswers.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextDrawing.h"

namespace {

// The room the finish button's rounded ends keep beside its title.
constexpr double kFinishButtonMargin = 12;

}  // namespace

// `updating` is taken by reference because the actions must see its current state: while it is
// set, most of them return at once. Nothing in these methods sets it.
ExLogNavBar::ExLogNavBar(const KVScreenContext& context, ExLogSession& session,
                         ExLogTableHeader& header, ExLogMoveActions& actions, bool& updating,
                         Screen screen)
    : ctx_(context),
      session_(session),
      header_(header),
      actions_(actions),
      updating_(updating),
      screen_(std::move(screen)) {}

// Each outlet is optional, so a layout may lack some of these views; that is why the methods below
// test the pointers before use.
std::vector<ui::Outlet> ExLogNavBar::outlets() {
    return {ui::optionalOutlet("vExNameBgnd", vExNameBgnd),
            ui::optionalOutlet("btnPrevEx", btnPrevEx),
            ui::optionalOutlet("btnNextEx", btnNextEx),
            ui::optionalOutlet("lblHeaderName", lblHeaderName),
            ui::optionalOutlet("lblPrevCount", lblPrevCount),
            ui::optionalOutlet("lblNextCount", lblNextCount),
            ui::optionalOutlet("lblNext", lblNext),
            ui::optionalOutlet("btnDone", btnDone),
            ui::optionalOutlet("btnSettings", btnSettings),
            ui::optionalOutlet("btnCircuit", btnCircuit)};
}

void ExLogNavBar::buildNavigationItem() {
    const auto& factory = ctx_.ui.controlFactory();
    const bool workout = session_.inWorkout();
    // The width is the sum of the buttons with a gap of 5: 80 + 5 + 50 = 135 in a workout, 50 + 5
    // + 50 = 105 otherwise. Changing a button's width means changing this too.
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, workout ? 135.0 : 105.0, 40});
    double x = 0;
    if (workout) {
        btnWkTtl =
            factory.buttonBarRegWithTitle("", 0, 80, this, [this](ui::Control&) { tableAction(); });
        if (auto pic = KVImages::named(ctx_.ui.theme().themedImName("NPicTable.png")))
            btnWkTtl->setImage(pic, ui::StateNormal);
        btnWkTtl->setIdentifier("btnWkTtl");
        btnWkTtl->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
        // Equal and opposite insets move the title 3 to the right, off the picture, without
        // narrowing its room.
        btnWkTtl->setTitleEdgeInsets({0, 3, 0, -3});
        btnWkTtl->titleLabel().setFont(gfx::Font::boldSystem(15));
        right->addSubview(btnWkTtl);
        x = 85;
    }
    btnInfo =
        factory.buttonBarRegWithTitle("", x, 50, this, [this](ui::Control&) { infoAction(); });
    btnInfo->setIdentifier("btnInfo");
    // Without the picture a text sign stands in, so the button is not left blank.
    if (auto pic = KVImages::named(ctx_.ui.theme().themedImName("NPicInfo.png")))
        btnInfo->setImage(pic, ui::StateNormal);
    else
        btnInfo->setTitle("ℹ", ui::StateNormal);
    right->addSubview(btnInfo);
    // Outside a workout the delete button takes the room that the clock has in one. It starts at
    // 55, after the information button and the gap.
    if (!workout) {
        btnDelete = factory.buttonBarRegWithTitle("", x + 55, 50, this,
                                                  [this](ui::Control&) { deleteMoveAction(); });
        btnDelete->setIdentifier("btnDelete");
        btnDelete->setTitleColor(gfx::Color::rgb(1, 0, 0), ui::StateNormal);
        factory.setBtnImgMinus(btnDelete.get());
        right->addSubview(btnDelete);
    }
    ctx_.nav.navigationItem(screen_.owner->navigationItem(), session_.title(), workout ? 32 : 31, 2,
                            right);
    if (workout)
        showWorkoutTime(WsUtils::strClockOfSeconds(session_.wkHeader().elapsed()),
                        session_.wkHeader().clockRuns());
}

void ExLogNavBar::showWorkoutTime(const std::string& text, bool running) {
    // The clock button exists only in a workout, so a call outside one does nothing.
    if (!btnWkTtl) return;
    // The colours are set again only when the clock starts or stops, not at each new time.
    if (running != runningWkTtl_) {
        runningWkTtl_ = running;
        const auto& factory = ctx_.ui.controlFactory();
        if (running)
            factory.initBtnBarRegGreen(*btnWkTtl);
        else
            factory.initBtnBarReg(*btnWkTtl);
    }
    // A clock grown by a figure ("9:59:59" to "10:00:00") takes the room to read whole; one
    // shorter gives it back.
    const bool resized = text.size() != btnWkTtl->currentTitle().size();
    // The lengths had to be compared before this line, as afterwards `currentTitle` gives the new
    // text.
    btnWkTtl->setTitle(text, ui::StateNormal);
    // A step from "9:59:58" to "9:59:59" keeps its length and leaves the bar's layout alone.
    if (resized) NavBarTitleView::refitBarOf(*btnWkTtl);
}

void ExLogNavBar::deleteMoveAction() {
    // Only the question is asked here; what follows from the answer is up to the page's
    // `answers()`.
    if (updating_ || !session_.wmove()) return;
    screen_.page->answers().askDelete();
}

void ExLogNavBar::doneAction() {
    // What is typed, and what is picked in the header, written before Done leaves.
    if (screen_.page->picker().field) session_.saveOrCancel();
    screen_.page->saveEdits();
    // The log can be shown in two ways: a presented one is dismissed, another goes back through
    // the navigation.
    if (screen_.owner->presentingViewController()) {
        ctx_.ui.dismissPresentedViewController(*screen_.owner, true, nullptr);
        return;
    }
    ctx_.nav.viewBackAction();
}

void ExLogNavBar::prevAction() {
    if (updating_) return;
    const int64_t i = session_.position().prevInd();
    // In a workout the page before the first move is the workout's start page.
    if (i < (session_.inWorkout() ? -1 : 0) || session_.moveInd() < 0) return;
    // The edits belong to the move still current, so they are saved before `doGotoMove` changes
    // the index; the page is drawn again only after that.
    screen_.page->saveEdits();
    session_.doGotoMove(i);
    screen_.page->showMove();
}

void ExLogNavBar::nextAction() {
    if (updating_) return;
    const int64_t i = session_.position().nextInd();
    // In a workout one index past the last move is allowed, the page after all moves. With 5 moves
    // the limit is 5 there and 4 elsewhere.
    const int64_t last = session_.inWorkout() ? session_.moveCount() : session_.moveCount() - 1;
    if (i > last) return;
    screen_.page->saveEdits();
    session_.doGotoMove(i);
    screen_.page->showMove();
}

void ExLogNavBar::wkTimeStartStopAction() {
    if (updating_) return;
    session_.wkTimeStartStop();
    header_.showWorkout();
}

// ---------------------------------------------------------------- information and the day's page

void ExLogNavBar::infoAction() {
    if (updating_) return;
    const int64_t i = session_.moveInd();
    // Index -1 and the index equal to the move count are a workout's pages before and after its
    // moves, where there is no exercise to show.
    if (session_.inWorkout() && (i == -1 || i == session_.moveCount())) return;
    const auto& m = session_.wmove();
    if (!m) return;
    screen_.page->saveEdits();
    // A single move leads straight to its exercise; a superset first asks which one is meant.
    if (!session_.isSupset()) {
        if (m->ex) infoForExIdn(m->ex->getIdn());
        return;
    }
    // The names keep the order of `shownMoves`, since the sheet answers with a button's index
    // alone. A move without an exercise still gets an empty entry, or the later indexes would
    // shift.
    std::vector<std::string> names;
    for (const auto& move : actions_.shownMoves())
        names.push_back(move->ex ? move->ex->getName() : std::string());
    // On a pad the sheet is made without a "Cancel" button.
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("exInfo"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, names);
    sheet->setTag(kTagInfo);
    sheet->showInView(screen_.owner->isViewLoaded() ? &screen_.owner->view() : nullptr);
}

void ExLogNavBar::infoForExIdn(int32_t exIdn) {
    KVModel* kv = ctx_.data.kv();
    // The details page shows the values logged on this day.
    if (const auto* el = session_.elDay(); kv && el) {
        char date[32];
        // The date is stored as text without decimals, and `snprintf` keeps within the buffer.
        std::snprintf(date, sizeof date, "%.0f", el->date);
        kv->dbProp("exvalsdrtdt", date);
    }
    // The page steps from the move's place in the routine day's list.
    for (const auto& m : actions_.shownMoves())
        if (m->ex && m->ex->getIdn() == exIdn && session_.position().indInRoutine(*m) >= 0) {
            // The first shown move with this exercise and a place in the routine decides; a move
            // outside the routine gives a negative index and is passed over.
            ctx_.open.exlib.keepListInd(session_.position().indInRoutine(*m));
            break;
        }
    // The page shows the exercise with its history as the library reads them now.
    ctx_.open.exlib.exLoadIdn(exIdn, 6);
    // Checked after the load just above, as only then can the exercise be there; without it no
    // page opens.
    if (!ExlogScreenOpeners::libraryExercise(ctx_)) return;
    // The log hears the page close: its edit button opens the exercise editor over the log.
    ctx_.open.exlib.presentExDetails(*screen_.owner, [page = screen_.page](std::int32_t result) {
        // The callback copies `screen_.page` and does not capture this object, so it relies only
        // on the page still existing when the details close.
        page->moveDialogs().exDetailsClosed(result);
    });
}

void ExLogNavBar::actionSheet(QZAlertManage& sheet, std::int64_t button) {
    // The tag tells the information sheet from others that might answer here.
    if (sheet.tag() != kTagInfo) return;
    // The moves are read anew when the answer comes, so the index is checked against the present
    // list. "Cancel" or any other button outside it does nothing.
    const auto moves = actions_.shownMoves();
    if (button >= 0 && button < static_cast<int64_t>(moves.size()) &&
        moves[static_cast<size_t>(button)]->ex)
        infoForExIdn(moves[static_cast<size_t>(button)]->ex->getIdn());
}

void ExLogNavBar::tableAction() {
    // The shared pointer keeps the day alive until the method ends, even if saving the edits
    // changes what the session holds.
    auto day = session_.position().elDayShared();
    if (updating_ || !day) return;
    // Saved before the page's text is made below, so that the table includes what was just typed.
    screen_.page->saveEdits();
    std::string title, subtitle;
    if (session_.inWorkout()) {
        title = session_.wkHeader().title;
        subtitle = session_.wkHeader().subtitle;
    } else {
        // Outside a workout the title is a date: the move's own if it has one, otherwise the
        // session's `dtPerformed`.
        const auto& m = session_.wmove();
        title = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                               fnd::DateFormatter::Style::None)
                    .format(m && m->date != 0 ? m->date : session_.dtPerformed());
    }
    const int dtlLvl = ctx_.data.prefsRef().wkHistDayMore ? 2 : 1;
    auto page = MessageController::initWithTitleHtmlText(
        ctx_, title, screen_.page->dayPage().html(dtlLvl), ExLogDayPage::kMessageIdn);
    page->titleHidden = false;
    page->subtitle = subtitle;
    page->transparentHtml = true;
    page->setMessageDelegate(screen_.dialogs);
    screen_.owner->presentViewController(page, true);
}

// ---------------------------------------------------------------- the name bar's settings

void ExLogNavBar::wire() {
    if (btnPrevEx)
        btnPrevEx->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { prevAction(); });
    if (btnNextEx)
        btnNextEx->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { nextAction(); });
    if (btnDone) {
        btnDone->setTitle(fnd::localized("Done"), ui::StateNormal);
        btnDone->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { doneAction(); });
    }
    // The circuit button is wired only in a layout that has the settings button too.
    if (!btnSettings) return;
    const bool dark = ctx_.ui.theme().isDark();
    // The dark gear is for a light theme on a page with a header bar; the other cases use the
    // usual picture.
    const auto pic =
        KVImages::named(!dark && screen_.page->headerBar() ? "BPicGearDark.png" : "BPicGear.png");
    KVControlFactory::buttonSetIm(*btnSettings, pic, pic, pic);
    btnSettings->setTitle("", ui::StateNormal);
    btnSettings->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { settingsAction(); });
    if (!btnCircuit) return;
    const auto circuit = KVImages::named("BPicCircuit.png");
    KVControlFactory::buttonSetIm(*btnCircuit, circuit, circuit, circuit);
    btnCircuit->setTitle("", ui::StateNormal);
    btnCircuit->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { circuitAction(); });
}

void ExLogNavBar::show() {
    // Pages without a move, such as the workout's start page, leave the information button
    // disabled.
    if (btnInfo) btnInfo->setEnabled(session_.wmove() != nullptr);
    showNameBarButtons();
    layoutNameBar();
}

void ExLogNavBar::showNameBarButtons() {
    const auto& m = session_.wmove();
    if (btnSettings) btnSettings->setHidden(m == nullptr);
    // Decided before the name bar is laid out: the finish button makes room for it.
    showCircuitButton(m && session_.inWorkout() && m->num == 0);
}

// Hides the button in any of three cases. Their order matters: `cday()` is dereferenced for
// `isCircuit` only once a move is known to exist.
void ExLogNavBar::showCircuitButton(bool belowDateHidden) {
    if (!btnCircuit) return;
    btnCircuit->setHidden(
        belowDateHidden || !session_.wmove() ||
        !ExLogHeaderRules::isCircuit(*session_.cday(), session_.moveInd(), session_.isSupset()));
}

void ExLogNavBar::layoutNameBar() {
    ui::Label* lblExName = screen_.page->nameLabel();
    ui::Label* lblPerformed = screen_.page->ormLine();
    ui::Switch* swPerformed = screen_.page->performedSwitch();
    const int64_t n = session_.moveCount(), i = session_.moveInd();
    // False at -1 and at `n`, the pages before and after the moves; the switch and the performed
    // line are hidden there.
    const bool onMove = i >= 0 && i < n;
    const std::string title = session_.nameBarTitle();
    if (lblExName) {
        lblExName->setText(title);
        // A long name beside the finish button takes a second line rather than shrink below a
        // readable size.
        lblExName->setNumberOfLines(2);
        lblExName->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    }
    if (lblHeaderName) lblHeaderName->setText(title);
    // The arrows and counts belong to a workout page without a header bar. Elsewhere they are
    // hidden, and the method ends before any frame is set.
    const bool bar = session_.inWorkout() && !screen_.page->headerBar();
    for (ui::View* v : std::initializer_list<ui::View*>{btnPrevEx.get(), lblPrevCount.get(),
                                                        lblNextCount.get(), lblNext.get()})
        if (v) v->setHidden(!bar);
    if (swPerformed) swPerformed->setHidden(!bar || !onMove);
    if (lblPerformed) lblPerformed->setHidden(!onMove);
    if (btnNextEx) btnNextEx->setHidden(!bar || session_.atEndPosition());
    if (!vExNameBgnd || !bar) return;

    const auto e = session_.position().nameBarEntries();
    // A count of zero gives an empty text, not "0".
    const auto count = [](int64_t k) { return k > 0 ? std::to_string(k) : std::string(); };
    const gfx::Rect b = vExNameBgnd->frame();
    // Fractions are cut off so that the frames derived from the bar start from whole numbers: a
    // width of 374.6 is used as 374.
    const gfx::Rect bar0{std::trunc(b.x), std::trunc(b.y), std::trunc(b.width),
                         std::trunc(b.height)};
    if (btnPrevEx) {
        // From the first move, index 0, the arrow still leads back to the start page at -1, so -1
        // counts as reachable.
        const bool on = session_.position().prevInd() >= -1 && i >= 0;
        btnPrevEx->setEnabled(on);
        btnPrevEx->setAlpha(on ? 1 : 0.5);
        // Nothing comes before the start page.
        btnPrevEx->setHidden(i == -1);
    }
    if (lblPrevCount) lblPrevCount->setText(count(e.prev));
    if (lblNext) {
        lblNext->setText(i == -1 ? fnd::localized("Exercises") : "");
        // The start page has no move's switch or settings beside its name: a longer word for
        // the next page ("Упражнения") takes their room, leftwards from the arrow.
        if (i == -1) {
            gfx::Rect f = lblNext->frame();
            // The measured width is rounded up and given 2 more, so the word is not cut at its
            // edge.
            const double need =
                std::ceil(gfx::textMeasurer().width(lblNext->text(), lblNext->font())) + 2;
            const double left = (btnPrevEx ? btnPrevEx->frame().maxX() : 0) + 4;
            // The label only grows, and its right edge stays in place. At x 250 and width 80 that
            // edge is 330; a need of 110 moves x to 220, unless the back arrow's edge plus 4 stops
            // it sooner.
            if (need > f.width) {
                const double maxX = f.maxX();
                f.width = std::min(need, maxX - left);
                f.x = maxX - f.width;
                lblNext->setFrame(f);
            }
        }
    }
    if (btnNextEx) {
        // `n` itself is still reachable, as the page after the last move.
        const bool on = session_.position().nextInd() <= n;
        btnNextEx->setEnabled(on);
        btnNextEx->setAlpha(on ? 1 : 0.5);
    }
    // On a move with no entries after it, the next arrow turns into the finish button. Both are
    // the same `btnNextEx`, so each of the two methods sets its title, colours, alignment and
    // frame anew.
    const bool finish = onMove && e.next == 0;
    if (finish)
        showFinishButton(bar0);
    else
        showNextArrow(bar0);
    if (lblNextCount) lblNextCount->setText(finish ? "" : count(e.next));
    // The finish button covers the foot of the bar where the count and the next page's name sit.
    for (ui::Label* l : {lblNextCount.get(), lblNext.get()})
        if (l && finish) l->setHidden(true);
    if (!lblExName) return;
    // Read only now, because the arrow or the finish button has just set the name's width, and the
    // views below are placed from it.
    const double w = lblExName->frame().width;
    if (swPerformed) {
        auto f = swPerformed->frame();
        // Centres the switch under the name: a name at 44 with width 200 and a switch of 50 give
        // 44 + 75 = 119.
        f.x = std::trunc(lblExName->frame().x + (w - f.width) / 2);
        swPerformed->setFrame(f);
        if (btnSettings) {
            auto g = btnSettings->frame();
            // The settings button ends 5 before the switch and takes its height, so both follow
            // when the switch moves.
            btnSettings->setFrame({f.x - g.width - 5, f.y, g.width, f.height});
        }
        if (btnCircuit) {
            // The circuit button, right after the switch, copies the width of the settings button
            // on the other side.
            const double w = btnSettings ? btnSettings->frame().width : btnCircuit->frame().width;
            btnCircuit->setFrame({f.x + f.width, f.y, w, f.height});
        }
    }
    if (lblPerformed) {
        auto f = lblPerformed->frame();
        // The line keeps its left edge and gets the same margin on the right: 10 inside a name of
        // width 200 leaves 180.
        lblPerformed->setFrame(
            {f.x, f.y, std::trunc(w - 2 * (f.x - lblExName->frame().x)), f.height});
    }
}

void ExLogNavBar::showNextArrow(const gfx::Rect& bar) {
    if (!btnNextEx) return;
    ui::Label* lblExName = screen_.page->nameLabel();
    // The button may have been the finish button a moment ago; its background has to go in every
    // state, or it would show through behind the arrow.
    for (unsigned state : ui::kAllControlStates) btnNextEx->setBackgroundImage(nullptr, state);
    btnNextEx->setTitle("▷", ui::StateNormal);
    btnNextEx->setTitleColor(gfx::Color::white(), ui::StateNormal);
    btnNextEx->titleLabel().setFont(gfx::Font::boldSystem(20));
    btnNextEx->titleLabel().setNumberOfLines(1);
    btnNextEx->setContentHorizontalAlignment(ui::HorizontalAlignment::Right);
    // The arrow leaves the bar's foot to the count of the entries after it.
    const double w = btnPrevEx ? std::trunc(btnPrevEx->frame().width) : 44;
    const double h = btnPrevEx ? std::trunc(btnPrevEx->frame().height) : bar.height;
    // The arrow sits in the top right corner, as large as the back arrow. With a bar of 374 and a
    // width of 44 it starts at 330, and the name ends there.
    btnNextEx->setFrame({bar.width - w, 0, w, h});
    if (lblExName) {
        auto f = lblExName->frame();
        lblExName->setFrame({f.x, f.y, bar.width - w - f.x, f.height});
    }
}

void ExLogNavBar::showFinishButton(const gfx::Rect& bar) {
    if (!btnNextEx) return;
    ui::Label* lblExName = screen_.page->nameLabel();
    ui::Switch* swPerformed = screen_.page->performedSwitch();
    // The style comes first, because the title is measured further down with the button's font.
    ctx_.ui.controlFactory().initBtnPgXLRed(*btnNextEx);
    const std::string title = fnd::localized(
        ExLogHeaderRules::isCircuit(*session_.cday(), session_.moveInd(), session_.isSupset())
            ? "wkFinishS"
            : "wkFinish");
    btnNextEx->setTitle(title, ui::StateNormal);
    btnNextEx->titleLabel().setNumberOfLines(2);
    btnNextEx->setContentHorizontalAlignment(ui::HorizontalAlignment::Center);
    // Starting 105 from the bar's end and keeping a margin of 5, the button is 100 wide unless one
    // of the cases below moves its start.
    double x = bar.width - 105;
    // Beside a shown circuit button the finish button takes the rest of the bar.
    if (circuitShown() && swPerformed) {
        const auto s = swPerformed->frame();
        x = std::trunc(s.x + btnCircuit->frame().width + 5 + s.width + 5);
    }
    // A long word of the title ("тренировку", "entrenamiento") widens the button into the
    // name's room, which keeps at least half of the bar.
    const auto insets = btnNextEx->contentEdgeInsets();
    const double words = std::ceil(ui::widestWord(title, btnNextEx->titleLabel().font()) +
                                   insets.left + insets.right + kFinishButtonMargin);
    // The start moves left for a long word but not past the middle. In a bar of 374 it is 269; a
    // need of 130 moves it to 239, and a need of 220 would give 149 but stops at 187.
    x = std::max(std::min(x, bar.width - 5 - words), std::trunc(bar.width / 2));
    btnNextEx->setFrame({x, 5, bar.width - 5 - x, bar.height - 10});
    if (lblExName) {
        auto f = lblExName->frame();
        // The name gives up the room that the button took, less a gap of 1.
        lblExName->setFrame({f.x, f.y, x - f.x - 1, f.height});
    }
}

void ExLogNavBar::settingsAction() {
    if (updating_) return;
    screen_.page->moveDialogs().openMoveSettings();
}

bool ExLogNavBar::circuitShown() const {
    // The button's hidden state is itself the record of whether the move is a circuit, so
    // `showCircuitButton` must run before this is asked.
    return btnCircuit && !btnCircuit->isHidden();
}

void ExLogNavBar::circuitAction() {
    if (updating_ || !circuitShown()) return;
    // The circuit's moves are made from the session on the next line, so typed values must be in
    // it by then.
    screen_.page->saveEdits();
    auto moves = ExLogCircuit(session_).makeCircuitMovesFromInd(session_.moveInd());
    if (moves.empty()) return;
    // Passing `this` brings the result back to `kvMessageDidClose`.
    ctx_.open.timers.presentCircuit(*screen_.owner, std::move(moves), this);
}

void ExLogNavBar::kvMessageDidClose(KVMessageController& dialog) {
    auto* circuit = dynamic_cast<KVCircuitScreen*>(&dialog);
    // Other dialogs, and a circuit closed with a result other than 3, change nothing here.
    if (circuit == nullptr || dialog.messageResult() != 3) return;
    // Results are taken over only when the circuit has no edited move of its own.
    if (circuit->circuitEditedMove() == nullptr)
        ExLogCircuit(session_).takeResults(circuit->circuitMoves());
    // A move not logged in sets keeps temporary cardio data; it is set up again before the header
    // shows it, or the old values would remain there.
    if (!session_.isSets()) {
        session_.moveCardio().initTmpMoveData();
        header_.showCardio();
    }
    // Comes last, so that the page is laid out from the values just taken over.
    screen_.page->relayout();
}
