/*
 * Drives the note editor's screen: it fills the outlets from logic_, passes the user's changes
 * back to it and redraws from what it then holds. viewDidLoad wires the buttons and sets the text,
 * the first layout pass arranges the areas, and the keyboard watch resizes the text view while the
 * screen is up. The text being edited lives in edtMsg until closeWithResult(0) hands it to logic_,
 * while a picture change reaches logic_ at once. The placeholder button lies over the text view,
 * so code that changes the text or its frame has to update the button too.
 */
#include "Classes/ui/TextEditController.h"

#include <cmath>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImagePick.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"

namespace {

// These tags let cellForRow find the two labels again in a reused cell, so they must differ from
// each other.
constexpr int kTextEditDateTag = 1;
constexpr int kTextEditTextTag = 2;
constexpr double kTextEditRowHeight = 50;

// Accepts null because vPicBrdr and imvTblBgnd are optional in the layout.
void textEditSetHidden(const std::shared_ptr<ui::View>& view, bool hidden) {
    if (view) view->setHidden(hidden);
}

}  // namespace

TextEditController::TextEditController(const KVScreenContext& context, TextEditRequest request)
    : KVMessageController("TextEdit", context), logic_(std::move(request)) {}

// The keyboard handlers capture this, so the watch has to stop before the object goes, even if
// viewWillDisappear was never called.
TextEditController::~TextEditController() {
    detachFromKeyboard();
}

// The delegate is set before the editor is presented, so it is in place before the user can close
// the screen.
std::shared_ptr<TextEditController> TextEditController::present(const KVScreenContext& context,
                                                                ui::ViewController& owner,
                                                                KVMessageDelegate* delegate,
                                                                TextEditRequest request) {
    auto editor = std::make_shared<TextEditController>(context, std::move(request));
    editor->setMessageDelegate(delegate);
    owner.presentViewController(editor, true);
    return editor;
}

unsigned TextEditController::supportedInterfaceOrientations() const {
    return context().ui.supportedInterfaceOrientationsForGraph();
}

// The optional outlets may stay null. viewDidLoad dereferences the required ones without a check,
// relying on layoutFailed() to have returned false.
std::vector<ui::Outlet> TextEditController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnClear", btnClear),
            ui::outlet("btnCloseKbd", btnCloseKbd),
            ui::outlet("btnDone", btnDone),
            ui::outlet("scrl", scrl),
            ui::outlet("webView", webView_),
            ui::outlet("imageView", imageView_),
            ui::outlet("edtMsg", edtMsg),
            ui::outlet("btnPlaceholder", btnPlaceholder),
            ui::outlet("tblHistory", tblHistory),
            ui::optionalOutlet("imvTblBgnd", imvTblBgnd),
            ui::outlet("vPicBgnd", vPicBgnd),
            ui::optionalOutlet("vPicBrdr", vPicBrdr),
            ui::outlet("btnPic", btnPic),
            ui::outlet("btnPicDelete", btnPicDelete),
            ui::outlet("btnPicFolder", btnPicFolder),
            ui::outlet("btnPicCamera", btnPicCamera)};
}

// ---------------------------------------------------------------- life cycle

void TextEditController::viewDidLoad() {
    // Must come first: every step below uses outlets that a failed layout may have left null.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(
        view(), scrl.get(),
        {vTtlBgnd.get(), btnCancel.get(), btnDone.get(), btnClear.get(), btnCloseKbd.get()},
        ui::Device::profile().isNotched);
    // Copied after the call above, which is handed scrl, so that the page, the picture and the
    // editing area cover the same rectangle; showControls shows one of the three at a time.
    webView_->setFrame(scrl->frame());
    imageView_->setFrame(scrl->frame());
    // The button keeps its own copy of the action, since the handler runs long after this method
    // has returned.
    const auto on = [this](const std::shared_ptr<ui::Button>& button, auto action) {
        button->addTarget(this, ui::TouchUpInside, [action](ui::Control&) { action(); });
    };
    on(btnCancel, [this] { btnNoAction(); });
    on(btnDone, [this] { btnYesAction(); });
    on(btnClear, [this] { btnClearAction(); });
    on(btnCloseKbd, [this] { btnReturnAction(); });
    on(btnPlaceholder, [this] { btnPlaceholderAction(); });
    on(btnPicDelete, [this] { picDeleteAction(); });
    on(btnPicFolder, [this] { picFolderAction(); });
    on(btnPicCamera, [this] { picCameraAction(); });
    btnPicDelete->setTitle(fnd::localized("Delete"), ui::StateNormal);
    btnPicFolder->setTitle(fnd::localized("txtEdPhotos"), ui::StateNormal);
    btnPicCamera->setTitle(fnd::localized("txtEdCamera"), ui::StateNormal);
    edtMsg->setDelegate(this);
    tblHistory->setDataSource(this);
    tblHistory->setDelegate(this);
    // A request without a text is edited as an empty one. The text has to be set before
    // showControls, which reads it back from edtMsg to choose between the page and the picture in
    // a preview.
    edtMsg->setText(logic_.text().value_or(""));
    showControls();
}

void TextEditController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // origH_ is 0 until firstLayout has measured scrl. Later layout passes must not repeat it,
    // because it shifts views by distances and the shifts would add up.
    if (origH_ == 0) firstLayout();
    fixNavItemSize();
}

// The watch runs only from here to viewWillDisappear, so the text view is not resized for a
// keyboard that belongs to another screen.
void TextEditController::viewDidAppear(bool /*animated*/) {
    attachToKeyboard();
}

void TextEditController::viewWillDisappear(bool /*animated*/) {
    detachFromKeyboard();
}

void TextEditController::viewWillTransitionToSize(gfx::Size /*size*/) {
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

// Fits the text, the picture strip and the earlier notes into scrl. Without pictures the strip
// shrinks to nothing. With notes the table fills the space under the strip; without notes the
// strip moves to the bottom and the text grows down to it.
void TextEditController::firstLayout() {
    // Both are noted before schemeDidChange, which puts scrl back to them when its frame differs:
    // a height of 400.5 becomes 400 there. That is why w and h are read only after that call.
    origY_ = std::trunc(scrl->frame().y);
    origH_ = std::trunc(scrl->frame().height);
    schemeDidChange();
    const double w = std::trunc(scrl->frame().width);
    const double h = std::trunc(scrl->frame().height);
    gfx::Rect p = vPicBgnd->frame();
    if (!logic_.allowImg()) {
        // The picture area collapses and the text takes its room.
        const double ph = std::trunc(p.height);
        // The strip's lower edge stays where it was: y 150 with height 50 becomes y 200 with
        // height 0. The sums below, which use p.y + p.height, therefore need no case of their own.
        p.y += ph;
        p.height = 0;
        vPicBgnd->setFrame(p);
        if (vPicBrdr) KVGeometry::viewMoveY(vPicBrdr.get(), ph);
        auto t = edtMsg->frame();
        t.height += ph;
        edtMsg->setFrame(t);
        setPlaceholderFrame();
    }
    if (logic_.hasOldNotes()) {
        // The notes begin 2 points under the picture strip, and their heights below are what is
        // left of scrl.
        const double y0 = p.y + p.height + 2;
        // The background picture is the light theme's look. In the dark theme, or in a layout
        // without it, the table takes the full width instead.
        if (context().ui.theme().isDark() || !imvTblBgnd) {
            textEditSetHidden(imvTblBgnd, true);
            tblHistory->setFrame({0, y0, w, h - y0});
        } else {
            const auto box = imvTblBgnd->frame();
            imvTblBgnd->setFrame({box.x, y0, box.width, h - y0});
            imvTblBgnd->setHidden(false);
            // The table's left inset within the background picture is used again above and below
            // it. With box.x 5, table x 10, y0 202 and h 400, i is 5 and the table gets y 207 and
            // height 188.
            const double i = std::trunc(tblHistory->frame().x - box.x);
            const auto t = tblHistory->frame();
            tblHistory->setFrame({t.x, y0 + i, t.width, h - y0 - 2 * i});
        }
        showPic();
        tblHistory->setHidden(false);
        tblHistory->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, w, 1}));
        tblHistory->reloadData();
    } else {
        // With h 400 and a strip at y 150 of height 50, the text gets height 350. dy is then 350 -
        // 150 = 200, the distance from the strip's old top to the text's new lower edge.
        edtMsg->setFrame({0, 0, w, h - std::trunc(p.height)});
        setPlaceholderFrame();
        const double dy = std::trunc(edtMsg->frame().height - p.y);
        // The strip's views are moved one by one by the same distance, so they keep their places
        // relative to each other. A view added to the strip beside these has to be listed here as
        // well.
        const std::initializer_list<ui::View*> pictureViews = {
            vPicBgnd.get(),     vPicBrdr.get(),     btnPic.get(),
            btnPicDelete.get(), btnPicFolder.get(), btnPicCamera.get()};
        for (ui::View* v : pictureViews) KVGeometry::viewMoveY(v, dy);
        showPic();
        tblHistory->setHidden(true);
        textEditSetHidden(imvTblBgnd, true);
    }
    btnPlaceholder->setHidden(!edtMsg->text().empty());
    // The page is built here and not in viewDidLoad because its picture limits come from the
    // view's bounds, which are settled only by layout. An empty text needs no page: the preview
    // then shows the picture alone.
    if (logic_.preview() && !edtMsg->text().empty()) showHtml();
}

// Applies the colours, images and button faces of the current theme, then puts the editing area
// back to its noted place if it has moved.
void TextEditController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& theme = ui.theme();
    const auto& factory = ui.controlFactory();
    view().setBackgroundColor(ui.clrBgnd());
    if (imvTblBgnd) imvTblBgnd->setImage(theme.imGrpBoxSemiWhite);
    tblHistory->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tblHistory);
    // The cast gives null both for a missing strip and for a view of another class, and the style
    // is then left alone. Style 7 is the black one.
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(vTtlBgnd.get())) strip->setHdrtype(7);
    factory.initBtnBarReg(*btnCancel);
    factory.initBtnBarReg(*btnClear);
    factory.initBtnBarReg(*btnCloseKbd);
    factory.initBtnBarDone(*btnDone);
    // The picture's buttons draw their faces: their white titles stand on them, not on the
    // window's background.
    if (btnPicFolder) factory.initBtnPg(*btnPicFolder);
    if (btnPicCamera) factory.initBtnPg(*btnPicCamera);
    if (btnPicDelete) factory.initBtnPgRed(*btnPicDelete);
    auto f = scrl->frame();
    // Before the first measurement origH_ is 0 and there is nothing to go back to. The page and
    // the picture follow scrl so that the three keep the same frame.
    if (origH_ != 0 && (f.y != origY_ || f.height != origH_)) {
        f.y = origY_;
        f.height = origH_;
        scrl->setFrame(f);
        webView_->setFrame(f);
        imageView_->setFrame(f);
    }
}

// Brings titles and visibility in line with the mode logic_ is in. It runs on loading and again
// when a preview turns into editing.
void TextEditController::showControls() {
    const auto c = logic_.controls(!edtMsg->text().empty());
    btnCancel->setTitle(fnd::localized(c.cancelTitle), ui::StateNormal);
    btnDone->setTitle(fnd::localized(c.okTitle), ui::StateNormal);
    btnClear->setTitle(fnd::localized("ClearText"), ui::StateNormal);
    btnCloseKbd->setTitle(fnd::localized("CloseKbd"), ui::StateNormal);
    btnPlaceholder->setTitle(logic_.request().placeholder, ui::StateNormal);
    btnClear->setHidden(c.clearHidden);
    // Only keyboardDidShow reveals this button, as it has no use without a keyboard.
    btnCloseKbd->setHidden(true);
    webView_->setHidden(!c.webShown);
    imageView_->setHidden(!c.imageShown);
    if (c.imageShown) imageView_->setImage(logic_.image());
    scrl->setHidden(!c.editShown);
}

// Builds the page from the text in edtMsg. The file address is only the page's base, against which
// relative addresses would resolve; the content is the string itself.
void TextEditController::showHtml() {
    const auto b = view().bounds();
    webView_->setBackgroundColor(gfx::Color::clear());
    webView_->loadHTMLString(
        logic_.previewHtml(edtMsg->text(), b.width, b.height),
        "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
}

// The button must cover the text view exactly, so that a tap on the empty text reaches it. Call
// this after each change of edtMsg's frame.
void TextEditController::setPlaceholderFrame() {
    btnPlaceholder->setFrame(edtMsg->frame());
}

// ---------------------------------------------------------------- the picture

void TextEditController::showPic() {
    // Three states follow from these two flags: pictures not allowed hides everything; a picture
    // present shows the thumbnail and Delete; no picture shows the folder button, and the camera
    // button if the device has one.
    const bool allow = logic_.allowImg();
    const bool has = logic_.image() != nullptr;
    if (allow && has) {
        const auto thumb = logic_.thumbnail();
        KVControlFactory::buttonSetBgIm(*btnPic, thumb, thumb, thumb);
    }
    btnPic->setHidden(!allow || !has);
    btnPicDelete->setHidden(!allow || !has);
    btnPicFolder->setHidden(!allow || has);
    btnPicCamera->setHidden(!allow || has || !KVImagePick::hasCamera());
    vPicBgnd->setHidden(!allow);
    textEditSetHidden(vPicBrdr, !allow);
}

// The picture leaves logic_ at once, not on OK, and showPic then offers the folder and camera
// buttons again.
void TextEditController::picDeleteAction() {
    logic_.deletePicture();
    showPic();
}

void TextEditController::picFolderAction() {
    pickPicture(false);
}

void TextEditController::picCameraAction() {
    pickPicture(true);
}

void TextEditController::pickPicture(bool camera) {
    // Made on first use and then kept for both buttons. Its callback may capture this because the
    // controller owns the object.
    if (!pick_) {
        pick_ = std::make_unique<KVImagePick>(
            context(), [this](const std::shared_ptr<gfx::Image>& still, const std::string& gif) {
                // takePicture keeps the old picture when it can't use the new one, so showPic
                // redraws from what logic_ holds and not from the arguments.
                logic_.takePicture(still, gif, ui::Device::screenScale());
                showPic();
            });
    }
    pick_->present(*this, camera, true);
}

// ---------------------------------------------------------------- actions

void TextEditController::btnYesAction() {
    // In a preview this button means Edit: ok() then only ends the preview, and the screen stays
    // open with the editing controls.
    if (logic_.preview()) {
        logic_.ok(edtMsg->text());
        showControls();
        return;
    }
    // The text is not stored here, since closeWithResult does that for result 0.
    closeWithResult(0);
}

void TextEditController::btnClearAction() {
    // The text changes from code here, so the placeholder is brought back by hand and not left to
    // textViewDidChange.
    edtMsg->setText("");
    btnPlaceholder->setHidden(false);
}

void TextEditController::btnReturnAction() {
    hideKeyboard();
}

// Tapping the placeholder starts editing and uncovers the text view. textViewDidChange shows the
// button again if the text becomes empty after a change.
void TextEditController::btnPlaceholderAction() {
    edtMsg->becomeFirstResponder();
    btnPlaceholder->setHidden(true);
}

void TextEditController::hideKeyboard() {
    if (edtMsg) edtMsg->resignFirstResponder();
}

// The order matters: the edited text must be in logic_ before the base class closes the screen,
// because the owner reads it when told of the closing. A result other than 0 leaves the stored
// text as it was, and a missing text view counts as an empty text.
void TextEditController::closeWithResult(std::int32_t result) {
    hideKeyboard();
    if (result == 0) logic_.ok(edtMsg ? edtMsg->text() : std::string());
    // The text view holds this controller as its delegate and is shared, so the tie is cut in case
    // the view lives longer.
    if (edtMsg) edtMsg->setDelegate(nullptr);
    KVMessageController::closeWithResult(result);
}

void TextEditController::textViewDidChange(ui::TextView& view) {
    btnPlaceholder->setHidden(!view.text().empty());
}

// ---------------------------------------------------------------- keyboard

void TextEditController::attachToKeyboard() {
    // The text shrinks once the keyboard is up, and grows back when the keyboard starts to leave.
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Will, [this] { keyboardWillHide(); });
}

void TextEditController::detachFromKeyboard() {
    keyboard_.stop();
}

void TextEditController::keyboardDidShow(double height) {
    const auto t = edtMsg->frame();
    // The text gets what the keyboard leaves of scrl: 400 less 250 gives 150. A keyboard taller
    // than scrl gives 0 and not a negative height.
    edtMsg->setFrame({t.x, 0, t.width, std::max(0.0, scrl->frame().height - height)});
    setPlaceholderFrame();
    btnCloseKbd->setHidden(false);
}

void TextEditController::keyboardWillHide() {
    // The text again reaches down to the picture strip, measured from the border's top if the
    // layout has one. Where pictures are not allowed, firstLayout has moved that edge down, so the
    // text gets the strip's room too.
    edtMsg->setFrame(
        {0, 0, scrl->frame().width, vPicBrdr ? vPicBrdr->frame().y : vPicBgnd->frame().y});
    setPlaceholderFrame();
    btnCloseKbd->setHidden(true);
}

// ---------------------------------------------------------------- earlier notes

int TextEditController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return static_cast<int>(logic_.noteCount());
}

// The labels are built once per cell and found by tag on reuse; whatever depends on the row is set
// on each call.
std::shared_ptr<ui::TableViewCell> TextEditController::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("c");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({0, 0, 300, kTextEditRowHeight});
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        const auto& factory = context().ui.controlFactory();
        const auto& theme = context().ui.theme();
        auto date = std::make_shared<ui::Label>(gfx::Rect{5, 2, 80, 26});
        KVControlFactory::initNewLbl(*date, theme.clrGreyText, gfx::Font::boldSystem(15),
                                     kTextEditDateTag);
        auto text = std::make_shared<ui::Label>(gfx::Rect{5, 2, 290, 46});
        KVControlFactory::initNewLbl(*text, std::nullopt, gfx::Font::system(17), kTextEditTextTag);
        factory.initTxtLbl(*text);
        text->setAutoresizingMask(ui::FlexibleWidth);
        text->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        text->setNumberOfLines(2);
        // Both labels start at the same point. The date is added last so that it lies on top, and
        // the spaces noteRowText puts first keep the note's words clear of it.
        cell->contentView().addSubview(text);
        cell->contentView().addSubview(date);
    }
    const auto row = static_cast<std::size_t>(path.row);
    // The button is made anew for each row because its handler captures the row number. One kept
    // in a reused cell would still open the note of its former row.
    auto disclosure = std::make_shared<ui::Button>(gfx::Rect{0, 0, 32, 32});
    const auto mark = KVImages::named("BtnDiscl.png");
    if (mark)
        KVControlFactory::buttonSetIm(*disclosure, mark, mark, mark);
    else {
        // Without the image, a character in the theme's blue serves as the mark.
        disclosure->setTitle("›", ui::StateNormal);
        disclosure->setTitleColor(context().ui.theme().clrBlueText, ui::StateNormal);
        disclosure->titleLabel().setFont(gfx::Font::boldSystem(24));
    }
    disclosure->setTag(path.row);
    disclosure->setIdentifier("note" + std::to_string(path.row));
    disclosure->addTarget(this, ui::TouchUpInside,
                          [this, r = path.row](ui::Control&) { onTblDisclosureBtn(r); });
    cell->setAccessoryView(disclosure);
    if (auto* date = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kTextEditDateTag)))
        date->setText(logic_.noteDate(row));
    if (auto* text = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kTextEditTextTag)))
        text->setText(logic_.noteRowText(row));
    return cell;
}

std::optional<double> TextEditController::heightForRow(ui::TableView& /*table*/,
                                                       const ui::IndexPath& /*path*/) {
    return kTextEditRowHeight;
}

void TextEditController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                         const ui::IndexPath& path) {
    const auto& theme = context().ui.theme();
    // A reused cell may carry the stripe of another row, so the colour is set each time the cell
    // is about to appear. A selected cell keeps its own background.
    if (theme.isDark() && !cell.isSelected()) cell.setBackgroundColor(theme.stripeColor(path.row));
    cell.setLayoutMargins({});
}

// The row is kept in logic_.selectedNote because the alert's callback tells only which button was
// pressed. A row outside the notes is ignored.
void TextEditController::onTblDisclosureBtn(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= logic_.noteCount()) return;
    logic_.selectedNote = row;
    const auto index = static_cast<std::size_t>(row);
    QZAlertManage::alert(logic_.noteAlertTitle(index), logic_.noteText(index), this,
                         fnd::localized("Close"), {fnd::localized("tbCopy")})
        ->show();
}

void TextEditController::alertViewDidDismiss(QZAlertManage& /*alert*/, std::int64_t buttonIndex) {
    // Index 0 is Close and changes nothing. Copy replaces the whole text in the editor, and the
    // placeholder is updated by hand after it.
    if (buttonIndex == 0) return;
    if (auto copied = logic_.copySelectedNote()) {
        edtMsg->setText(*copied);
        btnPlaceholder->setHidden(!copied->empty());
    }
}
