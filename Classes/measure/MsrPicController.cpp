/*
 * Shows a list of pictures as pages of a horizontal scroll view and acts on the one at picInd_.
 * The first layout pass builds the pages; after that scrolling moves picInd_, loads the pages near
 * it and drops the others, while pages_ stays as long as pics_ with null for a page that is not
 * loaded. The top bar and the note fade together under hud_, which drags, touches and a repeating
 * tick change; canAnimate_ blocks these fades while a sheet is open or the screen is away. Closing
 * hands messageResult_ to the callback given at construction.
 */
#include "Classes/measure/MsrPicController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/measure/MsrPicEditController.h"
#include "Classes/measure/MsrPicStore.h"
#include "Classes/measure/MsrPicsLogic.h"
#include "Classes/measure/OnePicController.h"
#include "Classes/measure/TouchTrackScrollView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/PhotoAlbum.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Toolbar.h"

namespace {

// Seconds between two runs of tick(), so a timed hide can come up to half a second after it falls
// due.
constexpr double kViewerTick = 0.5;
// The date button of the layout; a wider toolbar gives it more.
constexpr double kDateMinWidth = 60;

}  // namespace

MsrPicController::MsrPicController(const KVScreenContext& context, int msrIdn,
                                   std::vector<std::shared_ptr<MsrPic>> pics, int picInd,
                                   Closed closed)
    : KVScreen("MsrPic", context),
      msrIdn_(msrIdn),
      pics_(std::move(pics)),
      picInd_(picInd),
      closed_(std::move(closed)) {}

std::vector<ui::Outlet> MsrPicController::layoutOutlets() {
    return {ui::outlet("vPages", vPages),        ui::outlet("tbrTop", tbrTop),
            ui::outlet("bbiPicClose", bbiClose), ui::outlet("bbiPicActions", bbiActions),
            ui::outlet("bbiPicName", bbiName),   ui::outlet("bbiPicDelete", bbiDelete),
            ui::outlet("bbiPicEdit", bbiEdit),   ui::outlet("txtNote", txtNote)};
}

void MsrPicController::viewDidLoad() {
    if (layoutFailed()) return;
    // The pages' scroll view tells of touches: it takes the place the layout keeps for it.
    scrl_ = std::make_shared<TouchTrackScrollView>();
    scrl_->setIdentifier("scrl");
    scrl_->setFrame(vPages->frame());
    scrl_->setAutoresizingMask(vPages->autoresizingMask());
    scrl_->setBackgroundColor(gfx::Color::black());
    // Index 0 puts the pages behind the toolbar and the note, which would otherwise be covered.
    // vPages has given its frame and resizing mask by now and can go.
    view().insertSubview(scrl_, 0);
    vPages->removeFromSuperview();
    KVScreenUtils::addStatusBarBgndToView(view(), scrl_.get(), {tbrTop.get()},
                                          ui::Device::profile().isNotched);
    const auto& factory = ctx_.ui.controlFactory();
    bbiClose->setTitle(fnd::localized("Close"), ui::StateNormal);
    bbiDelete->setTitle(fnd::localized("Delete"), ui::StateNormal);
    bbiEdit->setTitle(fnd::localized("Edit"), ui::StateNormal);
    if (auto pic = KVImages::named(ctx_.ui.theme().themedImName("NPicActions.png")))
        bbiActions->setImage(pic, ui::StateNormal);
    for (auto* button :
         {bbiClose.get(), bbiActions.get(), bbiName.get(), bbiDelete.get(), bbiEdit.get()})
        factory.initBtnBarReg(*button);
    bbiName->setUserInteractionEnabled(false);
    // The date takes the toolbar's free width and, on the narrowest phone, a smaller font.
    bbiName->titleLabel().setAdjustsFontSizeToFitWidth(true);
    bbiClose->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    bbiActions->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actionsAction(); });
    bbiDelete->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { deleteAction(); });
    bbiEdit->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { editAction(); });
    txtNote->setEditable(false);
    txtNote->setTextColor(gfx::Color::white());
    txtNote->setBackgroundColor(gfx::Color::grey(0, 0.6));
}

// Builds the pages here because their frames come from the scroll view's bounds, which are not
// final in viewDidLoad. Later passes find pages_ filled and just refit the date.
void MsrPicController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    fitDateToToolbar();
    if (pages_.empty() && !pics_.empty()) {
        initScrl();
        goToPage(picInd_, false);
        showData();
        hud_ = {.shownAt = now(), .hiddenAt = 0, .visible = true};
        if (!ticking_) {
            ticking_ = true;
            fnd::mainLoop().performAfter(
                kViewerTick, [this] { tick(); }, lifetimeToken());
        }
    }
}

// Hides the bars after kFirstHide whatever the times in hud_ say; hideHUD still does nothing if a
// sheet has cleared canAnimate_ by then.
void MsrPicController::viewDidAppear(bool) {
    canAnimate_ = true;
    fnd::mainLoop().performAfter(
        MsrPicViewerRules::kFirstHide, [this] { hideHUD(); }, lifetimeToken());
    screenDidAppear(false);
}

void MsrPicController::viewWillDisappear(bool) {
    canAnimate_ = false;
}

double MsrPicController::now() const {
    return fnd::mainLoop().now();
}

// ---------------------------------------------------------------- pages

void MsrPicController::initScrl() {
    // The slots come first: a new content size can move the offset and call scrollViewDidScroll,
    // which indexes pages_ by picture.
    pages_.assign(pics_.size(), nullptr);
    const gfx::Size size = scrl_->bounds().size();
    scrl_->setPagingEnabled(true);
    // Page n starts at n times the width: three pictures at 375 points make the content 1125 wide.
    // The height equals the bounds, so nothing scrolls vertically.
    scrl_->setContentSize({size.width * static_cast<double>(pics_.size()), size.height});
    scrl_->setDelegate(this);
    scrl_->setTrackDelegate([this](TouchTrackScrollView&) { touched(); });
}

// Fills an empty slot and puts its view in place. Indexes outside the list are ignored, so a
// neighbour of the first or last picture may be asked for. Without a data model the page gets an
// empty path.
void MsrPicController::loadPage(int page) {
    if (page < 0 || static_cast<std::size_t>(page) >= pics_.size()) return;
    auto& slot = pages_[static_cast<std::size_t>(page)];
    if (!slot) {
        KVModel* kv = ctx_.data.kv();
        slot = std::make_shared<OnePicController>(
            kv ? kv->measurements().msrPicFile(pics_[static_cast<std::size_t>(page)]->idn)
               : std::string());
    }
    ui::View& pageView = slot->view();
    if (pageView.superview() == scrl_.get()) return;
    const gfx::Size size = scrl_->bounds().size();
    pageView.setFrame({size.width * page, 0, size.width, size.height});
    scrl_->addSubview(slot->viewPtr());
}

// Takes the view out of the scroll view before releasing its controller, or the scroll view would
// keep showing it. An empty set drops every page.
void MsrPicController::dropPagesBut(const std::set<int>& alive) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i] || alive.count(static_cast<int>(i))) continue;
        if (pages_[i]->isViewLoaded()) pages_[i]->view().removeFromSuperview();
        pages_[i].reset();
    }
}

std::vector<int> MsrPicController::livePages() const {
    std::vector<int> live;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]) live.push_back(static_cast<int>(i));
    return live;
}

// Needs initScrl to have run, because loadPage indexes pages_ directly. The date and note are not
// refreshed here; callers follow with showData.
void MsrPicController::goToPage(int page, bool animated) {
    picInd_ = page;
    const auto alive = MsrPicViewerRules::pagesAlive(page, pics_.size());
    for (const int p : alive) loadPage(p);
    dropPagesBut(alive);
    const gfx::Size size = scrl_->bounds().size();
    scrl_->scrollRectToVisible({size.width * page, 0, size.width, size.height}, animated);
}

void MsrPicController::scrollViewDidScroll(ui::ScrollView&) {
    if (pages_.empty()) return;
    // Overscrolling can give a page outside the list: with three pictures, -1 becomes 0 and 3
    // becomes 2. The upper bound holds because a filled pages_ means pics_ is not empty either.
    const int page =
        std::clamp(MsrPicViewerRules::pageAt(scrl_->contentOffset().x, scrl_->bounds().width), 0,
                   static_cast<int>(pics_.size()) - 1);
    picInd_ = page;
    const auto alive = MsrPicViewerRules::pagesAlive(page, pics_.size());
    for (const int p : alive) loadPage(p);
    dropPagesBut(alive);
}

void MsrPicController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (hud_.visible) hideHUD();
}

// scrollViewDidScroll has already set picInd_ to the page at rest. The text changes before the
// bars fade in, so they return with the new picture's date and note.
void MsrPicController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    showData();
    showHUD();
}

void MsrPicController::showData() {
    if (picInd_ < 0 || static_cast<std::size_t>(picInd_) >= pics_.size()) return;
    const auto& pic = *pics_[static_cast<std::size_t>(picInd_)];
    bbiName->setTitle(
        fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort).format(pic.dt),
        ui::StateNormal);
    txtNote->setText(pic.note);
    txtNote->setHidden(pic.note.empty());
    if (pic.note.empty()) return;
    const gfx::Rect frame = txtNote->frame();
    const double height = MsrPicViewerRules::noteHeightFor(pic.note, txtNote->font(), frame.width);
    // The box hangs from the bottom edge: in a view 667 points high, a 44-point note starts at
    // 623.
    txtNote->setFrame({frame.x, std::trunc(view().bounds().height - height), frame.width, height});
    // One short line is centred.
    txtNote->setTextAlignment(height == 44 ? gfx::TextAlignment::Center : gfx::TextAlignment::Left);
}

// Widens the date button around its own centre. With five subviews a 375-point bar gives 375 / 5 -
// 4 = 71, and a 60-point button at x 100 moves to 95; a 320-point bar gives 60 and changes
// nothing.
void MsrPicController::fitDateToToolbar() {
    // The toolbar centres each item in an equal share of its width: the date takes all of its
    // share, which the layout's 60 points leave mostly unused.
    const auto count = tbrTop->subviews().size();
    if (count == 0) return;
    const double width = std::max(
        kDateMinWidth, std::floor(tbrTop->bounds().width / static_cast<double>(count)) - 4);
    const gfx::Rect f = bbiName->frame();
    if (width == f.width) return;
    bbiName->setFrame({std::round(f.x + (f.width - width) / 2), f.y, width, f.height});
}

// ---------------------------------------------------------------- the heads-up display

void MsrPicController::showHUD() {
    if (!canAnimate_) return;
    ui::View::animate(MsrPicViewerRules::kHudFade, [this] {
        tbrTop->setAlpha(1);
        txtNote->setAlpha(1);
    });
    // The state flips when the fade starts, not when it ends, so a touch during the fade is judged
    // by the new state.
    hud_.visible = true;
    hud_.shownAt = now();
}

void MsrPicController::hideHUD() {
    if (!canAnimate_) return;
    ui::View::animate(MsrPicViewerRules::kHudFade, [this] {
        tbrTop->setAlpha(0);
        txtNote->setAlpha(0);
    });
    hud_.visible = false;
    hud_.hiddenAt = now();
}

// Schedules itself again until closeAction clears ticking_; the run then pending returns and ends
// the chain.
void MsrPicController::tick() {
    if (!ticking_) return;
    if (MsrPicViewerRules::hidesOnTick(hud_, now())) hideHUD();
    fnd::mainLoop().performAfter(
        kViewerTick, [this] { tick(); }, lifetimeToken());
}

void MsrPicController::touched() {
    if (!MsrPicViewerRules::touchToggles(hud_, now())) return;
    if (hud_.visible)
        hideHUD();
    else
        showHUD();
}

// ---------------------------------------------------------------- actions

bool MsrPicController::dismissSheet() {
    // The local pointer keeps the sheet alive while sheet_ is already empty. Index -1 matches no
    // button, so actionSheetDidDismiss carries out no action for it.
    if (!sheet_) return false;
    auto sheet = std::move(sheet_);
    sheet->dismissWithClickedButtonIndex(-1, true);
    return true;
}

// A second press while a sheet is up closes it instead of opening another. canAnimate_ stays false
// until actionSheetDidDismiss, so the bars do not fade under the sheet.
void MsrPicController::actionsAction() {
    if (dismissSheet()) return;
    canAnimate_ = false;
    // The order of the last list sets the indexes tested in actionSheetDidDismiss: 0 e-mails, 1
    // saves.
    sheet_ = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, {fnd::localized("Email"), fnd::localized("PicSaveToPhotos")});
    sheet_->setTag(kSheetActions);
    sheet_->showInView(&view());
}

void MsrPicController::deleteAction() {
    if (dismissSheet()) return;
    canAnimate_ = false;
    sheet_ = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        fnd::localized("PicDel"), {});
    sheet_->setTag(kSheetDelete);
    sheet_->showInView(&view());
}

// The editor gets the same MsrPic object that pics_ holds, and showData reads it again after an
// accepted edit. A cancelled edit leaves messageResult_ alone, so a 0 from an earlier change
// survives.
void MsrPicController::editAction() {
    if (dismissSheet()) return;
    if (picInd_ < 0 || static_cast<std::size_t>(picInd_) >= pics_.size()) return;
    presentViewController(
        std::make_shared<MsrPicEditController>(ctx_, pics_[static_cast<std::size_t>(picInd_)],
                                               [this](int result) {
                                                   if (result != 0) return;
                                                   messageResult_ = 0;
                                                   showData();
                                               }),
        true);
}

// With a sheet open, the first press takes away the sheet and closes nothing else. The callback
// and result are copied so that the completion needs no member of a controller that may be gone by
// then.
void MsrPicController::closeAction() {
    if (dismissSheet()) return;
    ticking_ = false;
    auto closed = closed_;
    const int result = messageResult_;
    ctx_.ui.dismissPresentedViewController(*this, true, [closed, result] {
        if (closed) closed(result);
    });
}

// sheet_ must be cleared before the actions run: deletePicture can call closeAction, which would
// take a remaining sheet for an open one and return without closing.
void MsrPicController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) {
    canAnimate_ = true;
    sheet_.reset();
    if (sheet.tag() == kSheetActions && index == 0) emailPicture();
    if (sheet.tag() == kSheetActions && index == 1) savePicture();
    if (sheet.tag() == kSheetDelete && index == 0) deletePicture();
}

void MsrPicController::emailPicture() {
    if (!ctx_.ui.canSendMail_showError()) return;
    const auto& pic = *pics_[static_cast<std::size_t>(picInd_)];
    MsrPicsLogic names(ctx_, msrIdn_);
    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    composer->setToRecipients(names.mailRecipients());
    composer->setSubject(names.mailSubject() + " " + std::to_string(pic.idn));
    composer->setMessageBody("", false);
    if (KVModel* kv = ctx_.data.kv()) {
        // A missing file sends no attachment.
        if (auto bytes = fnd::FileSystem::readFile(kv->measurements().msrPicFile(pic.idn))) {
            const std::string name = "msr" + std::to_string(pic.idn) + ".jpg";
            composer->addAttachmentData(std::move(*bytes), KVUtils::mimeForImageFile(name), name);
        }
    }
    presentViewController(composer, true);
}

void MsrPicController::mailComposeController(ui::MailComposeViewController& controller,
                                             ui::MailComposeResult, const std::string&) {
    ctx_.ui.dismissPresentedViewController(controller, true, nullptr);
}

// Hands over the bytes as stored on disk. With no data model or no readable file it returns
// without a message; an error from the album raises an alert.
void MsrPicController::savePicture() {
    KVModel* kv = ctx_.data.kv();
    const auto& pic = *pics_[static_cast<std::size_t>(picInd_)];
    auto bytes =
        kv ? fnd::FileSystem::readFile(kv->measurements().msrPicFile(pic.idn)) : std::nullopt;
    if (!bytes) return;
    ui::PhotoAlbum::shared().saveImageData(*bytes, "jpg", [](const std::string& error) {
        if (error.empty()) return;
        QZAlertManage::alert(fnd::localized("Error"), fnd::localized("Error"), nullptr,
                             std::nullopt, {fnd::localized("OK")})
            ->show();
    });
}

// The store removes the picture while pics_ still holds it. The pages go before the erase, because
// every later index then shifts and their frames and files would no longer match.
void MsrPicController::deletePicture() {
    const auto index = static_cast<std::size_t>(picInd_);
    if (KVModel* kv = ctx_.data.kv()) MsrPicStore(*kv, msrIdn_).remove({pics_[index]});
    dropPagesBut({});
    pages_.clear();
    pics_.erase(pics_.begin() + static_cast<long>(index));
    // Deleting index 2 of three leaves two pictures and steps back to 1; deleting index 0 stays at
    // 0 and shows the former second. Deleting the sole picture gives -1, and the branch below
    // closes the viewer before that is used as an index.
    if (index >= pics_.size()) --picInd_;
    messageResult_ = 0;
    if (pics_.empty()) {
        closeAction();
        return;
    }
    initScrl();
    goToPage(picInd_, true);
    showData();
}
