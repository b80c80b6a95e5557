// The heart-rate and GPS banner of the log and its zone picker: zones of the heart-rate reserve
// or a custom range, kept with timer slot 4 of the preferences.
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/entities/ELDay.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogSetsTable.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/ui/KVPickerSession.h"
#include "Platform/ui/TableView.h"

HrGpsPanel& ExLogMoveController::hrGpsPanel() {
    if (!hrGps_)
        hrGps_ = std::make_unique<HrGpsPanel>(
            ctx_, HrGpsPanel::Screen{.owner = this,
                                     .mayAskWatch = true,
                                     .map = [this] { gpsMapAction(); },
                                     .gpsChanged =
                                         [this] {
                                             session_->setGpsBufToGraph();
                                             gpsShowValsInBanner();
                                         }});
    return *hrGps_;
}

void ExLogMoveController::gpsHrMakeBanner() {
    if (!tbl || (hrGps_ && hrGps_->view()) || !HrGpsPanel::shows(ctx_)) return;
    const auto t = tbl->frame();
    constexpr double h = HrGpsPanel::kHeight;
    tbl->setFrame({t.x, t.y + h, t.width, t.height - h});
    const double y = barHeader && !barHeader->isHidden()
                         ? barHeader->frame().y + barHeader->frame().height
                         : t.y;
    hrGpsPanel().build(view(), y);
}

// The table raised above the keyboard covers the banner's place: the banner steps aside.
void ExLogMoveController::showBannerUnlessRaised() {
    if (!tbl || !hrGps_ || !hrGps_->view()) return;
    hrGps_->view()->setHidden(sets_ && sets_->isRaised());
}

void ExLogMoveController::hrGraphAction() {
    if (!ctx_.data.prefsRef().timerInfo[4] || updatingGUI_) return;
    picker_->okIfActive();
    if (isViewLoaded()) view().endEditing();
    hrGpsPanel().hrGraphAction();
}
