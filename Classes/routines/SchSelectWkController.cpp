/*
 * Shows the schedule's routines as table sections with their days as rows and closes itself on a
 * tap. viewDidLoad makes this object the table's data source and delegate, and the answers about
 * sections, rows and texts come from logic_. A tap stores its pick in logic_ before the dismissal
 * starts, and onClose_ runs when the dismissal completes, so the listener finds the pick there.
 * Removing a routine changes logic_ first and then reloads the table, which asks for everything
 * anew.
 */
#include "Classes/routines/SchSelectWkController.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVEx.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/Window.h"

namespace {

// A tablet's row shows the most pictures.
constexpr int kSchPickerMostPictures = 13;

}  // namespace

SchSelectWkController::SchSelectWkController(const KVScreenContext& context, Schedule& schedule,
                                             int schDayInd, int sesNum)
    : KVScreen("TableViewModal", context), logic_(context, schedule, schDayInd, sesNum) {}

SchSelectWkController::~SchSelectWkController() = default;

std::vector<ui::Outlet> SchSelectWkController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd_), ui::outlet("lblName", lblName_),
            ui::outlet("btnCancel", btnCancel_), ui::outlet("btnSave", btnSave_),
            ui::outlet("tbl", tbl_)};
}

void SchSelectWkController::viewDidLoad() {
    // Without its layout the outlets below cannot be relied on, so nothing is set up.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(view(), tbl_.get(),
                                          {vTtlBgnd_.get(), lblName_.get(), btnSave_.get(),
                                           btnCancel_.get()},
                                          ui::Device::profile().isNotched);
    // The layout's save button becomes the Close button, which leaves the cancel button without a
    // use.
    btnCancel_->setHidden(true);
    const gfx::Rect name = lblName_->frame();
    // The label grows to the left while its right edge stays in place: x 60 with width 200 becomes
    // x 10 with width 250, and both end at 260.
    lblName_->setFrame({10, name.y, name.x + name.width - 10, name.height});
    lblName_->setTextAlignment(gfx::TextAlignment::Left);
    if (!title().empty()) lblName_->setText(title());
    btnSave_->setTitle(fnd::localized("Close"), ui::StateNormal);
    ctx_.ui.controlFactory().initBtnBarDone(*btnSave_);
    btnSave_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });

    tbl_->setRowHeight(90);
    tbl_->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl_);
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 200});
    auto text = std::make_shared<ui::Label>(gfx::Rect{10, 10, 300, 180});
    text->setTextColor(ctx_.ui.theme().clrText);
    text->setNumberOfLines(10);
    text->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    text->setText(fnd::Bundle::main().text("infoSchOtherWks", "txt").value_or(""));
    footer->addSubview(text);
    tbl_->setTableFooterView(footer);
    tbl_->setDataSource(this);
    tbl_->setDelegate(this);
    view().setBackgroundColor(ctx_.ui.clrBgnd());
}

void SchSelectWkController::viewDidAppear(bool animated) {
    screenDidAppear(false);
}

void SchSelectWkController::closeWithResult(int result) {
    // The listener is optional, and it receives the controller itself so that it can read the pick
    // through logic().
    ctx_.ui.dismissPresentedViewController(*this, true, [this] {
        if (onClose_) onClose_(*this);
    });
}

void SchSelectWkController::deleteWkAction(ui::Control& sender) {
    const ui::View* header = sender.superview();
    // viewForHeader stores the section negated as the header's tag, so tag -2 means section 2 and
    // tag 0 the first one. A positive tag is no section and is ignored.
    if (header == nullptr || header->tag() > 0) return;
    // The reload is needed because the later sections move up: with section 1 removed, the old
    // section 2 becomes 1 and its header must carry tag -1.
    if (logic_.removeRoutine(static_cast<int>(-header->tag()))) tbl_->reloadData();
}

int SchSelectWkController::numberOfSections(ui::TableView& table) {
    return logic_.numberOfSections();
}

int SchSelectWkController::numberOfRows(ui::TableView& table, int section) {
    return logic_.numberOfRows(section);
}

std::shared_ptr<ui::View> SchSelectWkController::viewForHeader(ui::TableView& table, int section) {
    // With no routines the logic still reports one section, which has no routine to name and so
    // gets no header view.
    if (section >= static_cast<int>(logic_.wkHdrs().size())) return nullptr;
    // The view may not be in a window yet; 320 stands in for the width then.
    const double width = view().window() ? view().window()->frame().width : 320;
    auto header = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, width, 45});
    header->setTag(-section);
    const KVTheme& theme = ctx_.ui.theme();
    header->setHdrtype(theme.isDark() ? 6 : KVTheme::tblHdrTypeForScheme(theme.scheme()));
    ctx_.ui.cellFactory().initWkHdrView(*header);
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    // Both labels give up 45 points on the right, the strip the minus button takes. This happens
    // after initWkHdrView, since the labels are looked up in the header by tag.
    for (int tag : {KVCellFactory::TagWkHdrTitle, KVCellFactory::TagWkHdrSubtitle}) {
        if (auto* l = dynamic_cast<ui::Label*>(header->viewWithTag(tag))) {
            factory.initTblSecHdrLbl(*l);
            const gfx::Rect f = l->frame();
            l->setFrame({f.x, f.y, f.width - 45, f.height});
        }
    }
    if (auto* l = dynamic_cast<ui::Label*>(header->viewWithTag(KVCellFactory::TagWkHdrTitle)))
        l->setText(logic_.headerName(section));
    if (auto* l = dynamic_cast<ui::Label*>(header->viewWithTag(KVCellFactory::TagWkHdrSubtitle)))
        l->setText(logic_.headerDescription(section));
    if (logic_.hasRemoveButtons()) {
        // At a width of 320 the button runs from 275 to 315, which leaves 5 points to the edge.
        auto minus = std::make_shared<ui::Button>(gfx::Rect{width - 45, 7, 40, 30});
        factory.setBtnImgMinusDef(minus.get());
        factory.initBtnPg(*minus);
        minus->addTarget(this, ui::TouchUpInside, [this](ui::Control& c) { deleteWkAction(c); });
        header->addSubview(minus);
    }
    return header;
}

std::shared_ptr<ui::TableViewCell> SchSelectWkController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("c");
    // The one-time set-up is done only for a new cell; a reused one already has its views and gets
    // just its contents below.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        ctx_.ui.cellFactory().initCDaySelectCell(*cell);
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    }
    ui::View& content = cell->contentView();
    if (auto* l = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagDayTitle)))
        l->setText(logic_.rowTitle(path.section, path.row));
    const auto exercises = logic_.rowExercises(path.section, path.row);
    // Each picture view is set on every pass, to null where there is no exercise, or a reused cell
    // would keep pictures of its former row. With 3 exercises, views 0 to 2 get an image and views
    // 3 to 12 are emptied. A cell with fewer picture views skips the missing ones.
    for (int i = 0; i < kSchPickerMostPictures; ++i) {
        auto* picture = dynamic_cast<ui::ImageView*>(
            content.viewWithTag(KVCellFactory::TagDayFirstPicture + i));
        if (picture == nullptr) continue;
        const auto at = static_cast<std::size_t>(i);
        picture->setImage(at < exercises.size() && exercises[at]
                              ? ctx_.open.exlib.imgSmallForEx(*exercises[at])
                              : nullptr);
    }
    return cell;
}

void SchSelectWkController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // The pick must come before closing, since the listener reads it afterwards.
    logic_.pick(path.section, path.row);
    closeWithResult(0);
}
