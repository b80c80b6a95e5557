/*
 * Loads, wires and fills the header of the routine screen. load() picks the layout, clears the old
 * outlets, connects the new views to the callbacks in `actions_` and ends in show(), which can
 * also be called alone to refresh the texts. Layouts differ in the views they contain, so code
 * here checks an outlet before using it. The texts and visibility rules come from `logic_`, and in
 * the normal form show() may also change the header's height and hand it to the table again.
 */
#include "Classes/routines/WkRoutineHeader.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

// As far as the smallest readable size, as the exercise names in the lists.
constexpr double kNameMinScale = 0.5;

}  // namespace

// Empties the outlets before another layout is loaded; otherwise a view missing from the new
// layout would still point to its counterpart in the old one and pass the null checks.
void WkRoutineHeader::forgetOutlets() {
    viewHdr.reset();
    viewModalHdr.reset();
    for (auto* f : {&lblName, &lblProps, &lblDate, &lblSets1, &lblSets2, &lblNoteHint,
                    &lblModalName, &lblModalProps})
        f->reset();
    for (auto* f : {&btnSchedule, &btnLog, &btnSets, &btnNote, &btnModalClose, &btnModalMore})
        f->reset();
    for (auto* f : {&edtName, &edtSplit, &edtEquip, &edtDif}) f->reset();
    imvRun.reset();
}

void WkRoutineHeader::load(ui::TableView& table) {
    const int tag = logic_.editing() ? 1 : 0;
    // The mode tag starts at -1, which matches neither 0 (viewed) nor 1 (edited), so the first
    // call goes on to load a layout. With the mode unchanged and a header present, only the texts
    // are refreshed and the handlers are not attached a second time.
    if (modeTag_ == tag && (viewHdr || viewModalHdr)) {
        show(table);
        return;
    }
    modeTag_ = tag;
    forgetOutlets();
    // Every outlet is optional because one list serves all the layouts.
    auto layout = ui::LayoutLoader::load(logic_.headerLayout(),
                                         {ui::optionalOutlet("viewHdr", viewHdr),
                                          ui::optionalOutlet("viewModalHdr", viewModalHdr),
                                          ui::optionalOutlet("lblName", lblName),
                                          ui::optionalOutlet("lblProps", lblProps),
                                          ui::optionalOutlet("lblDate", lblDate),
                                          ui::optionalOutlet("lblSets1", lblSets1),
                                          ui::optionalOutlet("lblSets2", lblSets2),
                                          ui::optionalOutlet("lblNoteHint", lblNoteHint),
                                          ui::optionalOutlet("lblModalName", lblModalName),
                                          ui::optionalOutlet("lblModalProps", lblModalProps),
                                          ui::optionalOutlet("btnSchedule", btnSchedule),
                                          ui::optionalOutlet("btnLog", btnLog),
                                          ui::optionalOutlet("btnSets", btnSets),
                                          ui::optionalOutlet("btnNote", btnNote),
                                          ui::optionalOutlet("btnModalClose", btnModalClose),
                                          ui::optionalOutlet("btnModalMore", btnModalMore),
                                          ui::optionalOutlet("imvRun", imvRun),
                                          ui::optionalOutlet("edtName", edtName),
                                          ui::optionalOutlet("edtSplit", edtSplit),
                                          ui::optionalOutlet("edtEquip", edtEquip),
                                          ui::optionalOutlet("edtDif", edtDif)});
    if (!layout) return;
    // A long name shrinks only so far, then is cut at its end.
    for (const auto& l : {lblName, lblModalName})
        if (l) l->setMinimumScaleFactor(kNameMinScale);
    // The modal form's bar is not part of the table, so any table header is removed; the bar is
    // reached through modalView().
    if (logic_.mode().modal) {
        wireModal();
        table.setTableHeaderView(nullptr);
        show(table);
        return;
    }
    if (!viewHdr) return;
    wireView(table);
    // The table receives the header after wireView() has matched its width to the table.
    table.setTableHeaderView(viewHdr);
    show(table);
}

void WkRoutineHeader::wireModal() {
    if (btnModalClose) {
        KVControlFactory::button(*btnModalClose, fnd::localized("OK"));
        btnModalClose->addTarget(this, ui::TouchUpInside,
                                 [this](ui::Control&) { actions_.closeModal(); });
    }
    if (btnModalMore)
        btnModalMore->addTarget(this, ui::TouchUpInside,
                                [this](ui::Control&) { actions_.modalMore(); });
}

void WkRoutineHeader::wireView(ui::TableView& table) {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    const KVTheme& theme = ctx_.ui.theme();
    viewHdr->setTag(modeTag_);
    gfx::Rect f = viewHdr->frame();
    f.width = table.frame().width;
    viewHdr->setFrame(f);
    // The cast gives null for a header view of another type, which then keeps its own look.
    if (auto* hdr = dynamic_cast<TblGrpHdrView*>(viewHdr.get()))
        hdr->setHdrtype(KVTheme::tblHdrTypeForScheme(theme.scheme()));
    // The layout's white reads on the dark scheme's black strip; the light schemes' pale strips
    // take their header ink.
    if (!theme.isDark()) {
        for (auto* l : {lblName.get(), lblProps.get(), lblDate.get()})
            if (l) factory.initHdrLbl(*l);
    }
    // On the dark scheme only the properties line is recoloured; the name and date keep the
    // layout's colour.
    if (lblProps && theme.isDark()) lblProps->setTextColor(theme.clrGreyText);
    if (btnNote) factory.initBtnEdt(*btnNote);
    if (lblNoteHint) lblNoteHint->setTextColor(gfx::Color::grey(0.3));
    if (btnSchedule) {
        btnSchedule->setHidden(logic_.scheduleHidden());
        btnSchedule->addTarget(this, ui::TouchUpInside,
                               [this](ui::Control&) { actions_.schedule(); });
        // While editing, the button keeps the picture from its layout; otherwise one picture
        // serves for all three states passed here.
        if (!logic_.editing()) {
            auto pic = KVImages::named(logic_.schedulePicture());
            KVControlFactory::buttonSetIm(*btnSchedule, pic, pic, pic);
        }
    }
    if (btnLog) {
        btnLog->setHidden(logic_.logHidden());
        btnLog->setEnabled(logic_.logEnabled());
        btnLog->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.log(); });
    }
    if (imvRun) {
        imvRun->setImage(KVImages::named("BtnRndGtR.png"));
        imvRun->setHidden(!logic_.runShown());
    }
    if (lblNoteHint && logic_.editing()) lblNoteHint->setText(fnd::localized("wkReminder"));
    if (btnSets) {
        factory.initBtnEdt(*btnSets);
        btnSets->addTarget(this, ui::TouchUpInside,
                           [this](ui::Control&) { actions_.setsSettings(); });
    }
    if (btnNote)
        btnNote->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.note(); });
    // The fields report to the delegate supplied by the screen, not to this class.
    for (auto* f : {&edtName, &edtSplit, &edtEquip, &edtDif})
        if (*f) (*f)->setDelegate(&fieldsDelegate_);
    if (lblSets1) lblSets1->setText(fnd::localized("wkSchedPerfSw"));
    showPerfKey();
}

void WkRoutineHeader::show(ui::TableView& table) {
    // The guard lives until the method returns, by whichever path, so texts set here can be told
    // apart from the user's typing.
    KVUpdatingGUI updating(updatingGUI_);
    const auto& wk = logic_.workout();
    if (!wk) return;
    if (logic_.editsHeaderFields()) {
        if (edtName) edtName->setText(wk->name);
        if (edtSplit) edtSplit->setText(WsTexts::getWkSplitName(wk->split, 1));
        if (edtEquip) edtEquip->setText(WsTexts::getWkEquipName(wk->equip, true));
        if (edtDif) edtDif->setText(WsTexts::getKVExDifTypeName(wk->dif, false));
    }
    // The modal form has just these two labels to fill, so the date, note and height steps are
    // skipped.
    if (logic_.mode().modal) {
        if (lblModalName) lblModalName->setText(wk->name);
        if (lblModalProps) lblModalProps->setText(logic_.description());
        return;
    }
    if (lblName) lblName->setText(wk->name);
    if (lblProps) lblProps->setText(logic_.description());
    if (lblDate) lblDate->setText(logic_.dateLine());
    if (logic_.editing() && btnNote && viewHdr) {
        // The note in the header belongs to a routine's single day; with no day or several, the
        // button and its hint are hidden.
        const bool oneDay = wk->days.size() == 1;
        btnNote->setHidden(!oneDay);
        if (lblNoteHint) lblNoteHint->setHidden(!oneDay);
        // This follows the line that reveals the hint, because showNote() hides it again when
        // there is a note to read.
        if (oneDay) showNote(logic_.oneDayNote());
        gfx::Rect f = viewHdr->frame();
        // The header ends 3 below the note button when it is shown and 2 above its top when it is
        // not. A button at y 120 with height 40 gives 163 or 118.
        const double h = oneDay ? btnNote->frame().maxY() + 3 : btnNote->frame().y - 2;
        // The table gets the header again only when the height really differs, which spares it a
        // needless new layout.
        if (f.height != h) {
            f.height = h;
            viewHdr->setFrame(f);
            table.setTableHeaderView(viewHdr);
        }
    }
}

void WkRoutineHeader::showNote(const std::string& note) {
    if (!btnNote) return;
    // The note itself becomes the button's caption, aligned left like text. An empty note leaves a
    // centred plus sign, and the hint explains what the button is for.
    if (!note.empty()) {
        KVControlFactory::button(*btnNote, note);
        btnNote->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
        if (lblNoteHint) lblNoteHint->setHidden(true);
    } else {
        KVControlFactory::button(*btnNote, std::string("+"));
        btnNote->setContentHorizontalAlignment(ui::HorizontalAlignment::Center);
        if (lblNoteHint) lblNoteHint->setHidden(false);
    }
}

void WkRoutineHeader::showPerfKey() {
    if (!lblSets2) return;
    lblSets2->setText(fnd::localized(logic_.perfKey()));
    // A longer "Off" ("Desactivado") widens to the left, keeping its right edge, and the
    // switch's name beside it gives up the room.
    gfx::Rect f = lblSets2->frame();
    // Rounding up keeps a fractional text width from being cut. With x 260, width 40 and a need of
    // 65, the label grows by 25 to x 235 and its right edge stays at 300.
    const double need = std::ceil(lblSets2->sizeThatFits({}).width);
    // A text that fits leaves both frames alone, so a label widened earlier is not narrowed again.
    if (need <= f.width) return;
    const double grown = need - f.width;
    f.x -= grown;
    f.width = need;
    lblSets2->setFrame(f);
    if (!lblSets1) return;
    gfx::Rect name = lblSets1->frame();
    // The name ends where the widened label begins: at x 20 with width 230 and the label at 235,
    // it shrinks to 215. It is never widened, and the lower bound of 0 prevents a negative width.
    name.width = std::max(0.0, std::min(name.width, f.x - name.x));
    lblSets1->setFrame(name);
}

// Restyles the loaded views for the current scheme without loading the layout again. In the modal
// form there may be no `viewHdr`; the cast of a null pointer is null, so that step is then
// skipped.
void WkRoutineHeader::applyScheme() {
    if (logic_.mode().modal && btnModalClose)
        ctx_.ui.controlFactory().initBtnBarDone(*btnModalClose);
    if (auto* hdr = dynamic_cast<TblGrpHdrView*>(viewHdr.get()))
        hdr->setHdrtype(KVTheme::tblHdrTypeForScheme(ctx_.ui.theme().scheme()));
}
