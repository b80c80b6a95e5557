// The navigation bar's right view of the log screen: the workout time (the day's log page), the
// information button and, outside a workout, the delete button; and the name bar's settings.
#include <cstdio>

#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/ExlibOpeners.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVAppState.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/KVPrefsStruct.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"

// Fills the navigation bar, keeps the workout button's text up to date and answers the taps. The
// handlers here do nothing while updatingGUI_ is set, and those that open a page or the exercise
// sheet first end any pending edit through saveOrCancelAndUnscroll. Questions are not answered in
// place: an alert or sheet is shown with a tag, and the answer comes back later, the information
// sheet's through navBarAnswer. Both that answer and a direct tap on a single exercise end in
// infoForExIdn. showBtnWkTtlText needs the button made here, so it has no effect before the bar is
// built for a workout.
void ExLogMoveController::buildNavigationBar() {
    const auto& factory = ctx_.ui.controlFactory();
    const bool workout = session_->inWorkout();
    // The width is where the last button ends: 85 + 50 = 135 in a workout, 55 + 50 = 105 outside
    // one. A change to a button's place or width has to be carried over here.
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, workout ? 135.0 : 105.0, 40});
    double x = 0;
    if (workout) {
        btnWkTtl =
            factory.buttonBarRegWithTitle("", 0, 80, this, [this](ui::Control&) { tableAction(); });
        if (auto pic = KVImages::named(ctx_.ui.theme().themedImName("NPicTable.png")))
            btnWkTtl->setImage(pic, ui::StateNormal);
        btnWkTtl->setIdentifier("btnWkTtl");
        btnWkTtl->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
        // The opposite insets shift the title 3 points away from the picture without making its
        // room narrower.
        btnWkTtl->setTitleEdgeInsets({0, 3, 0, -3});
        btnWkTtl->titleLabel().setFont(gfx::Font::boldSystem(15));
        right->addSubview(btnWkTtl);
        x = 85;
    }
    btnInfo =
        factory.buttonBarRegWithTitle("", x, 50, this, [this](ui::Control&) { infoAction(); });
    btnInfo->setIdentifier("btnInfo");
    // The button was made with an empty title, so without the picture it would be blank; the sign
    // stands in for it.
    if (auto pic = KVImages::named(ctx_.ui.theme().themedImName("NPicInfo.png")))
        btnInfo->setImage(pic, ui::StateNormal);
    else
        btnInfo->setTitle("ⓘ", ui::StateNormal);
    right->addSubview(btnInfo);
    if (!workout) {
        btnDelete = factory.buttonBarRegWithTitle("", x + 55, 50, this,
                                                  [this](ui::Control&) { deleteMoveAction(); });
        btnDelete->setIdentifier("btnDelete");
        btnDelete->setTitleColor(gfx::Color::rgb(1, 0, 0), ui::StateNormal);
        factory.setBtnImgMinus(btnDelete.get());
        right->addSubview(btnDelete);
    }
    ctx_.nav.navigationItem(navigationItem(), session_->title(), workout ? 32 : 31, 2, right);
    // The workout button was made without a title, so it gets its time and its look here.
    if (workout)
        showBtnWkTtlText(WsUtils::strHMOfSeconds(session_->wkElapsed(), false, false),
                         session_->workoutClockRuns());
}

// The text is set on every call, but the button is restyled only when running differs from the
// last call, which runningWkTtl_ remembers. Repeated calls with the same state are therefore
// cheap.
void ExLogMoveController::showBtnWkTtlText(const std::string& text, bool running) {
    if (!btnWkTtl) return;
    if (running != runningWkTtl_) {
        runningWkTtl_ = running;
        const auto& factory = ctx_.ui.controlFactory();
        if (running)
            factory.initBtnBarRegGreen(*btnWkTtl);
        else
            factory.initBtnBarReg(*btnWkTtl);
    }
    btnWkTtl->setTitle(text, ui::StateNormal);
}

// Only asks; nothing is deleted before the alert is answered. Without a shown move there is
// nothing to ask about.
void ExLogMoveController::deleteMoveAction() {
    if (updatingGUI_ || !session_->wmove()) return;
    alertDelete();
}

void ExLogMoveController::alertDelete() {
    // An active picker is cancelled rather than confirmed, so it is gone before the question
    // appears.
    if (picker_ && picker_->isActive()) pickerCancel();
    const std::string name = lblExName ? lblExName->text() : std::string();
    auto alert = QZAlertManage::alert(fnd::localized("wkDelLogMsgTtl"),
                                      session_->deleteQuestion(name, ctx_.ui.lang()), this,
                                      fnd::localized("No"), {fnd::localized("Yes")});
    // This controller is the delegate of several alerts and sheets, and the tag is what tells
    // their answers apart.
    alert->setTag(kTagDelete);
    alert->show();
}

void ExLogMoveController::wkTimeStartStopAction() {
    if (updatingGUI_) return;
    session_->wkTimeStartStop();
    showWkHdr();
}

// ---------------------------------------------------------------- information and the day's page

void ExLogMoveController::infoAction() {
    if (updatingGUI_) return;
    const int64_t i = session_->moveInd();
    // Moves have the indexes 0 to moveCount - 1. With 5 moves, -1 and 5 are places before and
    // after them, where no exercise can be described.
    if (session_->inWorkout() && (i == -1 || i == session_->moveCount())) return;
    const auto& m = session_->wmove();
    if (!m) return;
    saveOrCancelAndUnscroll();
    // A single exercise opens at once; a superset first asks which of its members is meant.
    if (!session_->isSupset()) {
        if (m->ex) infoForExIdn(m->ex->getIdn());
        return;
    }
    std::vector<std::string> names;
    // A move without an exercise still adds an empty name. Skipping it would shift the later
    // entries, and navBarAnswer uses the button's number as an index into the same list of moves.
    for (const auto& move : moveActions().shownMoves())
        names.push_back(move->ex ? move->ex->getName() : std::string());
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("exInfo"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, names);
    sheet->setTag(kTagInfo);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

// Opens the details page for one exercise. The day is stored and the exercise made current before
// the page is created.
void ExLogMoveController::infoForExIdn(int32_t exIdn) {
    KVModel* kv = ctx_.data.kv();
    // The details page shows the values logged on this day.
    if (const auto* el = session_->elDay(); kv && el) {
        char date[32];
        // Written without decimals, so 86400.0 becomes "86400".
        std::snprintf(date, sizeof date, "%.0f", el->date);
        kv->dbProp("exvalsdrtdt", date);
    }
    const auto& current = ctx_.data.state().exercise;
    // The exercise is loaded only if another one, or none, is current.
    if (!current || current->getIdn() != exIdn) ctx_.open.exlib.exLoadIdn(exIdn, 6);
    // Loading may leave no current exercise; then no page is opened.
    if (!ctx_.data.state().exercise) return;
    // The log hears the page close: its edit button opens the exercise editor over the log.
    auto page = std::make_shared<ExDetailsController>(ctx_, true);
    page->setMessageDelegate(this);
    presentViewController(page, true);
}

// Returns false for a sheet with another tag, so that the caller can offer it elsewhere. A button
// outside the list, or one whose move has no exercise, opens nothing but still counts as handled.
bool ExLogMoveController::navBarAnswer(QZAlertManage& sheet, std::int64_t button) {
    if (sheet.tag() != kTagInfo) return false;
    // The moves are read again rather than kept from infoAction, so the button's number fits only
    // while the shown moves are the same.
    const auto moves = moveActions().shownMoves();
    if (button >= 0 && button < static_cast<int64_t>(moves.size()) &&
        moves[static_cast<size_t>(button)]->ex)
        infoForExIdn(moves[static_cast<size_t>(button)]->ex->getIdn());
    return true;
}

void ExLogMoveController::tableAction() {
    // The page exists only for a logged day: for another kind of day the cast gives null and the
    // tap does nothing.
    auto day = std::dynamic_pointer_cast<ELDay>(session_->cdayPtr());
    if (updatingGUI_ || !day) return;
    saveOrCancelAndUnscroll();
    std::string title, subtitle;
    if (session_->inWorkout()) {
        title = session_->sWkTitle;
        subtitle = session_->sWkSubtitle;
    } else {
        // Outside a workout the title is the move's own date. A date of 0 counts as not set, and
        // the session's date is used instead; the subtitle stays empty.
        const auto& m = session_->wmove();
        title = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                               fnd::DateFormatter::Style::None)
                    .format(m && m->date != 0 ? m->date : session_->dtPerformed());
    }
    const int dtlLvl = ctx_.data.prefsRef().wkHistDayMore ? 2 : 1;
    auto page =
        MessageController::initWithTitleHtmlText(ctx_, title, dayPageHtml(dtlLvl), kDayPageIdn);
    page->titleHidden = false;
    page->subtitle = subtitle;
    page->transparentHtml = true;
    page->setMessageDelegate(this);
    presentViewController(page, true);
}

// ---------------------------------------------------------------- the name bar's settings

void ExLogMoveController::setUpNameBarButtons() {
    if (!btnSettings) return;
    const bool dark = ctx_.ui.theme().scheme() == KVTheme::kDarkScheme;
    // The dark gear is used only in a scheme other than the dark one and with a header bar; the
    // other cases take the plain gear.
    const auto pic = KVImages::named(!dark && hasHeaderBar() ? "BPicGearDark.png" : "BPicGear.png");
    KVControlFactory::buttonSetIm(*btnSettings, pic, pic, pic);
    btnSettings->setTitle("", ui::StateNormal);
    btnSettings->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { settingsAction(); });
}

void ExLogMoveController::showNameBarButtons() {
    // The settings belong to the shown move, so the button is hidden when there is none.
    if (btnSettings) btnSettings->setHidden(session_->wmove() == nullptr);
}

void ExLogMoveController::settingsAction() {
    if (updatingGUI_) return;
    openMoveSettings();
}
