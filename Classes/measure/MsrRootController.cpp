/*
 * Shows measurements in table section 0 and calculators in section 1, and sends what the user does
 * to logic_, which holds the entries, the unit system and the edit state. After a change the table
 * is reloaded and asks logic_ again for its texts, so the cells keep no data of their own. Cells
 * are built once per reuse identifier and filled on every request; the two section headers are
 * cached until the scheme changes. Edit mode is entered and left through editSaveAction, which
 * changes logic_ first and then the table and the bar buttons.
 */
#include "Classes/measure/MsrRootController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/CalcOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/measure/MsrController.h"
#include "Classes/measure/MsrInfoEditCell.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

// Reused cells find their labels again by these tags, so the code that builds a cell and the code
// that fills it must agree on them.
enum MsrRowTag { kNameTag = 1, kValueTag = 13, kUnitTag = 15 };
// These must stay 1, 2 and 3 in this order: calcCell puts text part 0, 1 or 2 into the label whose
// tag is one higher.
enum CalcRowTag { kCalcName = 1, kCalcTitle = 2, kCalcDescr = 3 };
// Used for the headers themselves and for the scroll sum in keyboardWillShow, so the two stay in
// step.
constexpr double kHeaderHeight = 47;
constexpr double kMoreDelay = 0.1;

// The largest bold font from 17 down to 10 points in which the name wraps into two lines of
// the width between its words (a long word such as German "Body-Mass-Index" whole): a wrapped
// label does not shrink by itself.
constexpr double kNameLeastFont = 10;
gfx::Font nameFont(const std::string& name, double width) {
    // Sizes 17 down to 11 are measured; 10 is returned unmeasured when none of them fits.
    for (double size = 17; size > kNameLeastFont; size -= 1) {
        const gfx::Font font = gfx::Font::boldSystem(size);
        int lines = 1;
        std::string line;
        bool fits = true;
        // An empty name or a trailing space yields one empty word; stepping past it then takes the
        // position beyond the size and ends the loop.
        for (size_t at = 0; at <= name.size();) {
            size_t end = name.find(' ', at);
            if (end == std::string::npos) end = name.size();
            const std::string word = name.substr(at, end - at);
            // Words are added to the current line as long as the joined text fits; otherwise the
            // word opens the next line.
            const std::string joined = line.empty() ? word : line + " " + word;
            if (gfx::textMeasurer().width(joined, font) <= width) {
                line = joined;
            } else {
                // A word too wide by itself rules this size out whatever the line count, so a name
                // of one long word shrinks too, although it has nowhere to wrap.
                fits = fits && gfx::textMeasurer().width(word, font) <= width;
                ++lines;
                line = word;
            }
            at = end + 1;
        }
        if (fits && lines <= 2) return font;
    }
    return gfx::Font::boldSystem(kNameLeastFont);
}

}  // namespace

MsrRootController::MsrRootController(const KVScreenContext& context)
    : KVScreen("TableViewGrouped", context), logic_(context) {
    const auto& factory = ctx_.ui.controlFactory();
    btnEmail_ =
        factory.buttonBarRegWithTitle("", 0, 50, this, [this](ui::Control&) { emailAction(); });
    btnEmail_->setIdentifier("btnEmail");
    btnEditSave_ =
        factory.buttonBarRegWithTitle("", 55, 50, this, [this](ui::Control&) { editSaveAction(); });
    btnEditSave_->setIdentifier("btnEditSave");
    // Edit and Save take the room of their longer title ("Bearbeiten").
    double editWidth = 50;
    // Both titles are measured and the wider one kept, at least 50, so switching between Edit and
    // Save never needs a new frame. The title left behind by the loop is replaced by
    // showBtnEditSave below.
    for (const char* key : {"tbEdit", "tbSave"}) {
        btnEditSave_->setTitle(fnd::localized(key), ui::StateNormal);
        editWidth = std::max(editWidth, std::ceil(btnEditSave_->sizeThatFits({}).width));
    }
    const gfx::Rect editFrame = btnEditSave_->frame();
    btnEditSave_->setFrame({editFrame.x, editFrame.y, editWidth, editFrame.height});
    // The holder spans both buttons: the e-mail button's 50, a gap of 5, then the edit button. An
    // edit width of 80 gives 135.
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, 55 + editWidth, 40});
    right->addSubview(btnEmail_);
    right->addSubview(btnEditSave_);
    auto title =
        ctx_.nav.navigationItem(navigationItem(), fnd::localized("Measurements"), 50, 2, right);
    // May stay null when no title view is returned, which is why showBtnEditSave checks it.
    btnBack_ = title ? title->backButton() : nullptr;
    // Comes last because it sets the titles of both the edit button and the back button found just
    // above.
    showBtnEditSave();
}

std::vector<ui::Outlet> MsrRootController::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

void MsrRootController::viewDidLoad() {
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setBackgroundColor(gfx::Color::clear());
}

void MsrRootController::viewDidLayoutSubviews() {
    // When keep returns true the complete styling pass runs, so the headers and rows are built
    // again after this layout.
    if (keptFrame_.keep(tbl.get())) schemeDidChange();
    fixNavItemSize();
}

void MsrRootController::viewWillAppear(bool /*animated*/) {
    logic_.willAppear();
    // The control does not exist until the first header has been built; that header then selects
    // the segment itself.
    if (sgmUnit_) sgmUnit_->setSelectedSegmentIndex(logic_.msrSys() != 0 ? 1 : 0);
    reload();
}

void MsrRootController::viewDidAppear(bool /*animated*/) {
    // True only while the screen is fully on show; the keyboard's hiding and the switch to edit
    // mode animate only then.
    canAnimate_ = true;
    screenDidAppear();
    keyboard_.start([this](double height) { keyboardWillShow(height); },
                    [this] { keyboardWillHide(); });
}

void MsrRootController::viewWillDisappear(bool /*animated*/) {
    // The order matters: animation is off before the name field gives up the keyboard, and the
    // watch stops only afterwards. A hide notice arriving in between still puts the table back, at
    // once.
    canAnimate_ = false;
    if (pickedCell_) pickedCell_->edtName().resignFirstResponder();
    keyboard_.stop();
    screenWillDisappear();
}

void MsrRootController::schemeDidChange() {
    // The scheme can change before the layout has supplied the table; viewDidLayoutSubviews can
    // apply it later.
    if (!tbl) return;
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    btnEmail_->setImage(KVImages::named(ctx_.ui.theme().themedImName("NPicEmail.png")),
                        ui::StateNormal);
    // The headers take their colours when they are built, so both are dropped and the reload at
    // the end makes new ones.
    viewMsrHdr_.reset();
    viewClcHdr_.reset();
    showBtnEditSave();
    keptFrame_.restore(tbl.get());
    tbl->reloadData();
}

void MsrRootController::reload() {
    logic_.loadLastVals(-1);
    logic_.convertLastVals(-1);
    if (tbl) tbl->reloadData();
}

// Reads the mode from logic_, so it must run after logic_ has changed, never before.
void MsrRootController::showBtnEditSave() {
    const auto& factory = ctx_.ui.controlFactory();
    if (logic_.editing()) {
        factory.initBtnBarDone(*btnEditSave_);
        btnEditSave_->setTitle(fnd::localized("tbSave"), ui::StateNormal);
    } else {
        factory.initBtnBarReg(*btnEditSave_);
        btnEditSave_->setTitle(fnd::localized("tbEdit"), ui::StateNormal);
    }
    if (!btnBack_) return;
    // The back button keeps its action: in edit mode it leaves without saving the order.
    if (logic_.editing()) {
        factory.initBtnBarReg(*btnBack_);
        btnBack_->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    } else {
        factory.initBtnBarBack(*btnBack_);
        btnBack_->setTitle(fnd::localized("tbBack"), ui::StateNormal);
    }
    // The back button's title has just changed, so the bar is fitted again around it.
    NavBarTitleView::refitBarOf(*btnBack_);
}

// ---------------------------------------------------------------- table

int MsrRootController::numberOfRows(ui::TableView&, int section) {
    return logic_.numberOfRows(section);
}

std::optional<double> MsrRootController::heightForRow(ui::TableView&, const ui::IndexPath& path) {
    return logic_.rowHeight(path.section, path.row);
}

// Renaming: the table goes up by a bar's height and the named row scrolls above the keyboard.
void MsrRootController::keyboardWillShow(double height) {
    // Without a kept frame there is no resting position to move away from or return to.
    if (!tbl || !keptFrame_.kept()) return;
    // Lifts the table only from its resting place, so a second notice while the keyboard is up
    // does not raise it by another 44. A table resting at 64 goes to 20.
    if (tbl->frame().y == keptFrame_.y()) {
        ui::View::animate(0.3, [this] {
            KVGeometry::moveView(tbl.get(), keptFrame_.height(), keptFrame_.y(),
                                 keptFrame_.y() - 44);
        });
    }
    // Set only while a name is being edited. Such cells stand in section 0 alone, so the row
    // number is enough for the sum below.
    if (!pickedCell_) return;
    const auto path = tbl->indexPathForCell(pickedCell_);
    if (!path) return;
    const auto offset = MsrRootLogic::renameScrollOffset(
        path->row, kHeaderHeight, tbl->contentOffset().y, keptFrame_.height(), height);
    // No value means the row needs no scrolling; the horizontal offset is kept as it is.
    if (offset) tbl->setContentOffset({tbl->contentOffset().x, *offset}, true);
}

void MsrRootController::keyboardWillHide() {
    if (!tbl) return;
    // While the screen is leaving, the frame is set at once instead of through an animation.
    if (canAnimate_) {
        ui::View::animate(0.3, [this] { keptFrame_.restore(tbl.get()); });
    } else {
        keptFrame_.restore(tbl.get());
    }
}

std::optional<double> MsrRootController::heightForHeader(ui::TableView&, int) {
    return kHeaderHeight;
}

double MsrRootController::headerWidth() const {
    // Only two widths are used: a screen of 390 gets 375, one of 360 gets 320.
    return ui::Device::screenBounds().width >= 375 ? 375 : 320;
}

std::shared_ptr<TblGrpHdrView> MsrRootController::makeHeader(double width) const {
    auto header = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, width, kHeaderHeight});
    const int scheme = ctx_.ui.theme().scheme();
    header->setHdrtype(scheme == KVTheme::kDarkScheme ? 7 : KVTheme::tblHdrTypeForScheme(scheme));
    return header;
}

std::shared_ptr<ui::View> MsrRootController::viewForHeader(ui::TableView&, int section) {
    const auto& factory = ctx_.ui.controlFactory();
    const double width = headerWidth();
    const bool narrow = ui::Device::screenBounds().width < 375;
    if (section == 0) {
        // The same header is returned on later requests, so the unit control and its selection
        // survive a reload of the table.
        if (viewMsrHdr_) return viewMsrHdr_;
        viewMsrHdr_ = makeHeader(width);
        auto label = std::make_shared<ui::Label>(gfx::Rect{10, 10, 128, 27});
        factory.initTblSecGroupedHdrLbl(*label, 16);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setText(fnd::localized("Measurements"));
        auto units = std::make_shared<ui::SegmentedControl>(
            gfx::Rect{140, 10, narrow ? 170.0 : 225.0, 30}, std::vector<std::string>(2));
        ctx_.ui.headerFactory().initSgmUnits(*units, 5);
        // Every system other than 0 selects the second segment, as in viewWillAppear;
        // sgmUnitAction maps the segment back to 0 or 1.
        units->setSelectedSegmentIndex(logic_.msrSys() != 0 ? 1 : 0);
        units->setIdentifier("sgmUnit");
        units->addTarget(this, ui::ValueChanged, [this](ui::Control&) { sgmUnitAction(); });
        // A pointer that does not own the control: the header does, and building a new header
        // replaces it.
        sgmUnit_ = units.get();
        viewMsrHdr_->addSubview(label);
        viewMsrHdr_->addSubview(units);
        return viewMsrHdr_;
    }
    if (viewClcHdr_) return viewClcHdr_;
    viewClcHdr_ = makeHeader(width);
    static constexpr double kLabelWidths[] = {108, 123, 108, 68, 92, 68};
    const int lang = ctx_.ui.lang();
    // One width per language number from 0 to 5, and 108 for numbers outside the table. Language 1
    // gives 123, which puts the switch at 135, or at 153 on a tablet.
    const double labelWidth = lang >= 0 && lang < 6 ? kLabelWidths[lang] : 108;
    auto label = std::make_shared<ui::Label>(gfx::Rect{10, 10, labelWidth, 27});
    factory.initTblSecGroupedHdrLbl(*label, 16);
    label->setText(fnd::localized("Calculators"));
    label->setAdjustsFontSizeToFitWidth(true);
    const double x = labelWidth + (ctx_.ui.devPad() ? 30 : 12);
    auto record = std::make_shared<ui::Switch>(gfx::Rect{x, 10, 51, 31});
    record->setBackgroundColor(gfx::Color::clear());
    record->setOn(logic_.shouldLog());
    record->setIdentifier("swcRecord");
    record->addTarget(this, ui::ValueChanged, [this](ui::Control&) { swcRecordAction(); });
    swcRecord_ = record.get();
    viewClcHdr_->addSubview(label);
    viewClcHdr_->addSubview(record);
    const double textX = x + record->frame().width + 10;
    // The text takes what is left beside the switch. With the switch at 135 and 51 wide, it starts
    // at 196 and has 174 points on a wide screen, 119 on a narrow one.
    const double textW = (narrow ? 315 : 370) - textX;
    const std::string first = fnd::localized("msrSwSave_1");
    const std::string second = fnd::localized("msrSwSave_2");
    const auto text = [&](const gfx::Rect& frame, const std::string& value) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setFont(gfx::Font::system(14));
        l->setAdjustsFontSizeToFitWidth(true);
        l->setTextColor(ctx_.ui.theme().clrStripText);
        l->setText(value);
        viewClcHdr_->addSubview(l);
    };
    // A wide screen joins both parts in one label. A narrow one stacks them in two halves of 16
    // points, or gives a lone first part the whole height.
    if (!narrow) {
        text({textX, 8, textW, 32}, first + " " + second);
    } else if (second.empty()) {
        text({textX, 8, textW, 32}, first);
    } else {
        text({textX, 8, textW, 16}, first);
        text({textX, 24, textW, 16}, second);
    }
    return viewClcHdr_;
}

std::shared_ptr<ui::TableViewCell> MsrRootController::cellForRow(ui::TableView& table,
                                                                 const ui::IndexPath& path) {
    // Answered before the mode is looked at, because calculator rows are the same in and out of
    // edit mode.
    if (path.section == 1) return calcCell(table, path.row);
    if (logic_.editing()) {
        // The cast gives null both for an empty queue and for a cell of another type, and either
        // way a new cell is made.
        auto cell =
            std::dynamic_pointer_cast<MsrInfoEditCell>(table.dequeueReusableCell("MsrInfoEdit"));
        if (!cell) {
            cell = std::make_shared<MsrInfoEditCell>(gfx::Rect{7, 0, 305, 44},
                                                     ctx_.ui.theme().isDark());
            // Through this the cell reports the start of typing to cellShouldBeginEditing, which
            // remembers it for the keyboard.
            cell->setDelegate(this);
        }
        if (path.row < static_cast<int>(logic_.entries().size()))
            cell->showData(logic_.entries()[static_cast<size_t>(path.row)]);
        colorRow(*cell, path.row);
        return cell;
    }
    // Must be tested before msrCell, which uses the row as an index into the entries without a
    // check.
    if (logic_.isMoreRow(path.row)) {
        auto cell = table.dequeueReusableCell("msr+");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "msr+");
            cell->setFrame({7, 0, 305, 44});
            ctx_.ui.cellFactory().initSimpleCell(*cell);
        }
        if (auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1))) {
            label->setFont(gfx::Font::boldSystem(17));
            label->setAdjustsFontSizeToFitWidth(true);
            label->setTextColor(ctx_.ui.theme().clrGreyText);
            label->setText(fnd::localized("more___"));
        }
        colorRow(*cell, path.row);
        return cell;
    }
    return msrCell(table, path.row);
}

std::shared_ptr<ui::TableViewCell> MsrRootController::msrCell(ui::TableView& table, int row) {
    const auto& entry = logic_.entries()[static_cast<size_t>(row)];
    const int idn = entry->kvmsr();
    const bool grey = idn == 15 || idn == 16;
    // The name's colour is set only when a cell is built, so grey rows have a reuse identifier of
    // their own; a shared one would bring back cells in the wrong colour.
    const std::string identifier = grey ? "msrc" : "msr";
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, identifier);
        cell->setFrame({7, 0, 305, 44});
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        const auto& factory = ctx_.ui.controlFactory();
        const auto& theme = ctx_.ui.theme();
        ui::View& content = cell->contentView();
        // The columns lie close together in the 305 points: name 7 to 117, value 119 to 182, unit
        // 184 to 221, then the buttons at 223 to 261 and 264 to 302. Widening one means moving
        // those after it.
        auto name = std::make_shared<ui::Label>(gfx::Rect{7, 2, 110, 40});
        name->setTag(kNameTag);
        name->setFont(gfx::Font::boldSystem(17));
        name->setNumberOfLines(2);
        name->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        name->setTextColor(grey ? theme.clrGreyText : theme.clrText);
        content.addSubview(name);
        // The handler gets only the button and finds its row when tapped, as do the two picture
        // buttons. A row number stored here would be wrong once the cell is reused elsewhere.
        auto value = factory.tableButtonWithFrame(
            {119, 7, 63, 30}, std::string(), gfx::Font::system(16), this,
            [this](ui::Control& c) { btnAddAction(c); }, kValueTag);
        value->setContentEdgeInsets({0, 3, 0, 3});
        // A height writes its metres or feet beside the number ("1 m 78"): it shrinks a little.
        value->titleLabel().setAdjustsFontSizeToFitWidth(true);
        value->titleLabel().setMinimumScaleFactor(0.7);
        value->setIdentifier("btnValue");
        content.addSubview(value);
        // Room for a unit written as a word ("дюйм", "ポンド"); the picture buttons keep theirs.
        auto unit = std::make_shared<ui::Label>(gfx::Rect{184, 7, 37, 30});
        unit->setTag(kUnitTag);
        unit->setFont(gfx::Font::boldSystem(14));
        unit->setTextColor(theme.clrGreyText);
        unit->setAdjustsFontSizeToFitWidth(true);
        content.addSubview(unit);
        auto history = factory.tableButtonWithFrame(
            {223, 7, 38, 30}, std::nullopt, std::nullopt, this,
            [this](ui::Control& c) { btnHistoryAction(c); }, 0);
        history->setImage(KVImages::named(theme.themedImName("TBPicGraph.png")), ui::StateNormal);
        history->setIdentifier("btnHistory");
        content.addSubview(history);
        auto pics = factory.tableButtonWithFrame(
            {264, 7, 38, 30}, std::nullopt, std::nullopt, this,
            [this](ui::Control& c) { btnPicsAction(c); }, 0);
        pics->setImage(KVImages::named(theme.themedImName("TBPicPics.png")), ui::StateNormal);
        pics->setIdentifier("btnPics");
        content.addSubview(pics);
    }
    // From here on the code runs for new and reused cells alike, so whatever differs between rows
    // has to be set below.
    ui::View& content = cell->contentView();
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(kNameTag))) {
        // The font is chosen anew for each name, since a reused label still has the size that
        // suited its last one.
        name->setFont(nameFont(entry->name, name->frame().width));
        name->setText(entry->name);
    }
    if (auto* value = dynamic_cast<ui::Button*>(content.viewWithTag(kValueTag)))
        value->setTitle(logic_.valueText(row), ui::StateNormal);
    if (auto* unit = dynamic_cast<ui::Label*>(content.viewWithTag(kUnitTag))) {
        const std::string key = logic_.unitKey(idn);
        // A measurement without a unit key gets an empty text, which also wipes the unit left by
        // the row that used the cell before.
        unit->setText(key.empty() ? std::string() : fnd::localized(key));
    }
    colorRow(*cell, row);
    return cell;
}

std::shared_ptr<ui::TableViewCell> MsrRootController::calcCell(ui::TableView& table, int row) {
    const bool fourLines = logic_.need4LinesForCalc(row);
    // The heights and label positions are fixed when the cell is built, so the two layouts must
    // not share a reuse identifier.
    const std::string identifier = fourLines ? "clc4" : "clc";
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, identifier);
        cell->setFrame({7, 0, 305, fourLines ? 80.0 : 60.0});
        const auto& theme = ctx_.ui.theme();
        ui::View& content = cell->contentView();
        auto name = std::make_shared<ui::Label>(gfx::Rect{7, 4, 298, 20});
        name->setTag(kCalcName);
        name->setFont(gfx::Font::boldSystem(18));
        name->setAdjustsFontSizeToFitWidth(true);
        name->setTextColor(theme.clrText);
        content.addSubview(name);
        // In the tall layout the title has its own line under the name. In the short one this
        // frame is only a start and is worked out again from the name's width below.
        auto title = std::make_shared<ui::Label>(fourLines ? gfx::Rect{7, 22, 298, 20}
                                                           : gfx::Rect{65, 4, 240, 20});
        title->setTag(kCalcTitle);
        title->setFont(gfx::Font::system(16));
        title->setAdjustsFontSizeToFitWidth(true);
        title->setTextColor(theme.clrText);
        content.addSubview(title);
        auto descr = std::make_shared<ui::Label>(gfx::Rect{7, fourLines ? 42.0 : 22.0, 293, 36});
        descr->setTag(kCalcDescr);
        descr->setFont(gfx::Font::boldSystem(12));
        descr->setNumberOfLines(2);
        descr->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        descr->setTextColor(theme.clrGreyText);
        content.addSubview(descr);
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    }
    cell->setIdentifier("cellCalc");
    ui::View& content = cell->contentView();
    for (int part = 0; part < 3; ++part)
        if (auto* label = dynamic_cast<ui::Label*>(content.viewWithTag(part + 1)))
            label->setText(MsrRootLogic::calcText(row, part));
    auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(kCalcName));
    auto* title = dynamic_cast<ui::Label*>(content.viewWithTag(kCalcTitle));
    if (name && title && !fourLines) {
        // On the name's line the title takes the room the name leaves, or stays away.
        const double nameEnd =
            7 + std::min(298.0, std::ceil(gfx::textMeasurer().width(name->text(), name->font())));
        // A name 60 points wide ends at 67, so the title starts at 75 and has 230 points. A name
        // that fills its 298 leaves less than nothing, and the title is hidden.
        const double x = nameEnd + 8;
        const bool fits = gfx::textMeasurer().width(title->text(), title->font()) <= 305 - x;
        // Set in both directions, because a reused cell may come with its title hidden.
        title->setHidden(!fits);
        if (fits) title->setFrame({x, 4, 305 - x, 20});
    }
    colorRow(*cell, row);
    return cell;
}

void MsrRootController::colorRow(ui::TableViewCell& cell, int row) const {
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(row));
}

void MsrRootController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                        const ui::IndexPath& path) {
    // The row colour is applied again just before display, but a selected cell keeps the look it
    // has.
    if (!cell.isSelected()) colorRow(cell, path.row);
}

void MsrRootController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // Clears the selection at once, so no row stays marked when another screen opens or the rows
    // change.
    table.deselectRow(path, false);
    // Calculators open in edit mode as well; only the row tested below depends on the mode.
    if (path.section == 1) {
        ctx_.open.calc.showCalculator(path.row, logic_.msrSys());
        return;
    }
    if (!logic_.editing() && logic_.isMoreRow(path.row)) {
        // The switch to edit mode replaces the tapped row, so it waits until this callback has
        // returned. The closure holds a bare this, which is why the controller's lifetime token
        // goes with it.
        fnd::mainLoop().performAfter(
            kMoreDelay, [this] { editSaveAction(); }, lifetimeToken());
    }
}

bool MsrRootController::canMoveRow(ui::TableView&, const ui::IndexPath& path) {
    return logic_.editing() && path.section == 0;
}

void MsrRootController::moveRow(ui::TableView&, const ui::IndexPath& from,
                                const ui::IndexPath& to) {
    logic_.moveRow(from.row, to.row);
}

ui::TableViewCell::EditingStyle MsrRootController::editingStyleForRow(ui::TableView&,
                                                                      const ui::IndexPath&) {
    // Edit mode here is for renaming and reordering, so rows show no delete or insert control.
    return ui::TableViewCell::EditingStyle::None;
}

ui::IndexPath MsrRootController::targetIndexPathForMove(ui::TableView&, const ui::IndexPath& from,
                                                        const ui::IndexPath& to) {
    // A row dropped among the calculators goes back to where it started: row 3 dragged into
    // section 1 stays row 3 of section 0.
    return to.section == 0 ? to : from;
}

std::int32_t MsrRootController::cellShouldBeginEditing(EditableTableViewCell& cell,
                                                       ui::TextField&) {
    // Kept so that keyboardWillShow can scroll to this row and so that leaving the screen or edit
    // mode can end the typing. It becomes null for a cell of another class.
    pickedCell_ = dynamic_cast<MsrInfoEditCell*>(&cell);
    return 1;
}

// ---------------------------------------------------------------- actions

int MsrRootController::rowOfSender(const ui::Control& sender) const {
    if (!tbl) return -1;
    const auto* cell = KVGeometry::findParentTableCell(&sender);
    const auto path = cell ? tbl->indexPathForCell(cell) : std::nullopt;
    if (!path || path->section != 0 || path->row >= static_cast<int>(logic_.entries().size()))
        return -1;
    return path->row;
}

void MsrRootController::btnAddAction(const ui::Control& sender) {
    const int row = rowOfSender(sender);
    if (row < 0) return;
    const int idn = logic_.entries()[static_cast<size_t>(row)]->kvmsr();
    // The entry screen gets the unit system logic_ gives for this one measurement, whereas the
    // history chart gets the list's own system.
    auto entry = std::make_shared<MsrController>(ctx_, idn, logic_.entryMsrSys(idn), 0);
    if (auto* nav = navigationController()) nav->pushViewController(entry, true);
}

void MsrRootController::btnHistoryAction(const ui::Control& sender) {
    const int row = rowOfSender(sender);
    if (row < 0) return;
    ctx_.open.measure.showLogChartForMsr(logic_.entries()[static_cast<size_t>(row)]->kvmsr(),
                                         logic_.msrSys(), 0);
}

void MsrRootController::btnPicsAction(const ui::Control& sender) {
    const int row = rowOfSender(sender);
    if (row < 0) return;
    ctx_.open.measure.showPicsForMsr(logic_.entries()[static_cast<size_t>(row)]->kvmsr());
}

void MsrRootController::sgmUnitAction() {
    if (updatingGUI_ || !sgmUnit_) return;
    // Anything but the second segment, including no selection, counts as system 0.
    logic_.setMsrSys(sgmUnit_->selectedSegmentIndex() == 1 ? 1 : 0);
    // The rows ask logic_ for their value and unit texts again, so both change together.
    if (tbl) tbl->reloadData();
}

void MsrRootController::swcRecordAction() {
    if (updatingGUI_ || !swcRecord_) return;
    logic_.setShouldLog(swcRecord_->isOn());
}

void MsrRootController::editSaveAction() {
    // Read once before logic_ changes, because every later step needs the new mode and editing()
    // gives a different answer after setEditing.
    const bool entering = !logic_.editing();
    // Typing has to end while the cell is still in the table and before logic_ leaves edit mode.
    // The pointer is dropped next, as the reload below may retire that cell.
    if (pickedCell_) pickedCell_->edtName().resignFirstResponder();
    pickedCell_ = nullptr;
    logic_.setEditing(entering, true);
    if (tbl) {
        // The empty footer adds 240 points of scrolling below the last row during editing, which
        // lets low rows be moved up clear of the keyboard. Passing null takes it away again.
        tbl->setTableFooterView(entering ? std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 240})
                                         : nullptr);
        tbl->setEditing(entering, canAnimate_);
        tbl->reloadData();
    }
    // Comes after logic_.setEditing, so the buttons get the titles of the new mode.
    showBtnEditSave();
}

void MsrRootController::emailAction() {
    ctx_.open.server.showEmailTheLog(*this, logic_.emailSetup(), this, this, btnEmail_.get());
}

bool MsrRootController::kvExportFile(KVExportRequest& request) {
    return logic_.exportFile(request);
}

void MsrRootController::hkShowNewMsr(int idn) {
    // A negative result means there is no row to refresh; otherwise just that measurement's row is
    // loaded again, without animation.
    const int row = logic_.hkShowNewMsr(idn);
    if (row >= 0 && tbl)
        tbl->reloadRows({ui::IndexPath{0, row}}, ui::TableView::RowAnimation::None);
}
