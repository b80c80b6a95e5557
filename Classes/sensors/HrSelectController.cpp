/*
 * Shows a modal list of heart-rate monitors and closes once one is picked. `logic_` holds the
 * entries: `viewDidLoad` reloads it before the table is attached, and the table callbacks then
 * read it by row index. A successful pick sets `picked_`, shows an activity message and closes the
 * screen a second later with result 0, while the Close button closes it at once with 1.
 */
#include "Classes/sensors/HrSelectController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// Marks the identifier label, so that a reused cell can find it again.
constexpr int kHrSelectIdTag = 11;
constexpr double kHrSelectCloseDelay = 1.0;

}  // namespace

HrSelectController::HrSelectController(const KVScreenContext& context)
    : KVMessageController("TableViewModal", context), logic_(context.sensors.hrMonitor()) {}

// The title background and the name label may be absent from the layout, so code using them must
// allow for null; the other three are required.
std::vector<ui::Outlet> HrSelectController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel), ui::outlet("btnSave", btnSave),
            ui::outlet("tbl", tbl)};
}

// Stops before touching any outlet if the layout failed, since the buttons and the table are used
// without a null check.
void HrSelectController::viewDidLoad() {
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(view(), tbl.get(), {vTtlBgnd.get()},
                                          ui::Device::profile().isNotched);
    btnCancel->setHidden(true);
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->setTitle(fnd::localized("Close"), ui::StateNormal);
    if (lblName) {
        // From x 10 to its right edge, left-aligned.
        auto f = lblName->frame();
        // A label at x 60 and 200 wide ends at 260, so it becomes 250 wide from x 10.
        lblName->setFrame({10, f.y, f.x + f.width - 10, f.height});
        lblName->setTextAlignment(gfx::TextAlignment::Left);
        lblName->setText(fnd::localized("hrSelectMonitor"));
    }
    // Filled before the table gets its data source, so the first row count already matches the
    // entries.
    logic_.reload();
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    // No empty rows under the list.
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 1, 1}));
}

void HrSelectController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    view().setBackgroundColor(context().ui.clrBgnd());
    tbl->setBackgroundColor(gfx::Color::clear());
    fixNavItemSize();
}

// Ends a successful pick: the message is taken down before the screen closes.
void HrSelectController::closeWithYes() {
    context().ui.hideActIndMsg();
    closeWithResult(0);
}

int HrSelectController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(logic_.count());
}

// Builds the subviews once per cell and fills in the texts on each call, because a dequeued cell
// still carries those of its former row.
std::shared_ptr<ui::TableViewCell> HrSelectController::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("cid");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "cid");
        cell->setFrame({0, 0, 320, 50});
        cell->contentView().setFrame({0, 0, 320, 50});
        const auto& cells = context().ui.cellFactory();
        cells.initSimpleCell(*cell);
        if (auto* name = dynamic_cast<ui::Label*>(
                cell->contentView().viewWithTag(KVCellFactory::TagSimpleLabel))) {
            auto f = name->frame();
            // The name spans y 2 to 29, where the identifier begins; that one ends at 47, inside
            // the 50-point row.
            name->setFrame({f.x, 2, f.width, 27});
        }
        auto id = std::make_shared<ui::Label>(gfx::Rect{10, 29, 270, 18});
        id->setTag(kHrSelectIdTag);
        id->setFont(gfx::Font::boldSystem(15));
        id->setAdjustsFontSizeToFitWidth(true);
        // A long identifier may shrink from 15 points to 9 before it no longer fits.
        id->setMinimumScaleFactor(0.6);
        id->setTextColor(context().ui.theme().clrGreyText);
        cell->contentView().addSubview(id);
        cells.setDisclosureMarkForCell(*cell);
    }
    const auto row = static_cast<size_t>(path.row);
    ui::View& content = cell->contentView();
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagSimpleLabel)))
        name->setText(logic_.name(row));
    // The width is set on each fill and so follows the table: 320 gives 270, 375 gives 325.
    if (auto* id = dynamic_cast<ui::Label*>(content.viewWithTag(kHrSelectIdTag))) {
        // Clear of the disclosure mark, which the row's content runs under.
        id->setFrame({10, 29, std::trunc(table.bounds().width) - 50, 18});
        id->setText(logic_.identifier(row));
    }
    return cell;
}

void HrSelectController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                         const ui::IndexPath& path) {
    // A selected cell keeps its background; others get a stripe by row in the dark scheme and one
    // plain colour otherwise.
    if (cell.isSelected()) return;
    const auto& theme = context().ui.theme();
    if (context().data.prefsRef()._scheme == KVTheme::kDarkScheme)
        cell.setBackgroundColor(theme.stripeColor(path.row));
    else
        cell.setBackgroundColor(theme.clrTblBgnd);
}

void HrSelectController::didSelectRow(ui::TableView&, const ui::IndexPath& path) {
    // `picked_` is tested first, so a second tap during the delay neither picks again nor
    // schedules another close. A refused pick leaves the list open for another try.
    if (picked_ || !logic_.pick(static_cast<size_t>(path.row))) return;
    picked_ = true;
    context().ui.showActIndWithOptions(4);
    // The callback captures a bare `this`, so it must not run once the controller is gone.
    fnd::mainLoop().performAfter(
        kHrSelectCloseDelay, [this] { closeWithYes(); }, alive_);
}
