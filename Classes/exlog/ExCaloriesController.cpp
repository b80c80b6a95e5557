/*
 * Lets a person pick an activity by its MET value and shows the resulting figures for an exercise.
 * The page segment decides what is seen: moreAction hands it to logic_, showControls switches
 * between the information page and the table, and reloadList filters the rows anew. The table
 * callbacks hold no list of their own but ask logic_ for each row, so logic_ has to be changed
 * before the table is reloaded. A tap goes the other way, through didSelectRow into logic_ and
 * back to the two data labels by showSelectedMET.
 */
#include "Classes/exlog/ExCaloriesController.h"

#include <cstdio>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/MetItem.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

ExCaloriesController::ExCaloriesController(const KVScreenContext& context,
                                           std::shared_ptr<Exercise> exercise, int32_t metCode,
                                           double bdyWgtKg, double heightCm, int64_t age,
                                           int32_t gender, double speed)
    : KVMessageController("ExCalories", context),
      logic_(context.data.kv(), std::move(exercise), metCode, bdyWgtKg, heightCm, age, gender,
             speed) {}

// The two data labels, the title and the backgrounds may be missing from a layout. The buttons,
// segments, table and web view are used unchecked once layoutFailed() is false.
std::vector<ui::Outlet> ExCaloriesController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("vDataBgnd", vDataBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::optionalOutlet("lblData1", lblData1),
            ui::optionalOutlet("lblData2", lblData2),
            ui::outlet("btnOK", btnOK),
            ui::outlet("btnCancel", btnCancel),
            ui::optionalOutlet("scrl", scrl),
            ui::outlet("sgmMore", sgmMore),
            ui::outlet("sgmFitAll", sgmFitAll),
            ui::outlet("tbl", tbl),
            ui::outlet("webInfo", webInfo)};
}

void ExCaloriesController::viewDidLoad() {
    if (layoutFailed()) return;
    // Keeps moreAction and fitAllAction from acting while the segments are being set up. It has to
    // be cleared at the end, or both segments would stay without effect.
    updatingGUI_ = true;
    btnOK->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { okAction(); });
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    sgmMore->addTarget(this, ui::ValueChanged, [this](ui::Control&) { moreAction(); });
    sgmFitAll->addTarget(this, ui::ValueChanged, [this](ui::Control&) { fitAllAction(); });
    if (lblName) lblName->setText(fnd::localized("exCalAutoHdr"));
    btnOK->setTitle(fnd::localized("OK"), ui::StateNormal);
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    sgmMore->setImage(KVImages::named("SPicInfo.png"), 0);
    sgmMore->setTitle(fnd::localized("exCalActivities"), 1);
    sgmMore->setTitle(fnd::localized("Search"), 2);
    sgmMore->setTitle(fnd::localized("exCalCats"), 3);
    sgmFitAll->setTitle(fnd::localized("exCalFit"), 0);
    sgmFitAll->setTitle(fnd::localized("exCalAll"), 1);
    // Segment 0 lists just the fitting activities and segment 1 all of them; fitAllAction reads
    // the index the same way.
    sgmFitAll->setSelectedSegmentIndex(logic_.onlyFit() ? 0 : 1);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    webInfo->setBackgroundColor(gfx::Color::clear());
    // The base address names a file in the resource folder, so relative addresses in the page
    // resolve against that folder.
    webInfo->loadHTMLString(
        KVHtmlRes::hmtlInsertIFrameStyle("excalInfo", context().ui.theme()),
        "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
    KVModel* kv = context().data.kv();
    // While the hint is still due, the screen opens on the information page and marks the hint as
    // shown; after that it opens on the exercise's own page. Without a model there is no hint to
    // look up.
    if (kv && kv->shouldShowMsg(ExCaloriesLogic::kHintMsg)) {
        sgmMore->setSelectedSegmentIndex(ExCaloriesLogic::kInfo);
        context().data.setMsg(ExCaloriesLogic::kHintMsg, false);
    } else {
        sgmMore->setSelectedSegmentIndex(ExCaloriesLogic::kExercise);
    }
    // showControls goes by the page in logic_, not by the segment, so the two must agree before it
    // is called.
    logic_.setPage(sgmMore->selectedSegmentIndex());
    showControls();
    updatingGUI_ = false;
}

void ExCaloriesController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    const auto& ui = context().ui;
    view().setBackgroundColor(ui.clrBgnd());
    // The cast gives null for a missing view or one of another class, and the strip styling is
    // then skipped.
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(vTtlBgnd.get())) strip->setHdrtype(7);
    ui.controlFactory().initBtnBarDone(*btnOK);
    ui.controlFactory().initBtnBarDone(*btnCancel);
    for (auto* l : {lblData1.get(), lblData2.get()})
        if (l) ui.controlFactory().initTxtLbl(*l);
    fixNavItemSize();
}

void ExCaloriesController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    showSelectedMET();
}

// The information page and the table with its filter switch exclude each other. The table is
// reloaded here because its header also depends on the page.
void ExCaloriesController::showControls() {
    const bool info = logic_.page() == ExCaloriesLogic::kInfo;
    webInfo->setHidden(!info);
    tbl->setHidden(info);
    sgmFitAll->setHidden(info);
    if (!info) tbl->reloadData();
    showSelectedMET();
}

// Filtering comes first, since the table reads its row count and rows from logic_ during the
// reload.
void ExCaloriesController::reloadList() {
    logic_.reloadFilteredMets();
    tbl->reloadData();
    // To the top, header included: this table's section headers scroll with the rows, and the
    // search page's header holds the search field.
    if (logic_.rowCount() > 0) tbl->setContentOffset({0, 0}, false);
}

void ExCaloriesController::moreAction() {
    if (updatingGUI_) return;
    logic_.setPage(sgmMore->selectedSegmentIndex());
    showControls();
    // The information page has no rows, so filtering is left out for it.
    if (logic_.page() != ExCaloriesLogic::kInfo) reloadList();
}

void ExCaloriesController::fitAllAction() {
    if (updatingGUI_) return;
    logic_.setOnlyFit(sgmFitAll->selectedSegmentIndex() == 0);
    reloadList();
}

// The step back in logic_ precedes the reload, which then fetches the rows of the level returned
// to.
void ExCaloriesController::onBack() {
    logic_.back();
    tbl->reloadData();
}

// Without a selected activity the labels keep their present text. When the second text is empty,
// the first label may wrap onto two lines to use the room.
void ExCaloriesController::showSelectedMET() {
    if (!logic_.selectedMet()) return;
    const auto texts = logic_.dataTexts();
    if (lblData1) {
        lblData1->setText(texts.line1);
        lblData1->setNumberOfLines(texts.line2.empty() ? 2 : 1);
    }
    if (lblData2) lblData2->setText(texts.line2);
}

int ExCaloriesController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return static_cast<int>(logic_.rowCount());
}

// The 40 matches the height of the views made in viewForHeader; the exercise page has no header,
// and 0 leaves no gap for one.
std::optional<double> ExCaloriesController::heightForHeader(ui::TableView& /*table*/,
                                                            int /*section*/) {
    return logic_.page() == ExCaloriesLogic::kExercise ? 0 : 40;
}

// The search and group headers are each built on first need and kept in members. Table reloads
// thus get the same search field back, with its text, instead of an empty new one. Their frames
// come from the table width at that first call.
std::shared_ptr<ui::View> ExCaloriesController::viewForHeader(ui::TableView& table,
                                                              int /*section*/) {
    const double w = table.bounds().width;
    if (logic_.page() == ExCaloriesLogic::kExercise) return nullptr;
    if (logic_.page() == ExCaloriesLogic::kSearch) {
        if (!vHdrSearch) {
            vHdrSearch = std::make_shared<ui::View>(gfx::Rect{0, 0, w, 40});
            edtSearch = std::make_shared<ui::TextField>(gfx::Rect{5, 5, w - 10, 30});
            edtSearch->setIdentifier("edtSearch");
            edtSearch->setPlaceholder(fnd::localized("Search"));
            edtSearch->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
            edtSearch->setFont(gfx::Font::system(17));
            edtSearch->setDelegate(this);
            btnSearchClear = std::make_shared<ui::Button>(gfx::Rect{0, 0, 30, 30});
            btnSearchClear->setIdentifier("btnSearchClear");
            btnSearchClear->setTitle("✕", ui::StateNormal);
            btnSearchClear->setTitleColor(context().ui.theme().clrGreyText, ui::StateNormal);
            btnSearchClear->addTarget(this, ui::TouchUpInside,
                                      [this](ui::Control&) { clearSearchAction(); });
            // The clear button lives inside the field and appears while it is being edited.
            edtSearch->setRightView(btnSearchClear);
            edtSearch->setRightViewMode(ui::TextField::ViewMode::WhileEditing);
            vHdrSearch->addSubview(edtSearch);
        }
        return vHdrSearch;
    }
    if (!vHdrGrp) {
        vHdrGrp = std::make_shared<ui::View>(gfx::Rect{0, 0, w, 40});
        vHdrGrp->setBackgroundColor(gfx::Color::rgb255(32, 32, 42));
        btnBack = std::make_shared<ui::Button>(gfx::Rect{5, 5, 80, 30});
        btnBack->setIdentifier("btnBack");
        btnBack->setTitle(" " + fnd::localized("tbBack"), ui::StateNormal);
        btnBack->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { onBack(); });
        vHdrGrp->addSubview(btnBack);
        // The title leaves 85 free on both sides, so it stays centred in the table although only
        // the left side has a button. At a width of 320 it is 150 wide, from 85 to 235.
        lblGrpName = std::make_shared<ui::Label>(gfx::Rect{85, 0, w - 170, 40});
        lblGrpName->setTextColor(gfx::Color::white());
        lblGrpName->setFont(gfx::Font::system(16));
        lblGrpName->setTextAlignment(gfx::TextAlignment::Center);
        vHdrGrp->addSubview(lblGrpName);
    }
    // The header view is reused, so its button and title are set on each call. At the top level
    // there is no group to leave: the button is hidden and the general title appears.
    const IdNameTag* group = logic_.selectedGrp();
    btnBack->setHidden(!group);
    lblGrpName->setText(group ? group->name : fnd::localized("exCalCats"));
    return vHdrGrp;
}

// Builds a new cell on each call, so nothing from an earlier row needs resetting. At a width of
// 320 a sub-activity's name runs from 40 to 275, where the value column starts; that column ends 5
// before the edge. Group rows leave the value empty.
std::shared_ptr<ui::TableViewCell> ExCaloriesController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& path) {
    const auto& theme = context().ui.theme();
    const bool group = logic_.rowIsGroup();
    const double h = group ? 40 : 70, w = table.bounds().width;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default,
                                                    group ? "cidGrp" : "cidBase");
    cell->setFrame({0, 0, w, h});
    cell->contentView().setFrame({0, 0, w, h});
    const auto row = static_cast<size_t>(path.row);
    std::string name, value;
    int mark = 0;
    bool child = false;
    if (group) {
        const IdNameTag* g = logic_.groupAt(row);
        // A row that logic_ does not know gets an empty cell, as the table still needs one.
        if (!g) return cell;
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        name = g->name;
        mark = logic_.groupMarked(*g) ? 2 : 0;
    } else {
        const MetItem* item = logic_.itemAt(row);
        if (!item) return cell;
        name = item->name;
        child = item->getParent() != nullptr;
        mark = logic_.itemMark(*item);
        char met[16];
        // One decimal, so 3.46 shows as "3.5". The size limit makes snprintf cut a longer text
        // instead of writing past the buffer.
        std::snprintf(met, sizeof met, "%.1f", logic_.correctedMet(*item));
        value = met;
    }
    const double x = child ? 40 : 20;
    auto lbl = std::make_shared<ui::Label>(gfx::Rect{x, 0, w - x - 45, h});
    lbl->setNumberOfLines(3);
    lbl->setText(name);
    lbl->setTextColor(child ? theme.clrGreyText : theme.clrText);
    cell->contentView().addSubview(lbl);
    // Mark 2 draws the arrow in the text colour, another mark in grey, and 0 draws none. The arrow
    // takes the first 20 units, which is why names start at 20 or further right.
    if (mark != 0) {
        auto arrow = std::make_shared<ui::Label>(gfx::Rect{0, 0, 20, h});
        arrow->setText("▶");
        arrow->setTextColor(mark == 2 ? theme.clrText : theme.clrGreyText);
        cell->contentView().addSubview(arrow);
    }
    auto val = std::make_shared<ui::Label>(gfx::Rect{w - 45, 0, 40, h});
    val->setText(value);
    val->setFont(gfx::Font::system(16));
    val->setTextColor(theme.clrGreyText);
    val->setTextAlignment(gfx::TextAlignment::Right);
    cell->contentView().addSubview(val);
    return cell;
}

// When selectRow returns false, neither the labels nor the list are refreshed.
void ExCaloriesController::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    if (!logic_.selectRow(static_cast<size_t>(path.row))) return;
    showSelectedMET();
    // The chosen row keeps its highlight a moment before the list changes.
    fnd::mainLoop().performAfter(
        0.1,
        [this] {
            if (tbl) tbl->reloadData();
        },
        lifetimeToken());
}

// The field exists only once the search header has been built. The search text is emptied at once,
// while the list follows 0.1 seconds later.
void ExCaloriesController::clearSearchAction() {
    if (!edtSearch) return;
    edtSearch->setText("");
    logic_.setSearchText("");
    fnd::mainLoop().performAfter(
        0.1, [this] { reloadList(); }, lifetimeToken());
}

bool ExCaloriesController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // The text has to be in logic_ before reloadList, which filters by it. An empty field is
    // passed on as well and so replaces the earlier search.
    logic_.setSearchText(field.text());
    reloadList();
    return true;
}
