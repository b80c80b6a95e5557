/*
 * Builds the shared picker views and bar in the window and moves them in and out. Showing a bar
 * styles its buttons, computes frames through KVPickerBarLayout, and stores each resting y in the
 * view's tag; the slide then reads the tags back. A bar typed on the keyboard may stay pending
 * until the keyboard is visible. Animated hides finish in a delayed callback held by a lifetime
 * object, and showing again drops that object first.
 */
#include "Classes/ui/KVPickers.h"

#include <algorithm>
#include <initializer_list>

#include "Classes/ui/KVControlFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"

namespace {

// Shared with the layout, so the space it leaves for a picker matches the picker's real height.
constexpr double kPickerHeight = KVPickerBarLayout::kPickerHeight;

void setY(ui::View& view, double y) {
    gfx::Rect f = view.frame();
    f.y = y;
    view.setFrame(f);
}

// The width a button takes to show its title at full size, with the room it keeps beside it.
double titleWants(const ui::Button& button) {
    constexpr double kSpare = 4;
    return button.widthForFullTitle(37) + kSpare;
}

}  // namespace

// Both pickers rest against the window's bottom: in a window 568 high they lie at y 352.
// Everything starts hidden. The styling source is kept as a function and asked at each popup, so a
// theme change reaches the next bar.
KVPickers::KVPickers(ui::View& window, std::function<const KVControlFactory&()> controls,
                     std::function<Keyboard()> keyboard)
    : window_(window), controls_(std::move(controls)), keyboard_(std::move(keyboard)) {
    const gfx::Rect w = window.bounds();
    const gfx::Rect resting{0, w.height - kPickerHeight, w.width, kPickerHeight};
    dtp_ = std::make_shared<ui::DatePicker>(resting);
    pcr_ = std::make_shared<ui::PickerView>(resting);
    bgndPcrBtn_ = std::make_shared<ui::View>();
    bgndPcrBtn_->setBackgroundColor(gfx::Color::grey(0, 0.55));
    btnPickerCancel_ = std::make_shared<ui::Button>();
    btnPickerOK_ = std::make_shared<ui::Button>();
    btnPickerNow_ = std::make_shared<ui::Button>();
    sgmPickerType_ = std::make_shared<ui::SegmentedControl>();
    // The bar's backing lets the screen show through; the type control's titles stay on a
    // ground of their own, not over the screen's texts.
    sgmPickerType_->setBackgroundColor(gfx::Color::grey(0.1));
    sgmPickerType_->layer().cornerRadius = 4;
    btnPickerType_ = std::make_shared<ui::Button>();
    // The flexible top margin keeps the pickers at the bottom when the window's height changes.
    for (ui::View* picker : std::initializer_list<ui::View*>{dtp_.get(), pcr_.get()})
        picker->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    window.addSubview(dtp_);
    window.addSubview(pcr_);
    for (ui::View* view : barViews()) view->setHidden(true);
    window.addSubview(bgndPcrBtn_);
    for (const auto& button : {btnPickerCancel_, btnPickerOK_, btnPickerNow_, btnPickerType_}) {
        // A screen gives a bar button the width of its English title: a longer one shrinks.
        button->titleLabel().setAdjustsFontSizeToFitWidth(true);
        button->titleLabel().setMinimumScaleFactor(0.7);
        window.addSubview(button);
    }
    window.addSubview(sgmPickerType_);
    dtp_->setHidden(true);
    pcr_->setHidden(true);
}

// The window holds these views too, so they must be taken out of it here. Pending hide callbacks
// capture this object and are tied to lifetimes that go with it.
KVPickers::~KVPickers() {
    for (ui::View* view : barViews()) view->removeFromSuperview();
    dtp_->removeFromSuperview();
    pcr_->removeFromSuperview();
}

std::vector<ui::View*> KVPickers::barViews() const {
    return {bgndPcrBtn_.get(),   btnPickerCancel_.get(), btnPickerOK_.get(),
            btnPickerNow_.get(), sgmPickerType_.get(),   btnPickerType_.get()};
}

// The backing is left out, being a plain view and not a control.
std::vector<ui::Control*> KVPickers::barControls() const {
    return {btnPickerCancel_.get(), btnPickerOK_.get(), btnPickerNow_.get(), sgmPickerType_.get(),
            btnPickerType_.get()};
}

// Whole points, to match the whole-point positions kept in tags.
double KVPickers::windowHeight() const {
    return std::trunc(window_.frame().height);
}

// ---- Pickers

void KVPickers::tieDtpTo(const void* target, ui::Control::Action action,
                         const std::string& locale) {
    // Adds to the targets already there without removing them; a caller wanting sole use unties
    // the others first, with a null target.
    dtp_->addTarget(target, ui::ValueChanged, std::move(action));
    dtp_->setLocale(locale);
}

void KVPickers::untieDtpFrom(const void* target) {
    dtp_->removeTarget(target, ui::ValueChanged);
}

void KVPickers::tiePcrTo(ui::PickerViewDataSource* dataSource, ui::PickerViewDelegate* delegate) {
    // Both pointers are in place before the reload, which asks them for rows. The picker does not
    // own them here, so they must be untied before they go.
    pcr_->setDelegate(delegate);
    pcr_->setDataSource(dataSource);
    if (dataSource != nullptr || delegate != nullptr) pcr_->reloadAllComponents();
}

void KVPickers::untiePcr() {
    pcr_->setDelegate(nullptr);
    pcr_->setDataSource(nullptr);
}

std::unique_ptr<fnd::Lifetime>& KVPickers::hidingOf(const ui::View& picker) {
    // Any view other than the date picker gets the picker view's slot, so pass only these two.
    return &picker == dtp_.get() ? dtpHiding_ : pcrHiding_;
}

void KVPickers::showPicker(ui::View& shown, ui::View& other, bool animated) {
    // A picker still sliding out counts as hidden: it comes back from below the window.
    const bool wasHiding = hidingOf(shown) != nullptr;
    // Dropping the pending end must come after reading it above, and before showing, or the old
    // timer would hide the picker again.
    hidingOf(shown).reset();
    const bool wasHidden = shown.isHidden() || wasHiding;
    window_.bringSubviewToFront(&shown);
    // The other picker goes at once, without a slide. If its own hide is still pending, the late
    // end merely hides it again and restores its y.
    other.setHidden(true);
    gfx::Rect resting = shown.frame();
    // Mid-slide the frame's y is not the resting one, so it is worked out again: 568 - 216 = 352.
    if (wasHiding) resting.y = windowHeight() - resting.height;
    if (wasHidden && animated) {
        // Starts just below the window and slides up to the resting frame. A picker already in
        // view skips this and stays where it is.
        setY(shown, windowHeight());
        shown.setHidden(false);
        ui::View::animate(kSlideSeconds, [&shown, resting] { shown.setFrame(resting); });
    } else {
        shown.setFrame(resting);
        shown.setHidden(false);
    }
}

void KVPickers::showDtpAnimated(bool animated) {
    showPicker(*dtp_, *pcr_, animated);
}

void KVPickers::showPcrAnimated(bool animated) {
    showPicker(*pcr_, *dtp_, animated);
}

// Animated, the picker remains unhidden until the slide is over, and its slot in hidingOf marks it
// as leaving. A call for a picker already hidden does nothing.
void KVPickers::hidePicker(ui::View& picker, bool animated) {
    if (picker.isHidden()) return;
    if (!animated) {
        picker.setHidden(true);
        return;
    }
    auto& hiding = hidingOf(picker);
    // Replacing the lifetime drops an earlier pending end, so the last call decides when the
    // picker is hidden.
    hiding = std::make_unique<fnd::Lifetime>();
    fnd::mainLoop().performAfter(
        kSlideSeconds,
        [this, &picker] {
            hidingOf(picker).reset();
            picker.setHidden(true);
            // Puts the hidden picker back at its resting place, because showPicker takes the
            // current frame as the resting one when no hide is pending.
            setY(picker, windowHeight() - picker.frame().height);
        },
        hiding->token());
    ui::View::animate(kSlideSeconds, [this, &picker] { setY(picker, windowHeight()); });
}

void KVPickers::hideDtpAnimated(bool animated) {
    hidePicker(*dtp_, animated);
}

void KVPickers::hidePcrAnimated(bool animated) {
    hidePicker(*pcr_, animated);
}

void KVPickers::hidePickersAnimated(bool animated) {
    hidePcrAnimated(animated);
    hideDtpAnimated(animated);
}

// ---- Button bar

void KVPickers::tiePcrButtonsTo(const void* target, PcrButtonActions actions) {
    // All former targets go first, so a tap reaches only the newest one.
    untiePcrButtonsFromAll();
    buttonsTarget_ = target;
    auto tie = [target](ui::Control& control, unsigned events, ui::Control::Action action) {
        if (action) control.addTarget(target, events, std::move(action));
    };
    tie(*btnPickerCancel_, ui::TouchUpInside, std::move(actions.cancel));
    tie(*btnPickerOK_, ui::TouchUpInside, std::move(actions.ok));
    tie(*btnPickerNow_, ui::TouchUpInside, std::move(actions.now));
    // Copied here and moved on the next line, since the type action is tied to two controls, of
    // which one at most is shown.
    tie(*btnPickerType_, ui::TouchUpInside, actions.type);
    tie(*sgmPickerType_, ui::ValueChanged, std::move(actions.type));
}

// A null target removes every target. Another screen's late untie removes only its own ties and
// leaves the current target recorded.
void KVPickers::untiePcrButtonsFrom(const void* target) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             btnPickerCancel_.get(), btnPickerOK_.get(), btnPickerNow_.get(), btnPickerType_.get()})
        c->removeTarget(target, ui::TouchUpInside);
    sgmPickerType_->removeTarget(target, ui::ValueChanged);
    if (target == nullptr || target == buttonsTarget_) buttonsTarget_ = nullptr;
}

void KVPickers::untiePcrButtonsFromAll() {
    untiePcrButtonsFrom(nullptr);
}

void KVPickers::popupButtonsAnimated(bool animated, const Popup& p) {
    // A bar still sliding out counts as hidden: it comes back from below the window.
    const bool wasHiding = barHiding_ != nullptr;
    // From here the old hide can no longer finish and cover the new bar.
    barHiding_.reset();
    KVControlFactory::button(*btnPickerCancel_, fnd::localized(p.titleCancel));
    KVControlFactory::button(*btnPickerOK_, fnd::localized(p.titleOK));
    KVControlFactory::button(*btnPickerNow_, fnd::localized(p.titleNow));
    KVControlFactory::buttonSetIm(*btnPickerNow_, p.imNow, p.imNow, p.imNow);

    sgmPickerType_->removeAllSegments();
    // The first title and the first image found go to the single type button, which stands in when
    // there is just one type.
    std::optional<std::string> firstTitle;
    std::shared_ptr<gfx::Image> firstImage;
    // Titles and images may differ in number; the longer list sets the count, and the shorter is
    // read as empty beyond its end.
    const size_t count = std::max(p.titlesType.size(), p.imsType.size());
    for (size_t i = 0; i < count; ++i) {
        const int at = static_cast<int>(i);
        // A title wins over an image at the same index. With titles "a" and "" and images x and y,
        // the segments are "a" and y, while the type button gets "a" and x.
        const bool titled = i < p.titlesType.size() && !p.titlesType[i].empty();
        const auto image = i < p.imsType.size() ? p.imsType[i] : nullptr;
        if (titled) {
            sgmPickerType_->insertSegment(fnd::localized(p.titlesType[i]), at);
            if (!firstTitle) firstTitle = fnd::localized(p.titlesType[i]);
        } else if (image) {
            sgmPickerType_->insertSegment(image, at);
        }
        if (image && !firstImage) firstImage = image;
    }
    KVControlFactory::button(*btnPickerType_, firstTitle);
    KVControlFactory::buttonSetIm(*btnPickerType_, firstImage, firstImage, firstImage);

    const KVControlFactory& controls = controls_();
    // The numbers are the Buttons bits, so with defButtons 2 only OK takes the default style.
    const std::pair<ui::Button*, std::int32_t> styled[] = {{btnPickerCancel_.get(), 1},
                                                           {btnPickerOK_.get(), 2},
                                                           {btnPickerNow_.get(), 4},
                                                           {btnPickerType_.get(), 8}};
    for (const auto& [button, bit] : styled) {
        if (p.defButtons & bit)
            controls.initBtnPgDef(*button);
        else
            controls.initBtnPg(*button);
    }
    for (ui::Control* c : barControls())
        c->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleWidth |
                               ui::FlexibleRightMargin);

    shownButtons_ = p.shownButtons;
    request_ = KVPickerBarLayout::Request{p.inputType, p.frmCancel, p.frmOK, p.frmNow, p.frmType};
    // Measured only after the title has been set and the button styled, as the width is that of
    // the title it now shows.
    request_->cancelWants = titleWants(*btnPickerCancel_);
    request_->nowShown = p.shownButtons & kNow;
    request_->typeShown = p.shownButtons & kType;
    // The backing shows whenever the bar does, whichever buttons it holds.
    barWasHidden_ = bgndPcrBtn_->isHidden() || wasHiding;
    // Places the frames while the hidden state above is already saved; the next call unhides the
    // backing, after which it could not be told. When animated, the frames start below the window.
    kbdButtonsLayoutAndHide(animated);
    kbdButtonsShowIsMultiTypes(p.titlesType.size() > 1 || p.imsType.size() > 1);
    // A typed value waits for the keyboard, which then places the bar.
    if (p.inputType != 1 || keyboard_().visible) doPopupKbdButtonsAnimated(animated);
}

// Works only while a request is pending, so it can be called again with a new keyboard height
// until the bar has been popped up; after that it changes nothing.
void KVPickers::kbdButtonsLayoutAndHide(bool hide) {
    if (!request_) return;
    const auto f =
        KVPickerBarLayout::layout(*request_, window_.frame().size(), keyboard_().height, hide);
    // Tags hold the resting y even when the frames are placed below the window. Both type controls
    // get the same tag and frame, as they take each other's place.
    bgndPcrBtn_->setTag(f.backingY);
    btnPickerCancel_->setTag(f.cancelY);
    btnPickerOK_->setTag(f.okY);
    btnPickerNow_->setTag(f.nowY);
    sgmPickerType_->setTag(f.typeY);
    btnPickerType_->setTag(f.typeY);
    bgndPcrBtn_->setFrame(f.backing);
    btnPickerCancel_->setFrame(f.cancel);
    btnPickerOK_->setFrame(f.ok);
    btnPickerNow_->setFrame(f.now);
    sgmPickerType_->setFrame(f.type);
    btnPickerType_->setFrame(f.type);
}

// Ends the pending state, then moves each view to the y in its tag. The layout must have run
// first, or the tags are from an earlier bar.
void KVPickers::doPopupKbdButtonsAnimated(bool animated) {
    request_.reset();
    auto rest = [this] {
        for (ui::View* view : barViews()) setY(*view, view->tag());
    };
    // Only a bar that was hidden slides in. One already in view goes straight to its new place,
    // though its frames were just set below the window.
    if (animated && barWasHidden_)
        ui::View::animate(kSlideSeconds, rest);
    else
        rest();
}

void KVPickers::kbdButtonsShowIsMultiTypes(bool multiTypes) {
    bgndPcrBtn_->setHidden(false);
    btnPickerCancel_->setHidden(!(shownButtons_ & kCancel));
    btnPickerOK_->setHidden(!(shownButtons_ & kOK));
    btnPickerNow_->setHidden(!(shownButtons_ & kNow));
    // Without the type bit both type controls are hidden; with it exactly one shows, the segments
    // for several types and the button otherwise.
    const bool typed = shownButtons_ & kType;
    sgmPickerType_->setHidden(!typed || !multiTypes);
    btnPickerType_->setHidden(!typed || multiTypes);
    // The buttons lie above the pickers, the pickers above the backing.
    for (ui::View* view : std::initializer_list<ui::View*>{
             bgndPcrBtn_.get(), pcr_.get(), dtp_.get(), btnPickerCancel_.get(), btnPickerOK_.get(),
             btnPickerNow_.get(), sgmPickerType_.get(), btnPickerType_.get()})
        window_.bringSubviewToFront(view);
}

// The views stay unhidden during the slide, and the pending end hides them afterwards. Without
// animation they vanish in place, frames untouched.
void KVPickers::hidePcrButtonsAnimated(bool animated) {
    if (!animated) {
        kbdButtonsHide();
        return;
    }
    ui::View::animate(kSlideSeconds, [this] { movePcrButtonsDown(); });
    barHiding_ = std::make_unique<fnd::Lifetime>();
    fnd::mainLoop().performAfter(
        kSlideSeconds,
        [this] {
            barHiding_.reset();
            for (ui::View* view : barViews()) {
                view->setHidden(true);
                // The tags were filled by movePcrButtonsDown when the slide began, so the hidden
                // views return to where they lay before it.
                setY(*view, view->tag());
            }
        },
        barHiding_->token());
}

void KVPickers::kbdButtonsHide() {
    for (ui::View* view : barViews()) view->setHidden(true);
}

void KVPickers::movePcrButtonsDown() {
    // Computed once before the loop, because the backing is the first view moved. With a window
    // height of 568 and the backing at 301 the shift is 267, so OK goes from 311 to 578 and its
    // tag keeps 311.
    const double d = windowHeight() - std::trunc(bgndPcrBtn_->frame().y);
    for (ui::View* view : barViews()) {
        view->setTag(static_cast<int>(std::trunc(view->frame().y)));
        setY(*view, view->frame().y + d);
    }
}
