/*
 * Shows one exercise as an HTML page in a web view and turns taps, on its buttons as well as on
 * links inside the page, into calls on ExDetailsLogic, ExPicVerbs and the context's openers.
 * viewDidLoad() wires the controls, while appear() refills the screen from the logic when it is
 * shown or moves to a neighbouring exercise. Dialogs, sheets and alerts answer later through the
 * delegate methods, so the picture, video link or file list they concern waits in selectedPic_,
 * selectedMvi_ and sheetFileIds_. An animation that has to be downloaded first runs through
 * request_, and animCacheDone() finishes what btnPlayAction() began.
 */
#include "Classes/exlib/ExDetailsController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/exlib/ExMovieDownload.h"
#include "Classes/exlib/ExMovies.h"
#include "Classes/exlib/ExPicController.h"
#include "Classes/exlib/ExPicVerbs.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlib/MviLinkController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Classes/ui/TextEditController.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/WebView.h"

namespace {

// Room the play button's picture keeps between its rounded ends and its title.
constexpr double kPlayTitleMargin = 15;
// Points between the segments of a popped-up page and the play button under them.
constexpr double kPoppedPlayGap = 5;

// Accepts a null button, so the callers need no check of their own.
void exDetailsHide(const std::shared_ptr<ui::Button>& button, bool hidden) {
    if (button) button->setHidden(hidden);
}

}  // namespace

// The callbacks given to picVerbs_ ask logic_ at the time of the call, so after previous or next
// they work on the exercise now shown; 0 stands for no exercise. logic_ is declared before
// picVerbs_ in the class, so it is built before it and destroyed after it.
ExDetailsController::ExDetailsController(const KVScreenContext& context, bool popedUp)
    : KVMessageController("ExDetails", context),
      logic_(context, popedUp),
      picVerbs_(std::make_unique<ExPicVerbs>(
          context, *this, true, [this] { return logic_.exercise() ? logic_.exercise()->idn : 0; },
          [this] { showHtml(); })) {}

// Defined here, where ExPicVerbs, ExMovieDownload and HttpClient are complete types, because the
// unique_ptr members cannot be destroyed with the header's forward declarations alone. The
// download is dropped first, as its callback holds a bare this.
ExDetailsController::~ExDetailsController() {
    releaseRequest();
}

std::string ExDetailsController::text(const std::string& key) const {
    return fnd::Bundle::main().localizedString(key);
}

// The strings are the names the layout uses and need not match the members: "webView" fills
// webView_. vTtlBgnd and imvWebBorder are optional, so code that uses them has to allow for null.
std::vector<ui::Outlet> ExDetailsController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),        ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("lblName", lblName),  ui::optionalOutlet("imvWebBorder", imvWebBorder),
            ui::outlet("webView", webView_), ui::outlet("btnPrev", btnPrev),
            ui::outlet("btnNext", btnNext),  ui::outlet("btnPlay", btnPlay),
            ui::outlet("btnEdit", btnEdit),  ui::outlet("btnDone", btnDone),
            ui::outlet("sgmInfo", sgmInfo)};
}

// ---------------------------------------------------------------- life cycle

void ExDetailsController::viewDidLoad() {
    // The lines below dereference the outlets, which a failed layout may not have filled.
    if (layoutFailed()) return;
    // While this is set, infoAction() ignores changes of the segments, so setting up the controls
    // is not taken for a tap. It has to be cleared at the end, or the segments would stop
    // responding.
    updatingGUI_ = true;
    const KVTheme& theme = context().ui.theme();
    const auto themed = [&](const std::string& name) {
        return KVImages::named(theme.themedImName(name));
    };
    KVControlFactory::buttonSetBgIm(*btnPrev, themed("BtnLeft.png"), themed("BtnLeft.png"),
                                    themed("BtnLeftNo.png"));
    KVControlFactory::buttonSetBgIm(*btnNext, themed("BtnRight.png"), themed("BtnRight.png"),
                                    themed("BtnRightNo.png"));
    btnPrev->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnPrevTouchUpAction(); });
    btnNext->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnNextTouchUpAction(); });
    btnPlay->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnPlayAction(); });
    btnEdit->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { editAction(); });
    btnDone->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    sgmInfo->addTarget(this, ui::ValueChanged, [this](ui::Control&) { infoAction(); });
    webView_->setDelegate(this);

    const bool popped = logic_.popedUp();
    const auto& ex = logic_.exercise();
    // An idn below 1 marks a custom exercise; the built-in ones start at 1.
    const bool custom = ex && ex->idn < 1;
    sgmInfo->setHidden(!popped);
    sgmInfo->setTitle(text("exSgmInfo"), 0);
    sgmInfo->setTitle(text("History"), 1);
    exDetailsHide(btnDone, !popped);
    // Edit does nothing but close the popup with kResultEdit, so it appears only when someone
    // hears the close, and then only for a custom exercise.
    exDetailsHide(btnEdit, !(popped && custom && closeHeard()));
    exDetailsHide(btnPrev, popped);
    exDetailsHide(btnNext, popped);
    if (popped) {
        auto f = lblName->frame();
        // Shifting the label by 17 and taking 34 off its width frees 17 points on both sides. A
        // custom exercise gives up 75, which frees 17 on the left and 58 on the right.
        const double less = custom ? 75 : 34;
        f.x += 17;
        f.width -= less;
        lblName->setFrame(f);
        // The segments take the play button's row: an animation's button goes below them, and
        // the page below it.
        if (ex && ex->media) {
            auto play = btnPlay->frame();
            // The distance that puts the button's top edge 5 points below the segments: with
            // segments ending at 80 and the button at 60, down is 80 + 5 - 60 = 25.
            const double down = sgmInfo->frame().maxY() + kPoppedPlayGap - play.y;
            play.y += down;
            btnPlay->setFrame(play);
            for (ui::View* v :
                 std::initializer_list<ui::View*>{imvWebBorder.get(), webView_.get()}) {
                if (!v) continue;
                auto g = v->frame();
                // Moving the page down and shortening it by the same amount keeps its bottom edge
                // where the layout put it.
                g.y += down;
                g.height -= down;
                v->setFrame(g);
            }
        }
    } else {
        btnPrev->setAdjustsImageWhenDisabled(false);
        btnNext->setAdjustsImageWhenDisabled(false);
    }
    // Gives null when the picture is not found, rather than calling stretchable() on it.
    const auto video = [](const std::string& name) {
        auto image = KVImages::named(name);
        return image ? image->stretchable(30, 0) : image;
    };
    KVControlFactory::buttonSetBgIm(*btnPlay, video("BtnVideoSlim.png"),
                                    video("BtnVideoSlimDown.png"), nullptr);
    btnPlay->setTitleColor(gfx::Color::rgb255(0, 82, 133), ui::StateNormal);
    btnPlay->setTitleColor(gfx::Color::rgb255(0, 116, 173), ui::StateHighlighted);
    btnPlay->setTitle(text("exPlayMovie"), ui::StateNormal);
    // Has to follow setTitle(), because the current title is what gets measured.
    fitPlayButton();
    btnEdit->setTitle(text("tbEdit"), ui::StateNormal);
    btnDone->setTitle(text("OK"), ui::StateNormal);
    updatingGUI_ = false;
}

void ExDetailsController::viewWillAppear(bool /*animated*/) {
    appear();
}

// Refills the whole screen for the logic's current exercise. Besides viewWillAppear(), the
// previous and next buttons call it after the logic has moved, so nothing here may assume that it
// runs once.
void ExDetailsController::appear() {
    if (!isViewLoaded() || layoutFailed()) return;
    updatingGUI_ = true;
    // Comes before the exercise is read, so that the name, the bar and the page all show the
    // reloaded one.
    logic_.reloadExerciseIfNeeded();
    const auto& ex = logic_.exercise();
    lblName->setText(ex ? ex->name : std::string());
    adjustLblName();
    showTopBarButtons();
    if (!logic_.popedUp()) {
        btnPrev->setEnabled(logic_.prevEnabled());
        btnNext->setEnabled(logic_.nextEnabled());
    }
    // Relies on showTopBarButtons() having run just above: it makes a new favourites button each
    // time, and a picture set earlier would have gone to the old one.
    if (btnFav_) btnFav_->setImage(KVImages::named(logic_.favPicture()), ui::StateNormal);
    if (!logic_.popedUp()) context().ui.controlFactory().initHdrLbl(*lblName);
    logic_.rebuildDefDescr();
    // Anything other than 1 selects the info segment. updatingGUI_ is still set, so this does not
    // lead infoAction() to store the choice again and build the page twice.
    sgmInfo->setSelectedSegmentIndex(context().open.exlib.state().lastExInfoType == 1 ? 1 : 0);
    showHtml();
    btnPlay->setHidden(!(ex && ex->media));
    updatingGUI_ = false;
}

void ExDetailsController::viewDidAppear(bool /*animated*/) {
    screenDidAppear(!logic_.popedUp());
}

void ExDetailsController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

void ExDetailsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // A height of 0 means that the frame of scrl has not been recorded yet. The first layout
    // stores it before calling schemeDidChange(), which puts scrl back to these values and would
    // otherwise shrink it to nothing.
    if (origH_ == 0) {
        origY_ = scrl->frame().y;
        origH_ = scrl->frame().height;
        schemeDidChange();
    }
    adjustLblName();
    fixNavItemSize();
}

// Applies the colours and styles of the current theme. It can run again at each theme change, so
// it only sets values and adds no views.
void ExDetailsController::schemeDidChange() {
    if (!isViewLoaded() || layoutFailed()) return;
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    const auto& theme = ui.theme();
    factory.initHdrLbl(*lblName);
    // Null when the layout has no title strip or has a plain view in its place; the strip's
    // styling is then skipped.
    auto* strip = dynamic_cast<TblGrpHdrView*>(vTtlBgnd.get());
    if (logic_.popedUp()) {
        view().setBackgroundColor(ui.clrBgnd());
        if (strip) strip->setHdrtype(7);
        // Comes after initHdrLbl() on purpose: in a popup the toolbar style has to win over the
        // header style set above.
        factory.initToolbarLbl(*lblName);
        factory.initBtnBarReg(*btnEdit);
        factory.initBtnBarDone(*btnDone);
        sgmInfo->setTintColor(theme.clrSegmentTint);
    } else if (strip) {
        strip->setHdrtype(theme.isDark() ? 7 : 0);
    }
    auto f = scrl->frame();
    // Puts scrl back to the frame recorded at the first layout, and touches it only if it has
    // moved or changed height.
    if (f.y != origY_ || f.height != origH_) {
        f.y = origY_;
        f.height = origH_;
        scrl->setFrame(f);
    }
}

// Gives the name more height when it does not fit the label's width on one line. The new height
// comes from btnNext and not from the label itself, so repeated calls do not let the label grow.
void ExDetailsController::adjustLblName() {
    if (!lblName || !btnNext) return;
    const std::string name = lblName->text();
    // strFitInPixels() gives back a shortened text when the name is too wide, so an unchanged
    // result means that it fits. With a 30 point high btnNext the label becomes 30 or 37 high.
    const bool fits =
        KVUtils::strFitInPixels(name, lblName->frame().width, lblName->font()) == name;
    auto f = lblName->frame();
    f.height = btnNext->frame().height + (fits ? 0 : 7);
    lblName->setFrame(f);
}

// A title longer than the design's button ("Animation abspielen") widens it about its centre,
// within the page's margins.
void ExDetailsController::fitPlayButton() {
    auto f = btnPlay->frame();
    const double title =
        gfx::textMeasurer().width(btnPlay->currentTitle(), btnPlay->titleLabel().font());
    // The page's width less 10 points on each side. A button without a superview has its own width
    // as the limit, so it is not widened.
    const double room = btnPlay->superview() ? btnPlay->superview()->bounds().width - 20 : f.width;
    // A button 120 wide at x = 100 with a title of 130.2 gets 131 + 30 = 161, and x moves by (120
    // - 161) / 2 to 79.5, which keeps the centre at 160.
    const double width = std::min(std::max(f.width, std::ceil(title) + 2 * kPlayTitleMargin), room);
    f.x += (f.width - width) / 2;
    f.width = width;
    btnPlay->setFrame(f);
}

// Builds the bar anew at each appear(), since the logic may ask for other buttons for another
// exercise. topBar_ owns the buttons; btnFav_, btnTbEdit_ and btnLog_ are bare pointers into it
// and have to be set again whenever it is replaced.
void ExDetailsController::showTopBarButtons() {
    const auto bar = logic_.topBar();
    const auto& factory = context().ui.controlFactory();
    topBar_ = std::make_shared<ui::View>(gfx::Rect{0, 0, bar.width, 40});
    auto fav =
        factory.buttonBarRegWithTitle("", 0, 50, this, [this](ui::Control&) { changeFav(); });
    fav->setIdentifier("btnFav");
    btnFav_ = fav.get();
    topBar_->addSubview(fav);
    // Cleared first because this bar may have no edit button, and the pointer would then still
    // name the one of the previous bar.
    btnTbEdit_ = nullptr;
    if (bar.edit) {
        // Copied into the callback by value, as bar is a local that is gone by the time the button
        // is pressed.
        const bool guest = bar.guestCopy;
        auto edit = factory.buttonBarRegWithTitle(text(bar.editTitle), 55, 50, this,
                                                  [this, guest](ui::Control&) {
                                                      if (guest)
                                                          guestCopyAction();
                                                      else
                                                          tbEditAction();
                                                  });
        edit->setIdentifier("btnTbEdit");
        btnTbEdit_ = edit.get();
        topBar_->addSubview(edit);
    }
    auto log = factory.buttonBarRegWithTitle(text("tbLog"), bar.logX, 50, this,
                                             [this](ui::Control&) { logAction(); });
    log->setIdentifier("btnLog");
    btnLog_ = log.get();
    topBar_->addSubview(log);
    auto titleView =
        context().nav.navigationItem(navigationItem(), text("Exercise"), 29, 2, topBar_);
    // The exercise's name heads the page below: where the bar's buttons leave no room for
    // "Упражнение" whole, the bar leaves it out rather than cut it.
    if (titleView) titleView->setNameShownBelow(true);
}

gfx::Rect ExDetailsController::rectTopMid() {
    return {std::round(view().bounds().width / 2), 0, 1, 1};
}

gfx::Rect ExDetailsController::rectBottomMid() {
    const auto b = view().bounds();
    // The last row of points inside the view: one 500 high gives y = 499.
    return {std::round(b.width / 2), b.height - 1, 1, 1};
}

// ---------------------------------------------------------------- the page

void ExDetailsController::showHtml() {
    // Can be reached from the picVerbs_ callback as well, so the web view is not taken for
    // granted.
    if (!webView_) return;
    webView_->setBackgroundColor(gfx::Color::clear());
    // The base address names a file in the resource folder so that relative names in the page,
    // such as "ex12_1.jpg" or "exhistory.css", are looked up in that folder.
    webView_->loadHTMLString(
        logic_.html(), "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
}

// Receives the page's links. A link whose verb belongs to the page is handled here and answered
// with false, so that the web view does not try to open something like "pics:"; other addresses
// load normally.
bool ExDetailsController::shouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                          ui::NavigationType /*type*/) {
    const auto link = ExDetailsLogic::parseLink(url);
    if (!ExDetailsLogic::isPageVerb(link.verb)) return true;
    const auto& ctx = context();
    auto token = lifetime_.token();
    if (link.verb == "camera" || link.verb == "pics") {
        picVerbs_->pickPicture(link.verb == "camera");
    } else if (link.verb == "mvis") {
        // -1 stands for a new link. mviLinkDidClose() hands this value to the logic with the
        // dialog's answer, so a number left from an earlier sheet would change that link instead.
        selectedMvi_ = -1;
        picVerbs_->openVideoLink(this, std::nullopt, false);
    } else if (link.verb == "delpic") {
        selectedPic_ = link.number;
        picVerbs_->askDeletePicture(this, kTagDeletePic);
    } else if (link.verb == "delmvi") {
        selectedMvi_ = link.number;
        showMviSheet(link.number);
    } else if (link.verb == "breath") {
        ctx.ui.popupHtmlInfo("infoBreath", *this);
    } else if (link.verb == "exhistmore") {
        logic_.addHistory();
        showHtml();
    } else if (link.verb == "mss") {
        // Opens the table a moment later, once the web view has had its answer. The callback holds
        // a bare this, hence the lifetime token, and it reads the exercise only when it runs.
        fnd::mainLoop().performAfter(
            0.1,
            [this] {
                if (const auto& ex = logic_.exercise())
                    context().open.exlib.showBodyTableForMuscles(ex->muscles);
            },
            token);
    } else if (link.verb == "zoompic") {
        selectedPic_ = link.number;
        fnd::mainLoop().performAfter(
            0.1, [this] { zoomPic(); }, token);
    }
    return false;
}

void ExDetailsController::zoomPic() {
    const auto& ex = logic_.exercise();
    if (!ex) return;
    presentViewController(
        std::make_shared<ExPicController>(context(), ex->idn, selectedPic_, ex->name), true);
}

// ---------------------------------------------------------------- actions

void ExDetailsController::changeFav() {
    // While the logic has a hint to show, the hint takes the place of the favourites list for this
    // press.
    if (auto hint = logic_.favHintText()) {
        auto message =
            MessageController::initWithTitleText(context(), "", *hint, ExDetailsLogic::kFavHint);
        message->btnDismissHidden = false;
        message->switchHidden = false;
        presentViewController(message, true);
    }
    context().open.routines.showExerciseFavs();
}

void ExDetailsController::logAction() {
    releaseRequest();
    const auto& ctx = context();
    if (ctx.open.history.state().lastExHistoryViewType == 1)
        ctx.open.history.showExLogDates(0);
    else
        ctx.open.history.showExLogChart();
}

// Shows a sheet whose answer comes to actionSheetDidDismiss() under the given tag. Only phones get
// a Cancel button.
void ExDetailsController::showSheet(const ExDetailsLogic::Sheet& sheet, std::int64_t tag) {
    const bool phone = !context().ui.devPad();
    auto alert = QZAlertManage::actionSheet(
        sheet.title, this, phone ? std::optional<std::string>(text("Cancel")) : std::nullopt,
        sheet.destructive, sheet.others);
    alert->setTag(tag);
    // The answer is only a button index, so the file numbers behind the buttons are kept until
    // then.
    sheetFileIds_ = sheet.fileIds;
    screenWillDisappear();
    alert->showInView(&view());
}

void ExDetailsController::tbEditAction() {
    releaseRequest();
    showSheet(logic_.editSheet(), kTagEdit);
}

void ExDetailsController::guestCopyAction() {
    showSheet(logic_.guestCopySheet(), kTagCopy);
}

// Asks what to do with one video link. selectedMvi_ remembers which link, for the sheet's answer
// and for the link dialog that may follow it.
void ExDetailsController::showMviSheet(int mvi) {
    const bool phone = !context().ui.devPad();
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this, phone ? std::optional<std::string>(text("Cancel")) : std::nullopt,
        std::nullopt, {text("Delete"), text("Edit")});
    sheet->setTag(kTagMvi);
    selectedMvi_ = mvi;
    sheet->showInView(&view());
}

void ExDetailsController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) {
    // showSheet() calls screenWillDisappear() before its sheet and showMviSheet() does not, so
    // only the sheets of the former need the file number shown again, even after Cancel.
    if (sheet.tag() != kTagMvi) context().nav.showFileNum();
    // Must precede the switch: a negative index would turn into a huge one in the size_t casts
    // below.
    if (index < 0 || index == sheet.cancelButtonIndex()) return;
    switch (sheet.tag()) {
        case kTagEdit:
            if (index == 0) {
                doEdit();
            } else if (index == 1) {
                context().open.exlib.copyViewedExercise();
            } else if (static_cast<size_t>(index - 2) < sheetFileIds_.size()) {
                // The first two buttons are edit and copy, so the files start at index 2: index 3
                // stands for sheetFileIds_[1].
                doGuestCopy(sheetFileIds_[static_cast<size_t>(index - 2)]);
            }
            break;
        case kTagCopy:
            if (static_cast<size_t>(index) < sheetFileIds_.size())
                doGuestCopy(sheetFileIds_[static_cast<size_t>(index)]);
            break;
        case kTagMvi:
            if (index == 0) {
                if (logic_.deleteMvi(selectedMvi_)) showHtml();
            } else if (index == 1 && logic_.mviClipId(selectedMvi_)) {
                picVerbs_->openVideoLink(this, logic_.mviClipId(selectedMvi_), false);
            }
            break;
        default:
            break;
    }
}

// A custom exercise opens in the exercise editor, while for a built-in one only the description
// can be changed, in the text editor. That editor answers through kvMessageDidClose().
void ExDetailsController::doEdit() {
    const auto& ex = logic_.exercise();
    if (!ex) return;
    if (ex->idn < 1) {
        context().open.exlib.editViewedExercise();
        return;
    }
    // The built-in description is offered as the first version of the text.
    TextEditRequest request;
    request.text = logic_.descriptionEditorText();
    DatedVals original;
    original.name = logic_.defDescr();
    request.oldNotes.push_back(original);
    context().ui.showTextEditor(*this, this, request);
}

void ExDetailsController::descriptionDidClose(int result, const std::string& edited) {
    // 0 is the accepting answer of the editor; with any other result the text is dropped and the
    // page stays as it is.
    if (result != 0) return;
    logic_.applyDescription(edited);
    showHtml();
}

void ExDetailsController::mviLinkDidClose(int result, const std::string& link) {
    if (result != 0) return;
    if (logic_.applyMviLink(selectedMvi_, link)) showHtml();
}

// When startCopyToFile() returns false there is nothing to ask. Otherwise the user is asked first,
// and Yes leads to copyToDst() in alertViewDidDismiss().
void ExDetailsController::doGuestCopy(int fileId) {
    if (!logic_.startCopyToFile(fileId)) return;
    auto alert = QZAlertManage::alert(text("srvCopyToMyFile"), logic_.duplicateMessage(), this,
                                      text("No"), {text("Yes")});
    alert->setTag(kTagCopy);
    alert->show();
}

// Index 1 is the confirming button. kTagDeletePic has the same value as kTagEdit, which works
// because alerts arrive here and sheets in actionSheetDidDismiss(); tags have to differ only
// within each of the two.
void ExDetailsController::alertViewDidDismiss(QZAlertManage& alert, std::int64_t index) {
    if (alert.tag() == kTagCopy && index == 1) logic_.copyToDst();
    if (alert.tag() == kTagDeletePic && index == 1) {
        picVerbs_->deletePicture(selectedPic_);
        showHtml();
    }
}

// Tells the dialogs apart by their class, as they share this one callback. A dialog of another
// class is ignored, and a missing text or link counts as empty.
void ExDetailsController::kvMessageDidClose(KVMessageController& dialog) {
    if (auto* editor = dynamic_cast<TextEditController*>(&dialog)) {
        descriptionDidClose(editor->messageResult(), editor->text().value_or(""));
    } else if (auto* linkDialog = dynamic_cast<MviLinkController*>(&dialog)) {
        mviLinkDidClose(linkDialog->messageResult(), linkDialog->link().value_or(""));
    }
}

void ExDetailsController::btnPrevTouchUpAction() {
    // At the end of the list the logic does not move, and the page is left alone.
    if (logic_.goPrev()) appear();
}

void ExDetailsController::btnNextTouchUpAction() {
    if (logic_.goNext()) appear();
}

// Plays the animation from the bundle, the cache or the network, as ExMovies::chooseAnim()
// decides. Only the download ends after this method returns; the other cases are settled here.
void ExDetailsController::btnPlayAction() {
    const auto& ex = logic_.exercise();
    if (!ex) return;
    const auto& ctx = context();
    // Keeps a second press from starting the same work again. Each way out that does not leave a
    // download running has to reach the line that enables the button.
    btnPlay->setEnabled(false);
    const auto root = logic_.dataRoot();
    const auto resource = ExMovies::animResource(fnd::Bundle::main().resourcePath(), ex->idn);
    const auto cache = ExMovies::animCacheFile(root, ex->idn);
    // The error code makes the file checks report a failure as a missing file instead of throwing.
    std::error_code ec;
    const auto source = ExMovies::chooseAnim(
        std::filesystem::exists(resource, ec), std::filesystem::exists(cache, ec),
        net::NetworkStatus::isReachable(), ctx.data.prefsRef().animCache);
    const std::string host = KVServiceSettings::value(KVServiceSettings::Key::VendorWebUrl);
    // Matters only for streaming and downloading; a file in the bundle or the cache plays whatever
    // the address is.
    const bool hostValid = KVServiceSettings::isValidAddress(host);
    switch (source) {
        case ExMovies::AnimSource::Resource:
            playAnimation(ExMovies::fileUrl(resource));
            break;
        case ExMovies::AnimSource::Cache:
            playAnimation(ExMovies::fileUrl(cache));
            break;
        case ExMovies::AnimSource::NoNetwork:
            ctx.ui.showConnectionError();
            break;
        case ExMovies::AnimSource::Stream:
            if (hostValid)
                playAnimation(ExMovies::animRemote(host, ex->idn));
            else
                ctx.ui.showKVConnectionError();
            break;
        case ExMovies::AnimSource::Download:
            if (!hostValid) {
                ctx.ui.showKVConnectionError();
                break;
            }
            std::filesystem::create_directories(ExMovies::animCacheDir(root), ec);
            // An earlier download goes before the new one is made, so that two never write to the
            // cache at once.
            releaseRequest();
            if (!http_) http_ = std::make_unique<net::HttpClient>(fnd::mainLoop());
            request_ = std::make_unique<ExMovieDownload>(
                ExMovies::animRemote(host, ex->idn), cache, 30,
                [this, cache](bool ok) { animCacheDone(ok, cache); });
            if (request_->start(*http_)) {
                ctx.ui.showActIndWithOptions(1);
                return;  // the button stays off until the download ends
            }
            request_.reset();
            ctx.ui.showKVConnectionError();
            break;
    }
    btnPlay->setEnabled(true);
}

// Runs inside the callback that request_ owns, and file refers to the path stored in that
// callback. Resetting request_ directly would destroy both while they are in use, so the reset
// waits for the next turn of the main loop.
void ExDetailsController::animCacheDone(bool ok, const std::filesystem::path& file) {
    const auto& ctx = context();
    ctx.ui.hideActIndMsg();
    // The download goes once its answer is over.
    fnd::mainLoop().performAfter(
        0, [this] { request_.reset(); }, lifetime_.token());
    if (ok)
        playAnimation(ExMovies::fileUrl(file));
    else
        ctx.ui.showKVConnectionError();
    btnPlay->setEnabled(true);
}

void ExDetailsController::playAnimation(const std::string& url) {
    context().open.exlib.playMovie(url, true, rectTopMid(),
                                   ui::PopoverView::ArrowUp | ui::PopoverView::ArrowDown,
                                   {480, 470}, gfx::Color::white(), weak_from_this());
}

void ExDetailsController::releaseRequest() {
    request_.reset();
}

void ExDetailsController::infoAction() {
    if (updatingGUI_) return;
    // Stored in the exercise library's state, from which appear() reads it, so the next exercise
    // opens on the same segment.
    exlibSelection(context().open.exlib).lastExInfoType = sgmInfo->selectedSegmentIndex();
    showHtml();
}

void ExDetailsController::closeAction() {
    closeWithResult(kResultOK);
}

void ExDetailsController::editAction() {
    closeWithResult(kResultEdit);
}
