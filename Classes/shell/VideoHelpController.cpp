/*
 * Shows the help videos in a modal table, each row pairing a title with a small web page.
 * viewDidLoad prepares the title bar and makes the controller the table's data source and
 * delegate; schemeDidChange then applies the colours, also when a layout pass asks for it. Cells
 * are built once and refilled from HelpVideos on each use. A tap on a link inside a row's page
 * comes back through shouldStartLoad, which hands the address to the system.
 */
#include "Classes/shell/VideoHelpController.h"

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/shell/HelpVideos.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/WebView.h"

namespace {

// Shared by the table, the row height callback and the title label's frame, which keeps the three
// in step.
constexpr double kVideoRowHeight = 55;
constexpr int kVideoTitleBarType = 7;

}  // namespace

VideoHelpController::VideoHelpController(const KVScreenContext& context)
    : KVScreen("TableViewModal", context) {}

VideoHelpController::~VideoHelpController() = default;

// The names must match those in the "TableViewModal" layout given to the constructor.
std::vector<ui::Outlet> VideoHelpController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd_), ui::outlet("lblName", lblName_),
            ui::outlet("btnCancel", btnCancel_), ui::outlet("btnSave", btnSave_),
            ui::outlet("tbl", tbl_)};
}

void VideoHelpController::viewDidLoad() {
    // Without the layout the outlets below could be empty, and they are dereferenced untested.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(view(), tbl_.get(),
                                          {vTtlBgnd_.get(), lblName_.get(), btnSave_.get()},
                                          ui::Device::profile().isNotched);
    // The layout brings two buttons; this screen only needs the one that closes it.
    btnCancel_->setHidden(true);
    const gfx::Rect name = lblName_->frame();
    // Moves the left edge to 10 and keeps the right edge in place: x 60 and width 200 become x 10
    // and width 250, both ending at 260.
    lblName_->setFrame({10, name.y, name.x + name.width - 10, name.height});
    lblName_->setTextAlignment(gfx::TextAlignment::Left);
    lblName_->setText("YouTube");
    KVControlFactory::button(*btnSave_, fnd::Bundle::main().localizedString("Close"));
    btnSave_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    tbl_->setRowHeight(kVideoRowHeight);
    // An empty footer 100 high leaves room to scroll the last row up from the bottom edge.
    tbl_->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
    tbl_->setDataSource(this);
    tbl_->setDelegate(this);
}

void VideoHelpController::viewDidLayoutSubviews() {
    // When keep reports true the whole scheme is applied again, which ends by restoring the
    // table's frame.
    if (keptFrame_.keep(tbl_.get())) schemeDidChange();
    fixNavItemSize();
}

void VideoHelpController::schemeDidChange() {
    // A scheme change can arrive while there is no table, before loading or after a failed layout.
    if (!tbl_) return;
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    tbl_->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl_);
    // The outlet is held as a plain view, so the bar type is set only if it really is a
    // TblGrpHdrView.
    if (auto* bar = dynamic_cast<TblGrpHdrView*>(vTtlBgnd_.get()))
        bar->setHdrtype(kVideoTitleBarType);
    ctx_.ui.controlFactory().initBtnBarDone(*btnSave_);
    keptFrame_.restore(tbl_.get());
}

void VideoHelpController::viewWillTransitionToSize(gfx::Size) {
    view().setBackgroundColor(ctx_.ui.clrBgnd());
}

// Despite the name nothing is saved; the screen is just dismissed, with animation.
void VideoHelpController::saveAction() {
    ctx_.ui.dismissPresentedViewController(*this, true, nullptr);
}

int VideoHelpController::numberOfRows(ui::TableView&, int) {
    return HelpVideos::kCount;
}

std::optional<double> VideoHelpController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kVideoRowHeight;
}

std::shared_ptr<ui::TableViewCell> VideoHelpController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    // The subviews are added only when no cell can be reused, so a recycled cell does not gather a
    // second web view.
    auto cell = table.dequeueReusableCell("c");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({0, 0, table.frame().width, kVideoRowHeight});
        ctx_.ui.cellFactory().initSimpleCell(*cell);
        if (auto* label = dynamic_cast<ui::Label*>(
                cell->contentView().viewWithTag(KVCellFactory::TagSimpleLabel))) {
            const gfx::Rect f = label->frame();
            // Gives up 60 of the width to the page at the right, and takes the full row height for
            // two lines of title.
            label->setFrame({f.x, 0, f.width - 60, kVideoRowHeight});
            label->setNumberOfLines(2);
            label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
            label->setFont(gfx::Font::boldSystem(15));
        }
        const double width = cell->contentView().frame().width;
        // In a content view 320 wide the page spans 267 to 317, leaving 3 at the right; the
        // flexible left margin keeps it at that edge when the width changes.
        auto web = std::make_shared<ui::WebView>(gfx::Rect{width - 53, 2, 50, 50});
        web->setTag(kVideoPageTag);
        web->setBackgroundColor(gfx::Color::clear());
        web->setOpaque(false);
        web->setAutoresizingMask(ui::FlexibleLeftMargin);
        web->setDelegate(this);
        cell->contentView().addSubview(web);
    }
    // Runs for new and reused cells alike, since a reused one still carries another row's title
    // and page.
    if (auto* label = dynamic_cast<ui::Label*>(
            cell->contentView().viewWithTag(KVCellFactory::TagSimpleLabel)))
        label->setText(HelpVideos::title(path.row));
    // The base address ends in a slash so that relative links in the page resolve inside the
    // resource folder; without it the folder's own name would be dropped.
    if (auto* web = dynamic_cast<ui::WebView*>(cell->contentView().viewWithTag(kVideoPageTag)))
        web->loadHTMLString(HelpVideos::page(path.row),
                            "file://" + fnd::Bundle::main().resourcePath().string() + "/");
    return cell;
}

void VideoHelpController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                          const ui::IndexPath& path) {
    cell.setLayoutMargins({0, 0, 0, 0});
    // A selected row keeps its present background instead of getting the row colour.
    if (cell.isSelected()) return;
    const KVTheme& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
}

bool VideoHelpController::shouldStartLoad(ui::WebView&, const std::string& url,
                                          ui::NavigationType type) {
    // Loading the row's own HTML also passes through here and must be let through, or the page
    // would stay blank.
    if (type != ui::NavigationType::LinkClicked) return true;
    // The video plays in the system's browser, not in the row's small page.
    ui::Application::shared().openURL(url);
    // Refusing the load keeps the row's page as it was after the link has been handed over.
    return false;
}
