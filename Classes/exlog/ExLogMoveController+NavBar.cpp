// The navigation bar's right view of the log screen: the workout time, the information button
// and, outside a workout, the delete button.
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"

void ExLogMoveController::buildNavigationBar() {
    const auto& factory = ctx_.ui.controlFactory();
    const bool workout = session_->inWorkout();
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, workout ? 135.0 : 105.0, 40});
    double x = 0;
    if (workout) {
        btnWkTtl = factory.buttonBarRegWithTitle("", 0, 80, nullptr, nullptr);
        btnWkTtl->setIdentifier("btnWkTtl");
        btnWkTtl->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
        btnWkTtl->setTitleEdgeInsets({0, 3, 0, -3});
        btnWkTtl->titleLabel().setFont(gfx::Font::boldSystem(15));
        right->addSubview(btnWkTtl);
        x = 85;
    }
    btnInfo = factory.buttonBarRegWithTitle("ⓘ", x, 50, nullptr, nullptr);
    btnInfo->setIdentifier("btnInfo");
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
    if (workout)
        showBtnWkTtlText(WsUtils::strHMOfSeconds(session_->wkElapsed(), false, false),
                         session_->workoutClockRuns());
}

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

void ExLogMoveController::deleteMoveAction() {
    if (updatingGUI_ || !session_->wmove()) return;
    alertDelete();
}

void ExLogMoveController::alertDelete() {
    if (picker_ && picker_->isActive()) pickerCancel();
    const std::string name = lblExName ? lblExName->text() : std::string();
    auto alert = QZAlertManage::alert(fnd::localized("wkDelLogMsgTtl"),
                                      session_->deleteQuestion(name, ctx_.ui.lang()), this,
                                      fnd::localized("No"), {fnd::localized("Yes")});
    alert->setTag(kTagDelete);
    alert->show();
}

void ExLogMoveController::wkTimeStartStopAction() {
    if (updatingGUI_) return;
    session_->wkTimeStartStop();
    showWkHdr();
}
