/*
 * Builds and runs a drop-down bar with navigation buttons, three timer slots and a heart-rate and
 * GPS header. The constructor loads the layout, styles and wires its controls, shortens the bar
 * when neither sensor panel is wanted, then builds the header. Each showing goes through
 * viewWillAppear, which refreshes the controls and ties the shared pickers to the bar;
 * closeWithResult releases them, stores the result and calls the owner's callback. origH_ is the
 * resting height that opening and closing the bottom message depend on, so it must follow any
 * lasting change to the bar's height.
 */
#include "Classes/timers/TopMenuCtrl.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/sensors/KVHRZones.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

// The members are initialised in the order the class declares them. The callbacks given to hrFlow_
// capture this bar before its outlets are loaded, so they must not run until the constructor body
// has bound them.
TopMenuCtrl::TopMenuCtrl(const KVScreenContext& context, const std::string& layoutName,
                         std::function<void()> didClose)
    : ctx_(context),
      controls_(context),
      didClose_(std::move(didClose)),
      hrFlow_(context, {.showPicker = [this] { closeWithResult(HrMonitor); },
                        .mayAskWatch = true,
                        .noMonitors =
                            [this] {
                                ui::AttributedString text;
                                text.runs.push_back(
                                    {fnd::localized("hrNoMonitors"), std::nullopt, std::nullopt});
                                showBottomInfo(&text);
                            },
                        .watchAsked = [this] { hrStateChanged(); }}) {
    // Without a model the defaults from the class stay: a resting rate of 72, a maximum of 185 and
    // measurement system 0.
    if (KVModel* kv = ctx_.data.kv()) {
        msrSysDef_ = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
        hrRest_ = KVHRZones::restRate(*kv);
        hrMax_ = KVHRZones::maxRate(
            *kv, [&] { return ExLogDefaults::ageOnDate(*kv, ctx_.data, fnd::mainLoop().now()); });
    }
    // Has to come before every line below, since they use the loaded views without null checks.
    bindOutlets(layoutName);
    // The loaded geometry is kept as the base for later layout: the elapsed label's x and width
    // are the unscaled starting values, so they are read before anything moves the label.
    origW_ = view_->frame().width;
    origH_ = view_->frame().height;
    origXElapsed_ = lblTmElapsed_->frame().x;
    origWElapsed_ = lblTmElapsed_->frame().width;

    clrSettingON_ = gfx::Color::rgb(0, 1, 1);
    clrSettingOFF_ = gfx::Color::white();
    clrFontStart_ = gfx::Color::white();
    clrFontMid_ = gfx::Color::rgb(1, 1, 0);
    clrFontEnd_ = gfx::Color::rgb(1, 0.75, 0.75);
    units_ = TopMenuLogic::units(ui::Device::screenBounds().width);
    styleControls();
    wireActions();

    const auto& prefs = ctx_.data.prefsRef();
    // Both flags must be settled before the bar is resized and buildHeader runs, because the bar's
    // height, the header's inset and its visibility follow from them. A panel needs a usable
    // sensor and the user's preference together.
    hasHr_ = ctx_.sensors.btleSupportState() != 1 && prefs.hrMonitorOn;
    hasGps_ = ctx_.sensors.devGPS() && prefs.gpsOn;
    if (!hasHr_ && !hasGps_) {
        // Without a panel the bar ends at the divider.
        const double d = std::trunc(scrl_->frame().height - vDivider_->frame().y);
        // With a scroll view 150 high and the divider at y 100, d is 50: the view and the scroll
        // view each lose 50 points. d is worked out before either frame changes, so both lose the
        // same amount.
        auto v = view_->frame();
        view_->setFrame({v.x, v.y, v.width, v.height - d});
        auto s = scrl_->frame();
        scrl_->setFrame({s.x, 0, s.width, s.height - d});
        // A subview with a flexible top margin follows its parent's bottom edge and so moves up
        // when the parent shrinks. Adding d puts it back where the layout had it; subviews fixed
        // to the top have not moved and are skipped.
        for (const auto& sub : scrl_->subviews()) {
            if ((sub->autoresizingMask() & ui::FlexibleTopMargin) == 0) continue;
            auto f = sub->frame();
            sub->setFrame({f.x, f.y + d, f.width, f.height});
        }
        // Taken again after the shrink, because showBottomInfo opens only at exactly this height
        // and hideBottomInfo returns to it.
        origH_ = view_->frame().height;
    }
    // The header is added after the shrink, so the loop above does not shift it. It also has to
    // exist before schemeDidChange, which styles the graph button that buildHeader finds.
    buildHeader();
    if (hasHr_) hrRefreshZone();
    schemeDidChange();
}

// The pickers are shared between screens, so they are untied only while their buttons still point
// at this bar. Otherwise another screen's picker would lose its target.
TopMenuCtrl::~TopMenuCtrl() {
    auto& pickers = ctx_.ui.pickers();
    if (pickers.pcrButtonsTarget() == this) {
        pickers.untiePcrButtonsFrom(this);
        pickers.untiePcr();
    }
}

// Pairs each name in the layout with the member that receives the view, so a name changed here
// must change in the layout too. The header view is not in the list, as buildHeader makes it in
// code.
void TopMenuCtrl::bindOutlets(const std::string& layoutName) {
    std::vector<ui::Outlet> outlets = {
        ui::outlet("view", view_),
        ui::outlet("scrl", scrl_),
        ui::outlet("vTopBar", vTopBar_),
        ui::outlet("btnHome", btnHome_),
        ui::outlet("btnFile", btnFile_),
        ui::outlet("btnHelp", btnHelp_),
        ui::outlet("btnClose", btnClose_),
        ui::outlet("sgmTm", sgmTm_),
        ui::outlet("btnTmMore", btnTmMore_),
        ui::outlet("lblTmElapsed", lblTmElapsed_),
        ui::outlet("btnTmElapsed", btnTmElapsed_),
        ui::outlet("lblTmRemains", lblTmRemains_),
        ui::outlet("btnTmRemains", btnTmRemains_),
        ui::outlet("edtTm", edtTm_),
        ui::outlet("btnTmMinus", btnTmMinus_),
        ui::outlet("btnTmPlus", btnTmPlus_),
        ui::outlet("btnTmStart", btnTmStart_),
        ui::outlet("btnTmStop", btnTmStop_),
        ui::outlet("lblTmTime", lblTmTime_),
        ui::outlet("sgmTmVolume", sgmTmVolume_),
        ui::outlet("lblTmVolume", lblTmVolume_),
        ui::outlet("imvLap", imvLap_),
        ui::outlet("lblLap", lblLap_),
        ui::outlet("btnTmFF", btnTmFF_),
        ui::outlet("btnTmPause", btnTmPause_),
        ui::outlet("lblTmPause", lblTmPause_),
        ui::outlet("vDivider", vDivider_),
    };
    // The custom view types have to be known to the loader before it meets them in the layout.
    KVLayoutTypes::registerAll();
    std::string error;
    auto layout = ui::LayoutLoader::load(layoutName, outlets, &error);
    if (!layout) {
        // A bar that cannot be drawn would leave the user with no way out of it: stop here.
        fnd::logMessage("TopMenuCtrl: layout " + layoutName + ": " + error);
        std::abort();
    }
}

void TopMenuCtrl::styleControls() {
    const auto& factory = ctx_.ui.controlFactory();
    KVControlFactory::button(*btnHome_, fnd::localized("hmHome"));
    KVControlFactory::button(*btnClose_, fnd::localized("Done"));
    factory.initBtnPgDef(*btnTmStart_);
    btnTmStart_->titleLabel().setFont(gfx::Font::system(14));
    btnTmStart_->setTitleColor(gfx::Color::grey(0.5), ui::StateDisabled);
    KVControlFactory::button(*btnTmStart_, fnd::localized("kbdBtnSTART"));
    factory.initBtnPgGrey(*btnTmMinus_);
    factory.initBtnPgGrey(*btnTmPlus_);
    factory.initBtnPgRed(*btnTmStop_);
    btnTmStop_->titleLabel().setFont(gfx::Font::system(28));
    edtTm_->setFont(gfx::Font::system(16));
    // The field asks this object before editing starts, which leads to
    // textFieldShouldBeginEditing.
    edtTm_->setDelegate(this);
    for (auto* b : {btnTmElapsed_.get(), btnTmRemains_.get()}) {
        b->titleLabel().setLineBreakMode(gfx::LineBreakMode::TruncateTail);
        b->setTitleColor(gfx::Color::white(), ui::StateNormal);
        b->setTitleShadowColor(gfx::Color::grey(0.2, 0.5), ui::StateNormal);
        // The opposite insets of 15 and -15 shift the title without changing the size of its box.
        b->setTitleEdgeInsets({15, 0, -15, 0});
    }
    KVControlFactory::button(*btnTmElapsed_, fnd::localized("timerInfoElapsed"));
    KVControlFactory::button(*btnTmRemains_, fnd::localized("timerInfoRemains"));
    lblTmVolume_->setText(fnd::localized("timerInfoVolume"));
    // Both titles are made from kStepSeconds, so they follow the constant if it changes: a step of
    // 10 reads "-10" and "+10".
    KVControlFactory::button(*btnTmMinus_, "-" + std::to_string(KVTimerControls::kStepSeconds));
    KVControlFactory::button(*btnTmPlus_, "+" + std::to_string(KVTimerControls::kStepSeconds));
    KVControlFactory::button(*btnTmMore_, fnd::localized("Timers"));
    // A long word ("Temporizadores") shrinks a little rather than lose its end.
    btnTmMore_->titleLabel().setAdjustsFontSizeToFitWidth(true);
    btnTmMore_->titleLabel().setMinimumScaleFactor(0.75);
    for (int i = 0; i < 3; ++i) sgmTm_->setTitle(TopMenuLogic::slotTitle(i), i);
    // The four volume segments take the images Volume0.png to Volume3.png, so the segment index
    // and the number in the file name must stay in step.
    for (int i = 0; i < 4; ++i)
        sgmTmVolume_->setImage(KVImages::named("Volume" + std::to_string(i) + ".png"), i);
    imvLap_->setImage(KVImages::named("TmLapL.png"));
}

// Connects the controls of the layout; the header's buttons are wired in buildHeader, after they
// have been created. Both local helpers register this bar as the target and capture it by pointer.
void TopMenuCtrl::wireActions() {
    auto on = [this](ui::Control& c, unsigned events, void (TopMenuCtrl::*action)()) {
        c.addTarget(this, events, [this, action](ui::Control&) { (this->*action)(); });
    };
    // The result is captured by value, so each button carries its own code into closeWithResult.
    auto close = [this](ui::Control& c, int result) {
        c.addTarget(this, ui::TouchUpInside,
                    [this, result](ui::Control&) { closeWithResult(result); });
    };
    close(*btnHome_, Home);
    close(*btnFile_, FileMenu);
    close(*btnHelp_, Help);
    close(*btnClose_, Nothing);
    close(*btnTmMore_, Timers);
    // While updatingGUI_ is set, a value change is taken as the program's own update and not as
    // the user choosing another timer.
    sgmTm_->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
        if (!updatingGUI_) doTmSelectAction();
    });
    on(*btnTmStart_, ui::TouchUpInside, &TopMenuCtrl::tmStartAction);
    on(*btnTmStop_, ui::TouchUpInside, &TopMenuCtrl::tmStopAction);
    on(*btnTmMinus_, ui::TouchUpInside, &TopMenuCtrl::tmMinusAction);
    on(*btnTmPlus_, ui::TouchUpInside, &TopMenuCtrl::tmPlusAction);
    on(*btnTmFF_, ui::TouchUpInside, &TopMenuCtrl::tmFFAction);
    on(*btnTmPause_, ui::TouchUpInside, &TopMenuCtrl::tmPauseAction);
    on(*sgmTmVolume_, ui::ValueChanged, &TopMenuCtrl::tmVolumeAction);
    // The two buttons set one shared choice: elapsed passes true and remaining passes false, so
    // picking one replaces the other.
    btnTmElapsed_->addTarget(this, ui::TouchUpInside,
                             [this](ui::Control&) { setShowElapsed(true); });
    btnTmRemains_->addTarget(this, ui::TouchUpInside,
                             [this](ui::Control&) { setShowElapsed(false); });
}

void TopMenuCtrl::buildHeader() {
    // Two panels use the full width, while one alone is set in by 5 points on each side: a scroll
    // view 320 wide gives a header 310 wide at x 5.
    const double inset = hasHr_ && hasGps_ ? 0 : 5;
    const auto s = scrl_->frame();
    vHrGps_ = std::make_shared<ui::View>(
        gfx::Rect{inset, vDivider_->frame().y, std::trunc(s.width - 2 * inset), 50});
    vHrGps_->setIdentifier("vHrGps");
    vHrGps_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    vHrGps_->setBackgroundColor(gfx::Color::clear());
    scrl_->addSubview(vHrGps_);
    // Fills the empty header with its parts. The tag lookups below find nothing until this has
    // run.
    ctx_.sensors.hrGpsInitHdrView(*vHrGps_);
    // The header is hidden rather than left out, so vHrGps_ is there for the lookups below and for
    // later layout passes.
    if (!hasHr_ && !hasGps_) vHrGps_->setHidden(true);

    // Finds a button by tag and skips it when the header has no such button, as can happen when a
    // panel is absent. The tags must match those given to the parts by the header's builder.
    auto wire = [this](int tag, void (TopMenuCtrl::*action)()) {
        auto* button = dynamic_cast<ui::Button*>(vHrGps_->viewWithTag(tag));
        if (button == nullptr) return;
        // A null target removes every touch handler already on the button, so a tap runs only the
        // action added next.
        button->removeTarget(nullptr, ui::TouchUpInside);
        button->addTarget(this, ui::TouchUpInside,
                          [this, action](ui::Control&) { (this->*action)(); });
    };
    wire(105, &TopMenuCtrl::hrConnectAction);
    wire(107, &TopMenuCtrl::hrGraphAction);
    wire(108, &TopMenuCtrl::hrDisconnectAction);
    wire(109, &TopMenuCtrl::hrInfoAction);
    wire(205, &TopMenuCtrl::gpsConnectAction);
    wire(206, &TopMenuCtrl::gpsMapAction);
    wire(207, &TopMenuCtrl::gpsDisconnectAction);
    wire(208, &TopMenuCtrl::gpsInfoAction);
    // These are plain pointers into the header's view tree and own nothing. They hold only as long
    // as vHrGps_ keeps those subviews, and either may be null.
    imvHr_ = vHrGps_->viewWithTag(102);
    btnHrGraph_ = dynamic_cast<ui::Button*>(vHrGps_->viewWithTag(107));
    hrPanel_ = std::make_unique<HrGpsPanel>(
        ctx_, HrGpsPanel::Screen{.owner = nullptr, .hrStopped = [this] { hrStopped(); }});
    // Attached last, when the header already holds its parts. The panel reports a stopped
    // heart-rate connection back through hrStopped.
    hrPanel_->attach(vHrGps_);
}

// Applies all colours that depend on the theme. It can be run again at any time after buildHeader,
// since it only sets styles and adds no views or targets.
void TopMenuCtrl::schemeDidChange() {
    const auto& factory = ctx_.ui.controlFactory();
    const auto& theme = ctx_.ui.theme();
    vTopBar_->setHdrtype(0);
    vTopBar_->setBackgroundColor(gfx::Color::grey(0, 0.2));
    factory.initBtnBarBack(*btnHome_);
    factory.initBtnBarReg(*btnHelp_);
    factory.initBtnBarDone(*btnClose_);
    factory.initBtnBarName(*btnFile_);
    sgmTm_->setTintColor(gfx::Color::white());
    sgmTmVolume_->setTintColor(gfx::Color::white());
    // On a dark theme this is white at one tenth opacity; otherwise it is the theme's own grey
    // text colour.
    clrPcrGrey_ = theme.isDark() ? gfx::Color::grey(1, 0.1) : theme.clrGreyText;
    for (auto* l : {lblTmTime_.get(), lblTmElapsed_.get(), lblTmVolume_.get()})
        factory.initToolbarLbl(*l);
    factory.initToolbarLbl(*lblTmRemains_);
    if (btnHrGraph_ != nullptr) factory.initBtnEdt(*btnHrGraph_);
}

// Prepares the bar for each showing, because the model, the users and the sensors may have changed
// since the last one. The result goes back to Nothing first, so a result from the previous close
// is not read again.
void TopMenuCtrl::viewWillAppear() {
    menuResult_ = Nothing;
    if (KVModel* kv = ctx_.data.kv())
        msrSysDef_ = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
    showToolBar();
    // Cleared before refresh, so that no slot counts as already laid out from an earlier showing.
    didLayoutTimer_.fill(false);
    showTimerSettings();
    refresh();
    auto& pickers = ctx_.ui.pickers();
    // Tied again on every showing, as closeWithResult unties both the picker and its buttons.
    // Without this the picker would not report to the bar the second time it opens.
    pickers.tiePcrTo(this, this);
    KVPickers::PcrButtonActions actions;
    actions.cancel = [this](ui::Control&) { btnPickerCancelAction(); };
    actions.ok = [this](ui::Control&) { btnPickerOKAction(); };
    actions.now = [this](ui::Control&) { hrVolumeAction(); };
    actions.type = [this](ui::Control&) { sgmPickerTypeAction(); };
    pickers.tiePcrButtonsTo(this, actions);
    hrStateChanged();
    gpsStateChanged();
}

void TopMenuCtrl::viewDidLayout() {
    // The check covers a layout pass that arrives before buildHeader has made the header.
    if (vHrGps_) ctx_.sensors.hrGpsLayoutHdrView(*vHrGps_);
    placeHelpButton();
    // The message below the bar keeps to the bar's width (the device turned while it shows).
    if (vBottomInfo_ && lblBottomInfo_) {
        const auto s = scrl_->frame();
        vBottomInfo_->setFrame({s.x, s.y + s.height, s.width, kBottomInfoHeight});
        lblBottomInfo_->setFrame({5, 5, s.width - 10, kBottomInfoHeight - 10});
    }
}

// Fills the gap between its neighbours with 5 points on each side. If the home button ends at 60
// and Done starts at 260, help gets x 65 and width 190; a visible file button ending at 150 leaves
// x 155 and width 100. The width stops at 0 when the neighbours meet.
void TopMenuCtrl::placeHelpButton() {
    const auto h = btnHelp_->frame();
    const double left =
        btnFile_->isHidden() ? btnHome_->frame().maxX() + 5 : btnFile_->frame().maxX() + 5;
    const double right = btnClose_->frame().x - 5;
    btnHelp_->setFrame({left, h.y, std::max(0.0, right - left), h.height});
}

void TopMenuCtrl::showToolBar() {
    int enabled = 0;
    const auto& users = ctx_.data.userInfosRef();
    // Looks at no more than the first 50 users and passes over empty entries.
    for (size_t i = 0; i < users.size() && i < 50; ++i)
        if (users[i] && users[i]->enabled) ++enabled;
    // The file button is of use only with two or more enabled users. Its visibility is set before
    // placeHelpButton runs, because that decides where the help button starts.
    btnFile_->setHidden(enabled < 2);
    if (enabled >= 2) {
        KVControlFactory::button(*btnHelp_, "?");
        // The file name shares the bar with the other buttons, so it is cut to 15 characters, or
        // 30 on a tablet; help shrinks to "?" for the same reason.
        KVControlFactory::button(
            *btnFile_, ctx_.data.currentFileTabNameWithMaxChars(ctx_.ui.devPad() ? 30 : 15));
    } else {
        KVControlFactory::button(*btnHelp_, fnd::localized("Help"));
    }
    placeHelpButton();
    btnHelp_->setEnabled(ctx_.nav.topHelpTopic() > 0);
}

// The common way out for the bar's buttons and for the heart-rate flow when it asks for the
// monitor picker. The pickers are put away only if they still belong to this bar, so another
// screen's picker is left alone.
void TopMenuCtrl::closeWithResult(int result) {
    auto& pickers = ctx_.ui.pickers();
    if (pickers.pcrButtonsTarget() == this) {
        pickers.untiePcr();
        pickers.hidePickersAnimated(false);
        pickers.untiePcrButtonsFrom(this);
        pickers.hidePcrButtonsAnimated(false);
    }
    // Has to come before pickedField_ is cleared, since that pointer tells whether the length
    // field still carries its picked colour.
    if (pickedField_ == edtTm_.get()) textFieldSetTextColor(*edtTm_, gfx::Color::black());
    pickedField_ = nullptr;
    if (vBottomInfo_) hideBottomInfo();
    // Stored before the callback, because the owner reads it through menuResult while handling the
    // close.
    menuResult_ = result;
    if (didClose_) didClose_();
}

// No selection (-1) or an index past the third segment counts as slot 0, so the result can always
// index the three timers.
int TopMenuCtrl::selectedSlot() const {
    const int s = sgmTm_->selectedSegmentIndex();
    return s < 0 || s > 2 ? 0 : s;
}

// Opens the message panel on the first call and only replaces its text while it is open. Null text
// leaves the panel empty but does not close it.
void TopMenuCtrl::showBottomInfo(const ui::AttributedString* text) {
    if (!lblBottomInfo_) {
        if (view_->isHidden() || view_->superview() == nullptr) return;
        // The bar must be at its resting height, since the panel's height is added to the current
        // one and hideBottomInfo later goes back to origH_. A bar at any other height ignores the
        // message.
        if (view_->frame().height != origH_) return;
        const auto v = view_->frame();
        const auto s = scrl_->frame();
        vBottomInfo_ =
            std::make_shared<ui::View>(gfx::Rect{s.x, s.y + s.height, s.width, kBottomInfoHeight});
        vBottomInfo_->setIdentifier("vBottomInfo");
        lblBottomInfo_ =
            std::make_shared<ui::Label>(gfx::Rect{5, 5, s.width - 10, kBottomInfoHeight - 10});
        lblBottomInfo_->setIdentifier("lblBottomInfo");
        lblBottomInfo_->setNumberOfLines(4);
        lblBottomInfo_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        lblBottomInfo_->setTextAlignment(gfx::TextAlignment::Center);
        lblBottomInfo_->setFont(gfx::Font::system(14));
        // The panel contrasts with the theme: a dark theme gets a light panel with black text, any
        // other a dark panel with white text.
        const bool light = ctx_.ui.theme().isDark();
        vBottomInfo_->setBackgroundColor(light ? gfx::Color::grey(1, 0.8)
                                               : gfx::Color::grey(0, 0.5));
        lblBottomInfo_->setTextColor(light ? gfx::Color::black() : gfx::Color::white());
        vBottomInfo_->addSubview(lblBottomInfo_);
        view_->addSubview(vBottomInfo_);
        // The frame is captured by value, so the target height is fixed when the animation is set
        // up: a bar 150 high grows to 225.
        ui::View::animate(0.3, [this, v] {
            view_->setFrame({v.x, v.y, v.width, v.height + kBottomInfoHeight});
        });
    }
    lblBottomInfo_->setAttributedText(text != nullptr ? *text : ui::AttributedString{});
}

// Undoes showBottomInfo at once, without animation. It does nothing when no panel exists or the
// bar is not taller than its resting height.
void TopMenuCtrl::hideBottomInfo() {
    if (!lblBottomInfo_ || !vBottomInfo_) return;
    if (view_->frame().height <= origH_) return;
    // Read before the view shrinks, because resizing the parent can also change the scroll view's
    // frame.
    const auto s = scrl_->frame();
    vBottomInfo_->removeFromSuperview();
    vBottomInfo_.reset();
    // An empty label pointer is what tells showBottomInfo to build a new panel. Both pointers are
    // cleared before the frames change, so viewDidLayout finds no panel to place.
    lblBottomInfo_.reset();
    const auto v = view_->frame();
    view_->setFrame({v.x, v.y, v.width, origH_});
    scrl_->setFrame({s.x, std::trunc(s.y), s.width, origH_});
}
