/*
 * Drives the form that mails an exported file and leaves the decisions to logic_. The constructor
 * wires the logic's callbacks to the indicator, the mail composer, the progress bar and the
 * closing of the screen; viewDidLoad fills the form, and showRows hides or moves rows to suit the
 * setup. User actions pass the chosen segments to the logic, and emailAction asks it to send. The
 * first layout records frames and a font, from which showInfo and schemeDidChange later start.
 * updatingGUI_ keeps the filling of the form from being taken as the user's choice.
 */
#include "Classes/server/EmailTheLogController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextField.h"

namespace {

// The address field is drawn a little taller than the layout's.
constexpr double kEmailFieldGrowth = 2;
// The small indicator, without the wait panel.
constexpr int kSmallIndicator = 0;

// Accepts null because the underline views are optional outlets that the layout may lack.
void emlShow(ui::View* view, bool shown) {
    if (view != nullptr) view->setHidden(!shown);
}

void emlFillSegments(ui::SegmentedControl& control, const std::vector<std::string>& titles,
                     int selected) {
    control.removeAllSegments();
    for (std::size_t i = 0; i < titles.size(); ++i)
        control.insertSegment(titles[i], static_cast<int>(i));
    control.setSelectedSegmentIndex(selected);
}

}  // namespace

EmailTheLogController::EmailTheLogController(const KVScreenContext& context, KVEmailSetup setup,
                                             KVExportDelegate* exporter)
    : KVMessageController("EmailTheLog", context),
      logic_(context, std::move(setup), exporter),
      activity_(context.ui) {
    logic_.onIdle = [this] { activity_.hide(); };
    logic_.onCompose = [this](const EmailTheLogLogic::DeviceMail& mail) { presentComposer(mail); };
    logic_.onProgress = [this](double fraction) {
        // The outlet is empty until the layout is loaded. emailAction hides the bar when a send
        // begins, so the first fraction reported is what brings it up.
        if (!progress) return;
        progress->setHidden(false);
        progress->setProgress(fraction);
    };
    logic_.onClose = [this](int result) { closeWithResult(result); };
}

EmailTheLogController::~EmailTheLogController() {
    // Released first, while the members that the logic's callbacks use are still alive.
    logic_.releaseRequest();
    if (activity_.isShown()) activity_.hide();
}

std::vector<ui::Outlet> EmailTheLogController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("lblFrom", lblFrom),
            ui::outlet("lblFromKalvora", lblFromKalvora),
            ui::outlet("sgmFrom", sgmFrom),
            ui::optionalOutlet("vFromUnder", vFromUnder),
            ui::outlet("lblEmail", lblEmail),
            ui::outlet("txtEmail", txtEmail),
            ui::outlet("lblFile", lblFile),
            ui::outlet("sgmFile", sgmFile),
            ui::optionalOutlet("vFileUnder", vFileUnder),
            ui::outlet("lblOption", lblOption),
            ui::outlet("sgmOption", sgmOption),
            ui::optionalOutlet("vOptionUnder", vOptionUnder),
            ui::outlet("lblInfo", lblInfo),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnStart", btnStart),
            ui::outlet("lblActivity", lblActivity),
            ui::outlet("progress", progress)};
}

void EmailTheLogController::viewDidLoad() {
    // While this is set, fromAction, fileAction and optionAction just place the underline and
    // write nothing back to the logic. It has to stay set until showRows is done, since that calls
    // two of them.
    updatingGUI_ = true;
    // A tablet shows the screen only in its popover, which no status bar lies behind.
    if (!context().ui.devPad())
        KVScreenUtils::addStatusBarBgndToView(view(), scrl.get(), {},
                                              ui::Device::profile().isNotched);
    KVGeometry::changeViewHeightBy(txtEmail.get(), kEmailFieldGrowth);

    lblFrom->setText(fnd::localized("emlFrom"));
    lblEmail->setText(fnd::localized("emlTo"));
    lblFile->setText(fnd::localized("File") + ":");
    KVSegmentUtils::segments(sgmFrom.get(), fnd::localized("emlFromSrv"), 0);
    KVSegmentUtils::segments(sgmFrom.get(), fnd::localized("emlFromMe"), 1);
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnStart->setTitle(fnd::localized("emlSend"), ui::StateNormal);
    txtEmail->setText(logic_.storedAddress());
    txtEmail->setDelegate(this);
    txtEmail->setKeyboardType(ui::KeyboardType::EmailAddress);
    txtEmail->setAutocorrects(false);
    txtEmail->setAutocapitalizes(false);

    sgmFrom->addTarget(this, ui::ValueChanged, [this](ui::Control&) { fromAction(); });
    sgmFile->addTarget(this, ui::ValueChanged, [this](ui::Control&) { fileAction(); });
    sgmOption->addTarget(this, ui::ValueChanged, [this](ui::Control&) { optionAction(); });
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnStart->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { emailAction(); });

    // The option segment stays usable while busy: it changes nothing once the export ran.
    activity_.setControls(
        {.root = &view(),
         .progress = progress,
         .actions = {sgmFrom.get(), txtEmail.get(), sgmFile.get(), btnCancel.get(), btnStart.get()},
         .indicatorOption = kSmallIndicator,
         .resetProgress = true});
    progress->setHidden(true);

    // The sender is either a choice between two segments or one fixed text, so one of the two
    // views is shown and the other hidden.
    const auto from = logic_.from();
    emlShow(sgmFrom.get(), from.choice);
    emlShow(vFromUnder.get(), from.choice);
    emlShow(lblFromKalvora.get(), !from.choice);
    if (from.choice) {
        sgmFrom->setSelectedSegmentIndex(from.selected);
        fromAction();
    } else {
        lblFromKalvora->setText(from.fixedText);
    }
    showRows();
    updatingGUI_ = false;
}

// Fits the form to the setup, once, from viewDidLoad: the shifts are relative to the current
// frames, so a second run would move the rows again. The logic gets the row positions before
// anything has moved.
void EmailTheLogController::showRows() {
    const auto& setup = logic_.setup();
    const auto rows = logic_.rows({sgmFile->frame().y, sgmOption->frame().y});
    for (ui::View* v : {static_cast<ui::View*>(lblFile.get()),
                        static_cast<ui::View*>(sgmFile.get()), vFileUnder.get()})
        emlShow(v, rows.fileShown);
    for (ui::View* v : {static_cast<ui::View*>(lblOption.get()),
                        static_cast<ui::View*>(sgmOption.get()), vOptionUnder.get()}) {
        emlShow(v, rows.optionShown);
        KVGeometry::viewMoveY(v, -rows.optionUp);
    }
    KVGeometry::viewMoveY(lblInfo.get(), -rows.infoUp);
    // Grown by as much as it moved up, so the bottom edge stays: moved from 300 to 260, a height
    // of 100 becomes 140 and the label still ends at 400.
    KVGeometry::changeViewHeightBy(lblInfo.get(), rows.infoUp);
    if (rows.fileShown) {
        emlFillSegments(*sgmFile, setup.fileTypes, setup.fileType);
        fileAction();
    }
    if (rows.optionShown) {
        lblOption->setText(setup.optionsName);
        gfx::Rect f = sgmOption->frame();
        // The segment is resized with its right edge fixed: at x 120 and width 180 that edge is
        // 300, so a new left edge of 16 gives a width of 284. Rounding puts the left edge on a
        // whole point.
        const double right = f.x + f.width;
        f.x = std::round(rows.optionUnderFrom ? sgmFrom->frame().x : lblOption->frame().x);
        f.width = right - f.x;
        sgmOption->setFrame(f);
        emlFillSegments(*sgmOption, setup.options, setup.option);
        optionAction();
    }
}

void EmailTheLogController::viewDidLayoutSubviews() {
    // Layout passes repeat, but the scroll view's place is recorded once, and before
    // schemeDidChange, which puts it back.
    if (!laidOut_) {
        laidOut_ = true;
        origY_ = scrl->frame().y;
        origH_ = scrl->frame().height;
        schemeDidChange();
    }
    // Taken after showRows has moved the label and the theme has styled it, but before showInfo
    // overwrites its frame and font.
    if (!origInfoFrm_) {
        origInfoFrm_ = lblInfo->frame();
        origInfoFont_ = lblInfo->font();
    }
    showInfo();
    fixNavItemSize();
}

void EmailTheLogController::showInfo() {
    if (!origInfoFrm_) return;
    const std::string text = logic_.infoText();
    // The layout's margins, at the width the screen has now.
    gfx::Rect frame = *origInfoFrm_;
    // The left inset is repeated on the right: with x 16 in a scroll view 320 wide, the text gets
    // 288. Starting from the recorded frame keeps repeated passes from adding up.
    frame.width = scrl->bounds().width - 2 * frame.x;
    ui::TextStyle centred;
    centred.font = gfx::Font::system(EmailTheLogLogic::kCenteredInfoFontSize);
    centred.lines = 0;
    centred.lineBreak = gfx::LineBreakMode::WordWrap;
    // infoLook gets the height the text would take in the centred font, and answers with the frame
    // and whether to centre.
    const auto look =
        EmailTheLogLogic::infoLook(text, frame, ui::measureText(text, centred, frame.width).height);
    lblInfo->setText(text);
    lblInfo->setFrame(look.frame);
    lblInfo->setTextAlignment(look.centred ? gfx::TextAlignment::Center : gfx::TextAlignment::Left);
    // The recorded font has to be set again here, as an earlier pass may have left the centred one
    // on the label.
    lblInfo->setFont(look.centred ? gfx::Font::system(EmailTheLogLogic::kCenteredInfoFontSize)
                                  : origInfoFont_);
}

void EmailTheLogController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    const auto& factory = ctx_.ui.controlFactory();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    factory.initBtnPg(*btnCancel);
    factory.initBtnPgDef(*btnStart);
    for (auto* label : {lblFrom.get(), lblFromKalvora.get(), lblEmail.get(), lblFile.get(),
                        lblOption.get(), lblInfo.get()})
        factory.initHdrLbl(*label);
    for (auto* segment : {sgmFrom.get(), sgmFile.get(), sgmOption.get()})
        segment->setTintColor(theme.clrSegmentTint);
    for (auto* under : {vFromUnder.get(), vFileUnder.get(), vOptionUnder.get()})
        if (under != nullptr) under->setBackgroundColor(theme.clrSegmentUnder);
    const gfx::Rect f = scrl->frame();
    // Zero means that no layout has been recorded yet. Otherwise the scroll view gets back its
    // first y and height and keeps its present x and width.
    if (origH_ != 0) scrl->setFrame({f.x, origY_, f.width, origH_});
}

void EmailTheLogController::viewDidAppear(bool) {
    // The screen can appear while a send is still running; the indicator then stays.
    if (!logic_.busy()) activity_.hide();
    screenDidAppear(false);
}

void EmailTheLogController::viewWillDisappear(bool) {
    ctx_.ui.hideActIndMsg();
}

void EmailTheLogController::viewWillTransitionToSize(gfx::Size) {
    view().setBackgroundColor(ctx_.ui.clrBgnd());
}

void EmailTheLogController::fromAction() {
    KVSegmentUtils::segmentUnderline(sgmFrom.get(), vFromUnder.get());
    if (updatingGUI_) return;
    // Segment 1 is the one titled emlFromMe in viewDidLoad. The sender is stored before showInfo
    // asks the logic for the text again, so the text can follow the choice.
    logic_.setFromMe(sgmFrom->selectedSegmentIndex() == 1);
    showInfo();
}

void EmailTheLogController::fileAction() {
    KVSegmentUtils::segmentUnderline(sgmFile.get(), vFileUnder.get());
    if (!updatingGUI_) logic_.setFileType(sgmFile->selectedSegmentIndex());
}

void EmailTheLogController::optionAction() {
    KVSegmentUtils::segmentUnderline(sgmOption.get(), vOptionUnder.get());
    if (!updatingGUI_) logic_.setOption(sgmOption->selectedSegmentIndex());
}

void EmailTheLogController::emailAction() {
    hideKeyboard();
    const std::string address = txtEmail->text();
    // The mark on the label is for the user; it does not stop the action. send gives its own
    // answer, and anything but Sending returns before the indicator is shown.
    KVServerInput::mark(KVServerInput::checkEmailFormat(address), lblEmail.get(), ctx_.ui);
    if (logic_.send(address) != EmailTheLogLogic::Start::Sending) return;
    activity_.show();
    // Busy without the bar: it shows once the server's upload starts.
    progress->setHidden(true);
}

// Reached through onCompose, when the logic hands over a mail for the device's composer; the
// outcome comes back in mailComposeController.
void EmailTheLogController::presentComposer(const EmailTheLogLogic::DeviceMail& mail) {
    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    composer->setToRecipients({mail.to});
    composer->setSubject(mail.subject);
    composer->setMessageBody(mail.body, mail.html);
    composer->addAttachmentData(mail.attachment, mail.mimeType, mail.fileName);
    presentViewController(composer, true);
}

void EmailTheLogController::mailComposeController(ui::MailComposeViewController& controller,
                                                  ui::MailComposeResult result,
                                                  const std::string& error) {
    // Dismissed before the logic hears the result, because one of the logic's callbacks closes
    // this screen.
    ctx_.ui.dismissPresentedViewController(controller, true, nullptr);
    logic_.composerFinished(result, error);
}

// The Return key just puts the keyboard away; sending is left to the button.
bool EmailTheLogController::textFieldShouldReturn(ui::TextField&) {
    hideKeyboard();
    return true;
}

void EmailTheLogController::hideKeyboard() {
    if (txtEmail) txtEmail->resignFirstResponder();
}
