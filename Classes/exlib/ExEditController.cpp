/*
 * Runs the exercise editing screen: it copies the exercise held in logic_ into the views, takes
 * typed text and picker choices back, and hands them to logic_.save. Almost every way of accepting
 * input ends in save(), which first puts keyboard and picker away. showData is the path back from
 * logic_ to the views, while applyVisibility alone decides what is hidden, from the flags in
 * logic_ and the chosen segment. Child dialogs, alerts and links in the pictures page answer later
 * through callbacks, told apart by type, tag or verb. updatingGUI_ keeps changes made by the code
 * from being handled as the user's.
 */
#include "Classes/exlib/ExEditController.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/MetItem.h"
#include "Classes/exlib/BdyPcntController.h"
#include "Classes/exlib/ExEditPicsPage.h"
#include "Classes/exlib/ExMusclesController.h"
#include "Classes/exlib/ExPicVerbs.h"
#include "Classes/exlib/ExTmTypeController.h"
#include "Classes/exlib/ExVideoLinks.h"
#include "Classes/exlib/ExVideoPlayer.h"
#include "Classes/exlib/ExWgtX2Controller.h"
#include "Classes/exlib/MetSelectController.h"
#include "Classes/exlib/MviLinkController.h"
#include "Classes/ui/KVChildDialog.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/PopSegmentsController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace {

using Field = ExEditLogic::Field;

// The small captions' size: no choice is drawn smaller.
constexpr double kLeastChoiceSize = 12;

// The places of the shared picker's buttons, on the 320-point design.
KVPickerSessionBar pickerBar() {
    // Only Cancel and OK are asked for. The frames for Now and Type start at x = -170 and are 165
    // wide, so they end at x = -5, left of the visible area.
    KVPickerSessionBar bar;
    bar.buttons = KVPickers::kCancel | KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = {5, 215, 60, 37};
    bar.frmOK = {250, 215, 65, 37};
    bar.frmNow = {-170, 215, 165, 37};
    bar.frmType = {-170, 215, 165, 37};
    return bar;
}

// Accepts null because several outlets are optional in the layout.
void hide(const std::shared_ptr<ui::View>& view, bool hidden) {
    if (view) view->setHidden(hidden);
}

}  // namespace

// The table source and the navigation bar call back through lambdas that capture this, so neither
// may be used once the controller is gone.
ExEditController::ExEditController(const KVScreenContext& context, bool combined, int cmbInd,
                                   bool popedUp)
    : KVMessageController("ExEdit", context),
      logic_(context, combined, popedUp),
      tableSource_(context, logic_, updatingGUI_,
                   {.segment = [this] { return segment(); },
                    .saved = [this] { okAction(); },
                    .caloriesSwitched = [this] { showCaloriesBtn(); },
                    .addMet = [this] { metAddChooser(); },
                    .explainMets = [this] { metInfoAction(); },
                    .openOption = [this](std::int32_t bit) { optionAction(bit); }}),
      navBar_(context, {.back = [this] { backAction(); },
                        .cancel = [this] { cancelAction(); },
                        .ok = [this] { okAction(); },
                        .done = [this] { doneAction(); },
                        .remove = [this] { deleteAction(); },
                        .fav = [this] { changeFav(); }}) {
    navBar_.build(navigationItem(), combined, cmbInd);
    // The id goes in as a function, not a value: a new exercise still has id 0 here, and each call
    // has to see the id the exercise has by then.
    picVerbs_ = std::make_unique<ExPicVerbs>(
        context, *this, false, [this] { return logic_.ex().idn; }, [this] { showHtml(); });
}

// The keyboard handlers capture this, and the picker session was given this as data source and
// delegate, so both are ended while the members they reach still exist.
ExEditController::~ExEditController() {
    detachFromKeyboard();
    picker_.reset();
}

std::string ExEditController::text(const std::string& key) const {
    return fnd::Bundle::main().localizedString(key);
}

// The optional outlets may be missing from a layout, so each use of them tests for null. The
// others are dereferenced bare, which is why the layout code first returns on layoutFailed().
// Making a required outlet optional means adding those tests.
std::vector<ui::Outlet> ExEditController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::optionalOutlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::optionalOutlet("lblMuscleTag", lblMuscleTag),
            ui::optionalOutlet("lblMuscle", lblMuscle),
            ui::outlet("btnMuscle", btnMuscle),
            ui::outlet("sgmExType", sgmExType),
            ui::optionalOutlet("lblNameTag", lblNameTag),
            ui::outlet("edtName", edtName),
            ui::optionalOutlet("lblDifTag", lblDifTag),
            ui::outlet("edtDif", edtDif),
            ui::optionalOutlet("lblIsoTag", lblIsoTag),
            ui::outlet("edtIso", edtIso),
            ui::optionalOutlet("lblEquipTag", lblEquipTag),
            ui::outlet("edtEquip", edtEquip),
            ui::outlet("sgmInfo", sgmInfo),
            ui::outlet("lblInstrFrame", lblInstrFrame),
            ui::outlet("txtInstr", txtInstr),
            ui::outlet("webPics", webPics),
            ui::outlet("tbl1", tbl1)};
}

// ---------------------------------------------------------------- life cycle

void ExEditController::viewDidLoad() {
    if (layoutFailed()) return;
    while (sgmExType->numberOfSegments() > 1) sgmExType->removeSegment(1);
    // The one segment left works as a button showing the type's picture: as it is momentary it
    // keeps no selection, and each tap opens the type chooser.
    sgmExType->setMomentary(true);
    sgmExType->addTarget(this, ui::ValueChanged, [this](ui::Control&) { exTypeWillChange(); });
    sgmInfo->addTarget(this, ui::ValueChanged, [this](ui::Control&) { infoAction(); });
    btnMuscle->addTarget(this, ui::TouchUpInside,
                         [this](ui::Control&) { btnMuscleTouchUpAction(); });
    if (btnSave)
        btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    // All four fields ask textFieldShouldBeginEditing, which lets only the name open a keyboard
    // and gives the other three a picker.
    for (const auto& field : {edtName, edtDif, edtIso, edtEquip}) field->setDelegate(this);
    // Three choices share a narrow phone's row: a long one ("Свободные веса") shrinks to be read
    // whole, as far as the small captions' size (layoutFieldRow gives it room for that).
    for (const auto& field : {edtDif, edtIso, edtEquip}) {
        field->setAdjustsFontSizeToFitWidth(true);
        field->setMinimumFontSize(kLeastChoiceSize);
    }
    txtInstr->setDelegate(this);
    webPics->setDelegate(this);
    tableSource_.attach(*tbl1);
    tbl1->setRowHeight(60);

    view().setBackgroundColor(gfx::Color::clear());
    setOkCancelVisible(false);
    showBtnFav();
    if (btnSave) btnSave->setTitle(text("OK"), ui::StateNormal);
    if (lblName) lblName->setText(text("Exercise"));
    if (lblMuscleTag) lblMuscleTag->setText(text("exExMs"));
    if (lblMuscle) lblMuscle->setText(text("exCardioEx"));
    if (lblNameTag) lblNameTag->setText(text("exExName"));
    if (lblDifTag) lblDifTag->setText(text("Dif"));
    if (lblIsoTag) lblIsoTag->setText(text("exIsoType"));
    if (lblEquipTag) lblEquipTag->setText(text("Equipment"));
    sgmInfo->setTitle(text("exText"), 0);
    sgmInfo->setTitle(text("exPics"), 1);
    sgmInfo->setTitle(text("exLogVals"), 2);
    sgmInfo->setSelectedSegmentIndex(0);
    // A pushed page has the navigation bar, so the title strip is hidden and the scroll view takes
    // its room: with a 44-point strip, y = 44 and height 400 become y = 0 and height 444. This has
    // to happen before the first layout pass, which records the frame as the one to return to.
    if (!logic_.popedUp()) {
        const double strip = vTtlBgnd ? vTtlBgnd->frame().height : 0;
        for (const auto& v : {vTtlBgnd}) hide(v, true);
        auto f = scrl->frame();
        f.y -= strip;
        f.height += strip;
        scrl->setFrame(f);
    }
    showData();
}

void ExEditController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // A zero origH_ marks the first layout pass; the block runs once, as soon as the scroll view
    // has a height. Later passes only fix the navigation item.
    if (origH_ == 0) {
        origY_ = scrl->frame().y;
        origH_ = scrl->frame().height;
        // Needs origY_ and origH_ from the two lines above, because it writes them into the scroll
        // view's frame; called earlier it would set the height to 0.
        schemeDidChange();
        // A new exercise starts with the name alone. Focusing the field also goes through
        // textFieldShouldBeginEditing, which hides the middle views, so all three flags are on
        // until the name is finished.
        if (logic_.isNew()) {
            setTopViewsHidden(true);
            setInstrHidden(true);
            edtName->becomeFirstResponder();
        }
        layoutViewsForExType();
        showBtnFav();
    }
    fixNavItemSize();
}

void ExEditController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    attachToKeyboard();
    screenDidAppear(!logic_.popedUp() && !logic_.combined());
}

// The keyboard watch stops first, so a keyboard that closes because the screen leaves does not
// reach keyboardDidHide and save from there.
void ExEditController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    detachFromKeyboard();
    screenWillDisappear();
    if (picker_) picker_->end();
}

void ExEditController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& theme = ui.theme();
    const auto& factory = ui.controlFactory();
    if (btnSave) factory.initBtnBarDone(*btnSave);
    factory.initBtnEdt(*btnMuscle);
    for (const auto& label : {lblMuscleTag, lblNameTag, lblDifTag, lblIsoTag, lblEquipTag})
        if (label) factory.initHdrLbl(*label);
    if (lblMuscle) factory.initHdrLbl(*lblMuscle);
    sgmExType->setTintColor(theme.clrSegmentTint);
    sgmInfo->setTintColor(theme.clrSegmentTint);
    tbl1->setSeparatorInset({});
    tbl1->setBackgroundColor(gfx::Color::clear());
    auto f = scrl->frame();
    f.y = origY_;
    f.height = origH_;
    scrl->setFrame(f);
}

// ---------------------------------------------------------------- showing

void ExEditController::showData() {
    if (!isViewLoaded() || layoutFailed()) return;
    // The old value is put back at the end instead of false, so a caller that had already set the
    // flag keeps it set.
    const bool wasUpdating = updatingGUI_;
    updatingGUI_ = true;
    sgmExType->setImage(KVImages::named(ExEditLogic::typePicture(logic_.tmpExType)), 0);
    applyVisibility();
    KVControlFactory::button(*btnMuscle, logic_.musclesTitle());
    // Overwrites what is typed with the copy in logic_. Callers that want to keep the typed text
    // must have passed it on before; cancelAction relies on it being replaced.
    edtName->setText(logic_.ex().name);
    edtDif->setText(logic_.fieldText(Field::Dif));
    edtIso->setText(logic_.fieldText(Field::Iso));
    edtEquip->setText(logic_.fieldText(Field::Equip));
    txtInstr->setText(logic_.ex().descr);
    showHtml();
    updatingGUI_ = wasUpdating;
}

void ExEditController::showHtml() {
    KVModel* kv = context().data.kv();
    if (!kv) return;
    const int idn = logic_.ex().idn;
    ExEditPicsPage::Input in;
    // An exercise with id 0 has no stored pictures or links to look up, so its page is built with
    // empty lists.
    if (idn != 0) {
        for (const auto& pic : kv->exercises().exListPics(idn))
            in.pictures.push_back({pic->pic, kv->exercises().exCustPicFile(idn, pic->pic)});
        for (const auto& mvi : kv->exercises().exListMvis(idn))
            in.links.push_back({mvi->mvi, mvi->clipId});
    }
    in.tablet = context().ui.devPad();
    in.camera = ui::Device::profile().hasCamera;
    in.now = std::floor(fnd::mainLoop().now());
    in.deleteText = text("Delete");
    in.videoPlayer = ExVideoPlayer::address();
    in.videoNote = ExVideoPlayer::notConfiguredMessage();
    in.scaledImName = [](const std::string& name) {
        return KVTheme::scaledImName(ui::Device::screenScale(), name);
    };
    // The base address makes relative names in the page resolve against the resource folder; only
    // the folder part of the path matters for that.
    webPics->loadHTMLString(
        ExEditPicsPage::html(in),
        "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
}

void ExEditController::showBtnFav() {
    navBar_.showFav(logic_.favPicture());
}

// Hiding is always recomputed as a whole from logic_ and the current segment. Code that changes
// one of the hidden flags directly must call this afterwards, or the screen keeps its old state.
void ExEditController::applyVisibility() {
    const auto v = logic_.visibility(sgmInfo->selectedSegmentIndex());
    hide(sgmExType, v.sgmExType);
    hide(btnMuscle, v.btnMuscle);
    hide(lblMuscleTag, v.lblMuscleTag);
    hide(lblMuscle, v.lblMuscle);
    hide(lblDifTag, v.dif);
    hide(edtDif, v.dif);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{lblIsoTag, edtIso, lblEquipTag, edtEquip})
        hide(view, v.isoEquip);
    hide(sgmInfo, v.sgmInfo);
    hide(lblInstrFrame, v.lblInstrFrame);
    hide(txtInstr, v.txtInstr);
    hide(webPics, v.webPics);
    hide(tbl1, v.tbl1);
    // Edit mode is touched only when the table is on view; a hidden table keeps the mode it had.
    if (!v.tbl1) tbl1->setEditing(v.tblEditing);
}

void ExEditController::setTopViewsHidden(bool hidden) {
    logic_.topViewsHidden = hidden;
    applyVisibility();
}

void ExEditController::setMiddleViewsHidden(bool hidden) {
    logic_.middleViewsHidden = hidden;
    applyVisibility();
}

void ExEditController::setInstrHidden(bool hidden) {
    logic_.instrHidden = hidden;
    applyVisibility();
}

bool ExEditController::choicesFit(double fieldWidth) const {
    const auto& m = gfx::textMeasurer();
    // The field's text area is narrower than its frame, and that difference is carried over to the
    // proposed width: a 95-point frame with an 81-point text area loses 14, so a 100-point field
    // has room for 86.
    const double room = edtDif->textRect().width - edtDif->frame().width + fieldWidth;
    const gfx::Font least = edtDif->font().withSize(kLeastChoiceSize);
    // One choice that is too wide, in any of the three lists, is enough to give up the single row;
    // a choice exactly as wide as the room still fits. All are measured with the font and margins
    // of edtDif, so the three fields must look alike.
    for (Field field : {Field::Dif, Field::Iso, Field::Equip})
        for (const auto& choice : logic_.pickerRows(field))
            if (m.width(choice, least) > room) return false;
    return true;
}

void ExEditController::layoutFieldRow() {
    // The design's three 95-point fields spread over 300 points between 10-point margins; a
    // wider window widens them alike. Where a choice of the language would shrink below the
    // small captions' size in a third of the row, difficulty and type share the row and the
    // equipment takes the whole width below them.
    constexpr double kMargin = 10, kGap = 7.5, kRowGap = 6;
    const double w = std::round(view().bounds().width);
    // At w = 320 this is floor((320 - 20 - 15) / 3) = 95, the design's width, and half is
    // floor((320 - 20 - 7.5) / 2) = 146.
    const double third = std::floor((w - 2 * kMargin - 2 * kGap) / 3);
    const double half = std::floor((w - 2 * kMargin - kGap) / 2);
    const bool oneRow = choicesFit(third);
    // Vertical places are read from the difficulty column, which is never moved down, so repeated
    // layouts do not drift. Without a caption the field's own frame stands in for it.
    const gfx::Rect caption = lblDifTag ? lblDifTag->frame() : edtDif->frame();
    const gfx::Rect field = edtDif->frame();
    // The distance the equipment column moves down, applied to caption and field alike. With the
    // caption at y = 50 and the field from 70 to 100 it is 100 + 6 - 50 = 56, which puts the
    // caption at 106 and the field at 126.
    const double below = oneRow ? 0 : field.maxY() + kRowGap - caption.y;
    struct Column {
        ui::View *caption, *field;
        double x, width, dy;
    };
    // In one row at w = 320 the columns start at 10, 113 and 215. In two rows difficulty starts at
    // 10 and type at 320 - 10 - 146 = 164, with equipment 300 wide beneath them.
    const Column columns[] = {
        {lblDifTag.get(), edtDif.get(), kMargin, oneRow ? third : half, 0},
        {lblIsoTag.get(), edtIso.get(), oneRow ? std::round((w - third) / 2) : w - kMargin - half,
         oneRow ? third : half, 0},
        {lblEquipTag.get(), edtEquip.get(), oneRow ? w - kMargin - third : kMargin,
         oneRow ? third : w - 2 * kMargin, below}};
    for (const Column& c : columns) {
        if (c.caption) c.caption->setFrame({c.x, caption.y + c.dy, c.width, caption.height});
        if (c.field) c.field->setFrame({c.x, field.y + c.dy, c.width, field.height});
    }
}

void ExEditController::layoutViewsForExType() {
    if (!isViewLoaded() || layoutFailed()) return;
    // Has to come first: the segments below are placed from the frames of the equipment and
    // difficulty fields.
    layoutFieldRow();
    // The segments take the fields' first row when no field shows (cardio), else the row below
    // the last.
    const auto row = edtEquip->frame();
    auto f = sgmInfo->frame();
    f.y = logic_.tmpExType == ExEditLogic::kCardio ? edtDif->frame().y : row.y + row.height + 8;
    // The equipment field ends 10 points before the right edge in both arrangements, so the
    // segments end there too: at 310 on a 320-point view.
    f.width = std::round(edtEquip->frame().maxX() - f.x);
    sgmInfo->setFrame(f);
    showCaloriesBtn();
    // The area under the segments begins 39 points below their top and takes the rest of the
    // scroll view: with f.y = 150 and a height of 460, y is 189 and h is 271.
    const double y = std::round(f.y + 39);
    const double h = std::round(scrl->frame().height - y);
    const double w = std::round(view().bounds().width);
    tbl1->setFrame({0, y, w, h});
    // The white frame behind text and pictures. Both lie one point inside it on each side, so its
    // edge shows as a border; keyboardDidHide repeats the same inset for the text and must change
    // along with it.
    const gfx::Rect frame{8, y, w - 16, h - 8};
    lblInstrFrame->setFrame(frame);
    webPics->setFrame({9, y + 1, w - 18, h - 10});
    txtInstr->setFrame({frame.x + 1, frame.y + 1, frame.width - 2, frame.height - 2});
}

void ExEditController::showCaloriesBtn() {
    const bool wasUpdating = updatingGUI_;
    updatingGUI_ = true;
    if (logic_.showsCaloriesSegment()) {
        // The calories segment is the fourth, at index 3. Testing the count makes repeated calls
        // harmless, since it is neither inserted twice nor removed when absent.
        if (sgmInfo->numberOfSegments() < 4) sgmInfo->insertSegment(text("exInpCal"), 3);
    } else if (sgmInfo->numberOfSegments() >= 4) {
        sgmInfo->removeSegment(3);
        // Removing the chosen segment can leave none selected, and the visibility rules need a
        // valid index, so the first one is taken.
        if (sgmInfo->selectedSegmentIndex() < 0) sgmInfo->setSelectedSegmentIndex(0);
    }
    updatingGUI_ = wasUpdating;
}

// ---------------------------------------------------------------- navigation bar

void ExEditController::setOkCancelVisible(bool visible) {
    navBar_.showTyping(visible);
}

// ---------------------------------------------------------------- keyboard and picker

void ExEditController::attachToKeyboard() {
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Did, [this] { keyboardDidHide(); });
}

void ExEditController::detachFromKeyboard() {
    keyboard_.stop();
}

void ExEditController::keyboardDidShow(double height) {
    // The name field's keyboard changes no frames; room for it is made by hiding views when
    // editing begins.
    if (!txtInstr->isFirstResponder()) return;
    // The instructions take the room above the keyboard, over the scroll view.
    const auto s = scrl->frame();
    // The height is held at 0 or more in case the keyboard is taller than the scroll view; with
    // 460 points and a 216-point keyboard, 244 remain.
    txtInstr->setFrame({0, 0, view().bounds().width, std::max(0.0, s.height - height)});
    // A page of its own over the header while typed; at rest it sits on its white frame.
    txtInstr->setBackgroundColor(gfx::Color::white());
    // The editor has just been placed at the origin, so the content must be back at its top for it
    // to be seen.
    scrollTo(0);
    setOkCancelVisible(true);
}

void ExEditController::keyboardDidHide() {
    const auto f = lblInstrFrame->frame();
    txtInstr->setFrame({f.x + 1, f.y + 1, f.width - 2, f.height - 2});
    txtInstr->setBackgroundColor(gfx::Color::clear());
    if (pickedControl_ == edtName.get()) {
        pickedControl_ = nullptr;
        // The name's keyboard put away without Return: the room it took goes back to the rest.
        logic_.topViewsHidden = logic_.middleViewsHidden = logic_.instrHidden = false;
        applyVisibility();
    }
    // Typing mode still on means the keyboard was put away by itself, not through OK or Cancel,
    // and the text is then saved.
    if (navBar_.typing()) okAction();
}

void ExEditController::scrollTo(double y) {
    // Does nothing when already there, and animates only while the screen is showing.
    if (scrl->contentOffset().y != y) scrl->setContentOffset({0, y}, canAnimate_);
}

void ExEditController::dimPickedControls() {
    // pickedControl_ may also be the muscle button or null; the cast then gives null and no colour
    // is changed.
    if (auto* field = dynamic_cast<ui::TextField*>(pickedControl_))
        field->setTextColor(context().ui.theme().clrText);
}

void ExEditController::hideKeyboard() {
    // Typing mode goes off before the keyboard does. keyboardDidHide saves when it finds it on, so
    // the other order could save the very text cancelAction is about to drop.
    setOkCancelVisible(false);
    edtName->resignFirstResponder();
    txtInstr->resignFirstResponder();
    logic_.topViewsHidden = logic_.middleViewsHidden = logic_.instrHidden = false;
    applyVisibility();
    scrollTo(0);
}

// The full clean-up before saving, cancelling or changing type. pickedControl_ is left as it is,
// since keyboardDidHide still compares it with the name field.
void ExEditController::hideKeyboardAndPicker() {
    dimPickedControls();
    hideKeyboard();
    if (picker_) picker_->end();
    pickedField_ = Field::None;
}

// Returning true opens the keyboard, which only the name gets. For the other fields the answer is
// false and the picker is shown instead.
bool ExEditController::textFieldShouldBeginEditing(ui::TextField& field) {
    dimPickedControls();
    pickedControl_ = &field;
    // On windows no taller than 480 points the row being edited has to be scrolled into place;
    // taller ones are left alone.
    const bool small = view().window() && view().window()->bounds().height <= 480;
    if (&field == edtName.get()) {
        if (picker_) picker_->end();
        pickedField_ = Field::None;
        logic_.middleViewsHidden = logic_.instrHidden = true;
        applyVisibility();
        if (small) scrollTo(0);
        return true;
    }
    // Only four fields have this delegate and the name has returned above, so whatever is neither
    // difficulty nor type is equipment.
    const Field f = &field == edtDif.get()   ? Field::Dif
                    : &field == edtIso.get() ? Field::Iso
                                             : Field::Equip;
    edtName->resignFirstResponder();
    txtInstr->resignFirstResponder();
    // Marks the field the picker is working on; dimPickedControls takes the colour back when
    // another field is chosen or the picker is closed.
    field.setTextColor(context().ui.theme().clrBlueText);
    logic_.middleViewsHidden = false;
    logic_.instrHidden = true;
    applyVisibility();
    if (small) scrollTo(100);
    // The picker needs a shared pointer while the delegate call brings only a reference, so the
    // owning outlet is searched for by address.
    for (const auto& tf : {edtDif, edtIso, edtEquip})
        if (tf.get() == &field) showPicker(f, tf);
    return false;
}

void ExEditController::showPicker(Field field, std::shared_ptr<ui::TextField> textField) {
    pickedField_ = field;
    // Filled before the picker opens, because numberOfRows and titleForRow answer from this list.
    ssPickerStrings_ = logic_.pickerRows(field);
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    setup.rows = {logic_.pickerRow(field)};
    KVPickerSession::Actions actions;
    actions.ok = [this] { okAction(); };
    actions.cancel = [this] { cancelAction(); };
    // Setting the picker's starting row must not count as a choice, so didSelectRow ignores calls
    // while this is on.
    updatingGUI_ = true;
    picker_->beginPicker(std::move(textField), std::move(setup), std::move(actions), pickerBar());
    updatingGUI_ = false;
}

bool ExEditController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == edtName.get()) okAction();
    return true;
}

void ExEditController::textViewDidBeginEditing(ui::TextView& /*view*/) {
    setOkCancelVisible(true);
}

int ExEditController::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(ssPickerStrings_.size());
}

std::optional<std::string> ExEditController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                         int /*component*/) {
    if (row < 0 || row >= static_cast<int>(ssPickerStrings_.size())) return std::nullopt;
    return ssPickerStrings_[static_cast<size_t>(row)];
}

void ExEditController::didSelectRow(ui::PickerView& /*picker*/, int row, int /*component*/) {
    if (updatingGUI_) return;
    // The choice goes into logic_ at each turn of the wheel, before OK is pressed; Cancel
    // therefore has to reset logic_ and not just close the picker.
    logic_.pickerSelect(pickedField_, row);
    showData();
    if (auto* field = dynamic_cast<ui::TextField*>(pickedControl_))
        field->setTextColor(context().ui.theme().clrBlueText);
}

// ---------------------------------------------------------------- actions

std::string ExEditController::typedName() const {
    // Before the view is loaded there is no field to read, so saving then uses the stored name;
    // typedDescr does the same for the instructions.
    return edtName ? edtName->text() : logic_.ex().name;
}

std::string ExEditController::typedDescr() const {
    return txtInstr ? txtInstr->text() : logic_.ex().descr;
}

// Usable without a loaded view, in which case only logic_ and the bar are involved. The texts are
// read after the keyboard has been dismissed.
bool ExEditController::save() {
    if (isViewLoaded()) hideKeyboardAndPicker();
    const bool copied = logic_.save(typedName(), typedDescr());
    // showHtml looks pictures and links up by the exercise's id, so the page is rebuilt when
    // logic_ reports a copy.
    if (copied && isViewLoaded()) showHtml();
    navBar_.enableRight();
    return copied;
}

void ExEditController::okAction() {
    save();
}

void ExEditController::backAction() {
    // With the keyboard put away the screen looks complete and offers no Save: a name typed
    // and left without Return is kept rather than dropped.
    if (logic_.nameTyped(typedName())) save();
    // Done on both finishing ways out, here and in closeAction, and after the save, so that it
    // works on the final state.
    logic_.enforceLogVals();
    // The delayed call captures the navigation object and not this, and lifetimeToken() ties it to
    // the life of the controller.
    auto nav = &context().nav;
    fnd::mainLoop().performAfter(
        0.1, [nav] { nav->viewBackAction(); }, lifetimeToken());
}

void ExEditController::cancelAction() {
    // Cancelling a new exercise leaves the screen without saving. For an existing one the screen
    // stays, and the values are reset and shown again.
    if (logic_.isNew()) {
        canAnimate_ = false;
        hideKeyboardAndPicker();
        auto nav = &context().nav;
        fnd::mainLoop().performAfter(
            0.1, [nav] { nav->viewBackAction(); }, lifetimeToken());
        return;
    }
    hideKeyboardAndPicker();
    logic_.resetTmpData();
    showData();
}

void ExEditController::doneAction() {
    if (isViewLoaded()) hideKeyboardAndPicker();
    logic_.done(typedName(), typedDescr());
}

void ExEditController::closeAction() {
    // Saves whether or not something was typed, unlike backAction, which saves only when nameTyped
    // says so.
    save();
    logic_.enforceLogVals();
    closeWithResult(0);
}

void ExEditController::deleteAction() {
    auto alert = QZAlertManage::alert(text("exDelMsgHdr"), text("exDelMsgTxt"), this, text("No"),
                                      {text("Yes")});
    // The tag is how alertView tells which question was answered; there index 1 is Yes, and any
    // other index counts as No.
    alert->setTag(kTagDelete);
    alert->show();
}

void ExEditController::alertChangeExType() {
    auto alert = QZAlertManage::alert(text("exChangeTypeMsgHdr"), text("exChangeTypeMsgTxt"), this,
                                      text("No"), {text("Yes")});
    alert->setTag(kTagChangeType);
    alert->show();
}

void ExEditController::alertView(QZAlertManage& alert, std::int64_t buttonIndex) {
    switch (alert.tag()) {
        case kTagDelete:
            if (buttonIndex == 1) {
                hideKeyboardAndPicker();
                context().open.exlib.deleteViwedExercise();
            }
            break;
        case kTagDeletePic:
            // The picture was remembered in selectedPic_ when its link was tapped, as the answer
            // arrives only later. The page is rebuilt after either answer.
            if (buttonIndex == 1) picVerbs_->deletePicture(selectedPic_);
            showHtml();
            break;
        case kTagDeleteMvi:
            if (buttonIndex == 1)
                if (KVModel* kv = context().data.kv())
                    ExVideoLinks::remove(*kv, logic_.ex().idn, selectedMvi_);
            showHtml();
            break;
        case kTagChangeType:
            updatingGUI_ = true;
            // Called for No as well, so that logic_ can settle the pending change; everything
            // below is then redrawn for whichever type it holds.
            logic_.confirmTypeChange(buttonIndex == 1, typedName(), typedDescr());
            updatingGUI_ = false;
            // The rows are listed anew before anything is drawn. The layout follows, as it may add
            // or remove the calories segment, and showData then applies visibility to the segments
            // that are left.
            tableSource_.relist();
            layoutViewsForExType();
            showData();
            tbl1->reloadData();
            break;
        default:
            break;
    }
}

void ExEditController::changeFav() {
    logic_.changeFav();
    showBtnFav();
}

void ExEditController::exTypeWillChange() {
    if (updatingGUI_) return;
    // The chooser is kept in a member of this controller, so capturing a shared pointer in its
    // callback would make the two keep each other alive.
    std::weak_ptr<ExEditController> self = weak_from_this();
    popSegments_ = std::make_shared<PopSegmentsController>(
        self,
        [self](ui::SegmentedControl& chooser) {
            if (auto screen = self.lock()) screen->exTypeDidChange(chooser.selectedSegmentIndex());
        },
        ExEditLogic::segmentOfType(logic_.tmpExType),
        std::vector<std::string>{text("exWgt"), text("exCar"), text("exStr"), text("exPlyo")});
    popSegments_->popupInView(&view(), sgmExType.get());
}

void ExEditController::exTypeDidChange(int segment) {
    if (updatingGUI_) return;
    // True means the change needs a confirmation: nothing is redrawn yet, and alertView finishes
    // the work. Otherwise the type has been taken and the screen is rebuilt at once.
    if (logic_.chooseType(segment, typedName(), typedDescr())) {
        alertChangeExType();
        return;
    }
    tableSource_.relist();
    if (!isViewLoaded()) return;
    hideKeyboardAndPicker();
    layoutViewsForExType();
    showData();
    tbl1->reloadData();
}

void ExEditController::btnMuscleTouchUpAction() {
    const int type = logic_.tmpExType;
    if (type == ExEditLogic::kStretching || type == ExEditLogic::kPlyo) {
        hideKeyboard();
        // Makes the button the current control, so that later colour changes skip it. The picker
        // gets no text field, because the choice shows in the button's title.
        pickedControl_ = btnMuscle.get();
        showPicker(Field::Muscle, nullptr);
    } else if (type == ExEditLogic::kWeights) {
        // What was typed is saved before the muscles dialog covers the screen; its result comes
        // back through kvMessageDidClose. Cardio matches neither branch, so the button does
        // nothing for it.
        okAction();
        auto dialog = std::make_shared<ExMusclesController>(context());
        dialog->setMessageDelegate(this);
        presentViewController(dialog, canAnimate_);
    }
}

void ExEditController::infoAction() {
    if (updatingGUI_) return;
    // Changing segment saves first, which also puts keyboard and picker away. An exercise that
    // gets its id in that save then has one for the pictures page.
    okAction();
    setInstrHidden(false);
    tbl1->reloadData();
}

void ExEditController::kvMessageDidClose(KVMessageController& dialog) {
    if (auto* chooser = dynamic_cast<MetSelectController*>(&dialog)) {
        // For each dialog here a result of 0 means accepted; anything else leaves the exercise
        // unchanged.
        if (chooser->messageResult() != 0) return;
        // Replaces the whole list instead of adding to it. metAddChooser starts the chooser with
        // the current items, so those left selected come back with it.
        logic_.ex().metItems = ExMetsFlat::reduced(chooser->selectedMets());
        okAction();
        tableSource_.relist();
        tbl1->reloadData();
        return;
    }
    if (auto* linkDialog = dynamic_cast<MviLinkController*>(&dialog)) {
        KVModel* kv = context().data.kv();
        // A dialog can be accepted without holding a link, so the optional is tested before it is
        // dereferenced.
        if (linkDialog->messageResult() == 0 && kv && linkDialog->link())
            ExVideoLinks::add(*kv, logic_.ex().idn, *linkDialog->link());
        showHtml();
        return;
    }
    if (dynamic_cast<ExMusclesController*>(&dialog)) {
        if (dialog.messageResult() != 0) return;
        logic_.musclesEdited();
        okAction();
        showData();
        return;
    }
    const bool option = dynamic_cast<ExOptionController*>(&dialog) != nullptr;
    if (option && dialog.messageResult() == 0) {
        // The chosen option is taken into the table source before okAction, so that the save
        // includes it.
        tableSource_.optionChosen();
        okAction();
    }
    if (!option) showData();
}

// ---------------------------------------------------------------- table and page

int ExEditController::segment() const {
    return sgmInfo ? sgmInfo->selectedSegmentIndex() : 0;
}

void ExEditController::optionAction(std::int32_t bit) {
    std::shared_ptr<KVMessageController> dialog;
    if (bit == LogVal::Weight)
        dialog = std::make_shared<ExWgtX2Controller>(context());
    else if (LogVal::isBodyWeight(bit))
        dialog = std::make_shared<BdyPcntController>(context());
    else if (bit == LogVal::Time)
        dialog = std::make_shared<ExTmTypeController>(context());
    // A bit other than weight, body weight or time has no option dialog, and the tap is ignored.
    if (!dialog) return;
    dialog->setMessageDelegate(this);
    presentChildDialog(dialog, true);
}

void ExEditController::metAddChooser() {
    MetChooserLogic::Items current;
    if (logic_.ex().metItems) current = *logic_.ex().metItems;
    auto chooser = std::make_shared<MetSelectController>(
        context(), current, logic_.bodyWeightKg, logic_.heightCm, logic_.age, logic_.gender, 0);
    chooser->setMessageDelegate(this);
    presentViewController(chooser, canAnimate_);
}

void ExEditController::metInfoAction() {
    std::string info;
    KVHtmlRes::addTextRes("infoExCal", "txt", info);
    QZAlertManage::alert(text("exCalAutoHdr"), info, this, std::nullopt, {text("Close")})->show();
}

bool ExEditController::shouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                       ui::NavigationType /*type*/) {
    // Splits an address such as "delpic:3" into the verb "delpic" and the number 3. Without a
    // colon the whole text is the verb and the number is 0, as it also is when no digits follow
    // the colon.
    const auto colon = url.find(':');
    const std::string verb = colon == std::string::npos ? url : url.substr(0, colon);
    const int number = colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
    if (verb == "mvis") {
        mvisAction();
        return false;
    }
    if (verb == "delmvi") {
        // Kept until alertView gets the answer, because the alert itself carries only its tag.
        selectedMvi_ = number;
        auto alert = QZAlertManage::alert(text("exDelMviMsgHdr"), text("exDelMviMsgTxt"), this,
                                          text("No"), {text("Yes")});
        alert->setTag(kTagDeleteMvi);
        alert->show();
        return false;
    }
    if (verb == "camera" || verb == "pics") {
        picsAction(verb == "camera");
        return false;
    }
    if (verb == "delpic") {
        selectedPic_ = number;
        picVerbs_->askDeletePicture(this, kTagDeletePic);
        return false;
    }
    // Other addresses are left to the web view, among them the "file:" base address the page is
    // loaded with; refusing those could keep the page from appearing.
    return true;
}

void ExEditController::picsAction(bool camera) {
    picVerbs_->pickPicture(camera);
}

void ExEditController::presentChildDialog(const std::shared_ptr<ui::ViewController>& dialog,
                                          bool fromTop) {
    KVChildDialog::present(*this, dialog, context().ui.devPad(), fromTop, canAnimate_);
}

void ExEditController::mvisAction() {
    picVerbs_->openVideoLink(this, std::nullopt, true);
}
