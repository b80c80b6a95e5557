/*
 * Gives the layout loader a factory for each of the project's views, keyed by the type name used
 * in layout files. Three classes register themselves, the plain ones are made by their default
 * constructor, and one also reads a property.
 */
#include "Classes/ui/KVLayoutTypes.h"

#include <string>

#include "Classes/ui/ChartLegendView.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/HintView.h"
#include "Classes/ui/KVRangeSlider.h"
#include "Classes/ui/SupsetHdrView.h"
#include "Classes/ui/TableCellLabel.h"
#include "Classes/ui/TblGrpCellsBgndView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/LayoutLoader.h"

namespace {

template <class T>
void plain(const char* type) {
    // The factory ignores the layout's properties and makes a new view on each call.
    ui::LayoutLoader::registerType(type, [](const auto&) { return std::make_shared<T>(); });
}

}  // namespace

void KVLayoutTypes::registerAll() {
    ChartLegendView::registerLayoutType();
    GraphView::registerLayoutType();
    KVRangeSlider::registerLayoutType();
    plain<TblGrpHdrView>("TblGrpHdrView");
    plain<SupsetHdrView>("SupsetHdrView");
    plain<HintView>("HintView");
    plain<TableCellLabel>("TableCellLabel");
    // "props": {"numberOfCells": "3"}
    ui::LayoutLoader::registerType("TblGrpCellsBgndView", [](const auto& props) {
        auto view = std::make_shared<TblGrpCellsBgndView>();
        if (auto it = props.find("numberOfCells"); it != props.end()) {
            // stoi throws on text without a leading number and on a number too big for int;
            // uncaught, that would break the loading of the layout.
            try {
                view->setNumberOfCells(std::stoi(it->second));
            } catch (const std::exception&) {
                // A malformed count leaves the box without separators.
            }
        }
        return view;
    });
}
