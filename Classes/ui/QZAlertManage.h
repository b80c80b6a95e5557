#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/WeakLink.h"
#include "Platform/graphics/Rect.h"

class QZAlertManageDelegate;

namespace ui {
class AlertController;
class TextField;
class View;
}  // namespace ui

// Every question, warning and menu of choices: an alert (cancel 0, then the others) or an
// action sheet (destructive 0, the others, cancel last), answered through the delegate with the
// button's index; `tag` tells the caller's questions apart. The shown alert keeps the manager
// alive until its answer has been delivered, so a caller may let go of it after showing it; an
// alert that goes away unanswered takes the manager with it.
class QZAlertManage : public std::enable_shared_from_this<QZAlertManage> {
  public:
    static std::shared_ptr<QZAlertManage> alert(const std::string& title,
                                                const std::string& message,
                                                QZAlertManageDelegate* delegate,
                                                const std::optional<std::string>& cancel,
                                                const std::vector<std::string>& others);
    static std::shared_ptr<QZAlertManage> actionSheet(const std::optional<std::string>& title,
                                                      QZAlertManageDelegate* delegate,
                                                      const std::optional<std::string>& cancel,
                                                      const std::optional<std::string>& destructive,
                                                      const std::vector<std::string>& others);
    ~QZAlertManage();

    void show();
    // 0 none, 1 one secure field, 2 one plain field, 3 a plain and a secure field.
    void setAlertViewStyle(std::int64_t style);
    std::int64_t alertViewStyle() const { return alertViewStyle_; }
    ui::TextField* textFieldAtIndex(std::int64_t index) const;

    void showInView(ui::View* view);
    std::int64_t numberOfButtons() const;
    // The new button's index, or -1 once the question has been answered.
    std::int64_t addButtonWithTitle(const std::string& title);
    std::int64_t actionSheetStyle() const { return -1; }
    void setActionSheetStyle(std::int64_t) {}
    // Closes a shown question as if cancelled: the delegate hears the cancel index through the
    // sheet's dismiss callback, whatever index is given.
    void dismissWithClickedButtonIndex(std::int64_t index, bool animated);
    // Cuts the links between the manager and its alert.
    void alertControllerDealloc();

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    gfx::Rect sourceRect() const { return sourceRect_; }
    void setSourceRect(gfx::Rect rect) { sourceRect_ = rect; }
    std::int64_t destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(std::int64_t index) { destructiveButtonIndex_ = index; }
    std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(std::int64_t index) { cancelButtonIndex_ = index; }
    QZAlertManageDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QZAlertManageDelegate* delegate);
    // The platform alert while the question is open.
    ui::AlertController* alertController() const;

  private:
    QZAlertManage() = default;
    void addAction(const std::string& title, int style, bool sheetCallbacks);
    void present(bool sheet);
    void buttonTapped(std::int64_t index, bool sheetCallbacks);

    std::int64_t alertViewStyle_ = 0;
    std::int64_t destructiveButtonIndex_ = -1;
    fnd::WeakLink<QZAlertManageDelegate> delegate_;
    std::int64_t cancelButtonIndex_ = -1;
    std::int64_t tag_ = 0;
    gfx::Rect sourceRect_;
    // Where a tablet's sheet points once shown: what its answer shows points there too.
    std::optional<gfx::Rect> shownAt_;
    // Held until shown; then its presenter holds it, and it holds the manager.
    std::shared_ptr<ui::AlertController> pending_;
    std::weak_ptr<ui::AlertController> shown_;
    bool sheet_ = false;
};
