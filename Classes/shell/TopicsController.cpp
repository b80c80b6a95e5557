/*
 * Shows a topic tree as a plain table and opens an article when a row is tapped. The constructor
 * hands the tree to logic_ and, in section mode, builds the section headers from it; once the view
 * has loaded, the table calls back here for counts, heights, headers and cells. The answers come
 * from logic_, while headerViews_ being empty or not tells the table callbacks whether the list is
 * flat.
 */
#include "Classes/shell/TopicsController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

constexpr double kTopicsRowHeight = 45;
constexpr double kTopicsHeaderHeight = 45;
constexpr int kTopicsLabelTag = 1;
constexpr int kTopicsDarkHeader = 6;

}  // namespace

TopicsController::TopicsController(const KVScreenContext& context, std::unique_ptr<KVTopic> root)
    : KVScreen("TableViewPlain", context), logic_(std::move(root)) {
    // The scheme is read once here, so the headers keep the type chosen at construction; a dark
    // theme takes type 6 and the others ask KVTheme by scheme.
    if (logic_.inSections()) {
        const KVTheme& theme = ctx_.ui.theme();
        const int type =
            theme.isDark() ? kTopicsDarkHeader : KVTheme::tblHdrTypeForScheme(theme.scheme());
        for (int s = 0; s < logic_.numberOfSections(); ++s) {
            auto header =
                std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, kTopicsHeaderHeight});
            header->setAutoresizingMask(ui::FlexibleWidth);
            auto label = std::make_shared<ui::Label>(gfx::Rect{15, 0, 290, kTopicsHeaderHeight});
            KVControlFactory::initNewLbl(*label, std::nullopt, gfx::Font::boldSystem(16),
                                         kTopicsLabelTag);
            ctx_.ui.controlFactory().initTblSecHdrLbl(*label);
            label->setAutoresizingMask(ui::FlexibleWidth);
            label->setText(logic_.headerTitle(s).value_or(""));
            header->addSubview(label);
            header->setHdrtype(type);
            headerViews_.push_back(header);
        }
    }
    ctx_.nav.navigationItem(navigationItem(), logic_.root().name(), 0, 2, nullptr);
}

std::vector<ui::Outlet> TopicsController::layoutOutlets() {
    return {ui::outlet("tbl", tbl_)};
}

void TopicsController::viewDidLoad() {
    if (layoutFailed() || !tbl_) return;
    tbl_->setBackgroundColor(gfx::Color::clear());
    tbl_->setDataSource(this);
    tbl_->setDelegate(this);
}

void TopicsController::viewDidLayoutSubviews() {
    // A true result from keep runs schemeDidChange, which resets the table's insets and then
    // restores the kept frame.
    if (keptFrame_.keep(tbl_.get())) schemeDidChange();
    fixNavItemSize();
}

void TopicsController::schemeDidChange() {
    if (!tbl_) return;
    KVScreenUtils::tableViewSetZeroInsets(*tbl_);
    keptFrame_.restore(tbl_.get());
}

void TopicsController::viewDidAppear(bool) {
    screenDidAppear();
}

void TopicsController::viewWillDisappear(bool) {
    screenWillDisappear();
}

// One view is made per section, so the vector's size is the section count; an empty vector means a
// flat list, which still needs its single section.
int TopicsController::numberOfSections(ui::TableView&) {
    return headerViews_.empty() ? 1 : static_cast<int>(headerViews_.size());
}

int TopicsController::numberOfRows(ui::TableView&, int section) {
    return logic_.numberOfRows(section);
}

std::optional<double> TopicsController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kTopicsRowHeight;
}

std::optional<double> TopicsController::heightForHeader(ui::TableView&, int) {
    // A flat list gets height 0, so no empty band appears above its first row.
    return headerViews_.empty() ? 0 : kTopicsHeaderHeight;
}

std::shared_ptr<ui::View> TopicsController::viewForHeader(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(headerViews_.size())) return nullptr;
    return headerViews_[static_cast<std::size_t>(section)];
}

std::shared_ptr<ui::TableViewCell> TopicsController::cellForRow(ui::TableView& table,
                                                                const ui::IndexPath& path) {
    // Cells are styled when created, not when reused, so whatever depends on the row must be set
    // after this block.
    auto cell = table.dequeueReusableCell("c");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        ctx_.ui.cellFactory().initSimpleCell(*cell);
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    }
    const KVTopic* topic = logic_.topicAt(path.section, path.row);
    // The text is set even without a topic, because a reused cell would otherwise keep the name of
    // its former row.
    if (auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kTopicsLabelTag)))
        label->setText(topic ? topic->name() : std::string());
    return cell;
}

void TopicsController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                       const ui::IndexPath& path) {
    cell.setLayoutMargins({0, 0, 0, 0});
    // A selected cell keeps its current background instead of being painted over with the row
    // colour.
    if (cell.isSelected()) return;
    const KVTheme& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
}

void TopicsController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // A value here implies that topicAt finds a topic for the same path, which is why its result
    // is dereferenced below without a check.
    const auto article = logic_.articleAt(path.section, path.row);
    if (!article) return;
    ctx_.open.shell.showArticle(*article, logic_.topicAt(path.section, path.row)->name());
}
