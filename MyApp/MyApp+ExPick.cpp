#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "MyApp/MyApp.h"

// Picking exercises for another screen: the picker presented over the asking screen, the hand-
// over of picked exercises, the replace sheet and the used-muscles table.

void MyApp::addExToController(ui::ViewController* controller, int defSearchType, int exType) {
    placeholders_.record("addExToController",
                         {std::to_string(defSearchType), std::to_string(exType)});
    addingExToController_ = controller;
}

void MyApp::addExToController(std::int32_t exIdn, bool close) {
    placeholders_.record("addExToController", {std::to_string(exIdn), std::to_string(close)});
}

void MyApp::addExsToController(const std::vector<std::int32_t>& exIdns, bool close) {
    placeholders_.record("addExsToController",
                         {std::to_string(exIdns.size()), std::to_string(close)});
}

void MyApp::replaceEx(const KVEx& ex, ui::ViewController* controller, bool info) {
    placeholders_.record("replaceEx", {std::to_string(ex.getIdn()), std::to_string(info)});
}

void MyApp::bodyMapForController(ui::ViewController* controller,
                                 const std::vector<std::shared_ptr<CDay>>& days,
                                 std::int64_t dayInd) {
    placeholders_.record("bodyMapForController",
                         {std::to_string(days.size()), std::to_string(dayInd)});
}
