/*
 * Shows the settings of the shown move as a table whose section types, row heights and texts come
 * from logic_: a rest switch, workout actions and one-repetition maximums. cellForRow() builds the
 * controls, and didSelectRow() passes the chosen row back to logic_ and then closes the dialog.
 * The switch writes to logic_ at once, so closing is not what applies it. The Close button and an
 * accepted row both end in saveAction(), the row a moment later through closeLater().
 */
#include "Classes/exlog/ExLogMoveSettingsController.h"

#include <cmath>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// The titles of the maximum's rows take two lines in the languages with long words
// ("Tatsächliches / 1RM"); their values start after the widest word.
constexpr double kMaxTitleW = 120;
// Left margin, title width and gap add up to 133, the x at which both kinds of maximum row start
// their values. maxTitleLabel() uses the same margin and width, so they have to change together.
constexpr double kMaxValueX = 8 + kMaxTitleW + 5;

std::shared_ptr<ui::Label> moveSettingsLabel(const gfx::Rect& frame, const std::string& text,
                                             const gfx::Font& font, const gfx::Color& color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    return l;
}

std::shared_ptr<ui::Label> maxTitleLabel(double rowHeight, const std::string& text,
                                         const gfx::Font& font, const KVTheme& theme) {
    auto l = moveSettingsLabel({8, 0, kMaxTitleW, rowHeight}, text, font, theme.clrText);
    l->setNumberOfLines(2);
    return l;
}

}  // namespace

ExLogMoveSettingsController::ExLogMoveSettingsController(const KVScreenContext& context,
                                                         std::string title,
                                                         ExLogMoveSettingsLogic logic)
    : KVMessageController("TableViewModal", context),
      logic_(std::move(logic)),
      title_(std::move(title)) {}

std::vector<ui::Outlet> ExLogMoveSettingsController::layoutOutlets() {
    // The title background and the name label may be absent from a layout, hence the test of
    // lblName in viewDidLoad(). The buttons and the table are used without a test once
    // layoutFailed() has been ruled out.
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel), ui::outlet("btnSave", btnSave),
            ui::outlet("tbl", tbl)};
}

void ExLogMoveSettingsController::viewDidLoad() {
    if (layoutFailed()) return;
    // Changes take effect as they are made, so there is nothing to cancel, and the save button
    // becomes the one way out, titled "Close".
    btnCancel->setHidden(true);
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    btnSave->setTitle(fnd::localized("Close"), ui::StateNormal);
    if (lblName) {
        auto f = lblName->frame();
        const double right = f.x + f.width;
        // Moves the left edge to 10 and keeps the right one: a label at x 60 and 200 wide ends at
        // 260 and becomes 250 wide. This uses the room left by the hidden Cancel button.
        lblName->setFrame({10, f.y, right - 10, f.height});
        lblName->setTextAlignment(gfx::TextAlignment::Left);
        // A long exercise name takes a second line rather than shrink below a readable size.
        lblName->setNumberOfLines(2);
        lblName->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        lblName->setText(title_);
    }
    tbl->setDataSource(this);
    tbl->setDelegate(this);
}

// Can run many times while the dialog is open, so whatever is added here must bear being repeated.
void ExLogMoveSettingsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    view().setBackgroundColor(context().ui.clrBgnd());
    if (context().ui.theme().isDark()) tbl->setBackgroundColor(gfx::Color::clear());
    context().ui.controlFactory().initBtnBarDone(*btnSave);
    fixNavItemSize();
}

// Makes a new cell at each call instead of reusing one, so no switch or label of another row can
// be left in it. The subviews are placed by hand from the table's width and the section's row
// height, which is why the cell and its content view get their frames first.
std::shared_ptr<ui::TableViewCell> ExLogMoveSettingsController::cellForRow(
    ui::TableView& table, const ui::IndexPath& path) {
    const auto& theme = context().ui.theme();
    const double h = logic_.rowHeight(path.section);
    const double w = table.bounds().width;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "ss");
    cell->setFrame({0, 0, w, h});
    cell->contentView().setFrame({0, 0, w, h});
    auto& content = cell->contentView();
    if (theme.isDark()) {
        // The scheme's texts are light: its rows lie on the screen's dark ground.
        cell->setBackgroundColor(gfx::Color::clear());
        cell->textLabel().setTextColor(theme.clrText);
    }
    switch (logic_.sectionType(path.section)) {
        case ExLogMoveSettingsLogic::kSuperset: {
            cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
            auto sw = std::make_shared<ui::Switch>(gfx::Rect{10, (h - 27) / 2, 94, 27});
            sw->setTag(11);
            sw->setIdentifier("swRest");
            // The state is set with updatingGUI_ raised and before the handler is attached, so
            // showing the stored value is not taken for a change by the user and does not reach
            // setRest().
            updatingGUI_ = true;
            sw->setOn(logic_.restOn());
            updatingGUI_ = false;
            sw->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
                if (!updatingGUI_) logic_.setRest(static_cast<ui::Switch&>(c).isOn());
            });
            content.addSubview(sw);
            auto l = moveSettingsLabel({112, 0, 188, h}, fnd::localized("wkSsetCanRest"),
                                       gfx::Font::system(16), theme.clrText);
            l->setNumberOfLines(2);
            content.addSubview(l);
            break;
        }
        case ExLogMoveSettingsLogic::kWorkout: {
            // The order matters: didSelectRow() hands the same row number to chooseWorkoutRow(),
            // so a title moved here needs the matching change there. The remainder keeps the index
            // inside the array.
            static const char* keys[] = {"exIns", "exReplace", "wkFinish"};
            cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
            cell->textLabel().setText(fnd::localized(keys[path.row % 3]));
            break;
        }
        case ExLogMoveSettingsLogic::kMax: {
            const gfx::Font bold = gfx::Font::boldSystem(15), plain = gfx::Font::system(16);
            // Each maximum section has the estimate in row 0, which is for reading only, and the
            // actual maximum in the row after it, which can be chosen.
            if (path.row == 0) {
                cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
                content.addSubview(maxTitleLabel(h, fnd::localized("ex1RMEstim"), bold, theme));
                const auto t = logic_.estimTexts(path.section);
                // Splits the space right of the title into two equal columns with a gap of 8 and a
                // margin of 8. In a table 320 wide each gets (320 - 133 - 16) / 2 = 85.5, starting
                // at 133 and 226.5. The captions take the upper three sevenths of the row, rounded
                // down: 18 of 44.
                const double x = kMaxValueX, colW = (w - x - 8 - 8) / 2,
                             top = std::floor(h * 3 / 7);
                // The two columns are narrow in a modal sheet: a long word ("Aujourd'hui")
                // shrinks a little rather than lose its end.
                const auto column = [&](std::shared_ptr<ui::Label> l) {
                    l->setAdjustsFontSizeToFitWidth(true);
                    l->setMinimumScaleFactor(0.7);
                    content.addSubview(l);
                };
                column(moveSettingsLabel({x, 0, colW, top}, fnd::localized("Today"), bold,
                                         theme.clrGreyText));
                column(moveSettingsLabel({x, top, colW, h - top}, t.today, plain,
                                         t.todayRed ? theme.clrRedText : theme.clrText));
                column(moveSettingsLabel({x + colW + 8, 0, colW, top}, t.date, bold,
                                         theme.clrGreyText));
                column(moveSettingsLabel({x + colW + 8, top, colW, h - top}, t.dateVal, plain,
                                         theme.clrText));
            } else {
                cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
                content.addSubview(maxTitleLabel(h, fnd::localized("ex1RMActual"), bold, theme));
                const auto t = logic_.actTexts(path.section);
                content.addSubview(
                    moveSettingsLabel({kMaxValueX, 0, 60, h}, t.date, bold, theme.clrGreyText));
                // The date takes 60 and a gap of 5 follows, so the value starts at 198. Its right
                // edge is fixed at 305, which leaves it 107 whatever the table's width.
                const double valX = kMaxValueX + 65;
                auto val =
                    moveSettingsLabel({valX, 0, 305 - valX, h}, t.val, plain, theme.clrGreenText);
                // The section number keeps the identifiers apart when several exercises have a
                // maximum section: section 2 gives "lblOrmAct2".
                val->setIdentifier("lblOrmAct" + std::to_string(path.section));
                content.addSubview(val);
            }
            break;
        }
    }
    return cell;
}

void ExLogMoveSettingsController::didSelectRow(ui::TableView& /*table*/,
                                               const ui::IndexPath& path) {
    switch (logic_.sectionType(path.section)) {
        case ExLogMoveSettingsLogic::kWorkout:
            // logic_ hears the choice before the close is scheduled, so it is already recorded
            // when saveAction() runs.
            logic_.chooseWorkoutRow(path.row);
            closeLater();
            break;
        case ExLogMoveSettingsLogic::kMax:
            // Row 0 holds the estimate and does nothing when tapped.
            if (path.row != 1) break;
            // A refusal leaves the dialog open and explains itself in an alert; only an accepted
            // choice closes it.
            if (logic_.chooseActual(path.section)) {
                closeLater();
            } else {
                QZAlertManage::alert("",
                                     AppShared::trStrFromTxtRes("msgOrmActNeedLog").value_or(""),
                                     nullptr, fnd::localized("OK"), {})
                    ->show();
            }
            break;
        default:
            break;
    }
}

void ExLogMoveSettingsController::closeLater() {
    // The short delay lets the table finish handling the tap before the dialog closes. The lambda
    // holds a bare `this`, so the call is tied to the controller's lifetime token.
    fnd::mainLoop().performAfter(
        0.1, [this] { saveAction(); }, lifetimeToken());
}
