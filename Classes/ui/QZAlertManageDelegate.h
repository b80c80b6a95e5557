/*
 * Callbacks with empty bodies, so an implementer overrides just those it needs. QZAlertManage
 * calls the will-present one before showing, the did-present one after, then the click and the
 * did-dismiss with the same index.
 */
#pragma once

#include <cstdint>

#include "Platform/foundation/LinkTarget.h"

class QZAlertManage;

// Told about an alert or action sheet and the button chosen; every operation is optional.
class QZAlertManageDelegate : public fnd::LinkTarget {
  public:
    virtual ~QZAlertManageDelegate() = default;
    virtual void alertView(QZAlertManage& alert, std::int64_t clickedButtonAtIndex) {}
    virtual void willPresentAlertView(QZAlertManage& alert) {}
    virtual void didPresentAlertView(QZAlertManage& alert) {}
    virtual void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {}
    virtual void actionSheet(QZAlertManage& sheet, std::int64_t clickedButtonAtIndex) {}
    virtual void willPresentActionSheet(QZAlertManage& sheet) {}
    virtual void didPresentActionSheet(QZAlertManage& sheet) {}
    // Comes without a click before it when dismissWithClickedButtonIndex closes the question.
    virtual void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {}
};
