/*
 * Shows activities in a table with info, search and browse views and lets the user mark them as
 * chosen. Filtering and choosing are left to logic_: this code copies the controls' values into
 * it, has it refilter and reloads the table, whose callbacks then read groups or activities from
 * it. The segment handlers act at once, whereas opening a group, going back and clearing the
 * search reload after a short delay. makeHeaders has to run before the table first asks for a
 * header, because the group header's label and button are used without a null test.
 */
#include "Classes/exlib/MetSelectController.h"

#include <cmath>
#include <cstdio>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/MetItem.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr int kMetSelectHintMsg = 8;
constexpr int kMetSelectTagPicture = 10;
constexpr int kMetSelectTagValue = 11;
constexpr double kMetSelectHeaderHeight = 40;

}  // namespace

MetSelectController::MetSelectController(const KVScreenContext& context,
                                         const MetChooserLogic::Items& selectedMets,
                                         double bdyWgtKg, double heightCm, std::int64_t age,
                                         std::int32_t gender, double speed)
    : KVMessageController("MetSelect", context),
      logic_(context.data.kv(), selectedMets, bdyWgtKg, heightCm, age, gender),
      speed_(speed) {}

std::string MetSelectController::text(const std::string& key) const {
    return fnd::Bundle::main().localizedString(key);
}

// The optional outlets may be absent from the layout, so lblName and the two strips are tested
// before use; the others are used directly once layoutFailed has been ruled out.
std::vector<ui::Outlet> MetSelectController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnOK", btnOK),
            ui::outlet("btnCancel", btnCancel),
            ui::optionalOutlet("scrl", scrl),
            ui::optionalOutlet("vDataBgnd", vDataBgnd),
            ui::outlet("sgmMore", sgmMore),
            ui::outlet("sgmFitAll", sgmFitAll),
            ui::outlet("tbl", tbl),
            ui::outlet("webInfo", webInfo)};
}

void MetSelectController::viewDidLoad() {
    if (layoutFailed()) return;
    // While this is set, moreAction and fitAllAction return at once, so a value change raised by
    // selecting segments from code cannot start a reload before the setup is complete.
    updatingGUI_ = true;
    KVScreenUtils::addStatusBarBgndToView(view(), scrl.get(), {vTtlBgnd.get()},
                                          ui::Device::profile().isNotched);
    if (lblName) lblName->setText(text("exCalAutoHdr"));
    btnOK->setTitle(text("OK"), ui::StateNormal);
    btnCancel->setTitle(text("tbCancel"), ui::StateNormal);
    btnOK->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { okAction(); });
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });

    sgmMore->setImage(KVImages::named("SPicInfo.png"), 0);
    sgmMore->setTitle(text("Search"), 1);
    sgmMore->setTitle(text("Browse"), 2);
    sgmMore->addTarget(this, ui::ValueChanged, [this](ui::Control&) { moreAction(); });
    sgmFitAll->setTitle(text("exCalFit"), 0);
    sgmFitAll->setTitle(text("exCalAll"), 1);
    // Segment 0 stands for onlyFit true, the reverse of the usual 0 for false; fitAllAction reads
    // it back the same way.
    sgmFitAll->setSelectedSegmentIndex(logic_.onlyFit ? 0 : 1);
    sgmFitAll->addTarget(this, ui::ValueChanged, [this](ui::Control&) { fitAllAction(); });

    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    makeHeaders();

    webInfo->setBackgroundColor(gfx::Color::clear());
    webInfo->loadHTMLString(KVHtmlRes::hmtlInsertIFrameStyle("excalInfo", context().ui.theme()),
                            KVHtmlRes::localizedBaseURL());

    KVModel* kv = context().data.kv();
    // The information page opens first while its hint is still due, and no list is filled then;
    // moreAction fills it when the user leaves that page. Without a KVModel the screen starts in
    // browsing, with empty lists.
    if (kv && kv->shouldShowMsg(kMetSelectHintMsg)) {
        logic_.view = MetChooserLogic::kInfo;
        context().data.setMsg(kMetSelectHintMsg, false);
    } else {
        logic_.view = MetChooserLogic::kBrowse;
        reloadFilteredMets();
    }
    // The segments' indexes equal the View values (0 info, 1 search, 2 browse), so index and view
    // are exchanged without conversion; reordering one means reordering the other.
    sgmMore->setSelectedSegmentIndex(logic_.view);
    showControls();
    updatingGUI_ = false;
}

void MetSelectController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void MetSelectController::viewWillTransitionToSize(gfx::Size /*size*/) {
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

void MetSelectController::schemeDidChange() {
    if (layoutFailed()) return;
    const auto& ui = context().ui;
    const auto& theme = ui.theme();
    const bool dark = theme.isDark();
    tbl->setBackgroundColor(gfx::Color::clear());
    view().setBackgroundColor(ui.clrBgnd());
    // The cast gives null both for a missing outlet and for a view of another type, and the strip
    // styling is then skipped.
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(vTtlBgnd.get())) {
        strip->setHdrtype(7);
        strip->setAlpha(dark ? 1.0 : 0.7);
    }
    if (lblName) ui.controlFactory().initTblSecHdrLbl(*lblName);
    ui.controlFactory().initBtnBarDone(*btnOK);
    ui.controlFactory().initBtnBarDone(*btnCancel);
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(vDataBgnd.get())) {
        strip->setHdrtype(KVTheme::tblHdrTypeForScheme(theme.scheme()));
        strip->setAlpha(dark ? 0.85 : 0.7);
    }
    for (auto* strip : {grpStrip_.get(), searchStrip_.get()})
        if (strip) strip->setHdrtype(KVTheme::tblHdrTypeForScheme(theme.scheme()));
    sgmMore->setTintColor(theme.clrSegmentTint);
    sgmFitAll->setTintColor(theme.clrSegmentTint);
    restoreScrollFrame(scrl.get());
    // Rows take their background and check picture from the theme when the table asks for them, so
    // a reload is needed to recolour those on screen.
    tbl->reloadData();
}

// ---------------------------------------------------------------- headers

std::shared_ptr<ui::View> MetSelectController::headerStrip(std::shared_ptr<ui::View> content) {
    // The table frames the labels it finds directly in a header, so the strip goes inside a
    // plain holder.
    const double w = view().bounds().width;
    auto holder = std::make_shared<ui::View>(gfx::Rect{0, 0, w, kMetSelectHeaderHeight});
    content->setFrame({0, 0, w, kMetSelectHeaderHeight});
    content->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    holder->addSubview(content);
    return holder;
}

void MetSelectController::makeHeaders() {
    const double w = view().bounds().width;
    const int hdrType = KVTheme::tblHdrTypeForScheme(context().ui.theme().scheme());

    searchStrip_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, w, kMetSelectHeaderHeight});
    searchStrip_->setHdrtype(hdrType);
    // Centres a 30 point field in the 40 point strip: round((40 - 30) / 2) puts it 5 points from
    // the top, and w - 10 leaves 5 points at either side.
    edtSearch_ = std::make_shared<ui::TextField>(
        gfx::Rect{5, std::round((kMetSelectHeaderHeight - 30) / 2), w - 10, 30});
    edtSearch_->setIdentifier("edtSearch");
    edtSearch_->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    edtSearch_->setFont(gfx::Font::system(17));
    edtSearch_->setPlaceholder(text("Search"));
    edtSearch_->setAutoresizingMask(ui::FlexibleWidth);
    edtSearch_->setDelegate(this);
    auto clear = std::make_shared<ui::Button>(gfx::Rect{0, 0, 26, 26});
    clear->setIdentifier("btnSearchClear");
    clear->setTitle("\u00d7", ui::StateNormal);
    clear->setTitleColor(gfx::Color::grey(0.55), ui::StateNormal);
    clear->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { searchClearAction(); });
    edtSearch_->setRightView(clear);
    edtSearch_->setRightViewMode(ui::TextField::ViewMode::Always);
    searchStrip_->addSubview(edtSearch_);
    vHdrSearch_ = headerStrip(searchStrip_);

    grpStrip_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, w, kMetSelectHeaderHeight});
    grpStrip_->setHdrtype(hdrType);
    btnBack_ = std::make_shared<ui::Button>(gfx::Rect{5, 0, 80, kMetSelectHeaderHeight});
    btnBack_->setIdentifier("btnGrpBack");
    btnBack_->setTitle(" " + text("tbBack"), ui::StateNormal);
    btnBack_->setTitleColor(gfx::Color::white(), ui::StateNormal);
    btnBack_->titleLabel().setFont(gfx::Font::system(14));
    for (unsigned state : {ui::StateNormal, ui::StateHighlighted, ui::StateDisabled})
        btnBack_->setImage(KVImages::named("CArLeft15White.png"), state);
    btnBack_->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
    btnBack_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { onBack(); });
    grpStrip_->addSubview(btnBack_);
    // Starts where the 80 point button at x 5 ends and leaves the same 85 points free on the
    // right, so the text is centred on the strip: for w = 320 it spans 85 to 235, around 160.
    lblGrpName_ = std::make_shared<ui::Label>(gfx::Rect{85, 0, w - 170, kMetSelectHeaderHeight});
    lblGrpName_->setIdentifier("lblGrpName");
    lblGrpName_->setTextAlignment(gfx::TextAlignment::Center);
    lblGrpName_->setTextColor(gfx::Color::white());
    lblGrpName_->setFont(gfx::Font::system(16));
    lblGrpName_->setShadowColor(gfx::Color::black().withAlpha(0.15));
    lblGrpName_->setShadowOffset({0, -1});
    lblGrpName_->setAdjustsFontSizeToFitWidth(true);
    lblGrpName_->setAutoresizingMask(ui::FlexibleWidth);
    grpStrip_->addSubview(lblGrpName_);
    vHdrGrp_ = headerStrip(grpStrip_);
    showGroupHeader();
}

void MetSelectController::showGroupHeader() {
    // Only browsing shows a group's name. The group stays selected in logic_ while the user
    // searches, so it is open again on return to browsing.
    const IdNameTag* group =
        logic_.view == MetChooserLogic::kBrowse ? logic_.selectedGrp() : nullptr;
    lblGrpName_->setText(group ? group->name : text("exCalCats"));
    btnBack_->setHidden(group == nullptr);
}

std::shared_ptr<ui::View> MetSelectController::viewForHeader(ui::TableView& /*table*/,
                                                             int /*section*/) {
    if (logic_.view == MetChooserLogic::kSearch) return vHdrSearch_;
    // The header is built once and refreshed each time the table asks for it, so a table reload is
    // also what updates the title and the back button after the group changes.
    showGroupHeader();
    return vHdrGrp_;
}

// ---------------------------------------------------------------- lists

void MetSelectController::reloadFilteredMets() {
    // The field's text is copied on each refill, whatever the view, so a text typed before a
    // switch of segment counts without the return key.
    if (edtSearch_) logic_.searchText = edtSearch_->text();
    logic_.reloadFilteredMets();
    if (tbl) tbl->reloadData();
}

void MetSelectController::reloadLater(bool filter) {
    // After a group change the logic is ahead of the table for these 0.1 seconds. The lifetime
    // token ties the pending call to this screen, whose pointer the lambda holds.
    fnd::mainLoop().performAfter(
        0.1,
        [this, filter] {
            if (filter)
                reloadFilteredMets();
            else if (tbl)
                tbl->reloadData();
        },
        lifetimeToken());
}

void MetSelectController::showControls() {
    const bool info = logic_.view == MetChooserLogic::kInfo;
    webInfo->setHidden(!info);
    tbl->setHidden(info);
    sgmFitAll->setHidden(info);
    if (!info) tbl->reloadData();
}

void MetSelectController::moreAction() {
    if (updatingGUI_) return;
    logic_.view = sgmMore->selectedSegmentIndex();
    if (logic_.view != MetChooserLogic::kSearch) view().endEditing();
    showControls();
    // The view decides what the logic lists, so it must be set before this refill; the info page
    // needs no rows.
    if (logic_.view != MetChooserLogic::kInfo) reloadFilteredMets();
}

void MetSelectController::fitAllAction() {
    if (updatingGUI_) return;
    logic_.onlyFit = sgmFitAll->selectedSegmentIndex() == 0;
    reloadFilteredMets();
}

void MetSelectController::onBack() {
    logic_.selectGroup(nullptr);
    // Nothing is refiltered: the group list depends on fitness and age alone, so showing the
    // groups again takes only a reload.
    reloadLater(false);
}

void MetSelectController::searchClearAction() {
    if (!edtSearch_) return;
    edtSearch_->setText("");
    reloadLater(true);
}

bool MetSelectController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    reloadFilteredMets();
    return true;
}

// ---------------------------------------------------------------- table

int MetSelectController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return static_cast<int>(logic_.rowCount());
}

std::optional<double> MetSelectController::heightForRow(ui::TableView& /*table*/,
                                                        const ui::IndexPath& /*path*/) {
    // makeCell lays its subviews out for the same 40 and 70 points, so the two must change
    // together.
    return logic_.showsGroups() ? 40 : 70;
}

std::shared_ptr<ui::TableViewCell> MetSelectController::makeCell(ui::TableView& table,
                                                                 const std::string& reuse,
                                                                 bool child) {
    const auto& ui = context().ui;
    const double w = table.bounds().width;
    const double h = logic_.showsGroups() ? 40 : 70;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, reuse);
    cell->setFrame({0, 0, w, h});
    cell->contentView().setFrame({0, 0, w, h});
    ui.cellFactory().initSimpleCell(*cell);
    if (reuse == "cidGrp") ui.cellFactory().setDisclosureMarkForCell(*cell);
    // initSimpleCell must have run by now, as it supplies the label with tag 1 that the next lines
    // use.
    auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1));
    // The first frame is kept because the value label is placed from it after the name has been
    // narrowed. With a 300 point label at x 0, a child's name gets 300 - 40 - 40 = 220 points,
    // from 40 to 260, and the value takes the last 40.
    const gfx::Rect first = label->frame();
    const double x = child ? 40 : 20;
    label->setFrame({x, 0, first.width - x - 40, h});
    label->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    label->setNumberOfLines(3);
    label->setAdjustsFontSizeToFitWidth(true);
    // A ratio, not a size: 15 points is the floor, so a 20 point font may shrink to 0.75 of
    // itself.
    label->setMinimumScaleFactor(15.0 / label->font().size);
    if (child) label->setTextColor(ui.theme().clrGreyText);

    auto picture = std::make_shared<ui::ImageView>(nullptr);
    picture->setFrame({0, 0, 20, h});
    picture->setTag(kMetSelectTagPicture);
    picture->setContentMode(ui::ContentMode::Center);
    picture->setAutoresizingMask(ui::FlexibleHeight);
    cell->contentView().addSubview(picture);

    auto value = std::make_shared<ui::Label>(gfx::Rect{first.maxX() - 40, 0, 40, h});
    value->setTag(kMetSelectTagValue);
    value->setFont(gfx::Font::system(16));
    value->setTextColor(ui.theme().clrGreyText);
    value->setTextAlignment(gfx::TextAlignment::Right);
    value->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleHeight);
    cell->contentView().addSubview(value);
    return cell;
}

std::shared_ptr<ui::TableViewCell> MetSelectController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    const auto row = static_cast<size_t>(path.row);
    // Right after a group is opened or left, the table may still ask for rows of the previous
    // list. A row past the end of the current one leaves both pointers null and gives a blank cell
    // instead of an access out of range.
    const IdNameTag* group = nullptr;
    const MetItem* item = nullptr;
    if (logic_.showsGroups()) {
        if (row < logic_.filteredGroups().size()) group = logic_.filteredGroups()[row].get();
    } else if (row < logic_.filteredMets().size()) {
        item = logic_.filteredMets()[row].get();
    }
    const bool child = item && item->getParent();
    // Indent, disclosure mark and subview heights are set only when a cell is made, so groups,
    // children and parents each need their own reuse identifier; under a shared one a child's
    // indent could turn up on a parent.
    const std::string reuse = group ? "cidGrp" : child ? "cidAdj" : "cidBase";
    auto cell = table.dequeueReusableCell(reuse);
    if (!cell) cell = makeCell(table, reuse, child);
    auto& content = cell->contentView();
    auto* label = dynamic_cast<ui::Label*>(content.viewWithTag(1));
    auto* picture = dynamic_cast<ui::ImageView*>(content.viewWithTag(kMetSelectTagPicture));
    auto* value = dynamic_cast<ui::Label*>(content.viewWithTag(kMetSelectTagValue));
    const bool chosen =
        group ? logic_.grpIsSelected(group->idn) : item && logic_.metItemIsSelected(*item);
    // Set for unchosen rows too, since a reused cell may still carry the check mark of another
    // row.
    if (picture)
        picture->setImage(
            chosen ? KVImages::named(context().ui.theme().themedImName("CCheck15.png")) : nullptr);
    if (label) label->setText(group ? group->name : item ? item->name : std::string());
    if (value) {
        // Stays empty for a group, which has no value; an activity shows one decimal, so 3.46
        // reads 3.5.
        std::string met;
        if (item) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.1f", logic_.correctedMet(*item));
            met = buffer;
        }
        value->setText(met);
    }
    cell->setIdentifier(group  ? "metGrp" + std::to_string(group->idn)
                        : item ? "met" + std::to_string(item->code)
                               : std::string());
    return cell;
}

void MetSelectController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                          const ui::IndexPath& path) {
    // The colour depends on the row and cells move between rows, so it is set at each display; a
    // selected cell keeps its own background.
    if (!cell.isSelected()) cell.setBackgroundColor(context().ui.theme().rowBgndColor(path.row));
    cell.setLayoutMargins({0, 0, 0, 0});
}

void MetSelectController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, false);
    const auto row = static_cast<size_t>(path.row);
    if (logic_.showsGroups()) {
        if (row >= logic_.filteredGroups().size()) return;
        logic_.selectGroup(logic_.filteredGroups()[row].get());
        reloadLater(true);
        return;
    }
    if (row >= logic_.filteredMets().size()) return;
    // An activity already chosen is left as it is, so a second tap does not unmark it. The whole
    // table reloads because the children's rows gain the check mark along with their parent's.
    logic_.choose(*logic_.filteredMets()[row]);
    table.reloadData();
}
