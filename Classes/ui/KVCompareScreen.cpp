/*
 * Carries a comparison screen from its first load through every redraw. viewDidLoad builds the
 * header and has the kit download or open the statistics; openFile then enables the controls if
 * there is data and draws the page. One picker session serves the header's fields, and pickedTag_
 * tells the picker callbacks whose rows to give. A picked row changes the choice at once, but the
 * page waits for the confirmation in pickerOK. While the code itself changes controls it holds
 * updatingGUI_, which the unit switch and didSelectRow check.
 */
#include "Classes/ui/KVCompareScreen.h"

#include <utility>

#include "Classes/context/CmpChoice.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

KVCompareScreen::KVCompareScreen(const KVScreenContext& context, Tags tags)
    : KVScreen("LogCmp", context), tags_(tags), kit_(context, *this) {}

KVCompareScreen::~KVCompareScreen() = default;

// The fields and the web view have this screen as their delegate, so they are unhooked here in
// case they outlive it. Each part is checked first, since the view may not have loaded.
void KVCompareScreen::tearDown() {
    if (picker_) picker_->end();
    if (headerView_)
        for (const auto& sub : headerView_->subviews())
            if (auto* f = dynamic_cast<ui::TextField*>(sub.get())) f->setDelegate(nullptr);
    if (webView_) webView_->setDelegate(nullptr);
}

std::vector<ui::Outlet> KVCompareScreen::layoutOutlets() {
    return {ui::outlet("webView", webView_)};
}

// Null until viewDidLoad has made the header. field and setLabel build on this, so a missing tag
// or a control of another type gives null or does nothing.
ui::View* KVCompareScreen::control(int tag) const {
    return headerView_ ? headerView_->viewWithTag(tag) : nullptr;
}

ui::TextField* KVCompareScreen::field(int tag) const {
    return dynamic_cast<ui::TextField*>(control(tag));
}

void KVCompareScreen::setLabel(int tag, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Label*>(control(tag))) label->setText(text);
}

void KVCompareScreen::viewDidLoad() {
    {
        const KVUpdatingGUI updating(updatingGUI_);
        headerView_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, 0});
        headerView_->setOpaque(false);
        headerView_->setBackgroundColor(gfx::Color::clear());
        buildHeaderControls();
        // The lookup by tag works only after buildHeaderControls has filled the header.
        if (auto* myData = dynamic_cast<ui::Button*>(control(tags_.myData)))
            myData->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { goalAction(); });
        setLabel(tags_.gndrAgeDescr, fnd::localized("srvStatsOthersProps"));
        for (const auto& sub : headerView_->subviews())
            if (auto* f = dynamic_cast<ui::TextField*>(sub.get())) f->setDelegate(this);
    }

    showMyGndrAge();
    view().addSubview(headerView_);
    if (webView_) {
        webView_->setOpaque(false);
        webView_->setBackgroundColor(gfx::Color::clear());
        webView_->setDelegate(this);
    }
    // Must precede the load: openFile turns the controls on again once openStats finds data, and
    // disabling them afterwards would undo that.
    setControlsEnabled(false);
    kit_.load(
        needDownload(), [this] { download(); }, [this] { openFile(); });
}

void KVCompareScreen::viewWillLayoutSubviews() {
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

// Needed after the load as well as on a scheme change, so the first layout pass calls it once.
void KVCompareScreen::schemeDidChange() {
    kit_.arrange(headerView_.get(), webView_.get());
}

void KVCompareScreen::viewWillAppear(bool /*animated*/) {
    kit_.willAppear();
}

void KVCompareScreen::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

void KVCompareScreen::viewWillDisappear(bool /*animated*/) {
    if (picker_) picker_->end();
    kit_.willDisappear();
    screenWillDisappear();
}

// ---------------------------------------------------------------- the page

void KVCompareScreen::openFile() {
    if (openStats()) {
        setControlsEnabled(true);
        showCmpGndrAge();
    }
    // Drawn with or without data, so pageHtml must cope with openStats having returned false.
    initChart();
}

void KVCompareScreen::initChart() {
    html_ = pageHtml();
    kit_.showPage(webView_.get(), html_);
}

bool KVCompareScreen::shouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                      ui::NavigationType /*type*/) {
    return kit_.shouldFollow(
        url, [this] { toggleMore(); }, [this] { initChart(); });
}

// ---------------------------------------------------------------- header

void KVCompareScreen::showCmpGndrAge() {
    if (auto* f = field(tags_.gndrAge)) f->setText(choice().cmpGndrAgeText());
}

void KVCompareScreen::showMyGndrAge() {
    setLabel(tags_.myDataCaption, fnd::localized("srvMyData"));
    setLabel(tags_.myGender, choice().myGenderText());
    setLabel(tags_.myAge, choice().myAgeText());
}

void KVCompareScreen::setControlsEnabled(bool enabled) {
    controlsEnabled_ = enabled;
    enableControls(enabled);
}

// A segment set by the code rather than the user must not convert units or redraw.
void KVCompareScreen::switchUnitAction(int segment) {
    if (updatingGUI_) return;
    takeUnits(segment);
    initChart();
}

// ---------------------------------------------------------------- the user's own data

void KVCompareScreen::goalAction() {
    kit_.openMyData(control(tags_.myData), this);
}

void KVCompareScreen::kvMessageDidClose(KVMessageController& dialog) {
    if (!kit_.myDataClosedWithOK(dialog)) return;
    // The choice takes over the new gender and age before the labels read them. The statistics are
    // then opened again through the kit's delayed call, not from inside this callback.
    choice().initMyGndrAge(ctx_);
    showMyGndrAge();
    kit_.later(0, [this] { openFile(); });
}

// ---------------------------------------------------------------- pickers

bool KVCompareScreen::textFieldShouldBeginEditing(ui::TextField& edited) {
    const int tag = edited.tag();
    // A field that is not the gender and age and has no rows is left to ordinary editing.
    if (tag != tags_.gndrAge && fieldRows(tag).empty()) return true;
    if (!controlsEnabled_) return false;
    if (picker_) picker_->end();
    // Uses the old pickedTag_ to give the previous field its normal colour back, so it must run
    // before the tag changes.
    if (auto* before = field(pickedTag_)) before->setTextColor(ctx_.ui.theme().clrText);
    pickedTag_ = tag;
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    setup.rows = tag == tags_.gndrAge ? std::vector<int>{choice().genderRow(), choice().ageRow()}
                                      : std::vector<int>{fieldRow(tag)};
    KVPickerSession::Actions actions;
    actions.ok = [this] { pickerOK(); };
    std::shared_ptr<ui::TextField> shared;
    // beginPicker wants a shared pointer but the callback brings a reference, so the owning
    // pointer is looked up among the header's direct subviews.
    for (const auto& sub : headerView_->subviews())
        if (sub.get() == &edited) shared = std::static_pointer_cast<ui::TextField>(sub);
    {
        // Keeps didSelectRow from treating the initial selection as a pick by the user.
        const KVUpdatingGUI updating(updatingGUI_);
        picker_->beginPicker(shared, std::move(setup), std::move(actions),
                             CmpScreenKit::pickerBar());
    }
    edited.setTextColor(ctx_.ui.theme().clrBlueText);
    didBeginPicking();
    // The picker takes the input, so the field itself must not begin editing.
    return false;
}

bool KVCompareScreen::textFieldShouldReturn(ui::TextField& edited) {
    edited.resignFirstResponder();
    return true;
}

int KVCompareScreen::numberOfComponents(ui::PickerView& /*picker*/) {
    if (pickedTag_ != tags_.gndrAge) return 1;
    // The age column is dropped when there are no age ranges to offer.
    return choice().ageRows().empty() ? 1 : 2;
}

int KVCompareScreen::numberOfRows(ui::PickerView& /*picker*/, int component) {
    if (pickedTag_ != tags_.gndrAge) return static_cast<int>(fieldRows(pickedTag_).size());
    return static_cast<int>(choice().rows(component).size());
}

std::optional<std::string> KVCompareScreen::titleForRow(ui::PickerView& /*picker*/, int row,
                                                        int component) {
    const std::vector<std::string> rows =
        pickedTag_ != tags_.gndrAge ? fieldRows(pickedTag_) : choice().rows(component);
    // A row outside the current list has no title; the list may have changed with the gender.
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<size_t>(row)];
}

void KVCompareScreen::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (updatingGUI_) return;
    if (pickedTag_ != tags_.gndrAge) {
        pickFieldRow(pickedTag_, row);
        return;
    }
    // A true result calls for a fresh age column. The guard stops the selectRow below from coming
    // back here as another pick.
    if (choice().pick(row, component)) {
        const KVUpdatingGUI updating(updatingGUI_);
        picker.reloadComponent(1);
        picker.selectRow(choice().ageRow(), 1);
    }
    showCmpGndrAge();
}

bool KVCompareScreen::pickerActive() const {
    return picker_ && picker_->isActive();
}

void KVCompareScreen::pickerOK() {
    if (auto* f = field(pickedTag_)) {
        f->setTextColor(ctx_.ui.theme().clrText);
        f->resignFirstResponder();
    }
    // Lets the derived screen act on the confirmed pick before the page is built.
    didPick();
    initChart();
}
