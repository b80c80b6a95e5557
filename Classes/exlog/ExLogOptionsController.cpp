/*
 * Runs the dialog that picks the day and session for a new log. Buttons, segments and date picker
 * pass each choice to logic_, which works out whether that session is already logged, and
 * showLogDate then repaints the texts from it. Handlers of the segments and the picker do nothing
 * while updatingGUI_ is set, which is how viewDidAppear fills the controls. The chosen time is
 * copied to tmLog_ only when the user logs, just before the dialog closes.
 */
#include "Classes/exlog/ExLogOptionsController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/SchDay.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/PopTextController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

// The letters select the parts of the date: weekday, year, short month name and day.
std::string exLogOptDate(double t) {
    return fnd::DateFormatter::withTemplate("EEEyMMMd").format(t);
}

// Without a model the day is 0, which the logic then takes as today.
double exLogOptToday(const KVScreenContext& ctx) {
    KVModel* kv = ctx.data.kv();
    return kv ? kv->tdDate() : 0;
}

}  // namespace

// sdUid_ reads the member schDay_, because the parameter has been moved from by then; schDay_
// therefore has to stay declared before sdUid_. The session adds its zero-based index: uid 40 with
// session 3 gives 42, while a session outside 1 to 4 adds 0.
ExLogOptionsController::ExLogOptionsController(const KVScreenContext& context,
                                               std::shared_ptr<SchDay> schDay, double scheduledDate,
                                               int32_t sessionNum)
    : KVMessageController("SchLogOptions", context),
      logic_(context.data.kv(), exLogOptToday(context), scheduledDate, sessionNum),
      schDay_(std::move(schDay)),
      sdUid_(static_cast<std::uint32_t>(schDay_ ? schDay_->uid : 0) +
             (sessionNum >= 1 && sessionNum <= 4 ? sessionNum - 1 : 0)) {}

ExLogOptionsController::~ExLogOptionsController() {
    if (auto shown = infoBalloon_.lock()) shown->dismiss();
}

// The views are bound as optional, so the rest of the class tests these pointers before calling
// them. The date picker isn't among them, as viewDidLoad builds it.
std::vector<ui::Outlet> ExLogOptionsController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("imvGrp2", imvGrp2),
            ui::optionalOutlet("scrl", scrl),
            ui::optionalOutlet("btnTbCancel", btnTbCancel),
            ui::optionalOutlet("btnTbLog", btnTbLog),
            ui::optionalOutlet("btnSchDate", btnSchDate),
            ui::optionalOutlet("btnToday", btnToday),
            ui::optionalOutlet("btnLog", btnLog),
            ui::optionalOutlet("btnInfo", btnInfo),
            ui::optionalOutlet("lblTtl", lblTtl),
            ui::optionalOutlet("lblStatus", lblStatus),
            ui::optionalOutlet("lblSesInfo", lblSesInfo),
            ui::optionalOutlet("lblSesTitle", lblSesTitle),
            ui::optionalOutlet("txtLogDate", txtLogDate),
            ui::optionalOutlet("sgmSes", sgmSes)};
}

void ExLogOptionsController::viewDidLoad() {
    // Connects a button to a member function and skips a button the layout didn't supply. The two
    // log buttons share one action.
    auto tap = [this](const std::shared_ptr<ui::Button>& b, void (ExLogOptionsController::*fn)()) {
        if (b) b->addTarget(this, ui::TouchUpInside, [this, fn](ui::Control&) { (this->*fn)(); });
    };
    tap(btnTbCancel, &ExLogOptionsController::cancelAction);
    tap(btnTbLog, &ExLogOptionsController::logAction);
    tap(btnLog, &ExLogOptionsController::logAction);
    tap(btnSchDate, &ExLogOptionsController::logOnScheduleAction);
    tap(btnToday, &ExLogOptionsController::logTodayAction);
    tap(btnInfo, &ExLogOptionsController::infoAction);
    if (sgmSes)
        sgmSes->addTarget(this, ui::ValueChanged, [this](ui::Control&) { sessionAction(); });
    if (txtLogDate) txtLogDate->setDelegate(this);

    const auto bounds = view().bounds();
    // Centred along the bottom edge: in a view of 768 by 1024 the picker starts at x 224 and y
    // 808.
    dtpLogDate = std::make_shared<ui::DatePicker>(
        gfx::Rect{(bounds.width - 320) / 2, bounds.height - 216, 320, 216});
    dtpLogDate->setIdentifier("dtpLogDate");
    // Made at the window's width: it stays centred at the bottom of the popover it is shown in.
    dtpLogDate->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin |
                                    ui::FlexibleTopMargin);
    dtpLogDate->setMode(ui::DatePicker::Mode::Date);
    // Stays hidden until the date field is tapped, see textFieldShouldBeginEditing.
    dtpLogDate->setHidden(true);
    dtpLogDate->addTarget(this, ui::ValueChanged, [this](ui::Control&) { dtpDateChangedAction(); });
    view().addSubview(dtpLogDate);

    if (btnSchDate)
        btnSchDate->setTitle(fnd::localized("OnSch") + ": " + exLogOptDate(logic_.scheduledDate()),
                             0);
    if (btnToday)
        btnToday->setTitle(fnd::localized("Today") + ": " + exLogOptDate(logic_.today()), 0);
    // With no scheduled day there is nothing to offer on that button, so the today button takes
    // over its space.
    if (!logic_.hasSchedule() && btnSchDate) {
        btnSchDate->setHidden(true);
        if (btnToday) {
            auto f = btnToday->frame();
            const auto s = btnSchDate->frame();
            // The width has to grow before x is overwritten, since it needs the old x. With today
            // at x 170, width 130, and the schedule button at x 20, the result is x 20, width 280,
            // and the right edge stays at 300.
            f.width += f.x - s.x;
            f.x = s.x;
            btnToday->setFrame(f);
            // Widened from the left edge, it grows with the screen instead of moving right.
            btnToday->setAutoresizingMask(ui::FlexibleWidth);
        }
    }
    if (btnTbCancel) btnTbCancel->setTitle(fnd::localized("tbCancel"), 0);
    if (btnTbLog) btnTbLog->setTitle(fnd::localized("exDoLog"), 0);
    if (btnLog) btnLog->setTitle(fnd::localized("exDoLog"), 0);
    if (lblTtl) lblTtl->setText(fnd::localized("wkLogWorkout"));
    if (lblSesInfo) lblSesInfo->setText(fnd::localized("wkSesNumInfo"));
    applyScheme();
    context().web.hkCacheWorkouts();
}

void ExLogOptionsController::applyScheme() {
    const auto& ui = context().ui;
    const auto& theme = ui.theme();
    const auto& factory = ui.controlFactory();
    const bool dark = theme.isDark();
    // The dialog covers the screen it was opened over.
    view().setBackgroundColor(ui.clrBgnd());
    if (imvGrp2) {
        imvGrp2->setHidden(dark);
        // The outlet is typed as a plain view, so the picture is set only if the layout really put
        // an image view there.
        if (auto* box = dynamic_cast<ui::ImageView*>(imvGrp2.get()); box && !dark)
            box->setImage(theme.imGrpBoxSemiWhite);
    }
    if (lblSesInfo) lblSesInfo->setTextColor(theme.clrGreyText);
    // The status (red when the session is already logged) reads on a light strip, not on the
    // background picture.
    if (lblStatus && !dark) lblStatus->setBackgroundColor(gfx::Color::grey(1, 0.85));
    if (lblSesTitle) factory.initHdrLbl(*lblSesTitle);
    if (sgmSes) sgmSes->setTintColor(theme.clrSegmentTint);
    if (btnTbCancel) factory.initBtnBarReg(*btnTbCancel);
    if (btnTbLog) factory.initBtnBarDone(*btnTbLog);
    for (ui::Button* b : {btnSchDate.get(), btnToday.get()})
        if (b) factory.initBtnPg(*b);
    if (btnLog) factory.initBtnPgDef(*btnLog);
    if (btnInfo) factory.initBtnInfo(*btnInfo);
}

// Fills the controls under the flag, so that a change they report isn't taken for the user's. The
// segment index is one less than the session number. Each appearance puts the date back to today,
// whatever was picked before, while the session number is kept.
void ExLogOptionsController::viewDidAppear(bool /*animated*/) {
    updatingGUI_ = true;
    if (sgmSes) sgmSes->setSelectedSegmentIndex(logic_.sessionNum() - 1);
    logic_.logToday();
    if (dtpLogDate) dtpLogDate->setDate(logic_.date());
    updatingGUI_ = false;
    showLogDate();
    screenDidAppear(false);
}

// Repaints everything that depends on the date or session. It reads only from logic_, so it has to
// run after the logic has been changed, as each action here does.
void ExLogOptionsController::showLogDate() {
    const std::string session = fnd::localized("wkSesNum") + std::to_string(logic_.sessionNum());
    if (txtLogDate) txtLogDate->setText(exLogOptDate(logic_.date()) + ", " + session);
    if (lblSesTitle) lblSesTitle->setText(session);
    if (lblStatus) {
        const auto& theme = context().ui.theme();
        lblStatus->setText(fnd::localized(logic_.statusKey()));
        lblStatus->setTextColor(logic_.isDuplicateDate() ? theme.clrRedText : theme.clrText);
        lblStatus->setFont(logic_.isDuplicateDate() ? gfx::Font::boldSystem(15)
                                                    : gfx::Font::system(15));
    }
}

void ExLogOptionsController::logAction() {
    // Taken before closing, so that whoever handles result 0 finds the time in tmLog(). After a
    // cancel it is still 0.
    tmLog_ = logic_.tmLog();
    closeWithResult(0);
}

void ExLogOptionsController::logOnScheduleAction() {
    logic_.logOnSchedule();
    // The picker follows the button, so that it opens on the chosen day and not on the one shown
    // before.
    if (dtpLogDate) dtpLogDate->setDate(logic_.date());
    showLogDate();
}

void ExLogOptionsController::logTodayAction() {
    logic_.logToday();
    if (dtpLogDate) dtpLogDate->setDate(logic_.date());
    showLogDate();
}

void ExLogOptionsController::sessionAction() {
    if (updatingGUI_ || !sgmSes) return;
    // Segment 0 is session 1. An index of -1, meaning no selection, would become 0, which
    // setSessionNum ignores.
    logic_.setSessionNum(sgmSes->selectedSegmentIndex() + 1);
    showLogDate();
}

void ExLogOptionsController::dtpDateChangedAction() {
    if (updatingGUI_ || !dtpLogDate) return;
    logic_.setDate(dtpLogDate->date());
    showLogDate();
}

void ExLogOptionsController::infoAction() {
    // A second tap replaces the balloon instead of stacking another one on it.
    if (auto shown = infoBalloon_.lock()) shown->dismiss();
    auto balloon = std::make_shared<PopTextController>(std::weak_ptr<ui::ViewController>(),
                                                       fnd::localized("wkSesInfoTtl"),
                                                       fnd::localized("wkSesInfoMsg"));
    balloon->setWidth(240);
    balloon->setTitleColor(context().ui.theme().clrBlueOnWhite);
    balloon->popupInView(&view(), btnInfo.get());
    // Only a weak reference is kept, so the pointer turns empty by itself once the balloon is
    // gone, and the places that dismiss it lock it first.
    infoBalloon_ = balloon;
}

void ExLogOptionsController::viewWillDisappear(bool /*animated*/) {
    // The balloon is a controller of its own, so it is dismissed here along with the dialog.
    if (auto shown = infoBalloon_.lock()) shown->dismiss();
}

// Refusing to edit keeps the date from being typed: a tap on the field brings up the picker
// instead. Other fields edit as usual.
bool ExLogOptionsController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field != txtLogDate.get()) return true;
    if (dtpLogDate) dtpLogDate->setHidden(false);
    return false;
}
