/*
 * Builds the screen that stacks the timers in one table, a header row and a body row for each, and
 * keeps the layout in step with the window. Loading decides which bodies start open, the first
 * layout pass records the table's frame and width class, and a reload then makes the cells. Row
 * heights come from rowHeights_, so calcHeights has to run before reloadTable whenever the open
 * set or the window height changes. cellForRow leaves plain pointers to the current header and
 * body views in headers_ and bodies_, and stamps the timer's index on the cell so that slotOf can
 * lead from a tapped control back to its timer.
 */
#include "Classes/timers/TimersAllController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/sensors/HrSmallGraphView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"

namespace {

// Margins and width all stretch, so controls placed on a row 320 points wide spread over a wider
// one and keep their order.
constexpr unsigned kTimersAllFlexX =
    ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin;
// For picture buttons: the margins take up extra width and the button keeps its size.
constexpr unsigned kTimersAllFlexMargins = ui::FlexibleLeftMargin | ui::FlexibleRightMargin;

// A header's labels and buttons: dark, engraved with a light shadow below, on the pale strip
// every scheme draws the timers' headers on.
const gfx::Color kTimersAllHdrInk = gfx::Color::grey(0.12);
const gfx::Color kTimersAllHdrShadow = gfx::Color::grey(1, 0.5);

void timersAllHdrLbl(ui::Label& l) {
    l.setBackgroundColor(gfx::Color::clear());
    l.setTextColor(kTimersAllHdrInk);
    l.setShadowColor(kTimersAllHdrShadow);
    l.setShadowOffset({0, 1});
}

void timersAllHdrBtn(ui::Button& b) {
    b.setTitleColor(kTimersAllHdrInk, ui::StateNormal);
    b.setTitleShadowColor(kTimersAllHdrShadow, ui::StateNormal);
    b.titleLabel().setShadowOffset({0, 1});
}

// A header button's title under the times above it: one line that shrinks to fit its column
// (a length with laps, the longer words of some languages).
void timersAllFittedTitle(ui::Button& b, double size) {
    b.titleLabel().setFont(gfx::Font::boldSystem(size));
    b.titleLabel().setNumberOfLines(1);
    b.titleLabel().setAdjustsFontSizeToFitWidth(true);
    b.titleLabel().setMinimumScaleFactor(0.5);
    // Equal and opposite top and bottom insets move the title down by 13 points without shrinking
    // its area, which clears the upper part of the button for the time label.
    b.setTitleEdgeInsets({13, 0, -13, 0});
}

// Makes a child view with its tag, test name and resizing rule, and adds it to the parent on top
// of earlier children. The tag is how the rest of the screen finds the view again with
// viewWithTag, so it has to be unique within one row.
template <class T>
std::shared_ptr<T> timersAllAdd(ui::View& parent, int tag, const gfx::Rect& frame,
                                const std::string& name, unsigned autoresizing = kTimersAllFlexX) {
    auto v = std::make_shared<T>(frame);
    v->setTag(tag);
    v->setIdentifier(name);
    v->setAutoresizingMask(autoresizing);
    // Tags 4 to 19 are the header controls that depend on the timer's state, and they start
    // hidden. The arrow, number and length (1 to 3) and the body's views (from 21) start visible:
    // tag 3 shows, 12 is hidden, 21 shows.
    v->setHidden(tag > 3 && tag < 20);
    parent.addSubview(v);
    return v;
}

// The index counts from zero, unlike the number on the header: "tmStop" with 2 gives "tmStop2", on
// the timer that is labelled 3.
std::string timersAllName(const char* role, int i) {
    return std::string(role) + std::to_string(i);
}

}  // namespace

TimersAllController::TimersAllController(const KVScreenContext& context)
    : KVScreen("TimersAll", context),
      controls_(context),
      units_(TopMenuLogic::units(ui::Device::screenBounds().width)) {
    KVLayoutTypes::registerAll();
    clrBarSettingON_ = gfx::Color::rgb(1.0, 1.0, 0.8039);
    clrBarSettingOFF_ = gfx::Color::white();
}

// Members are destroyed in reverse order of declaration, so lifetime_ would go before the picker
// and the heart-rate panel. Resetting them here ends them while the views and the rest of the
// controller still exist, and the repeating timer is stopped first so that it cannot fire into a
// half-destroyed screen.
TimersAllController::~TimersAllController() {
    if (timerMain_) timerMain_->invalidate();
    picker_.reset();
    hrPanel_.reset();
}

std::vector<ui::Outlet> TimersAllController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd),     ui::outlet("lblName", lblName),
            ui::outlet("btnSave", btnSave),       ui::outlet("imvHrBgnd", imvHrBgnd),
            ui::outlet("imvHr", imvHr),           ui::outlet("lblHrInfo", lblHrInfo),
            ui::outlet("lblHrNow", lblHrNow),     ui::outlet("btnHrConnect", btnHrConnect),
            ui::outlet("btnHrGraph", btnHrGraph), ui::outlet("btnHrDisconnect", btnHrDisconnect),
            ui::outlet("btnHrInfo", btnHrInfo),   ui::outlet("tbl", tbl)};
}

void TimersAllController::viewDidLoad() {
    // The outlets are used below without null checks, so nothing here may run when the layout did
    // not load.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(view(), tbl.get(), {vTtlBgnd.get()},
                                          ui::Device::profile().isNotched);
    lblName->setText(fnd::localized("Timers"));
    KVControlFactory::button(*btnSave, fnd::localized("Done"));
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    buildHrStrip();

    // A slot stays null when there is no record for that timer; openAtLoad treats it as not
    // running.
    std::array<const WsTimerInfo*, TimersAllLogic::kTimers> slots{};
    for (int i = 0; i < TimersAllLogic::kTimers; ++i) slots[static_cast<size_t>(i)] = timer(i);
    expanded_ = TimersAllLogic::openAtLoad(slots);
    settings_ = didLayout_ = {};
    // These point into cells of the table without owning them, so pointers from an earlier load
    // must not survive into this one.
    headers_ = bodies_ = {};
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setAllowsSelection(false);
    // There is nothing to scroll to: calcHeights divides the window's free height among the open
    // bodies.
    tbl->setScrollEnabled(false);
    calcHeights();
    // The check keeps a second load from starting a second repeating timer. The callback captures
    // this, which is why it is tied to the token of lifetime_.
    if (!timerMain_)
        timerMain_ = fnd::mainLoop().scheduleTimer(
            kRefresh, true, [this](fnd::Timer&) { timerAction(); }, lifetime_.token());
}

void TimersAllController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // A zero height means that the table has not been measured yet, so this block runs on the
    // first pass with a real frame and is skipped afterwards. The order matters: schemeDidChange
    // compares the table with origY_ and origH_, and makeBodyCell reads bWide_, so these are set
    // before the colours are applied and the cells are reloaded.
    if (origH_ == 0) {
        const auto f = tbl->frame();
        origY_ = f.y;
        origH_ = f.height;
        origW_ = f.width;
        // The test includes its limit: a screen 390 points wide gets the narrow body layout, one
        // of 414 the wide one.
        bWide_ = ui::Device::screenBounds().width >= 414;
        originalViewHeight_ = view().frame().height;
        originalViewY_ = view().frame().y;
        schemeDidChange();
        calcHeights();
        reloadTable();
    }
    fixNavItemSize();
}

void TimersAllController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The monitor's state can change while the screen is not showing, so the strip is brought up
    // to date before it appears.
    hrStateChanged();
}

void TimersAllController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    canAnimate_ = true;
    auto& app = ui::Application::shared();
    // The earlier setting is remembered before it is overwritten, because viewWillDisappear puts
    // back this value and not simply false. Another screen may have been keeping the device awake
    // already.
    oldIdleTimerDisabled_ = app.isIdleTimerDisabled();
    app.setIdleTimerDisabled(true);
}

// Reverses what showing the screen set up: animations are barred first, then the idle setting is
// put back, open pickers are closed, and the fields and the content position return to their
// resting state. The picker and the panel may both be null here.
void TimersAllController::viewWillDisappear(bool animated) {
    canAnimate_ = false;
    ui::Application::shared().setIdleTimerDisabled(oldIdleTimerDisabled_);
    ui::ViewController::viewWillDisappear(animated);
    if (picker_) picker_->end();
    if (hrPanel_) hrPanel_->hidePicker();
    dimAllFields();
    restoreOrigContentPos();
}

// This comes before the window has its new size, so the coming height is handed to calcHeights
// instead of being read from the window. The reload is needed because cellForRow sizes the big
// time and places the bottom controls from the row height.
void TimersAllController::viewWillTransitionToSize(gfx::Size size) {
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    ui::ViewController::viewWillTransitionToSize(size);
    if (!isViewLoaded() || layoutFailed()) return;
    // The open bodies share the new height.
    calcHeights(size.height);
    reloadTable();
}

// Applies the colours and pictures of the current scheme to the fixed views, and returns the table
// to its recorded vertical position. It is also called once from the first layout pass, after the
// frame has been recorded.
void TimersAllController::schemeDidChange() {
    const auto& factory = ctx_.ui.controlFactory();
    const auto& theme = ctx_.ui.theme();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    tbl->setBackgroundColor(gfx::Color::grey(0, 0.3));
    tbl->setSeparatorColor(theme.clrTblSeparator);
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    vTtlBgnd->setHdrtype(7);
    factory.initBtnBarDone(*btnSave);
    // The strip's states on the grey of the log's strip, in its colours.
    imvHrBgnd->setImage(theme.imBtnSgmGrey);
    KVControlFactory::buttonSetBgIm(*btnHrConnect, theme.imBtnSgmGrey, theme.imBtnSgmGreyDown,
                                    theme.imBtnSgmGrey);
    KVControlFactory::buttonSetTitleColor(*btnHrConnect, HrGpsHeader::stateColour());
    factory.initBtnEdt(*btnHrGraph);
    factory.initBtnPgRed(*btnHrDisconnect);
    btnHrDisconnect->titleLabel().setFont(gfx::Font::system(28));
    const auto f = tbl->frame();
    // Before the first layout origH_ is 0, and setting the frame then would collapse the table.
    // Only the y and the height are restored; x and width stay as they are now, since the width
    // may have changed with the window.
    if (origH_ > 0 && (f.y != origY_ || f.height != origH_))
        tbl->setFrame({f.x, origY_, f.width, origH_});
}

// ---- The table

int TimersAllController::numberOfRows(ui::TableView&, int) {
    return TimersAllLogic::kRows;
}

std::optional<double> TimersAllController::heightForRow(ui::TableView&, const ui::IndexPath& path) {
    return TimersAllLogic::rowHeight(path.row, expanded_, rowHeights_);
}

void TimersAllController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                          const ui::IndexPath&) {
    // Zero margins let the cell's content and separator reach the edges of the table.
    cell.setLayoutMargins({0, 0, 0, 0});
}

// Takes the height it is given, else that of the window, else that of the screen, since a view
// that has just loaded may not be in a window yet. The result depends on expanded_ and on the
// title's current height, so it has to be worked out again after either changes.
void TimersAllController::calcHeights(std::optional<double> windowHeight) {
    const double window = windowHeight                 ? *windowHeight
                          : view().window() != nullptr ? view().window()->frame().height
                                                       : ui::Device::screenBounds().height;
    const double inset = ui::Device::profile().statusBarHeight();
    rowHeights_ = TimersAllLogic::bodyHeights(expanded_, window, inset, vTtlBgnd->frame().height);
}

void TimersAllController::reloadTable() {
    didLayout_ = {};
    tbl->reloadData();
    // reloadData alone leaves the cells to a later layout pass. Forcing the pass here means that
    // headers_ and bodies_ point at the current cells when this method returns.
    tbl->layoutIfNeeded();
}

std::shared_ptr<ui::TableViewCell> TimersAllController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    const int i = TimersAllLogic::timerOfRow(path.row);
    const bool header = TimersAllLogic::isHeaderRow(path.row);
    // Each row has an identifier of its own, such as "h0" or "b2", so a cell is reused just for
    // the same timer and the same kind of row. Its actions are therefore attached once, when it is
    // made, and its fixed texts stay right.
    const std::string identifier = (header ? "h" : "b") + std::to_string(i);
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) cell = header ? makeHeaderCell(i, identifier) : makeBodyCell(i, identifier);
    // slotOf reads this tag to find the timer of a tapped control.
    cell->setTag(i);
    const KVTimerInfo* t = timer(i);
    const auto slot = static_cast<size_t>(i);
    if (header) {
        // makeHeaderCell puts the header strip in as the first child of the content view, and the
        // lookup by tag starts from that strip. Adding another view before it would break this
        // line.
        headers_[slot] = cell->contentView().subviews().front().get();
        if (auto* n = dynamic_cast<ui::Label*>(headers_[slot]->viewWithTag(2)))
            n->setText(std::to_string(i + 1));
        if (t != nullptr) showHeaderButtons(i, t->showElapsed);
        adjustTimerHeader(i);
    } else {
        ui::View& content = cell->contentView();
        bodies_[slot] = &content;
        const double h = rowHeights_[slot];
        if (auto* big = dynamic_cast<ui::Label*>(content.viewWithTag(21))) {
            big->setFont(gfx::Font::boldSystem(TimersAllLogic::kBigFontShare * h));
            // The whole row's height, so that type of 0.9 of it is not cut.
            const auto f = big->frame();
            big->setFrame({f.x, 0, f.width, h});
        }
        // The skip button (31), the gear (22) and the volume (25) sit at the bottom of the body,
        // the volume 10 points higher. In a body 200 points high the gear, 37 high, goes to y 163
        // and the volume, 30 high, to 200 - 30 - 10 = 160.
        for (int tag : {31, 22, 25}) {
            ui::View* v = content.viewWithTag(tag);
            if (v == nullptr) continue;
            const auto f = v->frame();
            v->setFrame({f.x, h - f.height - (tag == 25 ? 10 : 0), f.width, f.height});
        }
        adjustTimerBody(i);
    }
    // The header and the body arrive in separate calls. On a first load the header's call skips
    // this, and the body's call, which completes the pair, shows the end time.
    if (headers_[slot] != nullptr && bodies_[slot] != nullptr) showEndTime(i);
    return cell;
}

// Lays the header out on a strip 320 points wide and lets the resizing masks spread it. Only what
// stays the same is set here; texts and visibility that depend on the timer are filled in by
// cellForRow through adjustTimerHeader and showHeaderButtons.
std::shared_ptr<ui::TableViewCell> TimersAllController::makeHeaderCell(
    int i, const std::string& identifier) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, identifier);
    cell->setFrame({0, 0, 320, 50});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->contentView().setClipsToBounds(true);
    auto hdr = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, 45});
    hdr->setHdrtype(2);
    hdr->setAutoresizingMask(ui::FlexibleWidth);
    cell->contentView().addSubview(hdr);
    const auto& factory = ctx_.ui.controlFactory();
    // Attaches a member function as the tap action. The tapped control is passed along, because
    // the actions are shared by the timers and the control is what tells them apart.
    auto tap = [this](ui::Button& b, void (TimersAllController::*action)(ui::Control&)) {
        b.addTarget(this, ui::TouchUpInside,
                    [this, action](ui::Control& c) { (this->*action)(c); });
    };

    auto arrow = timersAllAdd<ui::ImageView>(*hdr, 1, {3, 0, 32, 45}, timersAllName("tmArrow", i));
    arrow->setContentMode(ui::ContentMode::Center);
    auto number = timersAllAdd<ui::Label>(*hdr, 2, {31, 0, 20, 45}, timersAllName("tmNumber", i));
    timersAllHdrLbl(*number);
    number->setFont(gfx::Font::boldSystem(22));
    // The button spans x 3 to 53, over both the arrow and the number, and is added after them. A
    // tap anywhere on that corner therefore reaches expandAction.
    auto length = timersAllAdd<ui::Button>(*hdr, 3, {3, 0, 50, 45}, timersAllName("tmLength", i));
    timersAllHdrBtn(*length);
    timersAllFittedTitle(*length, 15);
    tap(*length, &TimersAllController::expandAction);

    // The two time labels lie in the upper part of the buttons that follow: the elapsed label
    // covers x 54 to 109 and its button 50 to 109. The buttons come later and so lie on top, and a
    // tap on a time counts as a tap on its title.
    for (const auto& [tag, x, name] : {std::tuple{4, 54.0, "tmElapsed"}, {7, 115.0, "tmRemains"}}) {
        auto l = timersAllAdd<ui::Label>(*hdr, tag, {x, 2, 55, 24}, timersAllName(name, i));
        timersAllHdrLbl(*l);
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setFont(gfx::Font::boldSystem(26));
        l->setAdjustsFontSizeToFitWidth(true);
    }
    auto elapsed =
        timersAllAdd<ui::Button>(*hdr, 5, {50, 0, 59, 45}, timersAllName("tmElapsedBtn", i));
    auto remains =
        timersAllAdd<ui::Button>(*hdr, 8, {111, 0, 59, 45}, timersAllName("tmRemainsBtn", i));
    KVControlFactory::button(*elapsed, fnd::localized("timerInfoElapsed"));
    KVControlFactory::button(*remains, fnd::localized("timerInfoRemains"));
    for (ui::Button* b : {elapsed.get(), remains.get()}) {
        timersAllHdrBtn(*b);
        timersAllFittedTitle(*b, 11);
    }
    elapsed->addTarget(this, ui::TouchUpInside,
                       [this](ui::Control& c) { setShowElapsed(true, c); });
    remains->addTarget(this, ui::TouchUpInside,
                       [this](ui::Control& c) { setShowElapsed(false, c); });

    // The titles are made from the step constant, so they keep showing the real step if it
    // changes.
    const std::string step = std::to_string(KVTimerControls::kStepSeconds);
    auto minus = timersAllAdd<ui::Button>(*hdr, 10, {176, 4, 42, 37}, timersAllName("tmMinus", i));
    auto plus = timersAllAdd<ui::Button>(*hdr, 11, {223, 4, 42, 37}, timersAllName("tmPlus", i));
    KVControlFactory::button(*minus, "-" + step);
    KVControlFactory::button(*plus, "+" + step);
    for (ui::Button* b : {minus.get(), plus.get()}) {
        factory.initBtnPgGrey(*b);
        b->titleLabel().setFont(gfx::Font::boldSystem(15));
    }
    tap(*minus, &TimersAllController::minusAction);
    tap(*plus, &TimersAllController::plusAction);
    auto stop = timersAllAdd<ui::Button>(*hdr, 12, {270, 4, 45, 37}, timersAllName("tmStop", i));
    factory.initBtnPgRed(*stop);
    KVControlFactory::button(*stop, "×");
    stop->titleLabel().setFont(gfx::Font::system(28));
    // The bottom inset lifts the large sign a little, towards the visual middle of the button.
    stop->setTitleEdgeInsets({0, 0, 3, 0});
    tap(*stop, &TimersAllController::stopAction);
    return cell;
}

// Makes the controls of both states of a body, running and not running, in the same space;
// TimersAllLogic::body decides which of them show. bWide_ is read here and not again, so a cell
// keeps the layout it was made with.
std::shared_ptr<ui::TableViewCell> TimersAllController::makeBodyCell(
    int i, const std::string& identifier) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, identifier);
    cell->setFrame({0, 0, 320, 50});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    ui::View& body = cell->contentView();
    body.setClipsToBounds(true);
    const auto& factory = ctx_.ui.controlFactory();
    const bool w = bWide_;
    auto tap = [this](ui::Button& b, void (TimersAllController::*action)(ui::Control&)) {
        b.addTarget(this, ui::TouchUpInside,
                    [this, action](ui::Control& c) { (this->*action)(c); });
    };

    // Its height is the row's, set with the row.
    auto big = timersAllAdd<ui::Label>(body, 21, {10, 0, 300, 50}, timersAllName("tmTime", i),
                                       ui::FlexibleWidth);
    big->setTextColor(gfx::Color::white());
    big->setTextAlignment(gfx::TextAlignment::Center);
    big->setAdjustsFontSizeToFitWidth(true);
    const double lapY = w ? 7 : 3;
    auto lapPic =
        timersAllAdd<ui::ImageView>(body, 23, {5, lapY, 35, 38}, timersAllName("tmLapPic", i),
                                    ui::FlexibleRightMargin | ui::FlexibleBottomMargin);
    lapPic->setImage(KVImages::named("TmLapL.png"));
    // Same frame as the picture and added after it, so that the lap number is drawn on top of the
    // picture.
    auto lap = timersAllAdd<ui::Label>(body, 24, {5, lapY, 35, 38}, timersAllName("tmLap", i),
                                       ui::FlexibleRightMargin | ui::FlexibleBottomMargin);
    lap->setTextColor(gfx::Color::white());
    lap->setTextAlignment(gfx::TextAlignment::Center);
    lap->setAdjustsFontSizeToFitWidth(true);
    // The y given here, as for the volume and the skip button, is provisional: cellForRow moves
    // them to the bottom once the row's height is known.
    auto gear = timersAllAdd<ui::Button>(body, 22, {270, 5, 37, 37}, timersAllName("tmGear", i),
                                         kTimersAllFlexMargins);
    for (unsigned s : ui::kAllControlStates) gear->setImage(KVImages::named("BPicGear.png"), s);
    tap(*gear, &TimersAllController::settingsAction);
    auto volume = timersAllAdd<ui::SegmentedControl>(body, 25, {60, 0, 200, 30},
                                                     timersAllName("tmVolume", i));
    // The segment's index matches the number in its picture's name, so inserting them in another
    // order would change what a chosen index means.
    for (int s = 0; s < 4; ++s)
        volume->insertSegment(KVImages::named("Volume" + std::to_string(s) + ".png"), s);
    volume->addTarget(this, ui::ValueChanged, [this](ui::Control& c) { volumeAction(c); });
    auto field =
        timersAllAdd<ui::TextField>(body, 26, {10, 10, 210, 36}, timersAllName("tmField", i));
    KVControlFactory::initNewEdt(*field, gfx::Font::system(18), ui::KeyboardType::NumberPad, this);
    auto start = timersAllAdd<ui::Button>(body, 27, {230, 10, 80, 37}, timersAllName("tmStart", i));
    KVControlFactory::button(*start, fnd::localized("kbdBtnSTART"));
    factory.initBtnPgGrey(*start);
    start->titleLabel().setFont(gfx::Font::boldSystem(16));
    tap(*start, &TimersAllController::startAction);
    auto skip = timersAllAdd<ui::Button>(body, 31, {1, 1, 37, 37}, timersAllName("tmSkip", i),
                                         kTimersAllFlexMargins);
    for (unsigned s : ui::kAllControlStates) skip->setImage(KVImages::named("BPicFF.png"), s);
    tap(*skip, &TimersAllController::ffAction);
    // The pause's time and word keep to the pause button's left; the big time keeps to theirs.
    const double pauseTextX = w ? 150 : 208;
    const double pauseTextWidth = w ? 90 : 60;
    auto pauseTime =
        timersAllAdd<ui::Label>(body, 29, {pauseTextX, 5, pauseTextWidth, w ? 55.0 : 20.0},
                                timersAllName("tmPauseTime", i), ui::FlexibleLeftMargin);
    auto pauseWord = timersAllAdd<ui::Label>(
        body, 30, {pauseTextX, w ? 60.0 : 24.0, pauseTextWidth, w ? 25.0 : 16.0},
        timersAllName("tmPauseWord", i), ui::FlexibleLeftMargin);
    pauseTime->setFont(gfx::Font::system(w ? 50 : 18));
    pauseWord->setFont(gfx::Font::system(w ? 18 : 13));
    pauseWord->setText(fnd::localized("Pause"));
    for (ui::Label* l : {pauseTime.get(), pauseWord.get()}) {
        l->setTextColor(gfx::Color::white());
        l->setTextAlignment(gfx::TextAlignment::Right);
        l->setAdjustsFontSizeToFitWidth(true);
        l->setShadowColor(gfx::Color::grey(0, 0.2));
        l->setShadowOffset({0, -1});
    }
    // The wide button is 70 points across and ends at 315, the narrow one is 50 and ends at the
    // row's edge, 320. The backing picture is set for the wide one alone.
    const double side = w ? 70 : 50;
    auto pause = timersAllAdd<ui::Button>(body, 28, {w ? 245.0 : 270.0, w ? 10.0 : 0.0, side, side},
                                          timersAllName("tmPause", i), ui::FlexibleLeftMargin);
    if (w)
        for (unsigned s : ui::kAllControlStates)
            pause->setBackgroundImage(KVImages::named("BtnTimerBdyBig.png"), s);
    tap(*pause, &TimersAllController::pauseAction);
    return cell;
}

// Climbs from the control to the table cell around it and returns the tag that cellForRow gave the
// cell. Check for -1 before using the result as an index.
int TimersAllController::slotOf(const ui::Control& control) {
    const ui::TableViewCell* cell = KVGeometry::findParentTableCell(&control);
    return cell != nullptr ? cell->tag() : -1;
}

// Only closes the screen; nothing is stored here. Ending the picker and restoring the idle setting
// follow in viewWillDisappear.
void TimersAllController::saveAction() {
    ctx_.ui.dismissPresentedViewController(*this, true, {});
}
