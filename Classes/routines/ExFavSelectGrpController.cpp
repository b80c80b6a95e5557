/*
 * Adds a second page to the groups chooser. dataType_ picks the page, and the table methods pass
 * to the base class for 0 or answer from routineDays_ for 1. makeHeader builds the state picture,
 * the page switch and the controls of both pages, then fills in the picture and the segment
 * titles; choicesChanged refreshes these two when the chosen groups change. The routine days are
 * read once in the constructor, so only the group part of the titles and picture changes while the
 * screen is open.
 */
#include "Classes/routines/ExFavSelectGrpController.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ExWk.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"

namespace {

// Tags by which the labels of a reused cell are found again. Only cells for days of longer
// routines have a kTagDay label.
constexpr int kTagName = 1;
constexpr int kTagDay = 4;
constexpr int kTagProps = 5;

int currentExIdn(const KVScreenContext& context) {
    const auto& ex = context.open.exlib.state().exercise;
    // With no current exercise the id is 0, and the routine days are looked up for that id.
    return ex ? ex->idn : 0;
}

}  // namespace

ExFavSelectGrpController::ExFavSelectGrpController(const KVScreenContext& context)
    : FavSelectGrpController<ExFavSide>(context),
      routineDays_(context.data.kv(), currentExIdn(context)) {}

std::string ExFavSelectGrpController::sectionTitle() const {
    return formatText("%@ (%@)", {fnd::localized("groups"), fnd::localized("exFavExs")});
}

std::shared_ptr<ui::View> ExFavSelectGrpController::makeHeader() {
    const auto& factory = ctx_.ui.controlFactory();
    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 135});
    // The height starts at 0 because showImgFav takes it from the picture it loads.
    imvState_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 10, 320, 0});
    imvState_->setIdentifier("imvState");
    imvState_->setContentMode(ui::ContentMode::Center);
    // With both side margins flexible the picture keeps its width and stays centred when the
    // header grows wider than 320.
    imvState_->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    header->addSubview(imvState_);

    sgmType_ = std::make_shared<ui::SegmentedControl>(gfx::Rect{10, 40, 300, 30});
    sgmType_->setIdentifier("sgmType");
    // The segments start without titles; showFavWkSwitch sets them at the end of this method.
    sgmType_->insertSegment(std::string(), 0);
    sgmType_->insertSegment(std::string(), 1);
    sgmType_->setSelectedSegmentIndex(0);
    sgmType_->setTintColor(ctx_.ui.theme().clrSegmentTint);
    sgmType_->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
        // While updatingGUI_ is set, a change of the segment does not switch the page.
        if (!updatingGUI_) setDataType(sgmType_->selectedSegmentIndex());
    });
    header->addSubview(sgmType_);

    btnRemove_ = makeHeaderButton({10, 78, 170, 40}, "remFromFavs");
    btnRemove_->setIdentifier("btnRemove");
    btnRemove_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnRemoveAction(); });
    header->addSubview(btnRemove_);
    btnEdit_ = makeHeaderButton({190, 78, 120, 40}, "editFavs");
    btnEdit_->setIdentifier("btnEdit");
    btnEdit_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnEditAction(); });
    header->addSubview(btnEdit_);

    // The label takes the same place as the two buttons, y 73 to 113 against 78 to 118, so only
    // one of the two sets may be visible. It starts hidden because the screen opens on the groups
    // page, and setDataType swaps them.
    lblRoutines_ = std::make_shared<ui::Label>(gfx::Rect{10, 73, 300, 40});
    lblRoutines_->setIdentifier("lblRoutines");
    lblRoutines_->setNumberOfLines(2);
    lblRoutines_->setFont(gfx::Font::boldSystem(16));
    lblRoutines_->setTextAlignment(gfx::TextAlignment::Center);
    factory.initHdrLbl(*lblRoutines_);
    lblRoutines_->setText(fnd::localized("exWksWithEx"));
    lblRoutines_->setHidden(true);
    header->addSubview(lblRoutines_);

    if (tbl) tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 10}));
    // Both calls need the controls made above; without imvState_ and sgmType_ they return at once.
    showImgFav();
    showFavWkSwitch();
    return header;
}

void ExFavSelectGrpController::viewDidLayoutSubviews() {
    FavSelectGrpController<ExFavSide>::viewDidLayoutSubviews();
    // The titles are set again after each layout pass, once the base class has finished its own
    // layout.
    showFavWkSwitch();
}

void ExFavSelectGrpController::choicesChanged() {
    showFavWkSwitch();
    showImgFav();
}

void ExFavSelectGrpController::showFavWkSwitch() {
    if (!sgmType_) return;
    // The groups count comes from the choices on screen, which may not be saved yet, so the title
    // follows each change.
    KVSegmentUtils::segments(sgmType_.get(), ExFavRoutineDays::groupsSegmentTitle(logic_.countOn()),
                             0);
    KVSegmentUtils::segments(sgmType_.get(), routineDays_.routinesSegmentTitle(), 1);
}

void ExFavSelectGrpController::showImgFav() {
    if (!imvState_) return;
    // The number picks the picture file: an exercise in a group and in a custom routine gives 1 +
    // 2 = 3, so NPicExFavs3.png, whose name the theme may then adapt. Built-in routines do not
    // count.
    const int n = routineDays_.statePicture(logic_.anyOn());
    auto picture =
        KVImages::named(ctx_.ui.theme().themedImName("NPicExFavs" + std::to_string(n) + ".png"));
    imvState_->setImage(picture);
    // A missing picture gives height 0 and so an empty strip, not an error. x and width are taken
    // from the current frame, because autoresizing may have moved the view since makeHeader.
    const double h = picture ? picture->size().height : 0;
    const gfx::Rect f = imvState_->frame();
    imvState_->setFrame({f.x, 10, f.width, h});
}

void ExFavSelectGrpController::setDataType(int dataType) {
    // Any value but 1 means the groups page, so 2 or -1 becomes 0 and the table methods need to
    // handle two cases only.
    dataType_ = dataType == 1 ? 1 : 0;
    if (btnRemove_) btnRemove_->setHidden(dataType_ == 1);
    if (btnEdit_) btnEdit_->setHidden(dataType_ == 1);
    if (lblRoutines_) lblRoutines_->setHidden(dataType_ == 0);
    // The two pages differ in sections, rows and cells, so the table must ask for everything again
    // after dataType_ has changed.
    if (tbl) tbl->reloadData();
}

void ExFavSelectGrpController::leaveAfterSave() {
    ctx_.nav.viewBackAction();
}

int ExFavSelectGrpController::numberOfSections(ui::TableView& table) {
    // Both sections are there even when one list is empty, so custom days keep section 0 and
    // built-in days section 1, as ExFavRoutineDays::day expects.
    return dataType_ == 1 ? 2 : FavSelectGrpController<ExFavSide>::numberOfSections(table);
}

int ExFavSelectGrpController::numberOfRows(ui::TableView& table, int section) {
    if (dataType_ == 0) return FavSelectGrpController<ExFavSide>::numberOfRows(table, section);
    // The choice of list must match the one in ExFavRoutineDays::day, or rows would be counted
    // from one list and read from the other.
    return static_cast<int>(section == 0 ? routineDays_.custom().size()
                                         : routineDays_.builtIn().size());
}

std::shared_ptr<ui::View> ExFavSelectGrpController::viewForHeader(ui::TableView& table,
                                                                  int section) {
    if (dataType_ == 0) return FavSelectGrpController<ExFavSide>::viewForHeader(table, section);
    return sectionHeader(fnd::localized(section == 0 ? "wkCustWks" : "wkSysWks"));
}

std::shared_ptr<ui::TableViewCell> ExFavSelectGrpController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& path) {
    if (dataType_ == 0) return FavSelectGrpController<ExFavSide>::cellForRow(table, path);
    const ExWk* day = routineDays_.day(path.section, path.row);
    // The two row layouts have separate reuse names because label frames and the day label are
    // fixed when a cell is made. A day with split 3 takes "WS": its letter fills x 10 to 60 and
    // the properties start at 60. A day with split 1 takes "WFB", where the properties start at
    // 10.
    const bool oneDay = !day || day->split == 1;
    const std::string reuse = oneDay ? "WFB" : "WS";
    auto cell = table.dequeueReusableCell(reuse);
    const auto& theme = ctx_.ui.theme();
    // Frames, fonts and colours are set only for a new cell; a reused one gets just new texts and
    // its row background below.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, reuse);
        cell->setFrame({0, 0, 320, 48});
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        auto& content = cell->contentView();
        auto name = std::make_shared<ui::Label>(gfx::Rect{10, 4, 280, 20});
        name->setTag(kTagName);
        name->setFont(gfx::Font::boldSystem(16));
        name->setTextColor(theme.clrText);
        content.addSubview(name);
        auto props = std::make_shared<ui::Label>(oneDay ? gfx::Rect{10, 26, 280, 14}
                                                        : gfx::Rect{60, 26, 230, 14});
        props->setTag(kTagProps);
        props->setFont(gfx::Font::boldSystem(12));
        props->setTextColor(theme.clrGreyText);
        content.addSubview(props);
        if (!oneDay) {
            auto letter = std::make_shared<ui::Label>(gfx::Rect{10, 24, 50, 17});
            letter->setTag(kTagDay);
            letter->setFont(gfx::Font::boldSystem(14));
            letter->setTextColor(theme.clrGreyText);
            content.addSubview(letter);
        }
    }
    if (!day) return cell;
    auto& content = cell->contentView();
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(kTagName)))
        name->setText(day->name);
    if (auto* props = dynamic_cast<ui::Label*>(content.viewWithTag(kTagProps)))
        props->setText(ExFavRoutineDays::propsText(*day));
    // A "WFB" cell has no label with this tag, so the cast gives null and the step is skipped.
    if (auto* letter = dynamic_cast<ui::Label*>(content.viewWithTag(kTagDay)))
        letter->setText(ExFavRoutineDays::dayText(*day));
    rowBackground(*cell, path.row);
    return cell;
}
