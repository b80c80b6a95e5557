/*
 * Builds a platform alert or action sheet, presents it and reports the chosen button to the
 * delegate by index. The platform controller sits in pending_ until present moves it out and
 * leaves a weak link in shown_; alertController looks in both, so the other methods need not care
 * which state holds. While shown, the controller keeps the manager alive through its keeper. An
 * answer or a dismissal in code ends in alertControllerDealloc, which cuts the links, after which
 * the manager can't be shown again.
 */
#include "Classes/ui/QZAlertManage.h"

#include <algorithm>

#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/ActionSource.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"

// Indexes follow the order of adding: with a cancel title and two others, cancel is 0 and the
// others are 1 and 2. Without a cancel title the others start at 0 and cancelButtonIndex_ stays
// -1.
std::shared_ptr<QZAlertManage> QZAlertManage::alert(const std::string& title,
                                                    const std::string& message,
                                                    QZAlertManageDelegate* delegate,
                                                    const std::optional<std::string>& cancel,
                                                    const std::vector<std::string>& others) {
    // The constructor is private, so make_shared can't reach it. The shared_ptr must exist before
    // the first addAction, which calls shared_from_this.
    std::shared_ptr<QZAlertManage> m(new QZAlertManage());
    m->pending_ =
        std::make_shared<ui::AlertController>(title, message, ui::AlertController::Style::Alert);
    if (cancel) {
        m->cancelButtonIndex_ = 0;
        m->addAction(*cancel, static_cast<int>(ui::AlertAction::Style::Cancel), false);
    }
    for (const auto& title : others)
        m->addAction(title, static_cast<int>(ui::AlertAction::Style::Default), false);
    m->delegate_ = delegate;
    return m;
}

std::shared_ptr<QZAlertManage> QZAlertManage::actionSheet(
    const std::optional<std::string>& title, QZAlertManageDelegate* delegate,
    const std::optional<std::string>& cancel, const std::optional<std::string>& destructive,
    const std::vector<std::string>& others) {
    std::shared_ptr<QZAlertManage> m(new QZAlertManage());
    m->sheet_ = true;
    m->pending_ = std::make_shared<ui::AlertController>(title.value_or(""), "",
                                                        ui::AlertController::Style::ActionSheet);
    if (destructive) {
        m->destructiveButtonIndex_ = 0;
        m->addAction(*destructive, static_cast<int>(ui::AlertAction::Style::Destructive), true);
    }
    for (const auto& title : others)
        m->addAction(title, static_cast<int>(ui::AlertAction::Style::Default), true);
    if (cancel) {
        // The count before adding is the new button's index: after a destructive button and two
        // others, cancel gets 3.
        m->cancelButtonIndex_ = m->numberOfButtons();
        m->addAction(*cancel, static_cast<int>(ui::AlertAction::Style::Cancel), true);
    }
    m->delegate_ = delegate;
    return m;
}

QZAlertManage::~QZAlertManage() = default;

ui::AlertController* QZAlertManage::alertController() const {
    if (pending_) return pending_.get();
    // The presenter holds a shown alert; the pointer stays valid while it is shown.
    return shown_.lock().get();
}

void QZAlertManage::addAction(const std::string& title, int style, bool sheetCallbacks) {
    // Taken before the button is added, so it equals the button's place in the controller's
    // actions. The handler keeps this number and a weak link; a strong one would form a cycle,
    // since the manager owns the controller while it is pending.
    const std::int64_t index = numberOfButtons();
    std::weak_ptr<QZAlertManage> weak = shared_from_this();
    alertController()->addAction({title, static_cast<ui::AlertAction::Style>(style),
                                  [weak, index, sheetCallbacks](ui::AlertAction&) {
                                      // The locked pointer also keeps the manager alive through
                                      // buttonTapped, which clears the keeper at its end.
                                      if (auto self = weak.lock())
                                          self->buttonTapped(index, sheetCallbacks);
                                  }});
}

void QZAlertManage::buttonTapped(std::int64_t index, bool sheetCallbacks) {
    // The answer comes after the sheet has gone: a further question it asks stands where this
    // one stood instead of at the window's top.
    std::optional<ui::ActionSource::Scope> source;
    // Set just for a sheet shown on a tablet; the scope lasts until this method returns and so
    // covers both delegate calls.
    if (shownAt_) source.emplace(*shownAt_);
    if (delegate_) {
        if (sheetCallbacks) {
            delegate_->actionSheet(*this, index);
            delegate_->actionSheetDidDismiss(*this, index);
        } else {
            delegate_->alertView(*this, index);
            delegate_->alertViewDidDismiss(*this, index);
        }
    }
    alertControllerDealloc();
}

std::int64_t QZAlertManage::numberOfButtons() const {
    auto* controller = alertController();
    return controller ? static_cast<std::int64_t>(controller->actions().size()) : 0;
}

std::int64_t QZAlertManage::addButtonWithTitle(const std::string& title) {
    if (alertController() == nullptr) return -1;
    const std::int64_t index = numberOfButtons();
    // A caller can set the cancel or destructive index ahead of the button: with two buttons
    // present and cancelButtonIndex_ at 2, the next one added gets the cancel style.
    auto style = index == cancelButtonIndex_        ? ui::AlertAction::Style::Cancel
                 : index == destructiveButtonIndex_ ? ui::AlertAction::Style::Destructive
                                                    : ui::AlertAction::Style::Default;
    addAction(title, static_cast<int>(style), true);
    return index;
}

void QZAlertManage::setAlertViewStyle(std::int64_t style) {
    alertViewStyle_ = style;
    auto* controller = alertController();
    if (controller == nullptr) return;
    auto add = [controller](bool secure) {
        controller->addTextField([secure](ui::TextField& f) { f.setSecureTextEntry(secure); });
    };
    switch (style) {
        case 1:
            add(true);
            break;
        case 2:
            add(false);
            break;
        case 3:
            // The plain field comes first, so textFieldAtIndex(0) is the plain one and 1 the
            // secure one.
            add(false);
            add(true);
            break;
        default:
            break;
    }
}

ui::TextField* QZAlertManage::textFieldAtIndex(std::int64_t index) const {
    auto* controller = alertController();
    if (controller == nullptr) return nullptr;
    const auto& fields = controller->textFields();
    // A negative index is raised to 0 and so gives the first field; one past the end gives null.
    const auto at = static_cast<size_t>(std::max<std::int64_t>(index, 0));
    return at < fields.size() ? fields[at].get() : nullptr;
}

void QZAlertManage::show() {
    present(false);
}

// The view is not used: a tablet's sheet takes its place from the rectangles tried in present,
// relative to the root view.
void QZAlertManage::showInView(ui::View*) {
    present(true);
}

void QZAlertManage::present(bool sheet) {
    // Empty once shown or answered, so a second show does nothing.
    if (!pending_) return;
    // Comes before the source rectangle is read, so the delegate can still set it in this call.
    if (delegate_) {
        if (sheet)
            delegate_->willPresentActionSheet(*this);
        else
            delegate_->willPresentAlertView(*this);
    }
    auto* window = ui::Application::shared().keyWindow();
    auto* root = window != nullptr ? window->rootViewController() : nullptr;
    if (root == nullptr) return;
    if (sheet && ui::Device::isTablet()) {
        const auto bounds = root->view().frame();
        // A rectangle counts when its width isn't zero and its centre is not past the right or
        // bottom edge. In a root 768 wide at x 0, a rectangle 100 wide passes at x 700 (centre
        // 750) but not at x 720 (centre 770).
        const auto usable = [&bounds](const gfx::Rect& r) {
            return r.width != 0 && r.x + r.width * 0.5 <= bounds.x + bounds.width &&
                   r.y + r.height * 0.5 <= bounds.y + bounds.height;
        };
        // At the rectangle given, else at the button that asked, else under the window's top.
        gfx::Rect anchor{bounds.width * 0.5, 0, 1, 30};
        if (usable(sourceRect_))
            anchor = sourceRect_;
        else if (const auto tapped = ui::ActionSource::rect(); tapped && usable(*tapped))
            anchor = *tapped;
        pending_->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        pending_->popoverPresentation().sourceView = &root->view();
        pending_->popoverPresentation().sourceRect = anchor;
        shownAt_ = anchor;
    }
    // A delegate that is itself a view controller presents, else the root does. If that one
    // already presents something, the presented controller takes over, looking one level down.
    auto* presenter = dynamic_cast<ui::ViewController*>(delegate_.get());
    if (presenter == nullptr) presenter = root;
    if (auto* presented = presenter->presentedViewController()) presenter = presented;
    // From here the controller owns the manager, so the caller's own reference may go.
    pending_->setKeeper(shared_from_this());
    std::weak_ptr<QZAlertManage> weak = shared_from_this();
    // A tap beside a sheet without a cancel button (tablets) answers as that button would.
    pending_->setDismissedOutside([weak] {
        if (auto self = weak.lock()) self->buttonTapped(self->cancelButtonIndex_, true);
    });
    // The local pointer keeps the controller alive through the call and the check after it. The
    // manager keeps just a weak link, as the keeper already points the other way.
    auto controller = std::move(pending_);
    shown_ = controller;
    presenter->presentViewController(controller, true, [weak, sheet] {
        auto self = weak.lock();
        if (!self || !self->delegate_) return;
        if (sheet)
            self->delegate_->didPresentActionSheet(*self);
        else
            self->delegate_->didPresentAlertView(*self);
    });
    // A refused presentation leaves the alert with its caller again.
    if (controller->presentingViewController() == nullptr) {
        // The keeper goes before pending_ takes the controller back; otherwise the two would own
        // each other and neither would be freed.
        controller->setKeeper(nullptr);
        pending_ = std::move(controller);
        shown_.reset();
    }
}

void QZAlertManage::dismissWithClickedButtonIndex(std::int64_t, bool animated) {
    auto controller = shown_.lock();
    if (!controller || controller->presentingViewController() == nullptr) return;
    // Clearing the keeper below may drop the last other reference to the manager; this one holds
    // it until the method returns.
    auto keep = shared_from_this();
    if (delegate_) delegate_->actionSheetDidDismiss(*this, cancelButtonIndex_);
    alertControllerDealloc();
    controller->presentingViewController()->dismissViewController(animated);
}

// Clearing the keeper can release the manager while shown_ is still to be reset, so the caller
// must hold a reference, as buttonTapped's callers and dismissWithClickedButtonIndex do.
void QZAlertManage::alertControllerDealloc() {
    pending_.reset();
    if (auto controller = shown_.lock()) controller->setKeeper(nullptr);
    shown_.reset();
}

void QZAlertManage::setDelegate(QZAlertManageDelegate* delegate) {
    delegate_ = delegate;
}
