/*
 * Shows the logged days in a picker and lets the chosen day's maximum be typed, while ORMActLogic
 * holds the days, the choice and the unit conversion. Picking a row changes the choice and
 * refreshes both fields; the end of an edit in the value field hands its text to the logic and
 * reloads the rows. Nothing reaches the database before closeWithResult gets 0. The picker and the
 * keyboard take turns: textFieldShouldBeginEditing hides one when the other is wanted.
 */
#include "Classes/exlog/ORMActController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

namespace {

// The layout's hint holds two lines and its titles' column is 90 points wide.
constexpr double kHintLeastHeight = 44;
constexpr double kTitleLeastWidth = 90;

// Shifts a view and widens it by dw, or narrows it when dw is negative; the height stays. Null is
// accepted because several labels are optional in the layout.
void moveBy(ui::View* view, double dx, double dy, double dw) {
    if (!view) return;
    gfx::Rect f = view->frame();
    view->setFrame({f.x + dx, f.y + dy, f.width + dw, f.height});
}

// 0 stands in for today when there is no database.
double ormActToday(const KVScreenContext& context) {
    const KVModel* kv = context.data.kv();
    return kv ? kv->tdDate() : 0;
}

}  // namespace

// Today is read once, here. A dialog left open past midnight goes on with the day it was opened
// on.
ORMActController::ORMActController(const KVScreenContext& context, std::shared_ptr<WMove> move)
    : KVMessageController("ORMAct", context),
      logic_(context.data.kv(), std::move(move), ormActToday(context)) {}

// The five required outlets are used without null checks once layoutFailed() is false. The
// optional ones are checked at each use, so moving one to the required kind or back means
// revisiting those uses.
std::vector<ui::Outlet> ORMActController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::optionalOutlet("lblHint", lblHint),
            ui::optionalOutlet("lblDate", lblDate),
            ui::optionalOutlet("lblValue", lblValue),
            ui::optionalOutlet("lblUnit", lblUnit),
            ui::optionalOutlet("lblBdyWgt", lblBdyWgt),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::optionalOutlet("scrl", scrl),
            ui::outlet("edtDate", edtDate),
            ui::outlet("edtValue", edtValue),
            ui::outlet("pcr", pcr)};
}

void ORMActController::viewDidLoad() {
    if (layoutFailed()) return;
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { onCancel(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { onSave(); });
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    if (lblName)
        lblName->setText(context().ui.lang() == 1 ? AppShared::exStatName(0, true)
                                                  : fnd::localized("ex1RMActualTtl"));
    if (lblDate) lblDate->setText(fnd::localized("msrDoneDate"));
    if (lblValue)
        lblValue->setText(AppShared::capitalizeFirstLetter(fnd::localized("ex1RMActualTtl")));
    if (lblHint)
        lblHint->setText(formatText(fnd::localized("ex1RMActualForEx"), {logic_.exName()}));
    edtDate->setDelegate(this);
    edtValue->setDelegate(this);
    edtValue->setKeyboardType(ui::KeyboardType::DecimalPad);
    pcr->setDataSource(this);
    pcr->setDelegate(this);
    pcr->setBackgroundColor(gfx::Color::white().withAlpha(0.9));
    // Hidden until the date field is tapped.
    pcr->setHidden(true);
    if (lblUnit) lblUnit->setText(logic_.unitText());
    // The marker is the picture beside the value; the note is the key of the body weight text.
    // Each stays empty when its case has none.
    std::string marker;
    std::string note;
    switch (logic_.marker()) {
        case ORMActLogic::Marker::Minus:
            marker = "EPicMinus.png";
            note = "ex1RMMinusBdyWgt";
            // The decimal pad has no minus key, so this case replaces the keyboard chosen above.
            edtValue->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
            // The weight that lightens the body's is typed with its minus.
            edtValue->setNumberEntry(fnd::NumberEntry{.negative = true});
            break;
        case ORMActLogic::Marker::Plus:
            marker = "EPicPlus.png";
            note = "ex1RMPlusBdyWgt";
            break;
        // No note here: doubling has nothing to do with body weight, so lblBdyWgt ends up hidden.
        case ORMActLogic::Marker::X2:
            marker = "EPicX2.png";
            break;
        case ORMActLogic::Marker::None:
            break;
    }
    if (!marker.empty()) {
        auto imv = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 24, 24});
        imv->setImage(KVImages::named(marker));
        // The sign reads as part of the number: ×2 follows it, plus and minus stand before it.
        if (logic_.marker() == ORMActLogic::Marker::X2) {
            edtValue->setRightView(imv);
            edtValue->setRightViewMode(ui::TextField::ViewMode::Always);
        } else {
            edtValue->setLeftView(imv);
            edtValue->setLeftViewMode(ui::TextField::ViewMode::Always);
        }
    }
    if (lblBdyWgt) {
        lblBdyWgt->setHidden(note.empty());
        if (!note.empty()) lblBdyWgt->setText(fnd::localized(note));
    }
    pcr->reloadAllComponents();
    // A negative index means there is no day to choose; the picker is then empty and has no row to
    // select.
    if (logic_.moveInd() >= 0) pcr->selectRow(static_cast<int>(logic_.moveInd()), 0, false);
    showDate();
}

void ORMActController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    const auto& ui = context().ui;
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    if (lblBdyWgt) lblBdyWgt->setTextColor(ui.theme().clrGreyText);
    // Layout can run many times, which is why this works with differences from the previous pass.
    fitRowsToTexts();
    fixNavItemSize();
}

// Each pass works out the full shift from the layout's original places, then moves the views only
// by what changed since the last pass. A hint 66 points high gives a shift of 22: the first pass
// moves the rows by 22, the next by 0. Without the remembered shifts the rows would creep down at
// every layout. A shorter text moves them back up.
void ORMActController::fitRowsToTexts() {
    double rowsShift = 0;
    if (lblHint) {
        const gfx::Rect f = lblHint->frame();
        const double height =
            std::max(kHintLeastHeight, std::ceil(lblHint->sizeThatFits({f.width, 0}).height));
        lblHint->setFrame({f.x, f.y, f.width, height});
        rowsShift = height - kHintLeastHeight;
    }
    double titleWidth = kTitleLeastWidth;
    for (ui::Label* title : {lblDate.get(), lblValue.get()})
        if (title)
            titleWidth =
                std::max(titleWidth, std::ceil(ui::widestWord(title->text(), title->font())));
    // With a widest word of 110.3 points the column becomes 111 and the shift 21: titles grow by
    // 21, fields start 21 further right and are 21 narrower, so their right edge stays put.
    const double fieldsShift = titleWidth - kTitleLeastWidth;
    const double dy = rowsShift - rowsShift_, dx = fieldsShift - fieldsShift_;
    rowsShift_ = rowsShift;
    fieldsShift_ = fieldsShift;
    for (ui::Label* title : {lblDate.get(), lblValue.get()}) moveBy(title, 0, dy, dx);
    for (ui::View* field :
         {static_cast<ui::View*>(edtDate.get()), static_cast<ui::View*>(edtValue.get()),
          static_cast<ui::View*>(lblBdyWgt.get())})
        moveBy(field, dx, dy, -dx);
    // The unit only goes down: it stands after the fields, whose right edge hasn't moved.
    moveBy(lblUnit.get(), 0, dy, 0);
}

void ORMActController::viewDidAppear(bool /*animated*/) {
    showDate();
}

void ORMActController::showDate() {
    if (logic_.moveInd() < 0) return;
    edtDate->setText(logic_.dateText(static_cast<size_t>(logic_.moveInd())));
    // Text being typed is left alone; the logic knows nothing of it until the edit ends, so
    // writing here would throw it away.
    if (!edtValue->isEditing()) edtValue->setText(logic_.valueText());
}

void ORMActController::closeWithResult(std::int32_t result) {
    // Ending the edit comes first because textFieldDidEndEditing passes the typed number to the
    // logic. Saved before that, the last number would be lost when OK is tapped with the keyboard
    // still up.
    if (edtValue->isEditing()) edtValue->resignFirstResponder();
    // save() also empties the list of days, so it has to be the last use of the logic's values.
    if (result == 0) logic_.save();
    KVMessageController::closeWithResult(result);
}

bool ORMActController::textFieldShouldBeginEditing(ui::TextField& field) {
    const auto& theme = context().ui.theme();
    if (&field == edtDate.get()) {
        // The number typed so far is stored under the day it was typed for, before another day can
        // be picked.
        if (edtValue->isEditing()) edtValue->resignFirstResponder();
        if (logic_.moveInd() >= 0) pcr->selectRow(static_cast<int>(logic_.moveInd()), 0, false);
        edtDate->setTextColor(theme.clrBlueText);
        pcr->setHidden(false);
        // The date is never typed: refusing the edit keeps the keyboard away and the picker takes
        // its place.
        return false;
    }
    edtDate->setTextColor(theme.clrText);
    pcr->setHidden(true);
    return true;
}

bool ORMActController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void ORMActController::textFieldDidEndEditing(ui::TextField& field) {
    if (&field != edtValue.get()) return;
    logic_.setValueText(field.text());
    // Row titles contain the maximum, so the picker has to fetch them again.
    pcr->reloadAllComponents();
}

bool ORMActController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) {
    // Only the value takes characters; the date field changes through the picker alone.
    if (&field != edtValue.get()) return false;
    return ORMActLogic::acceptsEdit(field.text(), range.location, range.length, replacement);
}

int ORMActController::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(logic_.entries().size());
}

std::optional<std::string> ORMActController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                         int /*component*/) {
    return logic_.rowTitle(static_cast<size_t>(row));
}

void ORMActController::didSelectRow(ui::PickerView& /*picker*/, int row, int /*component*/) {
    if (updatingGUI_) return;
    logic_.choose(row);
    // Opening the picker ended any edit of the value, so showDate replaces both texts with those
    // of the picked day.
    showDate();
}
