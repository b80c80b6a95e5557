/*
 * Runs one editing turn on the shared pickers. A begin method records the field and the callbacks,
 * ties the picker and the bar to this session, then shows them; picker turns write to the field,
 * and OK or Cancel goes through one closing path. The bar's current target decides who owns the
 * shared views, so a session that lost them cleans up its own ties without hiding what the newer
 * one shows.
 */
#include "Classes/ui/KVPickerSession.h"

#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

KVPickerSession::KVPickerSession(KVPickers& pickers) : pickers_(pickers) {}

KVPickerSession::~KVPickerSession() {
    end();
}

// Becomes false as soon as another target ties the bar, even though this session has not ended and
// still holds its input kind.
bool KVPickerSession::isActive() const {
    return input_ != Input::None && pickers_.pcrButtonsTarget() == this;
}

// The old turn ends first, because ending depends on the input kind and clears the field, both of
// which are replaced here. The field's present text is kept for Cancel.
void KVPickerSession::start(Input input, std::shared_ptr<ui::TextField> field, Actions actions) {
    end();
    input_ = input;
    field_ = field;
    originalText_ = field ? field->text() : std::string();
    actions_ = std::move(actions);
    KVPickers::PcrButtonActions tied;
    tied.cancel = [this](ui::Control&) { finish(false); };
    tied.ok = [this](ui::Control&) { finish(true); };
    if (actions_.now) tied.now = [this](ui::Control&) { actions_.now(); };
    if (actions_.type) {
        tied.type = [this](ui::Control& control) {
            // The same action serves the segmented control and the plain type button; for the
            // button the cast gives null and the index is 0.
            auto* segments = dynamic_cast<ui::SegmentedControl*>(&control);
            actions_.type(segments ? segments->selectedSegmentIndex() : 0);
        };
    }
    pickers_.tiePcrButtonsTo(this, std::move(tied));
}

void KVPickerSession::showBar(const Bar& bar, std::int32_t inputType) {
    KVPickers::Popup p;
    p.inputType = inputType;
    p.frmCancel = bar.frmCancel;
    p.titleCancel = bar.titleCancel;
    p.frmOK = bar.frmOK;
    p.titleOK = bar.titleOK;
    p.frmNow = bar.frmNow;
    p.titleNow = bar.titleNow;
    p.imNow = bar.imNow;
    p.frmType = bar.frmType;
    p.titlesType = bar.titlesType;
    p.imsType = bar.imsType;
    p.defButtons = bar.defButtons;
    p.shownButtons = bar.buttons;
    pickers_.popupButtonsAnimated(true, p);
}

void KVPickerSession::beginDate(std::shared_ptr<ui::TextField> field, DateSetup setup,
                                Actions actions, Bar bar) {
    start(Input::Date, std::move(field), std::move(actions));
    dateText_ = std::move(setup.text);
    ui::DatePicker& dtp = pickers_.dtp();
    dtp.setMode(setup.mode);
    dtp.setMinimumDate(setup.minimum);
    dtp.setMaximumDate(setup.maximum);
    dtp.setMinuteInterval(setup.minuteInterval);
    // In count-down mode the setup's value is a duration, so it must not be set as a date.
    if (setup.mode == ui::DatePicker::Mode::CountDownTimer) {
        dtp.setCountDownDuration(setup.value);
    } else {
        dtp.setDate(setup.value);
    }
    // The last to tie wins: no earlier field hears this picker.
    pickers_.untieDtpFrom(nullptr);
    pickers_.tieDtpTo(
        this, [this](ui::Control&) { pickerChanged(); }, setup.locale);
    // The picker is shown before the bar: showing brings it to the front, and the bar then
    // restacks its buttons above it.
    pickers_.showDtpAnimated(true);
    showBar(bar, 2);
}

void KVPickerSession::beginPicker(std::shared_ptr<ui::TextField> field, PickerSetup setup,
                                  Actions actions, Bar bar) {
    start(Input::Picker, std::move(field), std::move(actions));
    // Set before tying, since tying reloads the components and the proxy answers from this
    // delegate.
    screenDelegate_ = setup.delegate;
    pickerText_ = std::move(setup.text);
    pickers_.tiePcrTo(setup.dataSource, &proxy_);
    for (size_t c = 0; c < setup.rows.size(); ++c)
        pickers_.pcr().selectRow(setup.rows[c], static_cast<int>(c));
    pickers_.showPcrAnimated(true);
    showBar(bar, 2);
}

void KVPickerSession::beginTyping(std::shared_ptr<ui::TextField> field, Actions actions, Bar bar) {
    start(Input::Typing, field, std::move(actions));
    pickers_.hidePickersAnimated(true);
    // The bar's request is made before the field takes focus, so it is already pending when the
    // keyboard comes up.
    showBar(bar, 1);
    if (field) field->becomeFirstResponder();
}

// Safe to repeat: the input kind is cleared at once, so a second call returns early. The picker
// view is untied only while its delegate is still this session's proxy, as a later session may
// have put its own there.
void KVPickerSession::end() {
    if (input_ == Input::None) return;
    const Input input = input_;
    input_ = Input::None;
    pickers_.untieDtpFrom(this);
    if (pickers_.pcr().delegate() == &proxy_) pickers_.untiePcr();
    // Another session that tied the pickers since keeps them shown.
    if (pickers_.pcrButtonsTarget() == this) {
        // Untying clears the bar's target, so ownership is tested once, before it, and covers the
        // hiding below.
        pickers_.untiePcrButtonsFrom(this);
        pickers_.hidePcrButtonsAnimated(true);
        if (input == Input::Date) pickers_.hideDtpAnimated(true);
        if (input == Input::Picker) pickers_.hidePcrAnimated(true);
    }
    field_.reset();
    dateText_ = nullptr;
    pickerText_ = nullptr;
    screenDelegate_ = nullptr;
}

// Cancel restores the text before the keyboard is dismissed and before the screen is told, so the
// callback finds the old text in the field.
void KVPickerSession::finish(bool ok) {
    auto field = field_.lock();
    if (!ok && field) field->setText(originalText_);
    if (input_ == Input::Typing && field) field->resignFirstResponder();
    // The screen may begin again or let the session go from its callback.
    auto callback = ok ? std::move(actions_.ok) : std::move(actions_.cancel);
    actions_ = {};
    // Ending comes before the callback; the other way round it would tear down a turn the callback
    // had just begun. The callback is held in a local, and no member is touched after it runs.
    end();
    if (callback) callback();
}

void KVPickerSession::pickerChanged() {
    const ui::DatePicker& dtp = pickers_.dtp();
    const fnd::AbsTime value =
        dtp.mode() == ui::DatePicker::Mode::CountDownTimer ? dtp.countDownDuration() : dtp.date();
    // The field is updated first, so the change callback can read the new text from it.
    if (dateText_) showText(dateText_(value));
    if (actions_.changed) actions_.changed();
}

void KVPickerSession::showText(const std::string& text) {
    if (auto field = field_.lock()) field->setText(text);
}

// ---- The screen's picker delegate, seen through the session

std::optional<std::string> KVPickerSession::PickerProxy::titleForRow(ui::PickerView& p, int row,
                                                                     int c) {
    // Without a screen delegate the answer is none, as it is in the width and row height methods.
    auto* d = session_.screenDelegate_;
    return d ? d->titleForRow(p, row, c) : std::nullopt;
}

std::optional<double> KVPickerSession::PickerProxy::widthForComponent(ui::PickerView& p, int c) {
    auto* d = session_.screenDelegate_;
    return d ? d->widthForComponent(p, c) : std::nullopt;
}

std::optional<double> KVPickerSession::PickerProxy::rowHeightForComponent(ui::PickerView& p,
                                                                          int c) {
    auto* d = session_.screenDelegate_;
    return d ? d->rowHeightForComponent(p, c) : std::nullopt;
}

std::shared_ptr<gfx::Image> KVPickerSession::PickerProxy::imageForRow(ui::PickerView& p, int row,
                                                                      int c) {
    auto* d = session_.screenDelegate_;
    return d ? d->imageForRow(p, row, c) : nullptr;
}

// The screen's delegate hears the choice first, so rows it changes in answer are already in place
// when the text is built from the whole picker.
void KVPickerSession::PickerProxy::didSelectRow(ui::PickerView& p, int row, int c) {
    if (auto* d = session_.screenDelegate_) d->didSelectRow(p, row, c);
    if (session_.pickerText_) session_.showText(session_.pickerText_(p));
    if (session_.actions_.changed) session_.actions_.changed();
}
