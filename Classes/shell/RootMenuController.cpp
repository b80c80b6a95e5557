/*
 * Runs the home screen: it wires the main buttons, applies the colour scheme, arranges the layout
 * for phone or tablet, and builds and drops the panels as the screen comes and goes. viewDidLoad
 * records the design frames first; customLayout later works from them on a tablet, and on a phone
 * shifts the current frames by the difference still needed. Both ways make it repeatable, which
 * matters because appearing and each layout pass call it. Appearing loads the schedule and then
 * creates the panels, while disappearing removes most of them, so they are rebuilt from current
 * data next time.
 */
#include "Classes/shell/RootMenuController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace {

// The file tab's height: the buttons sit this much lower while it is shown.
constexpr double kFileTabHeight = 27;

}  // namespace

// The cell builder shares the schPanel_ that also supplies row counts and heights, so cells and
// table agree. Controls inside its cells report back through the callback to dayInfoAction.
RootMenuController::RootMenuController(std::string layoutName, const KVScreenContext& context)
    : KVScreen(std::move(layoutName), context),
      logic_(context),
      schPanel_(context),
      schCells_(context, schPanel_, this, [this](ui::Control& sender) { dayInfoAction(sender); }),
      notes_(context),
      tips_(context),
      noteCells_(context) {
    setTitle(fnd::localized("hmHome"));
}

RootMenuController::~RootMenuController() = default;

// Ties names in the layout to members. The optional ones differ between layouts and may stay null,
// so code using them tests first; the required ones are used directly once layoutFailed has been
// ruled out.
std::vector<ui::Outlet> RootMenuController::layoutOutlets() {
    return {
        ui::outlet("vStatusBar", vStatusBar),
        ui::outlet("imvTopLine", imvTopLine),
        ui::outlet("btnFile", btnFile),
        ui::outlet("btnExFav", btnExFav),
        ui::outlet("btnExBodyMap", btnExBodyMap),
        ui::outlet("btnExNameSrch", btnExNameSrch),
        ui::outlet("btnWkFav", btnWkFav),
        ui::outlet("btnWkBrowse", btnWkBrowse),
        ui::outlet("btnWkHist", btnWkHist),
        ui::outlet("btnXCalc", btnXCalc),
        ui::outlet("btnXHelp", btnXHelp),
        ui::outlet("btnProtein", btnProtein),
        ui::optionalOutlet("btnHelp", btnHelp),
        ui::optionalOutlet("sgmTip", sgmTip),
        ui::optionalOutlet("imvSchBgnd", imvSchBgnd),
        ui::optionalOutlet("imvFTipBgnd", imvFTipBgnd),
        ui::optionalOutlet("imvNotesBgnd", imvNotesBgnd),
        ui::optionalOutlet("lblSch", lblSch),
        ui::optionalOutlet("lblTips", lblTips),
        ui::optionalOutlet("lblNotes", lblNotes),
    };
}

void RootMenuController::viewDidLoad() {
    if (layoutFailed()) return;
    // Keeps updatingGUI_ set until this method returns, so that tipAction ignores selection
    // changes made here.
    KVUpdatingGUI updating(updatingGUI_);
    view().setBackgroundColor(gfx::Color::clear());

    const bool pad = ui::Device::isTablet();
    const gfx::Rect screen = ui::Device::screenBounds();
    const bool widePhone = screen.width >= 375 && !pad;
    // From a height of 667 the schedule's footer stays fixed below the table; on a lower screen it
    // scrolls with the rows to leave them more room.
    fSchFooterPinned_ = screen.height >= 667;

    // The first row's design position and the button widths as shares of 320 are kept before
    // anything moves. A 120 wide button gives 0.375, from which applyNarrowPhone derives its width
    // on other screens.
    yTopBtnOrig_ = static_cast<int>(btnWkFav->frame().y);
    kwBtnFav_ = btnWkFav->frame().width / 320;
    kwBtnAfterFav_ = btnWkBrowse->frame().width / 320;

    const gfx::Rect canvas = pad ? gfx::Rect{0, 0, 768, 1024} : gfx::Rect{0, 0, 320, 480};
    // The view takes the design size before the frames are recorded, so that origRects_ and its
    // canvas belong to the same coordinate system.
    view().setFrame(canvas);
    origRects_.clear();
    origRects_[&view()] = canvas;
    for (const auto& sub : view().subviews()) {
        // These three are placed on their own in customLayout and must not be scaled with the
        // rest, so orig returns an empty rectangle for them.
        if (sub == vStatusBar || sub == imvTopLine || sub == btnFile) continue;
        origRects_[sub.get()] = sub->frame();
    }
    // The recorded frames are new, so the next customLayout must arrange a tablet again.
    didPortraitLayout_ = didLandscapeLayout_ = false;

    if (auto tab = KVImages::named("BtnSilverTab.png"))
        btnFile->setBackgroundImage(tab->stretchable(12, 11), ui::StateNormal);

    for (const auto& main : RootMenuLogic::mainButtons()) {
        // An empty key sets an empty title without a lookup. With no key at all, the title is
        // removed if the button is marked untitled on a wide phone; otherwise the layout's title
        // stays.
        if (const auto key = RootMenuLogic::titleKeyOf(main, widePhone))
            KVControlFactory::button(button(main.tag), key->empty() ? *key : fnd::localized(*key));
        else if (main.untitledOnWidePhone)
            KVControlFactory::button(button(main.tag), std::nullopt);
    }

    if (sgmTip) {
        KVSegmentUtils::segments(sgmTip.get(), fnd::localized("hmSch"), 0);
        KVSegmentUtils::segments(sgmTip.get(), fnd::localized("Notes"), 1);
        KVSegmentUtils::segments(sgmTip.get(), fnd::localized("TOTD"), 2);
    } else {
        if (lblSch) lblSch->setText(fnd::localized("hmSch"));
        if (lblNotes) lblNotes->setText(fnd::localized("Notes"));
        if (lblTips) lblTips->setText(fnd::localized("TipOfTheDay"));
    }

    schemeDidChange();

    for (ui::Button* b : {btnXHelp.get(), btnWkHist.get(), btnXCalc.get()})
        b->setAlpha(logic_.alphaOf(b->tag()));
    // The selection is restored before tipAction is attached further down, so that it is not
    // stored as a choice of the user.
    if (sgmTip) sgmTip->setSelectedSegmentIndex(logic_.initialPanel(sgmTip->numberOfSegments()));

    for (const auto& main : RootMenuLogic::mainButtons()) {
        // The main buttons share one handler, and the tag alone tells gotoPageAction which page is
        // meant.
        button(main.tag).addTarget(this, ui::TouchUpInside,
                                   [this](ui::Control& sender) { gotoPageAction(sender.tag()); });
    }
    btnFile->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { fileAction(); });
    if (btnHelp)
        btnHelp->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { rootHelpAction(); });
    if (sgmTip) sgmTip->addTarget(this, ui::ValueChanged, [this](ui::Control&) { tipAction(); });
}

// Repaints what depends on the theme. viewDidLoad calls it for the first colours, and it can run
// again at any later change, even before the view exists.
void RootMenuController::schemeDidChange() {
    // The tips' page takes the new colours at its next showing, without moving on.
    tips_.drop();
    // Comes after the drop above: the tips' page must be renewed even when there is no view to
    // repaint yet.
    if (!isViewLoaded() || layoutFailed()) return;
    const KVTheme& theme = ctx_.ui.theme();
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    for (const auto& main : RootMenuLogic::mainButtons())
        factory.initBtnMain(button(main.tag), main.picture, main.part);
    // German routine titles are long.
    if (ctx_.ui.lang() == 5) btnWkBrowse->titleLabel().setFont(gfx::Font::system(14));

    const bool dark = theme.isDark();
    for (const auto& panel : {imvSchBgnd, imvFTipBgnd, imvNotesBgnd}) {
        if (panel) panel->setImage(dark ? theme.imGrpTips : theme.imGrpBoxSemiWhite);
    }
    for (const auto& title : {lblSch, lblTips, lblNotes}) {
        if (!title) continue;
        // In the dark theme the panel titles use the style of grouped table headers, otherwise the
        // ordinary header style.
        if (dark)
            factory.initTblSecGroupedHdrLbl(*title, 0);
        else
            factory.initHdrLbl(*title);
    }
    if (sgmTip) sgmTip->setTintColor(theme.clrSegmentTintForGrp);
    if (btnHelp) {
        auto help = KVImages::named("BtnHelpBlue.png");
        for (unsigned s : ui::kAllControlStates) btnHelp->setImage(help, s);
    }
    // The top menu is drawn by its own controller, so the change is passed on when there is one.
    if (auto* menu = ctx_.nav.topMenuCtrl()) menu->schemeDidChange();
}

void RootMenuController::gotoPageAction(int tag) {
    // The lock is tested before the navigation bar is brought back, so a locked page leaves this
    // screen as it was.
    if (logic_.isLocked(tag)) {
        QZAlertManage::alert(fnd::localized("FeatureLockedTtl"), fnd::localized("FeatureLockedMsg"),
                             nullptr, fnd::localized("Dismiss"), {})
            ->show();
        return;
    }
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false);
    logic_.open(tag);
}

void RootMenuController::fileAction() {
    ctx_.open.shell.showFileMenu();
}

void RootMenuController::rootHelpAction() {
    ctx_.open.shell.showHelpTopic(1);
}

void RootMenuController::showBtnExFavDown() {
    if (btnExFav) btnExFav->setHighlighted(true);
}

void RootMenuController::showBtnExFavUp() {
    if (btnExFav) btnExFav->setHighlighted(false);
}

// A 1 by 1 rectangle at the middle of the top edge, for example at x 160 in a view 320 wide.
gfx::Rect RootMenuController::rectTopMid() {
    return {view().frame().width / 2, 0, 1, 1};
}

// Expects a view with this tag that is a ui::Button. Another kind of view makes the reference cast
// throw std::bad_cast, and a missing view must not occur, since the pointer is dereferenced
// untested.
ui::Button& RootMenuController::button(int tag) {
    return dynamic_cast<ui::Button&>(*view().viewWithTag(tag));
}

// The design frame recorded in viewDidLoad, or an empty rectangle for a view that was not recorded
// or is null.
gfx::Rect RootMenuController::orig(ui::View* v) const {
    const auto found = origRects_.find(v);
    return found != origRects_.end() ? found->second : gfx::Rect{};
}

// Chooses the arrangement from the screen's size and the file tab. It must stand repeated calls:
// the tablet branch keeps a flag for each orientation, and the phone branch compares the present
// frames with the wanted ones.
void RootMenuController::customLayout() {
    if (!isViewLoaded() || layoutFailed()) return;
    const gfx::Rect screen = ui::Device::screenBounds();
    const double w = screen.width, h = screen.height;
    const bool pad = ui::Device::isTablet();

    double top = 0, bottomReserve = 0;
    // These are fixed positions and not offsets, so repeating the call does not shift the bar, the
    // line or the tab further.
    if (ui::Device::profile().isNotched) {
        KVGeometry::setViewHeight(vStatusBar.get(), 44);
        KVGeometry::setViewY(imvTopLine.get(), 44);
        KVGeometry::setViewY(btnFile.get(), 44);
        top = 35;
        bottomReserve = 20;
    }
    // The height left between the two reserves: a notched 375 by 812 screen gives 812 - 35 - 20 =
    // 757.
    const double hu = h - top - bottomReserve;
    const double shortSide = std::min(w, hu);
    const gfx::Rect canvas = orig(&view());
    const double canvasLong = std::max(canvas.width, canvas.height);
    const double canvasShort = std::min(canvas.width, canvas.height);

    // The file name is cut to the length allowed for this width. An empty result means there is no
    // tab, which also moves the phone's button rows up.
    const std::string tab =
        ctx_.data.currentFileTabNameWithMaxChars(RootMenuLogic::fileTabMaxChars(pad, shortSide));
    const bool tabShown = !tab.empty();
    if (tabShown) btnFile->setTitle(tab, ui::StateNormal);
    btnFile->setHidden(!tabShown);
    imvTopLine->setHidden(!tabShown);

    if (pad) {
        // A square area counts as landscape. An orientation already applied is skipped, as its
        // frames are still in place.
        if (w < hu) {
            if (!didPortraitLayout_) applyTabletPortrait(w, hu);
        } else if (!didLandscapeLayout_) {
            // The long side is matched with the canvas's 1024 and the short one with 768, so a
            // 1024 by 768 screen without reserves has both factors at 1.
            applyTabletLandscape(std::max(w, hu) / canvasLong, shortSide / canvasShort);
        }
        return;
    }
    // The rows get their height first, because applyNarrowPhone reads the y of the buttons it
    // resizes.
    applyPhoneRows(top, bottomReserve, tabShown);
    if (shortSide < 375)
        applyNarrowPhone(w);
    else
        applyWidePhone(w);
}

// Scales from the recorded frames and not the current ones, so turning the tablet back and forth
// adds up no rounding and undoes the landscape arrangement completely. The flags are swapped at
// the end so that the next turn is laid out again.
void RootMenuController::applyTabletPortrait(double w, double hu) {
    const gfx::Rect canvas = orig(&view());
    const double kx = w / canvas.width, ky = hu / canvas.height;
    for (const auto& [v, r] : origRects_) {
        if (v == &view()) continue;
        v->setFrame({r.x * kx, r.y * ky, r.width * kx, r.height * ky});
    }
    didPortraitLayout_ = true;
    didLandscapeLayout_ = false;
}

// Puts the buttons in a left column and the panels to their right. Without the schedule box, the
// tip box or the schedule title there is nothing to align to, and it returns with the flags
// unchanged.
void RootMenuController::applyTabletLandscape(double sx, double sy) {
    if (!imvSchBgnd || !imvFTipBgnd || !lblSch) return;
    const gfx::Rect canvas = orig(&view());
    const gfx::Rect sch = orig(imvSchBgnd.get()), tip = orig(imvFTipBgnd.get());
    const double panelWidth = tip.maxX() - sch.x;
    const double margin = sch.x;
    // Moves the panels right until they end at the design margin. With the boxes spanning 20 to
    // 748 on a 768 by 1024 canvas, dx is 1024 - 728 - 40 = 256, so they span 276 to 1004.
    const double dx = canvas.height - panelWidth - 2 * margin;
    // Lifts the panel titles to the height of the first button row. With the title at 500 and the
    // button at 100, dy is -400.
    const double dy = orig(btnWkBrowse.get()).y - orig(lblSch.get()).y;
    // Growth that keeps the distance to the bottom edge. With dy -400, dh is 768 - 1024 + 400 =
    // 144, so a box ending at 1000 now ends at 744, still 24 above the edge.
    const double dh = canvas.width - canvas.height - dy;

    // Shifts in design coordinates first and scales afterwards. The growth applies to the height
    // alone.
    auto place = [&](ui::View* v, double growth) {
        if (v == nullptr) return;
        const gfx::Rect r = orig(v);
        v->setFrame({sx * (r.x + dx), sy * (r.y + dy), sx * r.width, sy * (r.height + growth)});
    };
    place(lblSch.get(), 0);
    place(lblTips.get(), 0);
    place(lblNotes.get(), 0);
    place(imvFTipBgnd.get(), 0);
    place(imvSchBgnd.get(), dh);
    place(imvNotesBgnd.get(), dh);

    const gfx::Rect fav = orig(btnWkFav.get());
    // Reads the schedule box's new frame, so the boxes must have been placed before the buttons.
    const auto y0 = std::trunc(sy * (imvSchBgnd->frame().y + 3));
    const auto x0 = std::trunc(sx * fav.x);
    const auto wF = std::trunc(sx * fav.width);
    const auto wB = std::trunc(sx * orig(btnWkBrowse.get()).width);
    const auto wW = std::trunc(sx * orig(btnWkHist.get()).width);
    const auto step = std::trunc(sy * (orig(btnWkHist.get()).y - fav.y));
    const auto rowHeight = std::trunc(sy * fav.height);
    // Rows are numbered from 0 at the design's spacing. Numbers 2 and 5 are left out below, which
    // leaves a gap between the groups of buttons.
    auto row = [&](ui::View* v, int n, double x, double width) {
        v->setFrame({x, y0 + n * step, width, rowHeight});
    };
    row(btnWkFav.get(), 0, x0, wF);
    row(btnWkBrowse.get(), 0, x0 + wF, wB);
    row(btnWkHist.get(), 1, x0, wW);
    row(btnExFav.get(), 3, x0, wF);
    row(btnExNameSrch.get(), 3, x0 + wF, wB);
    row(btnExBodyMap.get(), 4, x0, wW);
    row(btnXCalc.get(), 6, x0, wW);
    row(btnXHelp.get(), 7, x0, wW);

    // The help button keeps its design size and is aligned with the right edge of the notes box,
    // or of the tip box without one. The lookup skips a button whose frame was not recorded.
    if (btnHelp && origRects_.count(btnHelp.get())) {
        const gfx::Rect help = orig(btnHelp.get());
        const gfx::Rect notes = imvNotesBgnd ? imvNotesBgnd->frame() : imvFTipBgnd->frame();
        const double width = std::trunc(help.width);
        btnHelp->setFrame({notes.maxX() - width, help.y - 10, width, help.height});
    }
    didLandscapeLayout_ = true;
    didPortraitLayout_ = false;
}

// Moves the rows by the difference between the wanted and the present position, so a second call
// with the same input does nothing. With a design y of 50 and no notch, showing the tab gives d =
// 27, and hiding it gives -27.
void RootMenuController::applyPhoneRows(double top, double bottomReserve, bool tabShown) {
    const double y = yTopBtnOrig_ + top + (tabShown ? kFileTabHeight : 0);
    const double d = std::trunc(y - btnWkFav->frame().y);
    if (d == 0) return;
    // Must be read before the moves: afterwards the first row has a new y and the comparison would
    // fail. If the calculator button is not on that row, it and the help button beside it in the
    // list stay where they are.
    const bool calcOnFirstRow = btnXCalc->frame().y == btnWkFav->frame().y;
    for (ui::View* v : std::initializer_list<ui::View*>{
             btnWkFav.get(), btnWkBrowse.get(), btnExFav.get(), btnExNameSrch.get(),
             btnExBodyMap.get(), btnWkHist.get(), sgmTip.get(), btnHelp.get()}) {
        KVGeometry::viewMoveY(v, d);
    }
    if (calcOnFirstRow) {
        KVGeometry::viewMoveY(btnXCalc.get(), d);
        KVGeometry::viewMoveY(btnXHelp.get(), d);
    }
    if (imvSchBgnd) {
        KVGeometry::viewMoveY(imvSchBgnd.get(), d);
        // The home bar's room is taken once; later moves (the file tab coming or going) only
        // trade the panel's height for the buttons' offset.
        const double reserve = bottomReserved_ ? 0 : bottomReserve;
        bottomReserved_ = true;
        // What the box moves down it loses in height, so its bottom stays put. A height of 300
        // with d = 62 and a reserve of 20 becomes 218; when the tab then goes, d = -27 gives 245,
        // with no second reserve.
        KVGeometry::setViewHeight(imvSchBgnd.get(),
                                  std::trunc(imvSchBgnd->frame().height - d) - reserve);
    }
}

// Resizes the two columns of buttons to the screen, keeping the design's shares of the width.
void RootMenuController::applyNarrowPhone(double w) {
    const gfx::Rect fav = btnWkFav->frame();
    // Stops if the share is already within 0.01. A 120 wide button on a 360 wide screen has 0.333
    // against 0.375 and is widened to 135, after which the next call returns here.
    if (std::abs(fav.width / w - kwBtnFav_) <= 0.01) return;
    const double x = fav.x, y = fav.y, h = fav.height;
    const double wF = std::round(w * kwBtnFav_), wA = std::round(w * kwBtnAfterFav_);
    // The right column ends at the same margin the left one starts from: w 360, x 5 and wA 45 give
    // 310.
    const double xr = std::trunc(w - x - wA);
    btnWkFav->setFrame({x, y, wF, h});
    btnWkBrowse->setFrame({x + wF, y, wA, h});
    btnExNameSrch->setFrame({xr, y, wA, h});
    btnExFav->setFrame({xr - wF, y, wF, h});
    // Single buttons span both parts of their column and keep their own row.
    for (const auto& [v, left] :
         {std::pair{btnWkHist.get(), x}, std::pair{btnXCalc.get(), x},
          std::pair{btnExBodyMap.get(), xr - wF}, std::pair{btnXHelp.get(), xr - wF}}) {
        v->setFrame({left, v->frame().y, wF + wA, h});
    }
}

// Lets the two buttons reach a right margin equal to the first button's left one: a width of 375
// with x at 200 and 10 gives 165. Neither x changes here, so repeating it gives the same width.
void RootMenuController::applyWidePhone(double w) {
    const double width = std::trunc(w - btnXCalc->frame().x - btnWkFav->frame().x);
    for (ui::Button* b : {btnXCalc.get(), btnXHelp.get()}) {
        KVGeometry::setViewWidth(b, width);
        b->setContentEdgeInsets({0, 0, 0, 0});
    }
}

// Order matters: the view takes the screen's size, the boxes are placed, and the panels are then
// fitted into them.
void RootMenuController::viewWillLayoutSubviews() {
    view().setFrame(ui::Device::screenBounds());
    customLayout();
    layoutPanels();
}

void RootMenuController::viewWillAppear(bool animated) {
    KVUpdatingGUI updating(updatingGUI_);
    screenWillDisappear();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    ctx_.data.refreshCurrentDateIfNeeded();
    ctx_.data.refreshLocaleIfNeeded();
    // The boxes must be in place before createDataViews takes its frames from them, and the
    // schedule must be loaded before it fetches the routines. showTipsOrSchedule then reveals what
    // was built.
    customLayout();
    schPanel_.takeResumeLogging();
    ctx_.open.routines.schLoadIfNeeded();
    createDataViews();
    showTipsOrSchedule();
    schPanel_.refreshSchPos();
    ctx_.sensors.awSendAppContextWithExtras();
}

void RootMenuController::viewDidAppear(bool animated) {
    // The window reports the appearance as soon as the stack is shown; the application object
    // may still put the restored screens on top in the same turn, and then this screen never
    // really appeared.
    fnd::mainLoop().performAfter(
        0,
        [this] {
            // Without a navigation controller there is no stack to compare with, and the screen
            // counts as shown.
            if (auto* nav = navigationController(); nav && nav->topViewController() != this) return;
            didAppear();
        },
        lifetimeToken());
}

void RootMenuController::didAppear() {
    endRestore();
    const int shown = SchPanel::HasSchedule | SchPanel::ShowsSchedule;
    // Both flags must be set, so the comparison is with the whole mask. Scrolling makes sense only
    // while a schedule is there and visible.
    if ((panelsStatus() & shown) == shown && schPanel_.schedule()) {
        if (const auto row = schPanel_.rowToShow()) {
            // The delay gives the table time to settle; scrollSchToPath checks the row again when
            // it runs.
            fnd::mainLoop().performAfter(
                0.2, [this, row = *row] { scrollSchToPath(row); }, lifetimeToken());
        }
    }
    // The button is tested first because takeFileHint may use the hint up.
    if (btnFile && logic_.takeFileHint()) {
        const gfx::Rect f = btnFile->frame();
        const gfx::Rect at = view().convertRectTo({f.x, f.y + 20, f.width, 50}, nullptr);
        ctx_.ui.showHintText(fnd::localized("OpenFile"), at, 1, 3, 0, true, 0);
    }
    saveScreenState();
}

void RootMenuController::viewWillDisappear(bool animated) {
    ctx_.ui.hideOneliners();
}

void RootMenuController::viewDidDisappear(bool animated) {
    // Everything is built anew when the screen comes back, so that a schedule edited elsewhere
    // shows as it is now.
    for (ui::View* v : {static_cast<ui::View*>(tblSch_.get()), vSchFooter_.get(),
                        static_cast<ui::View*>(webView_.get())}) {
        if (v != nullptr) v->removeFromSuperview();
    }
    // Resetting the pointers alone would not take the views off the screen, so they were removed
    // from their parent above. The null pointers make createDataViews build them again, and the
    // rows go after the table that reads them.
    tblSch_.reset();
    vSchFooter_.reset();
    webView_.reset();
    schPanel_.dropRows();
}

void RootMenuController::viewWillTransitionToSize(gfx::Size size) {
    const auto orientation = logic_.backgroundOrientationFor(size);
    // No orientation means the background can stay as it is. Otherwise the colour is prepared
    // first, then given to the window if the view is in one.
    if (!orientation) return;
    ctx_.ui.initClrBgndForFile(*orientation);
    if (auto* window = view().window()) {
        window->setBackgroundColor(ctx_.ui.clrBgnd());
        window->setNeedsDisplay();
    }
    view().setNeedsDisplay();
}
